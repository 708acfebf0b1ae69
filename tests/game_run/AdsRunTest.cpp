// Rewarded videos in the real binary, one run per --ads mode: a script asks for videos as a reward
// button does and expects each outcome; the stand-in's log shows what the platform was asked and
// what it answered; the game screen installs the ad-click limiter as it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

struct AdsRun {
    const char* mode;
    const char* script;                 // after the game screen is up
    std::vector<std::string> outcomes;  // the script's "video ..." lines, in order
    std::string analytics;              // the stand-in's video lines, in order
};

std::string videoLines(const std::string& log) {
    std::string lines;
    size_t at = 0;
    while ((at = log.find('\n', at)) != std::string::npos) {
        const size_t from = ++at;
        const size_t end = log.find('\n', from);
        const std::string line = log.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.rfind("showRewardedAd", 0) == 0 || line.rfind("onRewardedAd", 0) == 0)
            lines += line + "\n";
    }
    return lines;
}

class AdsRunTest : public ::testing::TestWithParam<AdsRun> {};

TEST_P(AdsRunTest, EveryVideoEndsAsThePlatformSays) {
    const AdsRun& c = GetParam();
    const kit::TempDir dir("corvanta-ads-run");
    const std::string data = dir.path() + "/data";
    ASSERT_TRUE(kit::writeFile(dir.path() + "/ads.txt", std::string("expect-node btn_play 20\n"
                                                                    "press btn_play\n"
                                                                    "expect-node GameLayer 10\n") +
                                                            c.script + "quit\n"));
    const kit::RunResult run = kit::run(
        kit::appBinary(),
        {"--headless", "--seed", "4", "--clock", "1766448000", "--data-dir", data, "--ads", c.mode,
         "--set-store", "toturialGuided=bool:true", "--log", "trace", "--script", dir.path() + "/ads.txt"},
        kit::RunOptions{{}, "", "", true, 300});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    std::vector<std::string> outcomes;
    for (size_t at = 0; (at = run.out.find("script: video ", at)) != std::string::npos;) {
        at += 14;
        outcomes.push_back(run.out.substr(at, run.out.find('\n', at) - at));
    }
    EXPECT_EQ(outcomes, c.outcomes) << c.mode;
    EXPECT_EQ(videoLines("\n" + kit::readFile(data + "/analytics.log")), c.analytics) << c.mode;
    EXPECT_NE(run.out.find("GameLayer::loadAds Real bannerClickLimit:10"), std::string::npos) << c.mode;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdsRunTest,
    ::testing::Values(
        AdsRun{"instant",
               "video\nexpect-video rewarded 5\nvideo full\nexpect-video rewarded 5\n",
               {"rewarded", "rewarded"},
               "showRewardedAd\tfalse\nonRewardedAdViewed\nshowRewardedAd\ttrue\nonRewardedAdViewed\n"},
        // The overlay counts down on the game clock; its skip button cancels.
        AdsRun{"overlay",
               "video\nexpect-node video_overlay 2\nexpect-video rewarded 6\n"
               "video full\nexpect-node btn_video_skip 2\nwait 1\npress btn_video_skip\n"
               "expect-video cancelled 3\n",
               {"rewarded", "cancelled"},
               "showRewardedAd\tfalse\nonRewardedAdViewed\nshowRewardedAd\ttrue\nonRewardedAdCanceled\n"},
        AdsRun{"fail",
               "video\nexpect-video cancelled 5\n",
               {"cancelled"},
               "showRewardedAd\tfalse\nonRewardedAdCanceled\n"},
        // No video within the wait: a time-out, which ends as a cancel; the late video then plays.
        AdsRun{"slow",
               "video\nexpect-node progress 1\nexpect-video timeout 6\nexpect-video cancelled 2\n"
               "wait 4\nvideo\nexpect-video rewarded 5\n",
               {"timeout", "cancelled", "rewarded"},
               "showRewardedAd\tfalse\nonRewardedAdViewed\n"},
        AdsRun{"none",
               "video\nexpect-node progress 1\nexpect-video timeout 6\nexpect-video cancelled 2\n",
               {"timeout", "cancelled"},
               ""}),
    [](const ::testing::TestParamInfo<AdsRun>& p) { return std::string(p.param.mode); });

}  // namespace
