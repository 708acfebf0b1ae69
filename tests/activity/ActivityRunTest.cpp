// The activity end to end through the real binary, inside season 5 on a fixed seed: from the home
// screen through the season's preview to the level map and into level 1, which the bot plays to its win; the
// map then shows level 2 as the current one, also on the next start. A level left after a few placements
// comes back with the same squares, pieces and score. A lost level shows its result with the restart and home
// buttons and leaves no level in progress.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ActivityRunSupport.h"

namespace {

using activity_run::kInSeason;
using activity_run::kLevelKey;
using activity_run::kSnapshotKey;
using activity_run::storedValue;

std::vector<std::string> fields(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!text.empty() && text.back() == sep)
        out.push_back("");
    return out;
}

using ActivityRun = activity_run::SeasonRun;

// From home to the level map, on the day's first visit: the season's preview opens by itself and
// its play button leads to the map. Later the same day: the home screen's event button.
const std::string kFirstVisit =
    "expect-node activity_enter_view 20\n"
    "wait 0.5\n"
    "press btn_play\n"
    "expect-node LevelHomeLayer 10\n";
const std::string kLaterVisit =
    "expect-node btn_activity 20\n"
    "wait 0.5\n"
    "press btn_activity\n"
    "expect-node LevelHomeLayer 10\n";
// From the map into the current level.
const std::string kPlay =
    "expect-node btn_play 10\n"
    "wait 0.5\n"
    "press btn_play\n"
    "expect-node ActivityGameLayer 10\n";
const std::string kToTheLevel = kFirstVisit + kPlay;

TEST_F(ActivityRun, TheBotWinsLevelOneAndTheMapShowsLevelTwoCurrentAlsoAfterARestart) {
    // The bot plays the level the script opens; after the win the next level is played from the
    // result, and its bar's home button leads to the map (no level in progress: no question).
    const kit::RunResult won = play("win", kToTheLevel + R"(expect-node activity_over 900
wait 2.5
press btn_next
expect-node ActivityGameLayer 10
wait 1
press btn_pause
wait 0.5
press btn_home
expect-node LevelHomeLayer 10
expect-node level_item_2 10
wait 1
quit
)",
                                    {"--autoplay"});
    ASSERT_TRUE(won.exitedWith(0)) << won.describe();
    EXPECT_NE(won.out.find("autoplay: level 1 won"), std::string::npos) << won.out;
    const std::string after = dump();
    EXPECT_EQ(storedValue(after, kLevelKey), "2") << after;
    EXPECT_EQ(storedValue(after, kSnapshotKey), "") << "a won level keeps no snapshot";

    const kit::RunResult again = play("again", kLaterVisit + "expect-node level_item_2 10\nwait 1\nquit\n");
    ASSERT_TRUE(again.exitedWith(0)) << again.describe();
    EXPECT_EQ(storedValue(dump(), kLevelKey), "2");
}

TEST_F(ActivityRun, ALevelLeftAfterAFewPlacementsResumesWithTheSameSquaresPiecesAndScore) {
    const kit::RunResult left = play("leave",
                                     kToTheLevel +
                                         "expect-event score 30\n"
                                         "expect-event score 30\n"
                                         "expect-event score 30\n"
                                         "wait 1\n"
                                         "quit\n",
                                     {"--autoplay"});
    ASSERT_TRUE(left.exitedWith(0)) << left.describe();
    const std::string before = storedValue(dump(), kSnapshotKey);
    ASSERT_EQ(before.rfind("1;1;", 0), 0u) << "level 1 in progress: " << before;
    const std::vector<std::string> saved = fields(before, ';');
    ASSERT_EQ(saved.size(), 6u) << before;
    ASSERT_NE(saved[2], "0") << "some points were made";

    const kit::RunResult back = play("resume", kLaterVisit + kPlay + "wait 2\nquit\n");
    ASSERT_TRUE(back.exitedWith(0)) << back.describe();
    const std::string line = "ActivityGameLayer: level 1 resumed with score " + saved[2] + ", the board " +
                             saved[3] + " and the tray " + saved[4];
    EXPECT_NE(back.err.find(line), std::string::npos) << line << "\n" << back.err;
    EXPECT_EQ(storedValue(dump(), kSnapshotKey), before) << "looking at a level changes nothing";
}

TEST_F(ActivityRun, ALostLevelShowsItsRestartAndLeavesNoLevelInProgress) {
    // Level 1 with every other square filled and a single square to place; two 3 x 3 blocks
    // that fit nowhere.
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            board += std::string((r + c) % 2 == 0 ? "31" : "00") + (r == 9 && c == 9 ? "" : ",");
    const std::string snapshot = "1;1;0;" + board + ";0&2,17&4,17&5;,,";
    const kit::RunResult lost = play("lose",
                                     kToTheLevel +
                                         "expect-event refresh_cell 5\n"
                                         "wait 1\n"
                                         "place 0 0 1\n"
                                         "expect-event over 5\n"
                                         "expect-event activity_game_over 10\n"
                                         "expect-node activity_over 5\n"
                                         "expect-node sp_check 5\n"
                                         "expect-node btn_home 5\n"
                                         "quit\n",
                                     {"--set-store", std::string(kSnapshotKey) + "=text:" + snapshot});
    ASSERT_TRUE(lost.exitedWith(0)) << lost.describe();
    const std::string after = dump();
    EXPECT_EQ(storedValue(after, kSnapshotKey), "") << after;
    EXPECT_NE(storedValue(after, kLevelKey), "2") << "a loss keeps the level";
}

}  // namespace
