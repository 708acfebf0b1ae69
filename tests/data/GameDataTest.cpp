#include <functional>

#include "data/GameData.h"
#include "engine/WallClock.h"
#include "platform/PlatformTestSupport.h"

namespace {

class GameDataTest : public test::PlatformTest {
protected:
    // Fetched anew on each use, because a pointer kept across restart() would refer to the
    // destroyed instance.
    GameData* data() { return GameData::getInstance(); }
    // Pretends the game ran before: the next getInstance() reads these.
    void restart() { GameData::destroyInstance(); }
};

// ---- write rules ------------------------------------------------------------------------------------

struct IntSetter {
    const char* key;
    // True if the setter compares with the value in memory and leaves the store alone when they
    // are equal; false if it writes on every call.
    bool onlyOnChange;
    std::function<void(GameData*, int)> set;
    std::function<int(GameData*)> get;
};

// Pastes name into the setter and getter names: CellTypeNum becomes setCellTypeNum and
// getCellTypeNum. The store key is given separately because the two often differ, as with
// "playTimes" and GamePlayedTimes.
#define INT_SETTER(key, only, name)                                                                        \
    IntSetter {                                                                                            \
        key, only, [](GameData* d, int v) { d->set##name(v); }, [](GameData* d) { return d->get##name(); } \
    }

// The first four entries write on every call, the rest only on a change. An int setter is covered
// by the test below only if it has a row here.
const IntSetter kIntSetters[] = {
    INT_SETTER("playTimes", false, GamePlayedTimes),
    INT_SETTER("cellTypeNum", false, CellTypeNum),
    INT_SETTER("use_revive_times", false, UseReviveTimes),
    INT_SETTER("bestScoreNum", false, BestScoreNum),
    INT_SETTER("remain_low_type_num", true, RemainLowTypeNum),
    INT_SETTER("show_rate_play_times", true, ShowRatePlayedTimes),
    INT_SETTER("revive_before_score", true, ReviveBeforeScore),
    INT_SETTER("revive_later_add_score", true, ReviveLaterAddScore),
    INT_SETTER("cur_classic_used_time", true, CurClassicFullTime),
    INT_SETTER("cur_challenge_used_time", true, CurChallengeFullTime),
    INT_SETTER("cur_game_used_time", true, CurGameUsedTime),
    INT_SETTER("last_rotate_pack_time", true, LastRotatePackTime),
    INT_SETTER("cur_spin_use_times", true, CurGameSpinUseTimes),
    INT_SETTER("cur_magnet_use_times", true, CurGameMagnetUseTimes),
    INT_SETTER("cur_magnet_get_times", true, CurGameMagnetGetTimes),
    INT_SETTER("rotate_pack_show_times", true, RotatePackShowTimes),
    INT_SETTER("cur_magnet_num", true, CurMagnetNum),
    INT_SETTER("ads_click_num", true, AdsClickNum),
};

// Runs in the classic mode a new instance starts in. That matters for bestScoreNum and the two
// revive scores, which other modes keep out of the store.
TEST_F(GameDataTest, EveryIntSetterWritesThroughAndTheMarkedOnesSkipAnUnchangedValue) {
    standIn();
    for (const IntSetter& s : kIntSetters) {
        SCOPED_TRACE(s.key);
        s.set(data(), 42);
        EXPECT_EQ(s.get(data()), 42);
        // The default of -1 tells a missing key from a stored value.
        EXPECT_EQ(store().getIntegerForKey(s.key, -1), 42);
        // A second set of the same value: the marked setters must not touch the store.
        store().deleteValueForKey(s.key);
        s.set(data(), 42);
        // The key was deleted while the instance still holds 42. Setting 42 again brings
        // "playTimes" back, but "ads_click_num" stays missing because its setter sees no change.
        EXPECT_EQ(store().hasKey(s.key), !s.onlyOnChange);
        // A changed value is always written, and survives a restart.
        s.set(data(), 7);
        EXPECT_EQ(store().getIntegerForKey(s.key, -1), 7);
        // With the instance gone, the 7 read next can only come from the store.
        restart();
        EXPECT_EQ(s.get(data()), 7);
    }
}

TEST_F(GameDataTest, BoolSettersWriteOnlyAChange) {
    standIn();
    data()->setIsFirstRate(true);  // already true at first run
    EXPECT_FALSE(store().hasKey("is_first_rate"));
    data()->setIsFirstRate(false);
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check. The same is done for "is_already_att" below.
    EXPECT_FALSE(store().getBoolForKey("is_first_rate", true));

    data()->setIsAlradyATT(false);
    EXPECT_FALSE(store().hasKey("is_already_att"));
    data()->setIsAlradyATT(true);
    EXPECT_TRUE(store().getBoolForKey("is_already_att", false));

    restart();
    EXPECT_FALSE(data()->getIsFirstRate());
    EXPECT_TRUE(data()->getIsAlradyATT());
}

// In the other two modes the setter ignores the score altogether: neither the field nor the store
// takes the 900.
TEST_F(GameDataTest, BestScoreIsKeptOnlyInAClassicGame) {
    standIn();
    for (GameMode mode : {GameMode::DailyChallenge, GameMode::Activity}) {
        data()->setGameMode(mode);
        data()->setBestScoreNum(900);
        EXPECT_EQ(data()->getBestScoreNum(), 0) << "mode " << static_cast<int>(mode);
        EXPECT_FALSE(store().hasKey("bestScoreNum")) << "mode " << static_cast<int>(mode);
    }
    data()->setGameMode(GameMode::Classic);
    data()->setBestScoreNum(900);
    EXPECT_EQ(data()->getBestScoreNum(), 900);
    EXPECT_EQ(store().getIntegerForKey("bestScoreNum"), 900);
}

// Unlike the best score, these values are kept in memory during a daily challenge, and only the
// write to the store is left out.
TEST_F(GameDataTest, ReviveScoresOfADailyChallengeStayOutOfTheStore) {
    standIn();
    data()->setGameMode(GameMode::DailyChallenge);
    data()->setReviveBeforeScore(300);
    data()->setReviveLaterAddScore(40);
    EXPECT_EQ(data()->getReviveBeforeScore(), 300);
    EXPECT_EQ(data()->getReviveLaterAddScore(), 40);
    EXPECT_FALSE(store().hasKey("revive_before_score"));
    EXPECT_FALSE(store().hasKey("revive_later_add_score"));
    // Back in classic mode the same values are unchanged fields, so still nothing is written.
    data()->setGameMode(GameMode::Classic);
    data()->setReviveBeforeScore(300);
    EXPECT_FALSE(store().hasKey("revive_before_score"));
    // 310 differs from the 300 held since the challenge, so this call does write.
    data()->setReviveBeforeScore(310);
    EXPECT_EQ(store().getIntegerForKey("revive_before_score"), 310);
}

TEST_F(GameDataTest, ChoosingABlockStyleSendsItsAnalyticsEvent) {
    standIn();
    data()->setCellTypeNum(2);
    const auto calls = registry().callsTo("doEventByName");
    // The count is asserted because calls[0] is read next. The style number 2 is sent as "BS_3",
    // one higher than the value set.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].s, "BS_3");
}

// ---- creation ---------------------------------------------------------------------------------------

TEST_F(GameDataTest, AFirstRunStartsFromTheDefaults) {
    standIn();
    GameData* d = data();
    EXPECT_EQ(d->getGamePlayedTimes(), 0);
    EXPECT_EQ(d->getBestScoreNum(), 0);
    EXPECT_TRUE(d->getIsFirstRate());
    EXPECT_FALSE(d->getIsAlradyATT());
    EXPECT_EQ(d->getCellVersion(), 1);
    EXPECT_FLOAT_EQ(d->getGameBoardWidth(), 658.f);
    EXPECT_FLOAT_EQ(d->getGameBoardHeight(), 658.f);
    // A tenth of the window height, so it follows the window: a height of 1000 would give 100.
    EXPECT_FLOAT_EQ(d->getTouchBoardMarginBottom(), director()->getWinSize().height * 0.1f);
    EXPECT_EQ(d->getNextCellsNum(), 3);
    EXPECT_EQ(d->getcellStyleNumVec(), std::vector<int>{7});
    EXPECT_EQ(d->getGameMode(), GameMode::Classic);
    EXPECT_EQ(d->getPreAdsState(), 0);
    EXPECT_TRUE(d->getChallengeKey().empty());
    EXPECT_FALSE(d->getIsWaitQuiting());
    EXPECT_TRUE(d->canOperate());
    // Reading changes nothing in the store.
    EXPECT_TRUE(store().allEntries().empty());
}

TEST_F(GameDataTest, RemoteTuningIsReadOnceAtCreation) {
    // Each of these two settings is a score limit and a time limit in one text. The blank after
    // the comma in the second one must not spoil its number.
    standIn().set("classic_adi_cfg", "500,90");
    standIn().set("challenge_adi_cfg", "250, 45");
    standIn().set("Rotate_Gift_Unlock", "3");
    standIn().set("Rotate_Gift_CDTime", "120");
    standIn().set("activity_level_guide", "false");
    // Stored before the first data() call, because the unlock is decided at creation: 3 games
    // played reach an unlock of 3. With the unlock at 4 after the restart, the same 3 games are
    // too few.
    store().setIntegerForKey("playTimes", 3);
    GameData* d = data();
    EXPECT_EQ(d->getClassicScoreLimit(), 500);
    EXPECT_EQ(d->getClassicTimeLimit(), 90);
    EXPECT_EQ(d->getChallengeScoreLimit(), 250);
    EXPECT_EQ(d->getChallengeTimeLimit(), 45);
    EXPECT_TRUE(d->getIsRotatePackOpen());
    EXPECT_EQ(d->getRotatePackCDTime(), 120);
    EXPECT_FALSE(d->getActivityGuide());

    standIn().set("Rotate_Gift_Unlock", "4");
    EXPECT_TRUE(d->getIsRotatePackOpen()) << "read once, not on every use";
    restart();
    EXPECT_FALSE(data()->getIsRotatePackOpen());
}

TEST_F(GameDataTest, WithoutAPlatformTheRemoteValuesAreUnset) {
    eng::JniHelper::setBackend(nullptr);
    GameData* d = data();
    EXPECT_EQ(d->getClassicScoreLimit(), 0);
    EXPECT_EQ(d->getClassicTimeLimit(), 0);
    EXPECT_TRUE(d->getRotatePackageTable().empty());
    // Zero games played reach an unlock of zero.
    EXPECT_TRUE(d->getIsRotatePackOpen());
    // The combo table is empty, so there is no largest level to fall back on and a combo of 5
    // earns nothing.
    EXPECT_EQ(d->rotatePackageCount(5), 0);
}

// ---- touch locks -----------------------------------------------------------------------------------

TEST_F(GameDataTest, AnyLockButTheGlobalTouchStopsOperation) {
    standIn();
    const std::vector<std::function<void(GameData*, bool)>> locks = {
        [](GameData* d, bool on) { d->setIsCellTouching(on); },
        [](GameData* d, bool on) { d->setIsMySpriteTouching(on); },
        [](GameData* d, bool on) { d->setIsRotateTouching(on); },
        [](GameData* d, bool on) { d->setIsDisableTouchState(on); },
    };
    // Each lock is released before the next is set, so a refusal can only come from the lock under
    // test.
    for (size_t i = 0; i < locks.size(); ++i) {
        locks[i](data(), true);
        EXPECT_FALSE(data()->canOperate()) << "lock " << i;
        locks[i](data(), false);
        EXPECT_TRUE(data()->canOperate()) << "lock " << i;
    }
    data()->setIsGlobalTouching(true);
    EXPECT_TRUE(data()->canOperate());
}

// ---- rotate gift ------------------------------------------------------------------------------------

TEST_F(GameDataTest, CoolDownGatesTheRotateGift) {
    standIn().set("Rotate_Gift_CDTime", "300");
    // Read once so that the offsets below share one base. A gift 299 seconds old is still inside
    // the 300 second wait, and one exactly 300 seconds old is past it.
    const int now = static_cast<int>(eng::WallClock::now());
    // A last time of 0 makes the elapsed time the whole clock value, far more than the wait.
    EXPECT_TRUE(data()->canShowPackage()) << "first run: last time 0";
    data()->setLastRotatePackTime(now - 299);
    EXPECT_FALSE(data()->canShowPackage());
    data()->setLastRotatePackTime(now - 300);
    EXPECT_TRUE(data()->canShowPackage());
    // A clock set back below the last gift keeps the gift away rather than wrapping around.
    data()->setLastRotatePackTime(now + 1000);
    EXPECT_FALSE(data()->canShowPackage());
}

// One row: the table text as the remote setting delivers it, with entries of level and rotations
// split by "|", then the combo reached and the rotations it should earn.
struct ComboCase {
    const char* table;
    int combo;
    int rotations;
};

// Adds a parameter to the ordinary fixture, so the rows can use standIn() and data() like the
// other tests.
class RotatePackageCount : public GameDataTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(RotatePackageCount, EarnsTheRotationsOfItsLevel) {
    // Must come before data(), which reads the table when it creates the instance.
    standIn().set("Rotate_Gift_cfg", GetParam().table);
    EXPECT_EQ(data()->rotatePackageCount(GetParam().combo), GetParam().rotations);
}

// An exact level earns its own count. Only a combo above the largest level falls back, and the
// largest is found by value, not by position: in "6,3|2,1" a combo of 9 earns the 3 of level 6. In
// "2,1|4,2|6,3" a combo of 3 matches no level and does not pass the largest, so it earns 0. Text
// read as 0 forms a real level: "x,1|3,2" earns 1 at combo 0.
INSTANTIATE_TEST_SUITE_P(Table, RotatePackageCount,
                         ::testing::Values(ComboCase{"2,1|4,2|6,3", 2, 1}, ComboCase{"2,1|4,2|6,3", 4, 2},
                                           ComboCase{"2,1|4,2|6,3", 6, 3},
                                           // above the largest level: that level's rotations
                                           ComboCase{"2,1|4,2|6,3", 7, 3}, ComboCase{"2,1|4,2|6,3", 1000, 3},
                                           // between levels or below the first: nothing
                                           ComboCase{"2,1|4,2|6,3", 3, 0}, ComboCase{"2,1|4,2|6,3", 1, 0},
                                           ComboCase{"2,1|4,2|6,3", 0, 0}, ComboCase{"2,1|4,2|6,3", -5, 0},
                                           // order is kept: the first entry of a level wins
                                           ComboCase{"6,3|2,1|2,9", 2, 1}, ComboCase{"6,3|2,1", 9, 3},
                                           // a level without its count earns nothing
                                           ComboCase{"2|4,2", 2, 0}, ComboCase{"2|4,2", 4, 2},
                                           // blanks and stray separators
                                           ComboCase{" 2 , 1 || 4,2|", 2, 1}, ComboCase{"2,1||4,2", 5, 2},
                                           // unset or garbage: text reads as the number 0
                                           ComboCase{"", 3, 0}, ComboCase{"abc", 0, 0},
                                           ComboCase{"x,1|3,2", 0, 1}, ComboCase{"x,1|3,2", 3, 2}));

TEST_F(GameDataTest, ComboTableKeepsItsEntriesInOrder) {
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {4, 2}, {6, 3}};
    // Comparing whole vectors checks the order too, which decides between two entries of the same
    // level.
    EXPECT_EQ(GameData::parseRotatePackageTable("2,1|4,2|6,3"), expected);
    EXPECT_TRUE(GameData::parseRotatePackageTable("").empty());
    // Numbers far beyond int are clamped, not wrapped.
    const auto big = GameData::parseRotatePackageTable("99999999999,1");
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].first, 2147483647);
}

// ---- activity levels ------------------------------------------------------------------------------

class ActivityLevels : public GameDataTest {
protected:
    // Installs the two functions GameData asks for the activity ids and the current one. The ids
    // are copied, but the current activity is read from current_ at each question, so a test can
    // switch activity by assigning that field.
    void useActivities(std::vector<int> ids, int current) {
        current_ = current;
        GameData::setActivitySource({[ids]() { return ids; }, [this]() { return current_; }});
    }
    int current_ = 0;
};

// Activity 1 has a key of its own, and other ids are appended to a common prefix, so 7 gives
// "activity_level_7".
TEST_F(ActivityLevels, KeysNameTheActivity) {
    standIn();
    int one = 1, seven = 7;
    EXPECT_EQ(data()->getActivityLevelKey(one), "cur_activity_level");
    EXPECT_EQ(data()->getActivityLevelKey(seven), "activity_level_7");
}

TEST_F(ActivityLevels, LevelsAreStoredPerActivityAndReadBack) {
    standIn();
    // Only activity 2 has a stored level. Activity 1 is known but has no key, so it reads as level
    // 1.
    store().setIntegerForKey("activity_level_2", 5);
    useActivities({1, 2}, 1);
    EXPECT_EQ(data()->getCurActivityLevel(2), 5);
    EXPECT_EQ(data()->getCurActivityLevel(1), 1);
    EXPECT_EQ(data()->getCurActivityLevel(9), 1) << "an activity not in the map";
    EXPECT_EQ(data()->getCurActivityLevel(0), 1) << "0 means the current activity";

    // The setter takes no id and applies to the current activity, here 1, so the level goes under
    // that activity's key.
    data()->setCurActivityLevel(3);
    EXPECT_EQ(data()->getCurActivityLevel(0), 3);
    EXPECT_EQ(store().getIntegerForKey("cur_activity_level"), 3);

    // After the switch the same setter writes to activity 2, and the 3 of activity 1 must survive
    // it, as the restart shows.
    current_ = 2;
    data()->setCurActivityLevel(6);
    EXPECT_EQ(store().getIntegerForKey("activity_level_2"), 6);
    restart();
    EXPECT_EQ(data()->getCurActivityLevel(2), 6);
    EXPECT_EQ(data()->getCurActivityLevel(1), 3);
}

TEST_F(ActivityLevels, IgnoredLevelsAndMissingActivities) {
    standIn();
    useActivities({1}, 1);
    // Level 1 is what an activity without a stored level already reads as, and -4 lies below it;
    // neither may create an entry.
    data()->setCurActivityLevel(1);
    data()->setCurActivityLevel(-4);
    EXPECT_TRUE(store().allEntries().empty());

    data()->setCurActivityLevel(4);
    // Removing the key by hand makes a repeated write visible, since the instance still holds
    // level 4.
    store().deleteValueForKey("cur_activity_level");
    data()->setCurActivityLevel(4);
    EXPECT_FALSE(store().hasKey("cur_activity_level")) << "same level writes nothing";

    // With no current activity the 5 is dropped, and the getter answers the default 1 rather than
    // the 4 still held for activity 1.
    current_ = 0;
    data()->setCurActivityLevel(5);
    EXPECT_EQ(data()->getCurActivityLevel(0), 1) << "no current activity";
    EXPECT_FALSE(store().hasKey("cur_activity_level"));
}

TEST_F(ActivityLevels, AConfigurationLoadedLaterFillsTheMapOnFirstUse) {
    standIn();
    store().setIntegerForKey("activity_level_3", 8);
    data();  // created before the activity configuration is known
    useActivities({3}, 3);
    // The 8 was stored before the instance existed, but activity 3 became known only afterwards.
    // The level must therefore be looked up on this use and not only at creation.
    EXPECT_EQ(data()->getCurActivityLevel(0), 8);
}

// ---- sane ranges -------------------------------------------------------------------------------------

struct StoredNumber {
    // Pairs what the store holds with what the getter must return; equal numbers mark a value
    // already in range.
    const char* key;
    int stored;
    int read;
    std::function<int(GameData*)> get;
};

TEST_F(GameDataTest, StoredNumbersAreReadIntoSaneRangesWithALogLine) {
    standIn();
    const int big = 2147483647;
    const StoredNumber cases[] = {
        {"bestScoreNum", big, GameData::kMaxScore, [](GameData* d) { return d->getBestScoreNum(); }},
        {"revive_before_score", -5, 0, [](GameData* d) { return d->getReviveBeforeScore(); }},
        {"revive_later_add_score", big, GameData::kMaxScore,
         [](GameData* d) { return d->getReviveLaterAddScore(); }},
        {"playTimes", -1, 0, [](GameData* d) { return d->getGamePlayedTimes(); }},
        {"use_revive_times", big, GameData::kMaxCount, [](GameData* d) { return d->getUseReviveTimes(); }},
        {"cur_spin_use_times", 7, 7, [](GameData* d) { return d->getCurGameSpinUseTimes(); }},
        {"cur_game_used_time", -60, 0, [](GameData* d) { return d->getCurGameUsedTime(); }},
    };
    for (const StoredNumber& c : cases) {
        SCOPED_TRACE(c.key);
        // The order matters: the value is stored first, the restart makes the next data() read it,
        // and clearing the log removes the lines of earlier rows.
        store().setIntegerForKey(c.key, c.stored);
        restart();
        clearLog();
        EXPECT_EQ(c.get(data()), c.read);
        // A log line is expected exactly when the value was changed on reading: -60 read as 0
        // leaves one, 7 read as 7 does not.
        EXPECT_EQ(logged(std::string("stored ") + c.key), c.stored != c.read);
    }
}

TEST(GameDataScores, SumsAreHeldToTheScoreRange) {
    // Each row is two addends and the expected sum. Twice 2147483647 is 4294967294, more than an
    // int can hold, yet the result must be kMaxScore. At the other end, 5 and -10 give -5, which
    // is raised to 0. The smallest int is written as a subtraction because 2147483648 is no int
    // literal.
    const int cases[][3] = {
        {10, 20, 30},
        {GameData::kMaxScore, 2100, GameData::kMaxScore},
        {2147483647, 2147483647, GameData::kMaxScore},  // no signed overflow on the way
        {-2147483647 - 1, -5, 0},
        {5, -10, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GameData::addScore(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

// The setter itself holds the value to the range at both ends, so the getter never returns the raw
// number given here.
TEST_F(GameDataTest, TheCurrentScoreStaysInRange) {
    standIn();
    data()->setCurScoreNum(2147483647);
    EXPECT_EQ(data()->getCurScoreNum(), GameData::kMaxScore);
    data()->setCurScoreNum(-3);
    EXPECT_EQ(data()->getCurScoreNum(), 0);
}

}  // namespace
