#pragma once
// Levelled, printf-style log lines. Every line carries one prefix naming its level ("error: ",
// "warning: ", "info: ", "trace: "), so a real fault stands out from the game's chatter. Lines above
// the current level are dropped before they are formatted. Lines go to stderr unless a sink is
// installed (tests capture them).

#include <functional>
#include <string>

namespace eng {

// Ordered from the most to the least important; a level shows itself and everything before it.
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Trace = 3 };

// A fault that stops a feature.
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Bad or missing input that has a fallback (a file named once), a misuse that is ignored.
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// What a player or tester wants to see once per run: modes picked, devices opened, results.
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Diagnostic chatter: every sound started, every random draw, every dialog shown.
void logTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Lines of `level` and more important ones are written; the default is Info.
void setLogLevel(LogLevel level);
LogLevel logLevel();
bool logEnabled(LogLevel level);

// "error", "warning" (or "warn"), "info", "trace"; false for anything else.
bool parseLogLevel(const std::string& text, LogLevel& out);
const char* logLevelName(LogLevel level);

// Replaces the output; the sink receives each whole line, prefix included. Pass an empty function
// to go back to stderr.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
