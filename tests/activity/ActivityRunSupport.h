#pragma once
// Runs of the real binary inside season 5 (2026-02-10) on a fixed seed, with a script, a data
// folder of the test's own and no interstitials (the stand-in would close them in wall time), and
// what --dump-store says afterwards.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace activity_run {

constexpr const char* kInSeason = "1770724800";  // 2026-02-10, season 5 (the winter levels)
constexpr const char* kLevelKey = "activity_level_5";
constexpr const char* kSnapshotKey = "game_activity_infos_5";

// The value of a key as --dump-store prints it ("key<TAB>type<TAB>value"), or "(absent)".
inline std::string storedValue(const std::string& dump, const std::string& key) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "\t", 0) == 0)
            return line.substr(line.find('\t', key.size() + 1) + 1);
    return "(absent)";
}

class SeasonRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (kit::builtAssetsDir().empty())
            GTEST_SKIP() << "no built asset pack";
        kit::makeDirs(data());
        ASSERT_TRUE(kit::writeFile(data() + "/platform.properties", "standin.ads_filled=false\n"));
    }
    // The app on the season's clock with a script; `extra` adds flags (--autoplay, --set-store ...).
    kit::RunResult play(const std::string& name, const std::string& script,
                        const std::vector<std::string>& extra = {}) {
        const std::string file = dir.path() + "/" + name + ".txt";
        EXPECT_TRUE(kit::writeFile(file, script));
        std::vector<std::string> args = {"--headless",
                                         "--seed",
                                         "7",
                                         "--clock",
                                         kInSeason,
                                         "--data-dir",
                                         data(),
                                         "--script",
                                         file,
                                         "--log",
                                         "trace",
                                         "--set-store",
                                         "toturialGuided=bool:true"};
        args.insert(args.end(), extra.begin(), extra.end());
        kit::RunOptions o;
        o.env = {"ASAN_OPTIONS=detect_leaks=0"};
        return kit::run(kit::appBinary(), args, o);
    }
    std::string dump() {
        const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data(), "--dump-store"});
        EXPECT_TRUE(d.exitedWith(0)) << d.describe();
        return d.out;
    }
    std::string data() const { return dir.path() + "/data"; }
    // Where a script's screenshot goes: $CORVANTA_RENDER_DUMP when set (to look at), else the
    // test's own folder.
    std::string shot(const std::string& name) const {
        const char* keep = std::getenv("CORVANTA_RENDER_DUMP");
        return std::string(keep && *keep ? keep : dir.path().c_str()) + "/" + name + ".png";
    }

    kit::TempDir dir{"corvanta-season-run"};
};

}  // namespace activity_run
