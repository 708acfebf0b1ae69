// The first-run lesson in the real binary, from a fresh data folder: a script plays its three moves
// with `place` and `press` and then a classic move; a second start goes home. An app stopped in the
// middle of the lesson begins it again at its first step and has stored nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// The value of a key as --dump-store prints it ("key<TAB>type<TAB>value"), or "(absent)".
std::string storedValue(const std::string& dump, const std::string& key) {
    // The tab added to the key makes the match cover the whole name, so a longer key that merely
    // begins with this one is passed over. The first matching line wins, and a value is read to
    // the end of that line.
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "\t", 0) == 0)
            return line.substr(line.find('\t', key.size() + 1) + 1);
    // A word of its own keeps a key that was never stored apart from one stored with an empty
    // value, which comes back as "".
    return "(absent)";
}

// One event of the trace without its time, since the tests look at the order of events and not at
// when they came.
struct TraceLine {
    std::string name, value;
};

// Reads the trace in file order, which the lesson test relies on to tell what came before the
// finish. A line with fewer than three fields still gives an entry, with the lacking ones empty.
std::vector<TraceLine> readTrace(const std::string& file) {
    std::vector<TraceLine> out;
    std::istringstream lines(kit::readFile(file));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        std::string time, name, value;
        std::getline(f, time, '\t');
        std::getline(f, name, '\t');
        // No tab is named as the delimiter here, so a payload that holds tabs itself stays in one
        // piece.
        std::getline(f, value);
        out.push_back({name, value});
    }
    return out;
}

// Seed and clock are the same for every run, so runs differ only in what the data folder holds and
// what the script does. Passing the same folder again is how a test makes a second start of the
// same app; each run gets its own trace file.
kit::RunResult play(const std::string& data, const std::string& script, const std::string& events) {
    return kit::run(kit::appBinary(), {"--headless", "--seed", "3", "--clock", "1766448000", "--data-dir",
                                       data, "--script", script, "--events", events});
}

TEST(TutorialRun, AScriptPlaysTheLessonToItsEndAndThenAClassicMoveAndTheNextStartGoesHome) {
    const kit::TempDir dir("corvanta-tutorial-run");
    const std::string data = dir.path() + "/data", events = dir.path() + "/events.tsv";
    // The lesson's moves all take the piece of slot 1, while the classic move takes slot 0. The
    // script waits for refresh_cell after the first two moves only; after the third it waits for
    // toturial_finish, and the third clear is looked for in the trace afterwards.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/lesson.txt",
                               "# a first start opens the lesson\n"
                               "expect-node btn_skip 15\n"
                               "wait 0.5\n"
                               "# step 0: three in a row into row 4, head on (4, 5)\n"
                               "place 1 4 5\n"
                               "expect-event refresh_cell 3\n"
                               "wait 1.5\n"
                               "# step 1: three in a column into column 4, head on (4, 4)\n"
                               "place 1 4 4\n"
                               "expect-event refresh_cell 3\n"
                               "# step 2: the six stars land, the rotation turns the corner once\n"
                               "wait 2.5\n"
                               "press btn_rotate\n"
                               "wait 0.6\n"
                               "rotate 1\n"
                               "wait 0.5\n"
                               "place 1 5 4\n"
                               "expect-event toturial_finish 3\n"
                               "wait 1.0\n"
                               "# a classic move on the empty board\n"
                               "place 0 4 4\n"
                               "expect-event score 3\n"
                               "wait 0.5\n"
                               "quit\n"));
    const kit::RunResult run = play(data, dir.path() + "/lesson.txt", events);
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    // This line on the error stream shows that the fresh folder led into the lesson; the second
    // start below is checked for its absence.
    EXPECT_NE(run.err.find("GameBoard: the first-run lesson starts at step 0"), std::string::npos) << run.err;

    // Three lesson clears (the last one ends the lesson), and only then the first scored move.
    int clears = 0, finishes = 0;
    std::string points;
    for (const TraceLine& t : readTrace(events)) {
        // Clears count only until the finish is seen, so a refresh_cell posted later by the
        // classic board does not matter. The order refresh, refresh, refresh, finish, score gives
        // 3; a third refresh that came after the finish would leave 2.
        if (t.name == "refresh_cell" && finishes == 0)
            ++clears;
        if (t.name == "toturial_finish")
            ++finishes;
        if (t.name == "score") {
            EXPECT_EQ(finishes, 1) << "no score before the lesson ends";
            // The payload is kept as text because it is compared with the score text of the saved
            // game below.
            points = t.value;
        }
    }
    EXPECT_EQ(clears, 3);
    EXPECT_EQ(finishes, 1);
    // Without this stop, a missing score event and an empty saved game would compare as equal
    // further down.
    ASSERT_FALSE(points.empty());

    const kit::RunResult dump = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(dump.exitedWith(0)) << dump.describe();
    EXPECT_EQ(storedValue(dump.out, "toturialGuided"), "true") << dump.out;
    const std::string game = storedValue(dump.out, "gameInfo");
    // The score is the text before the first semicolon. The scripted move is the first one scored,
    // so its points are the whole score. An absent key has no semicolon, is compared whole as
    // "(absent)" and fails.
    EXPECT_EQ(game.substr(0, game.find(';')), points)
        << "the classic game is saved with its move: " << dump.out;

    // The next start goes to the home screen, whose play button continues that game, not the lesson.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/again.txt",
                               "expect-node HomeLayer 15\n"
                               "expect-node btn_play 5\n"
                               "press btn_play\n"
                               "expect-node GameLayer 10\n"
                               "expect-event refresh_cell 10\n"
                               "wait 0.5\n"
                               "quit\n"));
    // The data folder is the one the lesson was finished in; a fresh one would open the lesson
    // again.
    const kit::RunResult again = play(data, dir.path() + "/again.txt", dir.path() + "/again.tsv");
    ASSERT_TRUE(again.exitedWith(0)) << again.describe();
    EXPECT_EQ(again.err.find("first-run lesson"), std::string::npos) << again.err;
    const kit::RunResult after = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(after.exitedWith(0)) << after.describe();
    const std::string resumed = storedValue(after.out, "gameInfo");
    // The second script places nothing, so a continued game must still have exactly the points of
    // the first run's move. A new game saved in its place would show another score.
    EXPECT_EQ(resumed.substr(0, resumed.find(';')), points) << "the game was continued: " << after.out;
}

TEST(TutorialRun, AnAppStoppedInTheMiddleOfTheLessonBeginsItAgainAtStepZeroAndStoredNothing) {
    const kit::TempDir dir("corvanta-tutorial-restart");
    const std::string data = dir.path() + "/data";
    // The script quits after step 0's clear, with two of the three moves still to come, so the
    // lesson is under way but not finished.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/first.txt",
                               "expect-node btn_skip 15\n"
                               "wait 0.5\n"
                               "place 1 4 5\n"
                               "expect-event refresh_cell 3\n"
                               "wait 1.5\n"
                               "quit\n"));
    const kit::RunResult first = play(data, dir.path() + "/first.txt", dir.path() + "/first.tsv");
    ASSERT_TRUE(first.exitedWith(0)) << first.describe();
    const kit::RunResult dump = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(dump.exitedWith(0)) << dump.describe();
    const std::string flag = storedValue(dump.out, "toturialGuided");
    // Both forms mean that the lesson is still to be done: the flag was never written, or it was
    // written as false.
    EXPECT_TRUE(flag == "(absent)" || flag == "false") << dump.out;
    const std::string game = storedValue(dump.out, "gameInfo");
    EXPECT_TRUE(game == "(absent)" || game.empty()) << "nothing saved: " << game;

    // Step 1's piece (three in a column) dropped on step 0's cell would be refused: the clear here
    // is step 0's.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/second.txt",
                               "expect-node btn_skip 15\n"
                               "wait 0.5\n"
                               "place 1 4 5\n"
                               "expect-event refresh_cell 3\n"
                               "quit\n"));
    // This start uses the folder the first one left behind. Its exit code is the only thing
    // checked, so the script's own expectations carry the test.
    const kit::RunResult second = play(data, dir.path() + "/second.txt", dir.path() + "/second.tsv");
    EXPECT_TRUE(second.exitedWith(0)) << second.describe();
}

}  // namespace
