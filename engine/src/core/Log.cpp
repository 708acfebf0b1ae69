/*
 * Formats printf-style messages and sends them to one output: the installed sink, or stderr when
 * there is none. The logging functions all pass through write, which drops a message above the
 * current level before doing any formatting. The level is atomic, so checking it takes no lock,
 * while g_logMutex guards the sink and keeps output from several threads apart.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};

const char* prefixFor(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Trace:
            return "trace: ";
    }
    return "";
}

void write(LogLevel level, const char* fmt, va_list args) {
    if (!logEnabled(level))
        return;
    // The buffer holds prefix, text and terminator; longer messages are cut. After "warning: "
    // takes 9 bytes, 2039 remain for the text and its terminator.
    char buf[2048];
    const char* prefix = prefixFor(level);
    int used = std::snprintf(buf, sizeof buf, "%s", prefix);
    if (used < 0)
        used = 0;
    vsnprintf(buf + used, sizeof buf - static_cast<size_t>(used), fmt, args);
    // Taken after formatting, so threads wait only for the output itself. The sink runs with this
    // mutex held and must therefore neither log at an enabled level nor call setLogSink.
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        g_sink(buf);
    } else {
        std::fputs(buf, stderr);
        std::fputc('\n', stderr);
    }
}
}  // namespace

// Works only in a variadic function whose last named parameter is fmt. It expands to several
// statements, so it cannot be the body of an if without braces.
#define ENG_LOG_AT(level)      \
    va_list args;              \
    va_start(args, fmt);       \
    write((level), fmt, args); \
    va_end(args)

void logError(const char* fmt, ...) {
    ENG_LOG_AT(LogLevel::Error);
}
void logWarning(const char* fmt, ...) {
    ENG_LOG_AT(LogLevel::Warning);
}
void logInfo(const char* fmt, ...) {
    ENG_LOG_AT(LogLevel::Info);
}
void logTrace(const char* fmt, ...) {
    ENG_LOG_AT(LogLevel::Trace);
}
void logAt(LogLevel level, const char* fmt, ...) {
    ENG_LOG_AT(level);
}

#undef ENG_LOG_AT

void setLogLevel(LogLevel level) {
    g_level.store(static_cast<int>(level));
}

LogLevel logLevel() {
    return static_cast<LogLevel>(g_level.load());
}

bool logEnabled(LogLevel level) {
    return static_cast<int>(level) <= g_level.load();
}

// Matches exact lower-case names, with "warn" as a second spelling of "warning". On failure out
// keeps its old value, so a caller can preset a default.
bool parseLogLevel(const std::string& text, LogLevel& out) {
    if (text == "error") {
        out = LogLevel::Error;
    } else if (text == "warning" || text == "warn") {
        out = LogLevel::Warning;
    } else if (text == "info") {
        out = LogLevel::Info;
    } else if (text == "trace") {
        out = LogLevel::Trace;
    } else {
        return false;
    }
    return true;
}

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Trace:
            return "trace";
    }
    return "info";
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

}  // namespace eng
