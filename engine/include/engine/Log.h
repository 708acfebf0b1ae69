#pragma once
// printf-style log lines. Lines go to stderr unless a sink is installed (tests capture them).

#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Replaces the output; pass an empty function to go back to stderr.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
