// The rotate power-up earned in the real binary, as a bug report would replay it: a stored game with
// two star squares in a nearly full row, a scripted move completing the row, and the stored game
// read back with --dump-store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game (no shell: the saved text holds quotes); returns its exit code and leaves its output
// in outFile.
int runGame(const std::vector<std::string>& args, const std::string& outFile) {
    kit::RunOptions options;
    options.mergeStderr = true;
    const kit::RunResult r = kit::run(CORVANTA_EXE, args, options);
    kit::writeFile(outFile, r.out);
    return r.exitedWith(r.exitCode) ? r.exitCode : -1;
}

// Score 50; row 0 full but for its last cell, with stars in columns 3 and 6; a single square in the
// tray; the rotate button one step short of a rotation.
std::string starGame() {
    std::string board;
    for (int i = 0; i < 100; ++i) {
        board += i ? "," : "";
        board += i < 9 ? (i == 3 || i == 6 ? "3&1" : "3&0") : "0&0";
    }
    return "50;" + board + ";0&2&'0,-1&-1,-1&-1,;0;0&5";
}

// The stored "gameInfo" text as --dump-store prints it.
std::string storedGame(const std::string& dump) {
    const std::string key = "gameInfo\ttext\t";
    const size_t at = dump.find(key);
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size();
    return dump.substr(from, dump.find('\n', from) - from);
}

TEST(StarFlightRun, TwoClearedStarsFlyAndTheStoredRotateSectionGainsThem) {
    const std::string dir = test::makeTempDir("corvanta-star-run");
    const std::string script = dir + "/star.txt";
    const std::string shot = dir + "/star_in_flight.png";
    std::ofstream(script) << "expect-node btn_play 10\n"
                             "press btn_play\n"
                             "expect-event refresh_cell 10\n"
                             "place 0 0 9\n"
                             "expect-event game_star_action 3\n"
                             "wait 0.3\n"
                             "screenshot " +
                                 shot +
                                 "\n"
                                 "expect-event fly_star_finish 3\n"
                                 "expect-event fly_star_finish 3\n"
                                 "wait 0.5\n"
                                 "quit\n";
    const std::string events = dir + "/events.tsv";
    ASSERT_EQ(runGame({"--headless", "--seed", "1", "--clock", "1766448000", "--data-dir", dir + "/data",
                       "--set-store", "gameInfo=text:" + starGame(), "--set-store",
                       "toturialGuided=bool:true", "--script", script, "--events", events},
                      dir + "/run.txt"),
              0)
        << readFile(dir + "/run.txt");
    ASSERT_EQ(runGame({"--data-dir", dir + "/data", "--dump-store"}, dir + "/dump.txt"), 0);
    const std::string saved = storedGame(readFile(dir + "/dump.txt"));
    ASSERT_FALSE(saved.empty()) << readFile(dir + "/dump.txt");
    // 10 for the square and 100 for the row; two steps on top of five: one rotation and one step.
    EXPECT_EQ(saved.substr(0, saved.find(';')), "160");
    EXPECT_EQ(saved.substr(saved.rfind(';') + 1), "1&1");
    const std::string trace = readFile(events);
    size_t flights = 0, landings = 0;
    for (size_t at = 0; (at = trace.find("\tgame_star_action\t", at)) != std::string::npos; ++at) ++flights;
    for (size_t at = 0; (at = trace.find("\tfly_star_finish\t", at)) != std::string::npos; ++at) ++landings;
    EXPECT_EQ(flights, 2u);
    EXPECT_EQ(landings, 2u);
    // The star in flight was drawn (an offscreen context permitting).
    const std::string run = readFile(dir + "/run.txt");
    if (run.find("no GL context") == std::string::npos) {
        EXPECT_FALSE(readFile(shot).empty());
    }
    test::removeTree(dir);
}

}  // namespace
