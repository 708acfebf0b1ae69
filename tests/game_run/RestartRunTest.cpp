// Restart from the pause menu, in the real binary: the menu opens, "Restart" asks first
// ("dialog_restart"); confirming starts a new game, playing on keeps the one on the board.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Score 50, one square in the bottom-left corner, a single square in the tray.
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

struct RestartOutcome {
    kit::RunResult game, dump;
    std::string events;
};

// Opens the menu, asks to restart and answers with `answer`, then places the tray's first piece.
RestartOutcome restartAndAnswer(const kit::TempDir& dir, const std::string& answer) {
    const std::string data = dir.path() + "/data";
    const std::string script = dir.path() + "/restart.txt";
    const std::string events = dir.path() + "/events.tsv";
    kit::writeFile(script,
                   "expect-node btn_play 10\n"
                   "press btn_play\n"
                   "expect-event refresh_cell 10\n"
                   "wait 0.5\n"
                   "press btn_pause\n"
                   "wait 0.5\n"
                   "press btn_restart\n"
                   "expect-node dialog_restart 3\n"
                   "wait 0.6\n"
                   "press " +
                       answer +
                       "\n"
                       "wait 2.0\n"
                       "expect-node GameLayer 5\n"
                       "wait 1.0\n"
                       "place 0 5 5\n"
                       "expect-event score 3\n"
                       "wait 0.5\n"
                       "quit\n");
    RestartOutcome r;
    r.game = kit::run(kit::appBinary(), {"--headless", "--seed", "2", "--clock", "1766448000", "--data-dir",
                                         data, "--set-store", "gameInfo=text:" + savedGame(), "--set-store",
                                         "toturialGuided=bool:true", "--script", script, "--events", events});
    r.dump = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    r.events = kit::readFile(events);
    return r;
}

TEST(RestartRun, ConfirmingStartsANewGame) {
    const kit::TempDir dir("corvanta-restart-yes");
    const RestartOutcome r = restartAndAnswer(dir, "btn_quit");
    ASSERT_TRUE(r.game.exitedWith(0)) << r.game.describe();
    ASSERT_TRUE(r.dump.exitedWith(0)) << r.dump.describe();
    EXPECT_NE(r.events.find("\trestart_game\t"), std::string::npos) << r.events;
    // The old square and score are gone: the stored game is the new one, holding just the points
    // of its first move.
    const size_t restart = r.events.find("\trestart_game\t");
    const size_t scoreAt = r.events.find("\tscore\t", restart);
    ASSERT_NE(scoreAt, std::string::npos) << r.events;
    const size_t valueAt = scoreAt + std::string("\tscore\t").size();
    const std::string points = r.events.substr(valueAt, r.events.find('\n', valueAt) - valueAt);
    const std::string saved = storedGame(r.dump.out);
    EXPECT_EQ(saved.substr(0, saved.find(';')), points) << r.dump.out;
    EXPECT_EQ(saved.substr(saved.find(';') + 1, 4), "0&0,") << "the corner square went with the old game";
}

TEST(RestartRun, PlayingOnKeepsTheGame) {
    const kit::TempDir dir("corvanta-restart-no");
    const RestartOutcome r = restartAndAnswer(dir, "btn_playon");
    ASSERT_TRUE(r.game.exitedWith(0)) << r.game.describe();
    ASSERT_TRUE(r.dump.exitedWith(0)) << r.dump.describe();
    EXPECT_EQ(r.events.find("\trestart_game\t"), std::string::npos) << r.events;
    // The single square of the tray counted on top of the 50 already there.
    const std::string saved = storedGame(r.dump.out);
    EXPECT_EQ(saved.substr(0, saved.find(';')), "60") << r.dump.out;
    EXPECT_EQ(saved.substr(saved.find(';') + 1, 4), "3&0,") << "the corner square is still there";
}

}  // namespace
