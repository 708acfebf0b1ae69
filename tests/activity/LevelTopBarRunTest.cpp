// The level top bars in the real binary, inside season 5 on a fixed seed: the bot collects the
// gems of level 2 (the board flies them to the bar, the bar counts and stores them, the last one
// wins), the result dialog follows and the store holds level 3 with no progress left; a level left
// after its first gem keeps the count for the next play; a confirmed restart from the bar's menu
// plays the level again from nothing.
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
// Level 2 of the winter levels collects five gems of picture 4.
constexpr const char* kGemKey = "player_activity_target_4";

int storedInt(const std::string& dump, const std::string& key) {
    const std::string v = storedValue(dump, key);
    return v == "(absent)" || v.empty() ? 0 : std::stoi(v);
}

const std::string kToTheLevel =
    "expect-node btn_activity 20\n"
    "wait 0.5\n"
    "press btn_activity\n"
    "expect-node LevelHomeLayer 10\n"
    "expect-node btn_play 10\n"
    "wait 0.5\n"
    "press btn_play\n"
    "expect-node ActivityGameLayer 10\n";

using LevelTopBarRun = activity_run::SeasonRun;

TEST_F(LevelTopBarRun, TheBotCollectsLevelTwoAndTheResultFollowsTheLastGem) {
    // The first gem, then leave: the count is kept with the level in progress.
    const kit::RunResult first =
        play("first", kToTheLevel + "expect-event collect_target 600\nwait 0.5\nquit\n",
             {"--autoplay", "--set-store", std::string(kLevelKey) + "=int:2"});
    ASSERT_TRUE(first.exitedWith(0)) << first.describe();
    const std::string left = dump();
    EXPECT_GE(storedInt(left, kGemKey), 1) << left;
    EXPECT_EQ(storedInt(left, kLevelKey), 2);

    const kit::RunResult won = play("won",
                                    kToTheLevel +
                                        "wait 0.5\n"
                                        "screenshot " +
                                        shot("run_resumed_level2") +
                                        "\n"
                                        "expect-event activity_success 900\n"
                                        "expect-node activity_over 30\n"
                                        "wait 2\n"
                                        "screenshot " +
                                        shot("run_level2_won") + "\nquit\n",
                                    {"--autoplay"});
    ASSERT_TRUE(won.exitedWith(0)) << won.describe();
    const std::string after = dump();
    EXPECT_EQ(storedInt(after, kLevelKey), 3) << after;
    EXPECT_EQ(storedInt(after, kGemKey), 0) << after;
    EXPECT_EQ(storedValue(after, kSnapshotKey), "") << "a won level keeps no snapshot";
}

TEST_F(LevelTopBarRun, ARestartConfirmedFromTheMenuPlaysTheLevelAgainFromNothing) {
    const kit::RunResult run = play("restart", kToTheLevel +
                                                   "expect-event refresh_cell 10\n"
                                                   "wait 3\n"
                                                   "place 0 4 4\n"
                                                   "expect-event score 5\n"
                                                   "wait 1\n"
                                                   "press btn_pause\n"
                                                   "wait 0.5\n"
                                                   "screenshot " +
                                                   shot("run_menu_open") +
                                                   "\n"
                                                   "press btn_restart\n"
                                                   "expect-node dialog_restart 5\n"
                                                   "wait 0.5\n"
                                                   "press btn_quit\n"
                                                   "expect-node ActivityGameLayer 10\n"
                                                   "wait 1\n"
                                                   "quit\n");
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    const std::string after = dump();
    EXPECT_EQ(storedInt(after, "player_activity_score"), 0) << after;
    EXPECT_EQ(storedValue(after, kSnapshotKey), "");
    EXPECT_NE(run.err.find("doEventVauleInt: activity_level_restart"), std::string::npos) << run.err;
}

}  // namespace
