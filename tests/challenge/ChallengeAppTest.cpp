// The daily puzzles through the real app: the data step of the splash reads the pack, today is the
// device date clamped to the data, and a pack without the file still starts a game.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestEnv.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

namespace fs = std::filesystem;

kit::RunOptions appOptions() {
    kit::RunOptions o;
    o.env = {"ASAN_OPTIONS=detect_leaks=0"};
    return o;
}

kit::RunResult runApp(const std::vector<std::string>& extra) {
    kit::TempDir data;
    std::vector<std::string> args = {"--headless", "--seconds", "2", "--data-dir", data.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return kit::run(kit::appBinary(), args, appOptions());
}

TEST(ChallengeAppTest, TheSplashReadsThePackAndTodayFollowsTheClock) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    const struct {
        const char* clock;
        const char* line;
    } cases[] = {
        {"1784073600", "DailyChallengeMgr: 3652 days read, today is 2026,7,15"},   // 2026-07-15 00:00 UTC
        {"1609459200", "DailyChallengeMgr: 3652 days read, today is 2021,1,1"},    // the first day
        {"1984073600", "DailyChallengeMgr: 3652 days read, today is 2030,12,31"},  // 2032: after the data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        const kit::RunResult r = runApp({"--clock", c.clock});
        ASSERT_TRUE(r.exitedWith(0)) << r.describe();
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

TEST(ChallengeAppTest, APackWithoutThePuzzlesStillLeavesTheSplash) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    kit::TempDir pack;
    fs::copy(test::builtAssetsDir(), pack.path(), fs::copy_options::recursive);
    fs::remove(fs::path(pack.path()) / "db" / "DailyChallenge.bin");
    const kit::RunResult r = runApp({"--assets", pack.path(), "--log", "trace"});
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_NE(r.err.find("db/DailyChallenge.bin is missing or empty"), std::string::npos) << r.err;
    const size_t data = r.err.find("onUpdateLoad: finishCallBack");
    ASSERT_NE(data, std::string::npos) << "the splash's data step never ran";
    // A first run: the splash opens the game screen with its lesson.
    EXPECT_NE(r.err.find("GameBoard: the first-run lesson starts", data), std::string::npos)
        << "no game after the splash";
}

}  // namespace
