// Log levels: one prefix per level, lines above the chosen level are dropped, and the level names
// the command line accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

// Collects log lines in `lines` through a sink and puts the shared log state back after each test.
// Sink and level belong to the engine, not to the fixture, so anything left set here would carry
// over into the next test.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds `this`, so TearDown has to detach it before the fixture is destroyed.
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        // The level test ends at Trace, while the default-level test expects Info; this reset lets
        // them run in any order.
        eng::setLogLevel(eng::LogLevel::Info);
    }
    void logOneOfEach() {
        eng::logError("e %d", 1);
        eng::logWarning("w %s", "two");
        eng::logInfo("i");
        eng::logTrace("t");
    }
    std::vector<std::string> lines;
};

TEST_F(LogTest, EachLevelShowsItselfAndEverythingMoreImportant) {
    const struct {
        eng::LogLevel level;
        std::vector<std::string> expected;
    } cases[] = {
        {eng::LogLevel::Error, {"error: e 1"}},
        {eng::LogLevel::Warning, {"error: e 1", "warning: w two"}},
        {eng::LogLevel::Info, {"error: e 1", "warning: w two", "info: i"}},
        {eng::LogLevel::Trace, {"error: e 1", "warning: w two", "info: i", "trace: t"}},
    };
    for (const auto& c : cases) {
        // Without this, each case would also see the lines of the cases before it.
        lines.clear();
        eng::setLogLevel(c.level);
        logOneOfEach();
        EXPECT_EQ(lines, c.expected) << eng::logLevelName(c.level);
    }
}

TEST_F(LogTest, TheDefaultIsInfoAndLevelNamesParse) {
    EXPECT_EQ(eng::logLevel(), eng::LogLevel::Info);
    EXPECT_FALSE(eng::logEnabled(eng::LogLevel::Trace));
    const struct {
        const char* text;
        bool ok;
        eng::LogLevel level;
    } names[] = {
        {"error", true, eng::LogLevel::Error},  {"warning", true, eng::LogLevel::Warning},
        {"warn", true, eng::LogLevel::Warning}, {"info", true, eng::LogLevel::Info},
        {"trace", true, eng::LogLevel::Trace},  {"", false, eng::LogLevel::Info},
        {"INFO", false, eng::LogLevel::Info},   {"debug", false, eng::LogLevel::Info},
    };
    for (const auto& n : names) {
        eng::LogLevel got = eng::LogLevel::Info;
        EXPECT_EQ(eng::parseLogLevel(n.text, got), n.ok) << n.text;
        // The level is compared only after a successful parse; the Info in the failing rows is a
        // filler.
        if (n.ok) {
            EXPECT_EQ(got, n.level) << n.text;
        }
    }
}

TEST_F(LogTest, ALongLineIsCutNotOverrun) {
    const std::string longText(5000, 'x');
    eng::logWarning("%s", longText.c_str());
    // Stops the test here on a wrong count, because `lines[0]` is read next.
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(lines[0].rfind("warning: xxx", 0), 0u);
    EXPECT_LT(lines[0].size(), 2048u);
}

}  // namespace
