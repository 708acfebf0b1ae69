// The back key on a running game, in the real binary: with points on the board it asks first
// ("dialog_tips"); "Play on" gives the game back, "Quit" goes home with the game kept.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Score 50, an empty board but for one square, a single square in the tray.
std::string savedGame() {
    std::string board;
    for (int i = 0; i < 100; ++i) board += std::string(i ? "," : "") + (i == 0 ? "3&0" : "0&0");
    return "50;" + board + ";0&2&'0,-1&-1,-1&-1,;0;0&0";
}

std::string storedGame(const std::string& dump) {
    const std::string key = "gameInfo\ttext\t";
    const size_t at = dump.find(key);
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size();
    return dump.substr(from, dump.find('\n', from) - from);
}

TEST(BackKeyRun, AsksBeforeLeavingAndPlayOnGivesTheGameBack) {
    const kit::TempDir dir("corvanta-back-key");
    const std::string data = dir.path() + "/data";
    const std::string shot = dir.path() + "/tips.png";
    ASSERT_TRUE(kit::writeFile(dir.path() + "/back.txt",
                               "expect-node btn_play 10\n"
                               "press btn_play\n"
                               "expect-event refresh_cell 10\n"
                               "key back\n"
                               "expect-node dialog_tips 3\n"
                               "wait 0.6\n"
                               "screenshot " +
                                   shot +
                                   "\n"
                                   "press btn_playon\n"
                                   "wait 1.0\n"
                                   "# the dialog is gone: the tray takes a move again\n"
                                   "place 0 5 5\n"
                                   "expect-event score 3\n"
                                   "wait 0.5\n"
                                   "key back\n"
                                   "expect-node dialog_tips 3\n"
                                   "wait 0.6\n"
                                   "press btn_quit\n"
                                   "expect-node HomeLayer 5\n"
                                   "wait 0.5\n"
                                   "quit\n"));
    const kit::RunResult run =
        kit::run(kit::appBinary(), {"--headless", "--seed", "2", "--clock", "1766448000", "--data-dir", data,
                                    "--set-store", "gameInfo=text:" + savedGame(), "--set-store",
                                    "toturialGuided=bool:true", "--script", dir.path() + "/back.txt"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    const kit::RunResult dump = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(dump.exitedWith(0)) << dump.describe();
    // The move after "Play on" counted, and leaving kept the game for "Continue".
    const std::string saved = storedGame(dump.out);
    EXPECT_EQ(saved.substr(0, saved.find(';')), "60") << dump.out;
    if (run.err.find("no GL context") == std::string::npos) {
        EXPECT_TRUE(kit::fileExists(shot));
    }
}

}  // namespace
