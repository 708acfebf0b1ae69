// Today's challenge through the real binary on a fixed date: home's challenge button resumes the
// day's interrupted game, the move that reaches the target ends on the result over the calendar,
// the won day's star lands, and after a restart home's button opens the calendar with the day won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge/DailyChallengeMgr.h"
#include "engine/FileUtils.h"
#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

constexpr const char* kClock = "1796904000";  // 2026-12-10 12:00 UTC
constexpr const char* kToday = "2026,12,10";

class ChallengeRunTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "no built asset pack";
        eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
        DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
        mgr->setToday(2026, 12, 10);
        mgr->initData(DailyChallengeMgr::kDataFile);
        const ChallengeInfo* day = mgr->getChallengeInfo(kToday);
        ASSERT_NE(day, nullptr);
        target = day->score;
        ASSERT_GT(target, 10);
    }

    kit::RunResult run(const std::string& script, const std::vector<std::string>& extra = {}) {
        const std::string file = data.path() + "/script" + std::to_string(++scripts) + ".txt";
        EXPECT_TRUE(kit::writeFile(file, script));
        std::vector<std::string> args = {"--headless",
                                         "--ads",
                                         "none",
                                         "--seed",
                                         "5",
                                         "--clock",
                                         kClock,
                                         "--data-dir",
                                         data.path(),
                                         "--script",
                                         file,
                                         "--set-store",
                                         "toturialGuided=bool:true"};
        args.insert(args.end(), extra.begin(), extra.end());
        kit::RunOptions o;
        o.env = {"ASAN_OPTIONS=detect_leaks=0"};
        return kit::run(kit::appBinary(), args, o);
    }

    std::string store() {
        kit::RunOptions o;
        o.env = {"ASAN_OPTIONS=detect_leaks=0"};
        return kit::run(kit::appBinary(), {"--headless", "--data-dir", data.path(), "--dump-store"}, o).out;
    }

    // The home screen's challenge button: today's game while today is open, else the calendar.
    static std::string fromHome() {
        return "expect-node btn_challenge 20\n"
               "press btn_challenge\n";
    }

    kit::TempDir data;
    int scripts = 0;
    int target = 0;
};

TEST_F(ChallengeRunTest, TodaysTargetReachedEndsOnTheResultAndTheDayStaysWon) {
    // The day's game was left five points short of its target with three single squares in the tray.
    std::string squares;
    for (int k = 0; k < 100; ++k) squares += k ? ",00&0" : "00&0";
    const std::string saved = std::string(kToday) + ";" + std::to_string(target - 5) + ";" + squares +
                              ";0&1&'0,0&2&'0,0&3&'0;;-1;0;0";
    const kit::RunResult won = run(fromHome() +
                                       "expect-node GameLayer 10\n"
                                       "wait 1.5\n"
                                       "place 0 4 4\n"
                                       "expect-event challenge_finish 10\n"
                                       "expect-node challenge_over 5\n"
                                       "expect-event fly_challenge_gold 5\n"
                                       "wait 3\n"
                                       "expect-node challenge_star_2026,12,10 2\n",
                                   {"--set-store", "game_challenge_infos=text:" + saved});
    ASSERT_TRUE(won.exitedWith(0)) << won.describe();
    EXPECT_NE(won.err.find("the daily challenge ended won"), std::string::npos) << won.err;
    const std::string after = store();
    EXPECT_NE(after.find("challenge_states\ttext\t2026,12,10&1"), std::string::npos) << after;
    EXPECT_NE(after.find("game_challenge_infos\ttext\t\n"), std::string::npos)
        << "the finished day keeps no saved game\n"
        << after;

    // A new run of the app: today is won, so home's button opens the calendar, which shows the
    // day's star from the store.
    const kit::RunResult again =
        run(fromHome() + "expect-node ChallengeLayer 10\nexpect-node challenge_star_2026,12,10 2\n");
    ASSERT_TRUE(again.exitedWith(0)) << again.describe();
}

}  // namespace
