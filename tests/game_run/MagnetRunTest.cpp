// The magnet used in the real binary, as a bug report would replay it: a stored game and a stored
// magnet, a script pressing "btn_magnet", the event trace and the store read back with --dump-store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"

namespace {

struct Event {
    double time;
    std::string name;
};

std::vector<Event> readTrace(const std::string& path) {
    std::vector<Event> out;
    for (const std::string& line : kit::readLines(path)) {
        std::istringstream in(line);
        Event e;
        if (in >> e.time >> e.name)
            out.push_back(e);
    }
    return out;
}

std::string storedValue(const std::string& dump, const std::string& key, const std::string& type) {
    const std::string head = key + "\t" + type + "\t";
    const size_t at = dump.find(head);
    if (at == std::string::npos)
        return "";
    const size_t from = at + head.size();
    return dump.substr(from, dump.find('\n', from) - from);
}

// Score 500. Column 0 holds squares on rows 2 and 5 (colour 3) and 9 (colour 5); columns 1-9 hold
// rows 3 (colour 2) and 7 (colour 4). One single square in the tray.
std::string boardWithGaps() {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            board += r + c ? "," : "";
            if (c == 0)
                board += r == 2 || r == 5 ? "3&0" : r == 9 ? "5&0" : "0&0";
            else
                board += r == 3 ? "2&0" : r == 7 ? "4&0" : "0&0";
        }
    return "500;" + board + ";0&2&'0,-1&-1,-1&-1,;0;0&0";
}

TEST(MagnetRun, APressedMagnetPullsTheBoardDownClearsTwoRowsAndStoresWhatIsLeft) {
    const std::string dir = test::makeTempDir("corvanta-magnet-run");
    kit::writeFile(dir + "/magnet.txt",
                   "expect-node btn_play 10\n"
                   "press btn_play\n"
                   "expect-event refresh_cell 10\n"
                   "expect-node btn_magnet 5\n"
                   "press btn_magnet\n"
                   "expect-event start_use_magnet 2\n"
                   "wait 2\n"
                   "quit\n");
    const std::string events = dir + "/events.tsv";
    kit::RunOptions options;
    options.mergeStderr = true;
    const kit::RunResult run =
        kit::run(CORVANTA_EXE,
                 {"--headless", "--seed", "1", "--clock", "1766448000", "--data-dir", dir + "/data",
                  "--set-store", "gameInfo=text:" + boardWithGaps(), "--set-store",
                  "toturialGuided=bool:true", "--set-store", "playTimes=int:5", "--set-store",
                  "cur_magnet_num=int:1", "--script", dir + "/magnet.txt", "--events", events},
                 options);
    ASSERT_TRUE(run.exitedWith(0)) << run.out;

    // The trace: the press starts the pull; 0.35 s later (the square on row 9 falls 7 rows) both
    // filled rows clear, each with its refresh and ten blasts; the second pull ends with a refresh.
    const std::vector<Event> trace = readTrace(events);
    size_t start = trace.size();
    for (size_t i = 0; i < trace.size() && start == trace.size(); ++i)
        if (trace[i].name == "start_use_magnet")
            start = i;
    ASSERT_LT(start, trace.size()) << kit::readFile(events);
    std::vector<double> refreshes;
    int blasts = 0, scores = 0;
    for (size_t i = start + 1; i < trace.size(); ++i) {
        if (trace[i].name == "refresh_cell")
            refreshes.push_back(trace[i].time);
        blasts += trace[i].name == "play_jewelblast_effect";
        scores += trace[i].name == "score";
    }
    ASSERT_EQ(refreshes.size(), 3u) << kit::readFile(events);
    EXPECT_NEAR(refreshes[0] - trace[start].time, 0.35, 1.0 / 60 + 1e-3);
    EXPECT_EQ(refreshes[1], refreshes[0]);
    EXPECT_NEAR(refreshes[2] - refreshes[0], 0.1, 1.0 / 60 + 1e-3);
    EXPECT_EQ(blasts, 20);
    EXPECT_EQ(scores, 0) << "the magnet scores nothing";

    // The store: the score as it was, the top square of column 0 alone on (0, 0), the magnet spent.
    const kit::RunResult dump =
        kit::run(CORVANTA_EXE, {"--data-dir", dir + "/data", "--dump-store"}, options);
    ASSERT_TRUE(dump.exitedWith(0)) << dump.out;
    std::string board = "5&0";
    for (int i = 1; i < 100; ++i) board += ",0&0";
    EXPECT_EQ(storedValue(dump.out, "gameInfo", "text"), "500;" + board + ";0&2&'0,-1&-1,-1&-1,;0;0&0");
    EXPECT_EQ(storedValue(dump.out, "cur_magnet_num", "int"), "0");
    EXPECT_EQ(storedValue(dump.out, "cur_magnet_use_times", "int"), "1");
    test::removeTree(dir);
}

TEST(MagnetRun, WithoutAMagnetTheOfferPlaysAVideoAndTheEarnedMagnetIsUsedWithATap) {
    const std::string dir = test::makeTempDir("corvanta-magnet-video");
    // The offer is first looked at 5 s after the screen is up; the instant stand-in pays at once.
    kit::writeFile(dir + "/earn.txt",
                   "expect-node btn_play 10\n"
                   "press btn_play\n"
                   "expect-event refresh_cell 10\n"
                   "expect-node btn_magnet 5\n"
                   "wait 5.5\n"
                   "press btn_magnet\n"
                   "expect-node dialog_rotate 2\n"
                   "press btn_reward_video\n"
                   "wait 4\n"
                   "press btn_magnet\n"
                   "expect-event start_use_magnet 2\n"
                   "wait 2\n"
                   "quit\n");
    kit::RunOptions options;
    options.mergeStderr = true;
    const kit::RunResult run = kit::run(
        CORVANTA_EXE,
        {"--headless", "--ads", "instant", "--seed", "1", "--clock", "1766448000", "--data-dir",
         dir + "/data", "--set-store", "gameInfo=text:" + boardWithGaps(), "--set-store",
         "toturialGuided=bool:true", "--set-store", "playTimes=int:5", "--script", dir + "/earn.txt"},
        options);
    ASSERT_TRUE(run.exitedWith(0)) << run.out;
    const kit::RunResult dump =
        kit::run(CORVANTA_EXE, {"--data-dir", dir + "/data", "--dump-store"}, options);
    ASSERT_TRUE(dump.exitedWith(0)) << dump.out;
    EXPECT_EQ(storedValue(dump.out, "cur_magnet_get_times", "int"), "1");
    EXPECT_EQ(storedValue(dump.out, "cur_magnet_use_times", "int"), "1");
    EXPECT_EQ(storedValue(dump.out, "cur_magnet_num", "int"), "0");
    const std::string saved = storedValue(dump.out, "gameInfo", "text");
    EXPECT_EQ(saved.substr(0, 8), "500;5&0,") << "the earned magnet pulled the board down: " << saved;
    test::removeTree(dir);
}

}  // namespace
