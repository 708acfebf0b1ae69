// The full-reward offer through the real binary on a fixed date: the first day opened from home
// after the launch starts without it, the next start from the calendar shows it, and a watched video
// leaves two rotations in the day's stored game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/split.h"
#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

constexpr const char* kClock = "1796904000";  // 2026-12-10 12:00 UTC

kit::RunResult runApp(const std::vector<std::string>& args) {
    kit::RunOptions o;
    o.env = {"ASAN_OPTIONS=detect_leaks=0"};
    return kit::run(kit::appBinary(), args, o);
}

TEST(FullRewardRunTest, TheSecondStartOffersItAndAWatchedVideoStoresTwoRotations) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    kit::TempDir data;
    const std::string script = data.path() + "/script.txt";
    ASSERT_TRUE(kit::writeFile(script,
                               // Home's button: the launch's first day, without the offer.
                               "expect-node btn_challenge 20\n"
                               "press btn_challenge\n"
                               "expect-node GameLayer 10\n"
                               "wait 1.5\n"
                               // The score bar's calendar button, and the same day again.
                               "press btn_challenge\n"
                               "expect-node ChallengeLayer 10\n"
                               "wait 1\n"
                               "press btn_challenge_play\n"
                               "expect-node fullRewardLayer 10\n"
                               "wait 0.5\n"
                               "press btn_reward_video\n"
                               "expect-event full_reward_finish 10\n"
                               "expect-event full_reward_get_rotate 3\n"
                               "expect-event full_reward_get_rotate 3\n"
                               "wait 2\n"));
    const kit::RunResult r =
        runApp({"--headless", "--ads", "instant", "--seed", "5", "--clock", kClock, "--data-dir", data.path(),
                "--script", script, "--set-store", "toturialGuided=bool:true"});
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();

    // One offer, at the second start.
    const std::string log = kit::readFile(data.path() + "/analytics.log");
    const std::string start = "doEventVauleByStrings\tchallenge_start\t";
    const size_t first = log.find(start);
    ASSERT_NE(first, std::string::npos) << log;
    const size_t second = log.find(start, first + 1);
    ASSERT_NE(second, std::string::npos) << log;
    const size_t shown = log.find("doEventByName\tchallenge_fullvideo_show\n");
    EXPECT_GT(shown, second) << log;
    EXPECT_EQ(log.find("doEventByName\tchallenge_fullvideo_show\n", shown + 1), std::string::npos) << log;

    const std::string store = runApp({"--headless", "--data-dir", data.path(), "--dump-store"}).out;
    EXPECT_NE(store.find("fullRewardAdCanShow\tbool\tfalse\n"), std::string::npos) << store;
    const size_t at = store.find("game_challenge_infos\ttext\t2026,12,10;");
    ASSERT_NE(at, std::string::npos) << store;
    const std::string line = store.substr(at, store.find('\n', at) - at);
    const std::vector<std::string> fields = split(line, ";");
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.back(), "2") << "the day's stored rotations: " << line;
}

}  // namespace
