// The level list and the saved snapshot: how each field is read, what bad records do, and the
// snapshot's exact round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "engine/KeyValueStore.h"

namespace {

using activity_test::ActivityTest;

// Feeds literal texts to ActivityConfigMgr's parsers and compares the resulting records, the
// messages logged for odd input and the text that encoding gives back. Level lists and snapshots
// share one notation for a square: a number whose tens are the file number and whose units are the
// activity type. The saving tests go through the manager instead: initData defines the levels,
// setGameChallengeInfo writes to the key-value store, and loadActivityGameInfos reads it back.
class ActivityFormatsTest : public ActivityTest {};

// The board field of a snapshot: `n` empty squares, then the given entries.
std::string board(const std::vector<std::string>& tail, size_t total = 100) {
    std::string out;
    for (size_t i = 0; i < total; ++i) {
        if (i)
            out += ",";
        // Shifts the tail to the end of the board: with 100 squares and two entries, square 97
        // gives k = 99 and stays "00", while square 98 gives k = 100 and takes tail[0].
        const size_t k = i + tail.size();
        out += k >= total ? tail[k - total] : "00";
    }
    return out;
}

TEST_F(ActivityFormatsTest, LevelRecordsReadTheirFourFields) {
    const ActivityConfigMgr::LevelMap levels = ActivityConfigMgr::parseLevelList(
        "1|1|1200|31,42,50,05,0,-7;\n"
        "\r\n  2 |2| 15,20,25,12 |;\n"
        "3|2|15,20,35|;\n"
        "4|3|99|11;\n"
        "1|1|1500|;\n"
        "5|1|700;\n"
        ";;");
    // Levels 1 to 4 remain. Level 1 appears twice but fills one entry, level 5 lacks its fourth
    // field, and the empty records at the end are passed over without counting as short ones.
    ASSERT_EQ(levels.size(), 4u) << "the record with three fields is skipped";
    const ActivityConfigInfo& one = levels.at(1);
    EXPECT_EQ(one.targetScore, 1500) << "the later record of a level replaces the earlier";
    EXPECT_TRUE(one.boardFileNums.empty());

    const ActivityConfigInfo& two = levels.at(2);
    EXPECT_TRUE(two.isCollectLevel());
    // Field 3 of a collection level holds pairs of code and count: 15,20,25,12 asks for 20 of code
    // 15 and 12 of code 25. The spaces and line breaks around the fields do not matter.
    EXPECT_EQ(two.mapTargetTypes, (std::vector<int>{15, 25}));
    EXPECT_EQ(two.mapTargetCounts, (std::vector<int>{20, 12}));
    EXPECT_EQ(two.targetFileNum(1), 2);

    const ActivityConfigInfo& three = levels.at(3);
    EXPECT_EQ(three.mapTargetTypes, (std::vector<int>{15})) << "a code without a count is no target";
    EXPECT_EQ(three.mapTargetCounts, (std::vector<int>{20}));
    EXPECT_TRUE(logged("end in a target code without a count"));

    const ActivityConfigInfo& four = levels.at(4);
    EXPECT_EQ(four.targetScore, 0) << "field 3 of another type is ignored";
    EXPECT_TRUE(four.mapTargetTypes.empty());
    EXPECT_TRUE(logged("1 level records have fewer than four fields"));

    const ActivityConfigMgr::LevelMap first = ActivityConfigMgr::parseLevelList("1|1|1200|31,42,50,05,0,-7;");
    // Each square splits by ten: 31 gives 3 and 1, 05 gives 0 and 5. The split rounds toward zero,
    // so -7 gives file 0 and type -7.
    EXPECT_EQ(first.at(1).boardFileNums, (std::vector<int>{3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(first.at(1).boardActivityTypes, (std::vector<int>{1, 2, 0, 5, 0, -7}));
    EXPECT_FALSE(logged("ends inside a record")) << "every text above closes its records";
}

TEST_F(ActivityFormatsTest, AListCutInsideARecordIsReadAsFarAsItGoesAndSaysSo) {
    // A file that stopped being written halfway through level 3's layout.
    const ActivityConfigMgr::LevelMap levels =
        ActivityConfigMgr::parseLevelList("1|1|800|;\n2|2|45,5|31,0,41;\n3|2|55,15|41,51,0,0,5");
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels.at(3).boardFileNums.size(), 5u) << "read as far as it goes";
    EXPECT_TRUE(logged(
        "the level list ends inside a record (no closing ';'); the file may be cut short, 3 levels read"));
}

TEST_F(ActivityFormatsTest, ALayoutLongerThanTheBoardKeepsItsFirstHundredSquares) {
    std::string layout;
    for (int i = 0; i < 130; ++i) layout += (i ? "," : "") + std::to_string(10 + i % 9 + 1);
    const auto levels = ActivityConfigMgr::parseLevelList("9|1|100|" + layout);
    EXPECT_EQ(levels.at(9).boardFileNums.size(), 100u);
    EXPECT_TRUE(logged("has 130 squares, the first 100 are kept"));
}

TEST_F(ActivityFormatsTest, TheExampleSnapshotRoundTripsExactly) {
    // The fields are level, level type, score, board, tray and tray targets. The score is blank
    // because a type 2 level collects targets. Each of the three tray slots is written as
    // type&file number, and the targets have one group per slot, so the two closing commas leave
    // the last two groups empty.
    const std::string text = "7;2;;" + board({"31", "25"}) + ";12&3,-1&-1,5&2;-1&-1&4&-1,,";
    const auto info = ActivityConfigMgr::parseSnapshot(text);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->level, 7);
    EXPECT_EQ(info->levelType, 2);
    ASSERT_EQ(info->boardFileNums.size(), 100u);
    EXPECT_EQ(info->boardFileNums[98], 3);
    EXPECT_EQ(info->boardActivityTypes[98], 1);
    EXPECT_EQ(info->boardFileNums[99], 2);
    EXPECT_EQ(info->boardActivityTypes[99], 5);
    EXPECT_EQ(info->boardActivityTypes[0], 0);
    EXPECT_EQ(info->trayTypes, (std::vector<int>{12, -1, 5}));
    EXPECT_EQ(info->trayFileNums, (std::vector<int>{3, -1, 2}));
    ASSERT_EQ(info->trayTargets.size(), 3u);
    EXPECT_EQ(info->trayTargets[0], (std::vector<int>{-1, -1, 4, -1}));
    EXPECT_TRUE(info->trayTargets[1].empty());
    EXPECT_TRUE(info->trayTargets[2].empty());
    EXPECT_EQ(ActivityConfigMgr::encodeSnapshot(*info, 2), text);

    const std::string score = "12;1;840;" + board({"62"}) + ";0&1,3&4,-1&-1;,,";
    const auto s = ActivityConfigMgr::parseSnapshot(score);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->curScore, 840);
    EXPECT_EQ(s->boardActivityTypes[99], 2) << "read as stored; the board decides what a kind means";
    EXPECT_EQ(ActivityConfigMgr::encodeSnapshot(*s, 1), score);
}

TEST_F(ActivityFormatsTest, ShortAndOddSnapshotsReadWhatIsThere) {
    EXPECT_EQ(ActivityConfigMgr::parseSnapshot(""), nullptr);
    const auto bare = ActivityConfigMgr::parseSnapshot("3");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->level, 3);
    EXPECT_TRUE(bare->boardFileNums.empty());
    EXPECT_TRUE(bare->trayTypes.empty());

    // Several oddities at once: 77 is a score in a collection level, slot 5 has no file number and
    // gets -1, and both the tray and the targets carry a fourth group, which is dropped.
    const auto odd = ActivityConfigMgr::parseSnapshot("4;2;77;11;5,6&1,1&2,2&3;1&2,,3,4&4");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->curScore, 0) << "a collection level carries no score";
    EXPECT_EQ(odd->trayTypes, (std::vector<int>{5, 6, 1})) << "three slots at most";
    EXPECT_EQ(odd->trayFileNums, (std::vector<int>{-1, 1, 2}));
    EXPECT_EQ(odd->trayTargets[0], (std::vector<int>{1, 2}));
    EXPECT_TRUE(odd->trayTargets[1].empty());
    EXPECT_EQ(odd->trayTargets[2], (std::vector<int>{3})) << "groups after the third are not read";
    EXPECT_TRUE(logged("the saved tray has 4 slots"));
}

TEST_F(ActivityFormatsTest, SavingWritesTheCurrentKeyAndClearingWritesTheEmptyText) {
    ActivityConfigInfo info;
    info.level = 1;
    info.levelType = 1;
    info.curScore = 30;
    info.boardFileNums = {2};
    info.boardActivityTypes = {1};
    info.trayTypes = {-1, -1, -1};
    info.trayFileNums = {-1, -1, -1};
    // Defines level 1 as a score level, so the saved text carries the score 30.
    mgr()->initData("1|1|500|;");
    mgr()->setGameChallengeInfo(&info);
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    EXPECT_EQ(store.getStringForKey("game_activity_infos_0", ""), "1;1;30;21;-1&-1,-1&-1,-1&-1;,,");
    EXPECT_TRUE(logged("saveGameChallengeInfos:\n1;1;30;"));
    mgr()->loadActivityGameInfos();
    ASSERT_NE(mgr()->getActivitySaveGame(), nullptr);
    EXPECT_EQ(mgr()->getActivitySaveGame()->curScore, 30);
    mgr()->setGameChallengeInfo(nullptr);
    // The default "x" tells an empty stored text from a missing key: clearing keeps the key and
    // overwrites its value, and the load below then yields no saved game.
    EXPECT_EQ(store.getStringForKey("game_activity_infos_0", "x"), "");
    mgr()->loadActivityGameInfos();
    EXPECT_EQ(mgr()->getActivitySaveGame(), nullptr);
}

TEST_F(ActivityFormatsTest, SavingWhileTheCurrentLevelIsUndefinedKeepsTheRecordsOwnType) {
    ActivityConfigInfo info;
    info.level = 1;
    info.levelType = 2;
    mgr()->initData("");  // no level is defined
    mgr()->setGameChallengeInfo(&info);
    // Type 2 leaves the score blank, and the empty board and tray leave blank fields too, yet the
    // targets field still gets the two commas that separate its three groups.
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey("game_activity_infos_0", ""), "1;2;;;;,,");
}

TEST_F(ActivityFormatsTest, TimeTextsNeedADateAndATime) {
    std::time_t a = 0, b = 0;
    EXPECT_TRUE(ActivityConfigMgr::parseTimeText("2020-12-24;00:00:00", a));
    EXPECT_TRUE(ActivityConfigMgr::parseTimeText("2020-12-25;00:00:01", b));
    // One day and one second: 86400 + 1.
    EXPECT_EQ(b - a, 86401);
    // Date and time need all three parts each and a ';' between them. Ranges are checked as well:
    // month 13, month 0, hour 24 and an oversized year are refused, not carried over into the next
    // unit.
    for (const char* bad :
         {"", "2020-12-24", "2020-12-24 00:00:00", "2020-12;00:00:00", "2020-12-24;00:00", ";",
          "2020-13-01;00:00:00", "68111010-1-1;00:00:00", "2020-0-1;00:00:00", "2020-1-1;24:00:00"}) {
        std::time_t t = 0;
        EXPECT_FALSE(ActivityConfigMgr::parseTimeText(bad, t)) << bad;
    }
}

}  // namespace
