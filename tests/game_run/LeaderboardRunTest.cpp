// The leaderboard and the share from the result screen in the real binary, with each of the two
// desktop stand-ins: the result screen's leaderboard button submits the best score and opens the
// desktop's overlay listing the board the store keeps; the share lands in the log and the store.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Every third square of the board is empty and no two empty squares touch, so after the single
// square of slot 0 has gone into the corner the 3 x 3 block of slot 1 fits nowhere: game over.
std::string lastMoveGame() {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            board += std::string(r + c ? "," : "") + ((r + c) % 3 == 0 ? "0&0" : "3&0");
    return "50;" + board + ";0&2&'0,17&3&'0,-1&-1,;0;0&0";
}

std::string storeValue(const std::string& dump, const std::string& key) {
    const std::string line = "\n" + key + "\t";
    const size_t at = ("\n" + dump).find(line);
    if (at == std::string::npos)
        return "";
    const size_t from = dump.find('\t', dump.find('\t', at) + 1) + 1;
    return dump.substr(from, dump.find('\n', from) - from);
}

class LeaderboardRun : public testing::TestWithParam<const char*> {};

TEST_P(LeaderboardRun, TheResultScreensLeaderboardOpensTheStoredBoardAndTheShareIsKept) {
    const kit::TempDir dir("corvanta-leaderboard");
    const std::string data = dir.path() + "/data";
    const std::string shot = dir.path() + "/leaderboard.png";
    // No interstitial between the game and its result.
    ASSERT_TRUE(kit::writeFile(data + "/platform.properties", "standin.ads_filled=false\n"));
    ASSERT_TRUE(kit::writeFile(dir.path() + "/script.txt",
                               "expect-node btn_play 10\n"
                               "press btn_play\n"
                               "expect-event refresh_cell 10\n"
                               "place 0 0 0\n"
                               "expect-event over 5\n"
                               "expect-node dialog_over 10\n"
                               "expect-node btn_over_rank 5\n"
                               "wait 1.5\n"
                               "press btn_over_rank\n"
                               "expect-node leaderboard_overlay 5\n"
                               "wait 0.3\n"
                               "screenshot " +
                                   shot +
                                   "\n"
                                   "press btn_leaderboard_close\n"
                                   "wait 0.3\n"
                                   "press btn_over_share\n"
                                   "wait 0.3\n"
                                   "quit\n"));
    const kit::RunResult run = kit::run(
        kit::appBinary(), {"--headless", "--platform", GetParam(), "--seed", "2", "--clock", "1766448000",
                           "--data-dir", data, "--script", dir.path() + "/script.txt", "--set-store",
                           "gameInfo=text:" + lastMoveGame(), "--set-store", "toturialGuided=bool:true"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    EXPECT_NE(run.err.find("info: leaderboard overlay: corvanta.classic, 6 entries"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("info: platform stand-in: shared text: "), std::string::npos) << run.err;

    const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(d.exitedWith(0)) << d.describe();
    EXPECT_EQ(storeValue(d.out, "standin.score.corvanta.classic"), "60") << d.out;
    EXPECT_EQ(storeValue(d.out, "standin.board.corvanta.classic"),
              "Mira:812400|Jonas:564000|Aiko:233500|Tobias:98200|Lena:41750")
        << d.out;
    EXPECT_NE(storeValue(d.out, "standin.last_share").find("60"), std::string::npos) << d.out;
    if (run.err.find("no GL context") == std::string::npos) {
        EXPECT_TRUE(kit::fileExists(shot));
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, LeaderboardRun, ::testing::Values("stub", "jvm"));

}  // namespace
