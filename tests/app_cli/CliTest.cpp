// The desktop executable as a person starts it: strict numbers, output folders checked before the
// run, no display, and scripts that find nodes by name. Every case runs the real binary.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"

namespace {

// The exit code stays at -1 unless the child ended with a normal exit.
struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// lstat does not follow links, so a link whose target is gone still counts as something that was
// written.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Changes to this test's environment for a child: no display at all, plus `extra` (NAME=VALUE).
std::vector<std::string> environmentWithoutDisplay(const std::vector<std::string>& extra) {
    // A bare name takes the variable away from the child, while NAME=VALUE sets it.
    std::vector<std::string> env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // The extra entries come last, so a test can first lose DISPLAY and then set it to a value of
    // its own.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Runs the game (no shell) and waits for it; output goes to `outFile`.
RunResult runGame(const std::vector<std::string>& args, const std::string& outFile,
                  const std::vector<std::string>& extraEnv = {}) {
    kit::RunOptions options;
    options.env = environmentWithoutDisplay(extraEnv);
    // Messages may come on either stream; merging them lets a test search a single text.
    options.mergeStderr = true;
    const kit::RunResult run = kit::run(CORVANTA_EXE, args, options);
    kit::writeFile(outFile, run.out);
    RunResult r;
    // The value -1 equals none of the exact codes the tests expect (0, 2 and 3), so a child that
    // was killed cannot pass for one that exited.
    r.exitCode = run.exitedWith(run.exitCode) ? run.exitCode : -1;
    r.out = run.out;
    return r;
}

// Gives each test a temporary folder of its own and removes it afterwards, so runs inside one test
// share a store while separate tests do not.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::makeTempDir("corvanta-cli"); }
    void TearDown() override { test::removeTree(dir_); }
    // This is only a path. SetUp does not create the folder, so a test that needs it before the
    // first run makes it with mkdir.
    std::string data() const { return dir_ + "/data"; }
    RunResult run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        return runGame(args, dir_ + "/out.log", env);
    }
    std::string dir_;
};

// ---- numbers ---------------------------------------------------------------------------------

struct BadArgs {
    const char* name;
    std::vector<std::string> args;  // after --headless --data-dir DIR
    const char* message;            // a part of what the app says
    const char* script = nullptr;   // when set, written to a file and given with --script
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const BadArgs& c, std::ostream* os) {
    *os << c.name;
}

const BadArgs kBadArgs[] = {
    {"SecondsInf",
     {"--seconds", "inf"},
     "--seconds takes a number of seconds from 0 to 10000000: \"inf\" is not a finite number"},
    {"SecondsNan", {"--seconds", "nan"}, "\"nan\" is not a finite number"},
    {"SecondsMinusInf", {"--seconds", "-inf"}, "not a finite number"},
    {"SecondsHuge", {"--seconds", "1e300"}, "out of range"},
    {"SecondsBeyondDouble", {"--seconds", "1e999"}, "out of range"},
    {"SecondsNegative", {"--seconds", "-1"}, "\"-1\" is out of range"},
    {"SecondsJunk", {"--seconds", "2s"}, "\"2s\" is not a number"},
    {"SecondsHex", {"--seconds", "0x10"}, "not a number"},
    {"SecondsEmpty", {"--seconds", ""}, "empty"},
    {"FramesFraction", {"--frames", "1.5"}, "--frames takes a whole number of frames"},
    {"FramesJunk", {"--frames", "10k"}, "\"10k\" is not a number"},
    {"FramesTooMany", {"--frames", "99999999999999999999"}, "out of range"},
    {"SeedNegative", {"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
    {"SeedTooBig", {"--seed", "4294967296"}, "out of range"},
    {"ClockFraction", {"--clock", "1766448000.5"}, "not a whole number"},
    {"ClockBeyondYear9999", {"--clock", "253402300800"}, "out of range"},
    {"WindowJunk", {"--window", "360x780px"}, "\"780px\" is not a number"},
    {"WindowSmall", {"--window", "10x780"}, "\"10\" is out of range (64 to 8192)"},
    {"WindowNoX", {"--window", "360"}, "has no 'x'"},
    {"StoreFloatInf", {"--set-store", "ratio=float:inf"}, "\"inf\" is not a finite number"},
    {"StoreFloatNan", {"--set-store", "ratio=float:nan"}, "not a finite number"},
    {"StoreFloatHuge", {"--set-store", "ratio=float:1e39"}, "out of range"},
    {"StoreIntFraction", {"--set-store", "bestScore=int:1.5"}, "\"1.5\" is not a whole number"},
    {"StoreIntJunk", {"--set-store", "bestScore=int:12x"}, "\"12x\" is not a number"},
    {"ScriptWaitInf",
     {},
     "s.txt:1: wait takes one non-negative number of seconds: \"inf\" is not a finite number",
     "wait inf\n"},
    {"ScriptTapNan", {}, "s.txt:2: tap takes X Y: \"nan\" is not a finite number", "wait 0\ntap nan 3\n"},
    {"ScriptPlaceFraction", {}, "\"0.5\" is not a whole number", "place 0.5 1 1\n"},
    {"ScriptExpectNodeNegative",
     {},
     "expect-node: SECONDS must be a non-negative number",
     "expect-node x -2\n"},
    {"ScriptPressNoName", {}, "press takes NAME", "press\n"},
    {"AdsUnknown", {"--ads", "always"}, "--ads takes none, instant, overlay, fail or slow"},
    {"ScriptVideoJunk", {}, "video takes nothing or 'full'", "video twice\n"},
    {"ScriptExpectVideoUnknown",
     {},
     "expect-video takes rewarded, cancelled or timeout",
     "expect-video paid\n"},
};

class CliBadNumbers : public CliTest, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(CliBadNumbers, ExitTwoWithAClearMessageBeforeAnythingRuns) {
    const BadArgs& c = GetParam();
    std::vector<std::string> args{"--headless", "--data-dir", data()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The script is written just before the run, because its path depends on the temporary folder
    // of this test.
    if (c.script) {
        writeFile(dir_ + "/s.txt", c.script);
        args.insert(args.end(), {"--script", dir_ + "/s.txt"});
    }
    RunResult r = run(args);
    // Exit code 2 stands for bad input found at the start; a script that fails while it runs ends
    // with 3.
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // A run that took place reports "ran N frames", so the absence of that text shows that no
    // frame was played.
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << "nothing may run: " << r.out;
    // The store must not be created either, so the arguments have to be checked before the data
    // folder is used.
    EXPECT_FALSE(exists(data() + "/corvanta.db")) << "nothing may be written";
}

// The names in the table become parts of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, CliBadNumbers, ::testing::ValuesIn(kBadArgs),
                         [](const ::testing::TestParamInfo<BadArgs>& p) { return p.param.name; });

TEST_F(CliTest, GoodNumbersRunAndAreTakenAsWritten) {
    // The script uses number forms that a simple reader may refuse: no digit before the point, an
    // exponent and a leading plus.
    writeFile(dir_ + "/s.txt", "wait .25\ntap 3.6e2 +640\nwait 0\nquit\n");
    // The leading zero in 0400 must not be refused or make the number octal. The limit of 1e1
    // seconds would be 600 frames, so a much smaller count shows that the script ended the run.
    RunResult r = run({"--headless", "--data-dir", data(), "--seconds", "1e1", "--seed", "+42", "--clock",
                       "1766448000", "--window", "0400x800", "--script", dir_ + "/s.txt", "--set-store",
                       "ratio=float:-2.5E-1", "--set-store", "bestScore=int:+900"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // At 60 frames per second the wait of 0.25 s takes 15 frames, and the rest of the script takes
    // the other 2.
    EXPECT_NE(r.out.find("ran 17 frames"), std::string::npos)
        << "the script quits after 0.25 s and a tap: " << r.out;

    // A second process reads the store, so the values must have reached the disk: +900 comes back
    // as 900 and -2.5E-1 as -0.25.
    r = run({"--data-dir", data(), "--dump-store"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("bestScore\tint\t900\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ratio\tfloat\t-0.25\n"), std::string::npos) << r.out;

    // 0.5 s at 60 frames per second gives 30 frames, which shows that the fraction is not cut off.
    r = run({"--headless", "--data-dir", data(), "--seconds", "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ran 30 frames (0.50 s of game time)"), std::string::npos) << r.out;
}

// ---- output folders --------------------------------------------------------------------------

TEST_F(CliTest, AScreenshotIntoAMissingFolderFailsAtTheStart) {
    // The folder has to exist before the first run, because the last two cases name it as the
    // screenshot target.
    ASSERT_EQ(::mkdir(data().c_str(), 0755), 0);
    writeFile(dir_ + "/plain", "a file, not a folder");
    struct Case {
        std::string path;
        std::string message;
    };
    // The cases are a parent folder that is not there, a parent that is a plain file, and a target
    // that is itself a folder, with and without a slash at the end.
    const Case cases[] = {
        {dir_ + "/missing/shot.png", "the folder " + dir_ + "/missing does not exist"},
        {dir_ + "/plain/shot.png", "/plain is not a folder"},
        {dir_ + "/data", "names a folder, not a file"},
        {dir_ + "/data/", "names a folder, not a file"},
    };
    for (const Case& c : cases) {
        // An hour of game time: without the check at the start this would run to the end first.
        RunResult r = run({"--headless", "--data-dir", data(), "--seconds", "3600", "--screenshot", c.path});
        EXPECT_EQ(r.exitCode, 2) << c.path << "\n" << r.out;
        // The message must repeat the option and the path as given, so that the user sees which
        // argument is wrong.
        EXPECT_NE(r.out.find("--screenshot " + c.path + ": "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("ran "), std::string::npos) << r.out;
    }
    // The counterpart with a good path shows that the check does not refuse every screenshot and
    // that the picture is really written.
    RunResult ok =
        run({"--headless", "--data-dir", data(), "--frames", "3", "--screenshot", data() + "/shot.png"});
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_TRUE(exists(data() + "/shot.png"));
}

// ---- no display ------------------------------------------------------------------------------

TEST_F(CliTest, WithoutADisplayTheWindowedGameSaysSoAndExits) {
    // Bounded at 30 s of game time, so a regression shows as a wrong exit, not a hang.
    RunResult r = run({"--data-dir", data(), "--seconds", "30"});
    // The exact code is left open here. What counts is a failure whose text names the cause and
    // two ways out, headless mode and xvfb-run.
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("xvfb-run"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << r.out;

    // A display that is named but cannot be reached: SDL falls back to its offscreen driver.
    r = run({"--data-dir", data(), "--seconds", "30"}, {"DISPLAY=:4093"});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("xvfb-run"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << r.out;

    // Runs that need no window still work without a display.
    EXPECT_EQ(run({"--data-dir", data(), "--dump-store"}).exitCode, 0);
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--frames", "2"}).exitCode, 0);
}

// ---- a damaged store -------------------------------------------------------------------------

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list. Names that begin with a dot are skipped,
    // which also drops the entries for the folder itself and its parent.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order, so sorting is needed before the list can be compared with a fixed
    // one.
    std::sort(names.begin(), names.end());
    return names;
}

// The row number makes each text unique, so a search in the raw file finds the right row. A value
// is 97 bytes long, so 300 of them take 29100 bytes, more than seven pages of 4096. That keeps the
// first, the middle and the last row on different pages.
std::string rowValue(int i) {
    return "value-of-row" + std::to_string(1000 + i) + "-" + std::string(80, 'v');
}

// A store in the format the game writes (docs/FORMATS.md) holding a best score and 300 texts, with
// the page that holds row 150 overwritten. Returns the damaged bytes.
std::string writeDamagedStore(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The second column is the type of the value: in the dump a 1 comes back as int and a 3 as
    // text. BEGIN opens a transaction that stays open for the loop below.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "BEGIN;"
                 "INSERT INTO kv VALUES ('bestScoreNum', 1, 4200);"
                 "INSERT INTO kv VALUES ('toturialGuided', 0, 1);",
                 nullptr, nullptr, nullptr);
    // The rows join the open transaction, so they are written with one commit instead of 300.
    for (int i = 0; i < 300; ++i) {
        std::string sql =
            "INSERT INTO kv VALUES ('row" + std::to_string(1000 + i) + "', 3, '" + rowValue(i) + "')";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection moves the write-ahead log into the main file and deletes the
    // log. Without this step the bytes read next could lack the rows, and a second file would lie
    // beside the store.
    sqlite3_close(db);
    std::string bytes = readFile(path);
    size_t at = bytes.find(rowValue(150));
    EXPECT_NE(at, std::string::npos);
    // 4096 is SQLite's default page size, and the division rounds down to the page that holds the
    // text. An offset of 20000 gives page 4, which covers bytes 16384 to 20479.
    const size_t page = at / 4096;
    // The whole page is overwritten, its header included, so SQLite meets a broken page and not
    // just a changed text. The second bound keeps the loop inside the file.
    for (size_t i = page * 4096; i < (page + 1) * 4096 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13);
    writeFile(path, bytes);
    return bytes;
}

// Two stages on the same file: a dump that may only read, and then a game run that may repair. The
// order matters, because the game run moves the damaged file away.
TEST_F(CliTest, ADamagedStoreIsDumpedAsFarAsItReadsAndThenOpenedWithItsBestScore) {
    ASSERT_EQ(::mkdir(data().c_str(), 0755), 0);
    const std::string db = data() + "/corvanta.db";
    const std::string damaged = writeDamagedStore(db);

    RunResult dump = run({"--data-dir", data(), "--dump-store"});
    // Damage is a warning and not a failure for the dump, so the exit code is still 0.
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    EXPECT_NE(dump.out.find("bestScoreNum\tint\t4200\n"), std::string::npos) << dump.out;
    // Rows 0 and 299 lie on either side of the damaged page. Finding both shows that the reader
    // goes on past the damage instead of stopping at it.
    EXPECT_NE(dump.out.find("row1000\ttext\t" + rowValue(0) + "\n"), std::string::npos);
    EXPECT_NE(dump.out.find("row1299\ttext\t" + rowValue(299) + "\n"), std::string::npos);
    EXPECT_EQ(dump.out.find("row1150\t"), std::string::npos) << "row 150 sat on the damaged page";
    EXPECT_NE(dump.out.find("warning: corvanta: the store " + db + " is damaged"), std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("left the file as it is"), std::string::npos);
    // Only reading: the file is as it was and nothing was moved or made beside it.
    EXPECT_EQ(readFile(db), damaged);
    EXPECT_EQ(listDir(data()), std::vector<std::string>{"corvanta.db"});

    // The game itself moves the file aside and starts from what could be read.
    RunResult game = run({"--headless", "--data-dir", data(), "--frames", "30"});
    EXPECT_EQ(game.exitCode, 0) << game.out;
    EXPECT_NE(game.out.find("started a fresh one with the"), std::string::npos) << game.out;
    std::vector<std::string> files = listDir(data());
    // Only the start of the name is compared, because the rest of it is not fixed here; rfind with
    // position 0 matches at the beginning of the string and nowhere else.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                            [](const std::string& f) { return f.rfind("corvanta.db.corrupt-", 0) == 0; }));
    // The new store must hold what was rescued and read without a warning, which shows that the
    // damage was not copied along.
    dump = run({"--data-dir", data(), "--dump-store"});
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    EXPECT_NE(dump.out.find("bestScoreNum\tint\t4200\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("row1299\ttext\t" + rowValue(299) + "\n"), std::string::npos);
    EXPECT_EQ(dump.out.find("damaged"), std::string::npos) << dump.out;
}

// ---- scripts that find nodes by name ---------------------------------------------------------

TEST_F(CliTest, AScriptPressesPlayOnTheHomeScreenAndFindsTheGame) {
    // A separate run stores the flag and ends after the dump, so the game run below finds it
    // already set when it starts.
    ASSERT_EQ(run({"--data-dir", data(), "--set-store", "toturialGuided=bool:true", "--dump-store"}).exitCode,
              0);
    // expect-node waits up to the given number of seconds for a visible node. The script therefore
    // does not depend on how long the start or the switch to the game takes.
    writeFile(dir_ + "/play.txt",
              "expect-node btn_play 10\n"
              "press btn_play\n"
              "expect-node GameLayer 10\n"
              "quit\n");
    RunResult r = run({"--headless", "--seed", "3", "--data-dir", data(), "--script", dir_ + "/play.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out;

    // Without the press the game screen never comes: the failed expectation exits 3.
    writeFile(dir_ + "/stay.txt",
              "expect-node btn_play 10\n"
              "expect-node GameLayer 2\n");
    r = run({"--headless", "--seed", "3", "--data-dir", data(), "--script", dir_ + "/stay.txt"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("stay.txt:2: expect-node: no visible node named 'GameLayer' within 2 s"),
              std::string::npos)
        << r.out;

    // The name of the button is not checked when the script is read; it is looked up when the
    // command runs, so the result is 3 again.
    writeFile(dir_ + "/nobutton.txt", "expect-node btn_play 10\npress btn_nowhere\n");
    r = run({"--headless", "--data-dir", data(), "--script", dir_ + "/nobutton.txt"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("nobutton.txt:2: press: no visible node named 'btn_nowhere'"), std::string::npos)
        << r.out;
}

}  // namespace
