// The activity's configuration through the real app: the splash's last step reads the season the
// clock is in and its levels, a pack without the activity files still leaves the splash, and the
// stored level and snapshot of a season are the ones read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each call gets its own data folder, which lives until the app has finished, so no run sees the
// store of an earlier one. The extra arguments follow the fixed ones, and the log is read from the
// returned error stream.
kit::RunResult runApp(const std::vector<std::string>& extra) {
    kit::TempDir data;
    std::vector<std::string> args = {"--headless", "--seconds", "2", "--data-dir", data.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    kit::RunOptions o;
    o.env = {"ASAN_OPTIONS=detect_leaks=0"};
    return kit::run(kit::appBinary(), args, o);
}

// The tail of a snapshot after its board field. It begins with the ';' that closes the board, so
// callers join it on directly, then holds one -1&-1 pair for each of the three tray slots: "31,42"
// becomes "31,42;-1&-1,-1&-1,-1&-1;,,".
std::string emptyTray() {
    return ";-1&-1,-1&-1,-1&-1;,,";
}

TEST(ActivityAppTest, TheSplashReadsTheSeasonOfTheClock) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    // The last clock falls in no season: the current activity is 0, yet the levels still come from
    // file 1.
    const struct {
        const char* clock;
        const char* line;
    } cases[] = {
        {"1746878400", "ActivityConfigMgr: 24 activities, current 2, 80 levels from db/ActivityConfig_2.txt"},
        {"1735387200", "ActivityConfigMgr: 24 activities, current 1, 80 levels from db/ActivityConfig_1.txt"},
        {"1798113600", "ActivityConfigMgr: 24 activities, current 8, 80 levels from db/ActivityConfig_8.txt"},
        {"1938081600", "ActivityConfigMgr: 24 activities, current 0, 80 levels from db/ActivityConfig_1.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        const kit::RunResult r = runApp({"--clock", c.clock});
        ASSERT_TRUE(r.exitedWith(0)) << r.describe();
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

TEST(ActivityAppTest, APackWithoutTheActivityFilesStillLeavesTheSplash) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    // The files are removed from a copy, so the built pack stays whole for the other tests.
    kit::TempDir pack;
    fs::copy(test::builtAssetsDir(), pack.path(), fs::copy_options::recursive);
    // Matching the start of the name takes out the level files of all seasons. The spelling
    // acticity.json is the one the app itself logs, so it has to stay as it is.
    for (const auto& e : fs::directory_iterator(fs::path(pack.path()) / "db"))
        if (e.path().filename().string().rfind("ActivityConfig_", 0) == 0 ||
            e.path().filename() == "acticity.json")
            fs::remove(e.path());
    const kit::RunResult r = runApp({"--assets", pack.path(), "--log", "trace"});
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_NE(r.err.find("db/acticity.json does not exist"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("db/ActivityConfig_1.txt is missing or empty"), std::string::npos) << r.err;
    // The position is kept because the lesson must be logged after this line; an earlier match
    // would not show that the splash went on past the empty configuration.
    const size_t loaded = r.err.find("ActivityConfigMgr: 0 activities, current 0, 0 levels");
    ASSERT_NE(loaded, std::string::npos) << r.err;
    // A first run: the splash opens the game screen with its lesson.
    EXPECT_NE(r.err.find("GameBoard: the first-run lesson starts", loaded), std::string::npos)
        << "no game after the splash";
}

TEST(ActivityAppTest, TheStoredLevelAndItsSnapshotAreTheSeasonsOwn) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    // Both snapshots share this board, so only their first field, the level, differs: 7 equals the
    // stored level and is resumed, 6 does not and is turned down.
    const std::string board = "31,42";
    const struct {
        const char* what;
        std::string snapshot;
        const char* line;
    } cases[] = {
        {"resumed", "7;1;300;" + board + emptyTray(),
         "80 levels from db/ActivityConfig_2.txt, a level in progress"},
        {"another level", "6;1;300;" + board + emptyTray(), "the saved level 6 is not the current level 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys end in _2 because this clock selects activity 2.
        const kit::RunResult r =
            runApp({"--clock", "1746878400", "--log", "trace", "--set-store", "activity_level_2=int:7",
                    "--set-store", "game_activity_infos_2=text:" + c.snapshot});
        ASSERT_TRUE(r.exitedWith(0)) << r.describe();
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

TEST(ActivityAppTest, EverySquareOfEveryLevelLayoutHasItsPictureInThePack) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    const fs::path pack = test::builtAssetsDir();
    int files = 0, missing = 0;
    std::string first;
    for (const auto& e : fs::directory_iterator(pack / "db")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("ActivityConfig_", 0) != 0)
            continue;
        ++files;
        std::stringstream text(kit::readFile(e.path().string()));
        // Records end with ';', fields are split by '|' and the fourth field is the layout:
        // "1|2|65,3|31,42" gives the codes 31 and 42. Shorter records have no layout to check.
        for (std::string record; std::getline(text, record, ';');) {
            std::vector<std::string> fields;
            std::stringstream r(record);
            for (std::string f; std::getline(r, f, '|');) fields.push_back(f);
            if (fields.size() < 4)
                continue;
            std::stringstream layout(fields[3]);
            for (std::string code; std::getline(layout, code, ',');) {
                // 42 is picture 4 of kind 2 and needs jewel_4.png; 65 is picture 6 of kind 5 and
                // needs level_gem_6.png. Codes such as 0, 05 and 50 leave the square empty.
                const int c = std::atoi(code.c_str()), picture = c / 10, kind = c % 10;
                if (picture < 1 || kind < 1)
                    continue;
                // A plain square shows a jewel colour, a target square its gem.
                const std::string file =
                    kind < 5 ? "cells/v1/jewel_" + std::to_string(picture) + ".png"
                             : "cells/activity_cell/level_gem_" + std::to_string(picture) + ".png";
                // The counter moves only for an absent file, and its old value is 0 just once, so
                // the first miss is the one described.
                if (!fs::exists(pack / file) && missing++ == 0)
                    first = name + " level " + fields[0] + ": square " + code + " needs " + file;
            }
        }
    }
    // Without this count, a folder with no level files would pass with nothing missing.
    EXPECT_EQ(files, 24);
    EXPECT_EQ(missing, 0) << "the first: " << first;
}

}  // namespace
