// The home screen in the real binary: after the splash its buttons pop in, "btn_play" starts a
// classic game, and a piece placed there is in the saved game the store keeps.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

std::string storeValue(const std::string& dump, const std::string& key) {
    const std::string line = "\n" + key + "\t";
    const size_t at = ("\n" + dump).find(line);
    if (at == std::string::npos)
        return "";
    const size_t from = dump.find('\t', dump.find('\t', at) + 1) + 1;
    return dump.substr(from, dump.find('\n', from) - from);
}

TEST(HomeRun, PlayFromHomePlacesAPieceAndTheStoreKeepsTheGame) {
    const kit::TempDir dir("corvanta-home");
    const std::string data = dir.path() + "/data";
    ASSERT_TRUE(kit::writeFile(dir.path() + "/play.txt",
                               "expect-node btn_play 10\n"
                               "expect-node btn_share 5\n"
                               "press btn_play\n"
                               "expect-node GameLayer 10\n"
                               "wait 1.5\n"
                               "place 0 5 5\n"
                               "expect-event score 3\n"
                               "wait 0.5\n"
                               "quit\n"));
    const kit::RunResult run = kit::run(
        kit::appBinary(), {"--headless", "--seed", "5", "--clock", "1766448000", "--data-dir", data, "--set-store",
                           "toturialGuided=bool:true", "--script", dir.path() + "/play.txt", "--log", "info"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

    const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(d.exitedWith(0)) << d.describe();
    const std::string game = storeValue(d.out, "gameInfo");
    ASSERT_FALSE(game.empty()) << d.out;
    const int score = std::stoi(game.substr(0, game.find(';')));
    EXPECT_GE(score, 10) << "a placed piece scores 10 a square: " << game;
    // The board holds the placed piece's squares: cell (5, 5), its head, is the 56th entry.
    const std::string board = game.substr(game.find(';') + 1);
    size_t at = 0;
    for (int k = 0; k < 55; ++k) at = board.find(',', at) + 1;
    EXPECT_NE(board.substr(at, board.find(',', at) - at), "0&0") << game;
    const std::string analytics = kit::readFile(data + "/analytics.log");
    EXPECT_NE(analytics.find("doEventByName\thome_classicmode_click\n"), std::string::npos) << analytics;
}

}  // namespace
