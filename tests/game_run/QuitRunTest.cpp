// The back key on the home screen, in the real binary: it asks whether to quit ("dialog_quit");
// "Play on" keeps the app running, "Quit" ends it with exit code 0 through the orderly shut-down,
// and the player's store is as it was.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Goes through the question twice in one run, first playing on and then quitting, so the second
// round also shows that the first answer left the home screen working.
TEST(QuitRun, TheHomeBackKeyAsksAndQuitEndsTheAppCleanly) {
    const kit::TempDir dir("corvanta-quit");
    const std::string data = dir.path() + "/data";
    const std::string shot = dir.path() + "/quit.png";
    // There is no "quit" command in this script: the app has to end through the dialog's own
    // button. If it kept running, the wait for a node that doesn't exist would fail the run
    // instead of letting it pass.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/quit.txt",
                               "expect-node btn_play 10\n"
                               "key back\n"
                               "expect-node dialog_quit 2\n"
                               "wait 0.5\n"
                               "screenshot " +
                                   shot +
                                   "\n"
                                   "press btn_playon\n"
                                   "wait 0.6\n"
                                   "# the question went and the home screen answers again\n"
                                   "key back\n"
                                   "expect-node dialog_quit 2\n"
                                   "wait 0.5\n"
                                   "press btn_quit\n"
                                   "# the app ends here; a script that went on would fail below\n"
                                   "expect-node no_such_node 30\n"));
    // The best score of 4321 is a marker that no game in this run can change; it is looked for in
    // the store afterwards.
    const kit::RunResult run = kit::run(
        kit::appBinary(), {"--headless", "--seed", "3", "--clock", "1766448000", "--data-dir", data,
                           "--set-store", "toturialGuided=bool:true", "--set-store", "bestScoreNum=int:4321",
                           "--script", dir.path() + "/quit.txt", "--log", "info"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    EXPECT_NE(run.err.find("QuitGameDialog: the player quits"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    // The undefined behaviour sanitizer words its reports this way and by default lets the program
    // go on, so the exit code alone would not show them.
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    const std::string analytics = kit::readFile(data + "/analytics.log");
    const size_t playOn = analytics.find("doEventByName\tgame_quit_playon\n");
    const size_t quit = analytics.find("doEventByName\tquit_yes\n");
    // Both positions must be found before they are compared: npos is the largest size_t, so a
    // missing quit event would otherwise pass as coming later.
    ASSERT_NE(playOn, std::string::npos) << analytics;
    ASSERT_NE(quit, std::string::npos) << analytics;
    EXPECT_LT(playOn, quit);
    // Quitting took nothing of the player's: the store opens and reads as before.
    const kit::RunResult dump = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(dump.exitedWith(0)) << dump.describe();
    // The tab before the number and the line break after it make this an exact match; 43210 would
    // not pass.
    EXPECT_NE(dump.out.find("bestScoreNum\tint\t4321\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("toturialGuided\tbool\t"), std::string::npos) << dump.out;
    if (run.err.find("no GL context") == std::string::npos) {
        EXPECT_TRUE(kit::fileExists(shot));
    }
}

}  // namespace
