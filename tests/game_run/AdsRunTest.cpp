// Rewarded videos in the real binary, one run per --ads mode: a script asks for videos as a reward
// button does and expects each outcome; the stand-in's log shows what the platform was asked and
// what it answered; the game screen installs the ad-click limiter as it starts.
#include <gtest/gtest.h>

#include <ostream>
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
void PrintTo(const AdsRun& c, std::ostream* os) {
    *os << c.mode;
}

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

struct AdsRunResult {
    kit::RunResult run;
    std::vector<std::string> outcomes;  // the script's "video ..." lines, in order
    std::string analytics;              // the stand-in's video lines, in order
};

AdsRunResult runAds(const char* mode, const std::string& script, const std::vector<std::string>& extra = {}) {
    const kit::TempDir dir("corvanta-ads-run");
    const std::string data = dir.path() + "/data";
    kit::writeFile(dir.path() + "/ads.txt", std::string("expect-node btn_play 20\n"
                                                        "press btn_play\n"
                                                        "expect-node GameLayer 10\n") +
                                                script + "quit\n");
    std::vector<std::string> args = {"--headless",
                                     "--seed",
                                     "4",
                                     "--clock",
                                     "1766448000",
                                     "--data-dir",
                                     data,
                                     "--ads",
                                     mode,
                                     "--set-store",
                                     "toturialGuided=bool:true",
                                     "--log",
                                     "trace",
                                     "--script",
                                     dir.path() + "/ads.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    AdsRunResult r;
    r.run = kit::run(kit::appBinary(), args, kit::RunOptions{{}, "", "", true, 300});
    for (size_t at = 0; (at = r.run.out.find("script: video ", at)) != std::string::npos;) {
        at += 14;
        r.outcomes.push_back(r.run.out.substr(at, r.run.out.find('\n', at) - at));
    }
    r.analytics = videoLines("\n" + kit::readFile(data + "/analytics.log"));
    return r;
}

class AdsRunTest : public ::testing::TestWithParam<AdsRun> {};

TEST_P(AdsRunTest, EveryVideoEndsAsThePlatformSays) {
    const AdsRun& c = GetParam();
    const AdsRunResult r = runAds(c.mode, c.script);
    ASSERT_TRUE(r.run.exitedWith(0)) << r.run.describe();
    EXPECT_EQ(r.outcomes, c.outcomes) << c.mode;
    EXPECT_EQ(r.analytics, c.analytics) << c.mode;
    EXPECT_NE(r.run.out.find("GameLayer::loadAds Real bannerClickLimit:10"), std::string::npos) << c.mode;
}

// The Java stand-in plays its overlay videos in the same in-game overlay: watched to the end it
// pays out, skipped it is cancelled.
TEST(AdsRunJvm, OverlayVideosShowInTheGameAndEndAsThePlayerLetsThem) {
    const AdsRunResult r = runAds("overlay",
                                  "video\nexpect-node video_overlay 2\nexpect-video rewarded 6\n"
                                  "video full\nexpect-node btn_video_skip 2\nwait 1\npress btn_video_skip\n"
                                  "expect-video cancelled 3\n",
                                  {"--platform", "jvm"});
    ASSERT_TRUE(r.run.exitedWith(0)) << r.run.describe();
    EXPECT_EQ(r.outcomes, (std::vector<std::string>{"rewarded", "cancelled"}));
    EXPECT_EQ(r.analytics, "showRewardedAd\tfalse\nshowRewardedAd\ttrue\n");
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
