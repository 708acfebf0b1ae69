// The level map in the real binary: inside a season, the home screen's event button, or the play
// button of the season's preview that the home screen opens on the first visit of a day, opens the
// map on the player's level; the first entry is stored and sent once, the map's back button
// returns home, and its play button opens the level. One season of each direction: the climbing map and the
// tulips' strip.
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

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(LevelMapRun, FromHomeToTheMapAndOnToTheLevel) {
    if (kit::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    const struct {
        const char* clock;
        const char* levelKey;  // the season's stored level
        const char* shot;
        const char* way;  // the script's way from home to the map
    } cases[] = {
        // 2026-12-24, season 8: the event button.
        {"1798113600", "activity_level_8=int:13", "map_christmas.png",
         "expect-node btn_activity 10\nwait 0.5\npress btn_activity\n"},
        // 2026-05-10, season 6: its preview opens by itself, and its play button leads on.
        {"1778414400", "activity_level_6=int:13", "map_tulips.png",
         "expect-node activity_enter_view 10\nwait 0.5\npress btn_play\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        const kit::TempDir dir("corvanta-map");
        const std::string data = dir.path() + "/data";
        const std::string script = std::string(c.way) +
                                   "expect-node LevelHomeLayer 10\n"
                                   "expect-node level_item_13 5\n"
                                   "expect-node level_item_14 5\n"
                                   "screenshot " +
                                   dir.path() + "/" + c.shot +
                                   "\n"
                                   "press btn_back\n"
                                   "expect-node btn_activity 10\n"
                                   "wait 0.5\n"
                                   "press btn_activity\n"
                                   "expect-node level_item_13 10\n"
                                   "wait 0.5\n"
                                   "press btn_play\n"
                                   "expect-node ActivityGameLayer 10\n"
                                   "expect-node level_top_bar 5\n"
                                   "quit\n";
        ASSERT_TRUE(kit::writeFile(dir.path() + "/map.txt", script));
        const kit::RunResult run =
            kit::run(kit::appBinary(), {"--headless", "--clock", c.clock, "--data-dir", data, "--set-store",
                                        "toturialGuided=bool:true", "--set-store", c.levelKey, "--script",
                                        dir.path() + "/map.txt", "--log", "info"});
        ASSERT_TRUE(run.exitedWith(0)) << run.describe();
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("error: "), std::string::npos) << run.err;
        EXPECT_FALSE(kit::readFile(dir.path() + "/" + c.shot).empty());

        const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
        ASSERT_TRUE(d.exitedWith(0)) << d.describe();
        EXPECT_EQ(storeValue(d.out, "isFirstEnterLevelView"), "true") << d.out;
        // The first entry is sent once, the two visits of the map each report their page.
        const std::string analytics = kit::readFile(data + "/analytics.log");
        EXPECT_EQ(count(analytics, "game_entry_activity"), 1u) << analytics;
        EXPECT_EQ(count(analytics, "LevelHomeView"), 2u) << analytics;
        // Play on the map opens the current level.
        EXPECT_EQ(count(analytics, "activity_level_entry"), 1u) << analytics;
    }
}

}  // namespace
