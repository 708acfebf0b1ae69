// Drives the real corvanta binary with input scripts, the way a bug report would be replayed:
// a prepared saved game, a scripted classic game, and the same run twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/kit/Process.h"

namespace {

using kit::readFile;
using kit::RunResult;
using kit::writeFile;

// Runs the game with these arguments (no shell: saved texts hold quotes); stdout and stderr together.
RunResult runGame(const std::vector<std::string>& args) {
    kit::RunOptions options;
    options.mergeStderr = true;
    return kit::run(kit::appBinary(), args, options);
}

// A saved game at 50 points: row 0 full but for its last cell, and three single squares in the tray.
std::string preparedGameInfo() {
    std::string board;
    for (int i = 0; i < 100; ++i) {
        if (i)
            board += ",";
        board += (i < 9) ? "3&0" : "0&0";
    }
    return "50;" + board + ";0&2&'0,0&4&'0,0&6&'0,;0;0&0";
}

const char* kScript =
    "# from the home screen, continue the saved game and wait for the tray to be restored\n"
    "expect-node btn_play 10\n"
    "press btn_play\n"
    "expect-event refresh_cell 10\n"
    "wait 0.5\n"
    "place 0 0 9\n"
    "expect-event score 3\n"
    "wait 0.5\n"
    "place 1 5 5\n"
    "expect-event score 3\n"
    "wait 1\n"
    "quit\n";

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::makeTempDir("corvanta-replay"); }
    void TearDown() override { test::removeTree(dir_); }

    // Prepares a data folder holding the saved game, runs the script, returns the event trace.
    std::string play(const std::string& name, RunResult* result = nullptr) {
        std::string data = dir_ + "/" + name;
        std::string script = dir_ + "/script.txt";
        writeFile(script, kScript);
        RunResult prep = runGame({"--data-dir", data, "--set-store", "gameInfo=text:" + preparedGameInfo(),
                                  "--set-store", "toturialGuided=bool:true", "--dump-store"});
        EXPECT_EQ(prep.exitCode, 0) << prep.out;
        RunResult run = runGame({"--headless", "--seed", "11", "--clock", "1766448000", "--platform", "stub",
                                 "--data-dir", data, "--script", script, "--events", data + "/events.tsv"});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        if (result)
            *result = run;
        return readFile(data + "/events.tsv");
    }
    std::string dumpStore(const std::string& name) {
        RunResult r = runGame({"--data-dir", dir_ + "/" + name, "--dump-store"});
        EXPECT_EQ(r.exitCode, 0);
        return r.out;
    }
    std::string dir_;
};

TEST_F(ReplayTest, ScriptedMovesScoreAndAreSaved) {
    std::string trace = play("a");
    // The first drop fills row 0: 10 for the square and 100 for the line; the second scores 10.
    EXPECT_NE(trace.find("\tscore\t110\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\tscore\t10\n"), std::string::npos) << trace;
    std::string store = dumpStore("a");
    size_t at = store.find("gameInfo\ttext\t");
    ASSERT_NE(at, std::string::npos) << store;
    std::string saved = store.substr(at + 14, store.find('\n', at) - at - 14);
    EXPECT_EQ(saved.substr(0, 4), "170;") << "50 + 110 + 10: " << saved;
    // Row 0 was cleared, and the square dropped on (5, 5) is the board's 56th entry.
    std::vector<std::string> cells;
    std::string board = saved.substr(4, saved.find(';', 4) - 4);
    std::stringstream ss(board);
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    ASSERT_EQ(cells.size(), 100u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cells[i].substr(0, 2), "0&") << i;
    EXPECT_NE(cells[55].substr(0, 2), "0&");
}

TEST_F(ReplayTest, SameSeedScriptAndStoreGiveTheSameTraceAndStore) {
    std::string first = play("one");
    std::string second = play("two");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(dumpStore("one"), dumpStore("two"));
}

TEST_F(ReplayTest, BadScriptLineExitsTwoAndAFailedExpectationThree) {
    writeFile(dir_ + "/bad.txt", "wait 1\nhop 3\n");
    RunResult bad = runGame({"--headless", "--data-dir", dir_ + "/b", "--script", dir_ + "/bad.txt"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find("bad.txt:2: unknown command 'hop'"), std::string::npos) << bad.out;
    writeFile(dir_ + "/never.txt", "expect-event no_such_event 0.5\n");
    RunResult never = runGame({"--headless", "--data-dir", dir_ + "/c", "--script", dir_ + "/never.txt"});
    EXPECT_EQ(never.exitCode, 3);
}

}  // namespace
