// What the rating prompt remembers: the prompts of the day under the local date, the rated mark,
// and the launch-time review request.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/WallClock.h"
#include "home/RateDataMgr.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/TestEnv.h"

namespace {

// Builds the text that show() is expected to store: the year, the day of the year and the count.
// tm_year counts from 1900 and tm_yday from 0, so a third prompt on 1 March 2024 reads
// "2024-60;3".
std::string today(int count, int dayShift = 0) {
    const std::tm t = eng::WallClock::localTime();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d;%d", t.tm_year + 1900, t.tm_yday + dayShift, count);
    return buf;
}

class RateDataTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(CPlatformSetup::install("stub", dataDir()));
    }
    // A new launch: the data is read from the store again.
    RateDataMgr* relaunch() {
        RateDataMgr::destroyInstance();
        return RateDataMgr::getIntance();
    }
    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
};

TEST_F(RateDataTest, StoredCountIsReadLenientlyAndOnlyForToday) {
    const std::tm t = eng::WallClock::localTime();
    const std::string y = std::to_string(t.tm_year + 1900), d = std::to_string(t.tm_yday);
    // Each text is checked twice: by the static parser with the date passed in, and through the
    // store by a new manager that has to find the date itself. Unreadable text and negative counts
    // give 0, and a count too large for an int stops at INT_MAX.
    const struct {
        std::string text;
        int count;
    } cases[] = {
        {"", 0},
        {y + "-" + d + ";3", 3},
        {y + "-" + d + ";3;junk", 3},
        {y + "-" + d + ";4 prompts", 4},  // the count's leading number
        {" " + y + "- " + d + "; 2", 2},
        {y + "-" + d + ";0", 0},
        {y + "-" + d + ";-2", 0},
        {y + "-" + d + ";99999999999", INT_MAX},
        {y + "-" + d, 0},                                     // no count
        {y + ";3", 0},                                        // no day
        {y + "-" + std::to_string(t.tm_yday + 1) + ";3", 0},  // another day
        {std::to_string(t.tm_year + 1899) + "-" + d + ";3", 0},
        {"garbage", 0},
        {";;;", 0},
        {"\xff\xfe-\x01;\x80", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RateDataMgr::timesTodayFrom(c.text, t.tm_year + 1900, t.tm_yday), c.count) << c.text;
        eng::KeyValueStore::get().setStringForKey(RateDataMgr::kTimesTodayKey, c.text);
        EXPECT_EQ(relaunch()->getShowTimeToday(), c.count) << c.text;
    }
}

TEST_F(RateDataTest, FivePromptsADayThenTheNextDayAgain) {
    RateDataMgr* mgr = RateDataMgr::getIntance();
    // shouldShow() is asked before show() counts, so at i = 5 four prompts are stored and one more
    // is allowed. The check after the loop meets a count of 5 and is refused.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(mgr->shouldShow()) << i;
        mgr->show();
        EXPECT_EQ(eng::KeyValueStore::get().getStringForKey(RateDataMgr::kTimesTodayKey, ""), today(i));
    }
    EXPECT_FALSE(mgr->shouldShow());
    EXPECT_FALSE(relaunch()->shouldShow()) << "the same day after a restart";
    // The stored text now names yesterday, so the new manager starts from 0 instead of 5.
    eng::WallClock::advanceBy(24 * 3600);
    mgr = relaunch();
    EXPECT_EQ(mgr->getShowTimeToday(), 0);
    EXPECT_TRUE(mgr->shouldShow());
    // Past midnight in the same run the count goes on under the new day.
    mgr->show();
    // Without a relaunch the manager keeps its count of 1, so show() makes it 2 and stores it
    // under the new date. A relaunch here would have started from 0 again.
    eng::WallClock::advanceBy(24 * 3600);
    mgr->show();
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey(RateDataMgr::kTimesTodayKey, ""), today(2));
}

TEST_F(RateDataTest, RatedNeverPromptsAgain) {
    RateDataMgr::getIntance()->rate();
    EXPECT_FALSE(RateDataMgr::getIntance()->shouldShow());
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey(RateDataMgr::kDoneKey, false));
    // The count lapses with its date but the rated mark does not: it still holds after three days
    // and a restart.
    eng::WallClock::advanceBy(3 * 24 * 3600);
    EXPECT_TRUE(relaunch()->getIsRateDone());
    EXPECT_FALSE(RateDataMgr::getIntance()->shouldShow());
}

// The third game is due only with a best score of at least 5000; games 8, 13 and 18 are due
// whatever the score. The case -2 lies on the same step of five (-2 + 5 = 3) and must still be
// refused.
TEST(RateDueRules, ThirdGameWithFiveThousandThenEveryFifth) {
    const struct {
        int played, best;
        bool due;
    } cases[] = {{0, 99999, false}, {2, 99999, false}, {3, 5000, true},   {3, 4999, false},
                 {4, 99999, false}, {7, 0, false},     {8, 0, true},      {9, 0, false},
                 {13, 0, true},     {18, 1, true},     {-2, 99999, false}};
    for (const auto& c : cases)
        EXPECT_EQ(RateDataMgr::isDueAfterClassicGame(c.played, c.best), c.due) << c.played << " " << c.best;
}

struct LaunchCase {
    const char* rateSwitch;
    int played;
    bool ratedBefore;
    bool requested;
};

class LaunchReviewTest : public RateDataTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchReviewTest, AsksThePlatformWithoutADialog) {
    const LaunchCase c = GetParam();
    // The request takes no arguments, so the switch, the games played and the rated mark must all
    // be in place before it is called.
    CPlatformSetup::standIn()->set("rate_switch", c.rateSwitch);
    GameData::getInstance()->setGamePlayedTimes(c.played);
    if (c.ratedBefore)
        RateDataMgr::getIntance()->rate();
    RateDataMgr::requestReviewAtLaunch();
    EXPECT_EQ(analytics().find("doRate\t") != std::string::npos, c.requested) << analytics();
    if (c.requested) {
        EXPECT_NE(analytics().find("doRate\ttrue\n"), std::string::npos) << analytics();
    }
    // A request marks the player as rated by itself, so the mark is expected even where rate() was
    // not called first.
    EXPECT_EQ(RateDataMgr::getIntance()->getIsRateDone(), c.requested || c.ratedBefore);
    EXPECT_EQ(RateDataMgr::getIntance()->getShowTimeToday(), 0) << "no prompt was opened";
}

// Eleven games are enough and ten are not. An earlier rating does not hold the request back, while
// a switch that is "false" or empty does, even at 50 games.
INSTANTIATE_TEST_SUITE_P(Rules, LaunchReviewTest,
                         testing::Values(LaunchCase{"true", 11, false, true},
                                         LaunchCase{"true", 11, true, true},
                                         LaunchCase{"true", 10, false, false},
                                         LaunchCase{"false", 50, false, false},
                                         LaunchCase{"", 50, false, false}));

}  // namespace
