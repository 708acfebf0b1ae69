// The activity list and the clock: which activity is current, its windows with their inclusive
// ends, the remaining times and their texts, the special levels, the start-up load with missing
// files, and the level progress that belongs to one activity and level only.
#include <gtest/gtest.h>

#include "ActivityTestSupport.h"
#include "activity/ActivityTheme.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"

namespace {

using activity_test::ActivityTest;

class ActivityConfigTest : public ActivityTest {};

// On 10 May all three activities are announced. Id 2 is the lowest but of kind 2, and id 4 began
// earlier, yet 3 is chosen: the kind filters first, then the lower id decides.
TEST_F(ActivityConfigTest, OverlappingActivitiesTheLowerIdOfKindOneIsCurrentAndStaysCurrent) {
    mgr()->loadSpecialLevelConfigFromText(
        list(activity(3, 1, "2025-05-01;00:00:00", "2025-05-02;00:00:00", "2025-06-30;23:59:59") + "," +
             activity(2, 2, "2025-05-01;00:00:00", "2025-05-02;00:00:00", "2025-06-30;23:59:59") + "," +
             activity(4, 1, "2025-04-01;00:00:00", "2025-04-02;00:00:00", "2025-07-30;23:59:59")));
    // One second before activity 4, the earliest, is announced. The answer 0 is not kept, so the
    // next call searches again and can find 3.
    pinAt("2025-03-31;23:59:59");
    EXPECT_EQ(mgr()->getCurActivityId(), 0) << "nothing announced yet";
    pinAt("2025-05-10;12:00:00");
    EXPECT_EQ(mgr()->getCurActivityId(), 3) << "kind 2 never becomes current";
    EXPECT_EQ(mgr()->getCurActivityInfosKey(), "game_activity_infos_3");
    // All windows are over by now. The window check follows the clock, while the current id, once
    // found, does not.
    pinAt("2025-09-01;00:00:00");
    EXPECT_FALSE(mgr()->isActivityCanShow(3));
    EXPECT_EQ(mgr()->getCurActivityId(), 3) << "found once, current for the rest of the run";
}

// An activity has three moments: announced, open, ended. It shows from the first to the last and
// is open from the second to the last, and both ends belong to the window.
TEST_F(ActivityConfigTest, TheWindowsIncludeTheirEndsAndTheRemainingTimesCountToThem) {
    const std::string show = "2025-06-01;00:00:00", start = "2025-06-05;08:00:00",
                      end = "2025-06-30;23:59:59";
    mgr()->loadSpecialLevelConfigFromText(list(activity(7, 1, show, start, end)));
    struct Case {
        const char* what;
        std::string at;
        // Seconds added to the moment in "at", negative for a time before it.
        long long plus;
        bool shows, open;
        // Days, hours and minutes; left-over seconds are dropped.
        std::vector<int> remain, remainStart;
    };
    // From 1 June 00:00 to 5 June 08:00 is {4, 8, 0}. One day, 2 h, 3 min and 59 s before the
    // opening gives {1, 2, 3}. From the opening to 30 June 23:59:59 is {25, 15, 59}. The time to
    // the end counts only while the activity is open, the time to the start only between
    // announcement and opening; otherwise they are zeros.
    const Case cases[] = {
        {"a second before the announcement", show, -1, false, false, {0, 0, 0}, {0, 0, 0}},
        {"at the announcement", show, 0, true, false, {0, 0, 0}, {4, 8, 0}},
        {"announced, not yet open",
         start,
         -(86400 + 2 * 3600 + 3 * 60 + 59),
         true,
         false,
         {0, 0, 0},
         {1, 2, 3}},
        {"at the opening", start, 0, true, true, {25, 15, 59}, {0, 0, 0}},
        {"open", end, -(5 * 3600 + 7 * 60 + 30), true, true, {0, 5, 7}, {0, 0, 0}},
        {"at the very end", end, 0, true, true, {0, 0, 0}, {0, 0, 0}},
        {"a second after the end", end, 1, false, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pinAt(c.at, c.plus);
        EXPECT_EQ(mgr()->isActivityCanShow(7), c.shows);
        EXPECT_EQ(mgr()->isAcititvityLastTime(7), c.open);
        EXPECT_EQ(mgr()->getActivityRemainTime(7), c.remain);
        EXPECT_EQ(mgr()->getActivityRemainStartTime(7), c.remainStart);
    }
    // An id that is not in the list is never open.
    EXPECT_FALSE(mgr()->isActivityCanShow(8));
    // An unknown id still gets three zeros and not an empty list, so a caller can read all three
    // parts.
    EXPECT_EQ(mgr()->getActivityRemainTime(8), (std::vector<int>{0, 0, 0}));
}

// The two largest units are shown, starting at the first one that is not zero. {3, 4, 9} becomes
// "3d4h" and loses its minutes, while {1, 0, 0} keeps the zero hours as "1d0h". Below an hour the
// minutes stand alone, down to "0m".
TEST_F(ActivityConfigTest, RemainingTimeTexts) {
    const struct {
        std::vector<int> dhm;
        const char* text;
    } cases[] = {{{0, 5, 7}, "5h7m"}, {{0, 0, 42}, "42m"}, {{3, 4, 9}, "3d4h"},
                 {{1, 0, 0}, "1d0h"}, {{0, 1, 0}, "1h0m"}, {{0, 0, 0}, "0m"}};
    for (const auto& c : cases) EXPECT_EQ(ActivityConfigMgr::formatRemainTime(c.dhm), c.text);
}

// The index counts the special levels up to and including the given one: 19 has passed 5 and 10,
// so it is 2. A reward belongs only to an exact special level and sits at index minus one: level
// 20 has index 3 and reward 103, level 25 also has index 3 but no reward. The collection room
// counts differently, as there the player must be past the level.
TEST_F(ActivityConfigTest, SpecialLevelsAndTheirRewards) {
    mgr()->loadSpecialLevelConfigFromText(
        list(activity(2, 1, "2025-01-01;00:00:00", "2025-01-01;00:00:00", "2025-02-01;00:00:00", "[5,10,20]",
                      "[101,102,103]")));
    const struct {
        int level, index, reward;
        bool special;
    } cases[] = {
        {4, 0, 0, false}, {5, 1, 101, true}, {19, 2, 0, false}, {20, 3, 103, true}, {25, 3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(mgr()->getSpecialRewardIdex(2, c.level), c.index);
        EXPECT_EQ(mgr()->getSpecialRewardId(2, c.level), c.reward);
        EXPECT_EQ(mgr()->isSpecialLevel(2, c.level), c.special);
    }
    // An unknown activity behaves like one without special levels.
    EXPECT_EQ(mgr()->getSpecialRewardIdex(9, 7), 0);
    EXPECT_FALSE(mgr()->isSpecialLevel(9, 5));
}

// A wrong type spoils only its own field, which keeps its default, or its own list element: "x"
// and 7.5 fall out of the levels and 3 and 9 stay. Of the four entries, the second id 1 and the
// bare 17 are left out, and an entry with nothing but an id is enough to count.
TEST_F(ActivityConfigTest, TheListTakesWhatHasTheRightTypeAndKeepsTheFirstEntryOfAnId) {
    EXPECT_TRUE(mgr()->loadSpecialLevelConfigFromText(
        R"({"activity":[{"id":1,"actType":"1","showTime":5,"rewardLevel":[3,"x",7.5,9],"rewardId":{}},)"
        R"({"id":1,"actType":1}, 17, {"id":2}]})"));
    const ActSpecialLevelInfo* a = mgr()->getSpecialLevelInfo(1);
    ASSERT_NE(a, nullptr);
    // The second entry of id 1 has a proper kind 1, so a 0 here also shows that it did not
    // overwrite the first.
    EXPECT_EQ(a->actType, 0) << "a text is no number";
    EXPECT_EQ(a->showTime, "");
    EXPECT_EQ(a->rewardLevel, (std::vector<int>{3, 9}));
    EXPECT_TRUE(a->rewardId.empty());
    EXPECT_NE(mgr()->getSpecialLevelInfo(2), nullptr);
    EXPECT_EQ(mgr()->getActSpecialLevelInfoMap().size(), 2u);
    EXPECT_TRUE(logged("no objects and were skipped"));

    // Broken text, a wrong root, an "activity" that is no list, and none at all. The first pass
    // starts with two entries loaded, so the empty map proves that a failed load also removes the
    // old list.
    for (const char* bad : {"{\"activity\":", "[]", "1", "null", "\"text\"", "{\"activity\":{}}", "{}"}) {
        SCOPED_TRACE(bad);
        // Without this the message of an earlier pass would satisfy the check below.
        clearLog();
        EXPECT_FALSE(mgr()->loadSpecialLevelConfigFromText(bad));
        EXPECT_TRUE(mgr()->getActSpecialLevelInfoMap().empty());
        EXPECT_TRUE(logged("there is no activity"));
    }
}

TEST_F(ActivityConfigTest, WithoutAnActivityTheKeyEndsInZeroAndTheFirstLevelFileIsRead) {
    // Two level records, each closed by a semicolon. The third field of the first is the target
    // score, 900.
    writeAsset("db/ActivityConfig_1.txt", "1|1|900|11,21;\n2|2|15,3|;");
    int finished = 0;
    // Set before the load, because the callback runs inside it: the count is checked right after
    // the call, with no time passing.
    mgr()->setLoadFinishCallback([&] { ++finished; });
    mgr()->loadConfig();
    EXPECT_EQ(mgr()->getCurActivityId(), 0);
    EXPECT_EQ(mgr()->getCurActivityInfosKey(), "game_activity_infos_0");
    // The current id is 0 but the file number is 1, so levels are defined even when no activity
    // runs.
    EXPECT_EQ(mgr()->getLevelFileName(), "db/ActivityConfig_1.txt");
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(mgr()->getAllLevelNums(), 2);
    EXPECT_EQ(mgr()->getActivityConfigInfo(1)->targetScore, 900);
    EXPECT_TRUE(logged("acticity.json does not exist"));
}

TEST_F(ActivityConfigTest, TheCurrentActivityReadsItsOwnFileAndItsOwnUnsuffixedKeys) {
    // The clock, the files and the saved state must all be in place before the load, which picks
    // the activity, reads its levels and restores the saved game in one go.
    pinAt("2025-03-10;10:00:00");
    writeAsset("db/acticity.json",
               list(activity(1, 1, "2025-03-01;00:00:00", "2025-03-01;00:00:00", "2025-03-31;23:59:59")));
    writeAsset("db/ActivityConfig_1.txt", "1|1|100|;2|1|200|;3|1|300|;4|2|15,9|;");
    eng::KeyValueStore::get().setIntegerForKey("cur_activity_level", 4);
    // The first field is the saved level. It equals the current level 4 stored above, so the
    // snapshot is restored.
    eng::KeyValueStore::get().setStringForKey("game_activity_infos", "4;2;;11,25;3&2,-1&-1,-1&-1;,,");
    mgr()->loadConfig();
    EXPECT_EQ(mgr()->getCurActivityId(), 1);
    EXPECT_EQ(mgr()->getCurActivityInfosKey(), "game_activity_infos");
    EXPECT_EQ(GameData::getInstance()->getCurActivityLevel(0), 4) << "the player data store asks this list";
    ASSERT_NE(mgr()->getActivitySaveGame(), nullptr);
    EXPECT_EQ(mgr()->getActivitySaveGame()->level, 4);
    EXPECT_EQ(mgr()->getActivitySaveGame()->boardActivityTypes, (std::vector<int>{1, 5}));
    GameData::getInstance()->setCurActivityLevel(5);
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("cur_activity_level", 0), 5);
    // The file ends at level 4, so 5 lies beyond it and counts as the maximum.
    EXPECT_TRUE(mgr()->isMaxLevel(5));
    EXPECT_FALSE(mgr()->isMaxLevel(3));
}

// A plain load reports only when it has parsed a level text. The start-up load must report in
// either case, or whoever waits for it would never go on.
TEST_F(ActivityConfigTest, MissingFilesDefineNoLevelsButTheStartUpLoadStillFinishes) {
    int finished = 0, plain = 0;
    mgr()->setLoadFinishCallback([&] { ++plain; });
    mgr()->loadConfig();
    EXPECT_EQ(plain, 0) << "no level text, nothing parsed";
    EXPECT_EQ(mgr()->getAllLevelNums(), 0);
    EXPECT_EQ(mgr()->getActivityConfigInfo(1), nullptr);
    EXPECT_TRUE(logged("ActivityConfig_1.txt is missing or empty"));
    mgr()->loadConfigThen([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    writeAsset("db/ActivityConfig_1.txt", "1|1|100|;");
    mgr()->loadConfigThen([&] { ++finished; });
    // The count goes from 1 to 2. It would reach 3 if the parse and the start-up path each
    // reported.
    EXPECT_EQ(finished, 2) << "once, also when the file was parsed";
    EXPECT_EQ(mgr()->getAllLevelNums(), 1);
}

// The stored targets and score carry an owner, written as activity and level, such as "5:3".
// Claiming with the same owner leaves them alone; claiming with another resets them and records
// the new owner.
TEST_F(ActivityConfigTest, LevelProgressBelongsToOneActivityAndLevel) {
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    pinAt("2025-03-10;10:00:00");
    mgr()->loadSpecialLevelConfigFromText(
        list(activity(5, 1, "2025-03-01;00:00:00", "2025-03-01;00:00:00", "2025-03-31;23:59:59") + "," +
             activity(6, 1, "2025-04-01;00:00:00", "2025-04-01;00:00:00", "2025-04-30;23:59:59")));
    ASSERT_EQ(mgr()->getCurActivityId(), 5);
    mgr()->claimLevelProgress(3);
    store.setIntegerForKey(ActivityConfigMgr::targetKey(2), 7);
    store.setIntegerForKey(ActivityConfigMgr::kScoreKey, 0);
    mgr()->claimLevelProgress(3);
    EXPECT_EQ(ActivityConfigMgr::getStoredTarget(2), 7) << "the same level keeps its progress";

    // The next season starts while level 3 of the old one was half played.
    ActivityConfigMgr::destroyInstance();
    pinAt("2025-04-02;10:00:00");
    mgr()->loadSpecialLevelConfigFromText(
        list(activity(5, 1, "2025-03-01;00:00:00", "2025-03-01;00:00:00", "2025-03-31;23:59:59") + "," +
             activity(6, 1, "2025-04-01;00:00:00", "2025-04-01;00:00:00", "2025-04-30;23:59:59")));
    ASSERT_EQ(mgr()->getCurActivityId(), 6);
    mgr()->claimLevelProgress(3);
    EXPECT_EQ(ActivityConfigMgr::getStoredTarget(2), 0) << "activity 5's gems are not activity 6's";
    EXPECT_EQ(store.getStringForKey(ActivityConfigMgr::kProgressOwnerKey, ""), "6:3");
    EXPECT_TRUE(logged("the level progress of 5:3 was reset for 6:3"));
    // Now the activity stays 6 and only the level changes, from 3 to 4, which is enough for a
    // reset.
    store.setIntegerForKey(ActivityConfigMgr::kScoreKey, 450);
    mgr()->claimLevelProgress(4);
    EXPECT_EQ(ActivityConfigMgr::getStoredScore(), 0) << "nor is another level's score";
}

TEST_F(ActivityConfigTest, ASnapshotOfALevelThatIsNotTheCurrentOneIsDropped) {
    pinAt("2025-03-10;10:00:00");
    writeAsset("db/acticity.json",
               list(activity(2, 1, "2025-03-01;00:00:00", "2025-03-01;00:00:00", "2025-03-31;23:59:59")));
    writeAsset("db/ActivityConfig_2.txt", "1|1|100|;2|1|200|;3|1|300|;");
    // The player stands on level 3 while the snapshot below begins with 2, so restoring it would
    // put an old board on the current level.
    eng::KeyValueStore::get().setIntegerForKey("activity_level_2", 3);
    eng::KeyValueStore::get().setStringForKey("game_activity_infos_2", "2;1;150;11;-1&-1,-1&-1,-1&-1;,,");
    mgr()->loadConfig();
    EXPECT_EQ(mgr()->getActivitySaveGame(), nullptr);
    // The fallback is "x", so an empty answer means the key was written empty and is not merely
    // absent.
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey("game_activity_infos_2", "x"), "");
    EXPECT_TRUE(logged("the saved level 2 is not the current level 3"));
}

}  // namespace

namespace {

// Ids count quarters from January 2025, four to a year. The first quarter has look 3 and the
// fourth look 1 in each case here. The second turns from 4 (id 2) to 5 (id 6) and back to 4 (id
// 10), and the third from 6 (id 3) to 2 (id 7). Zero and negative ids get look 0.
TEST(ActivityThemeTest, EachQuarterHasItsLookAndTheYearsAlternateSpringAndSummer) {
    struct Case {
        int id;
        int theme;
    };
    // 1: Jan-Mar 2025, 4: Oct-Dec 2025, 5: Jan-Mar 2026, 9: Jan-Mar 2027, 24: Oct-Dec 2030.
    const Case cases[] = {{0, 0}, {-3, 0}, {1, 3}, {2, 4}, {3, 6},  {4, 1}, {5, 3},
                          {6, 5}, {7, 2},  {8, 1}, {9, 3}, {10, 4}, {24, 1}};
    for (const auto& c : cases) EXPECT_EQ(ActivityTheme::themeOf(c.id), c.theme) << "season " << c.id;
}

}  // namespace
