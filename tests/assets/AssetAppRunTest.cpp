// The real binary on good and damaged packs and on odd remote piece configurations: what a player
// or CI sees (exit status and log), not just what one class returns.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;  // stdout and stderr together

    int count(const std::string& fragment) const {
        int n = 0;
        for (size_t at = out.find(fragment); at != std::string::npos; at = out.find(fragment, at + 1)) ++n;
        return n;
    }
    bool has(const std::string& fragment) const { return count(fragment) > 0; }
};

// Runs the game (no shell) and waits for it; the runs here end by themselves or by --seconds.
GameRun runGame(const std::vector<std::string>& args, const std::string& outFile) {
    kit::RunOptions options;
    options.mergeStderr = true;
    const kit::RunResult run = kit::run(CORVANTA_EXE, args, options);
    kit::writeFile(outFile, run.out);
    GameRun r;
    r.exitCode = run.exitedWith(run.exitCode) ? run.exitCode : -1;
    r.out = run.out;
    return r;
}

class AppRun : public ::testing::Test {
protected:
    void SetUp() override { dir = test::makeTempDir("corvanta-assetrun"); }
    void TearDown() override { test::removeTree(dir); }
    // A fresh data folder per run.
    std::string dataDir(const std::string& name) {
        std::string d = dir + "/" + name;
        fs::create_directories(d);
        return d;
    }
    // A copy of the built pack to damage.
    std::string packCopy() {
        const std::string built = test::builtAssetsDir();
        std::string pack = dir + "/pack";
        EXPECT_TRUE(test::copyPackLinked(built, pack));
        return pack;
    }
    // Settings of the platform stand-in for a run. No ads are filled: the interstitial closed at
    // game over reports back while the process ends, and that shutdown order is not what these
    // runs are about (it is tested with the platform).
    void platformSettings(const std::string& data, const std::string& lines = "") {
        std::ofstream(data + "/platform.properties") << "standin.ads_filled=false\n" << lines;
    }
    GameRun autoplay(const std::string& data, std::vector<std::string> extra = {}) {
        if (!fs::exists(data + "/platform.properties"))
            platformSettings(data);
        std::vector<std::string> args = {"--headless", "--autoplay", "--seed", "3", "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        // A game that never ends (single squares forever) stops at a bound of game time, which
        // a real game stays far below, instead of hanging the test.
        if (std::find(extra.begin(), extra.end(), "--seconds") == extra.end())
            args.insert(args.end(), {"--seconds", "900"});
        return runGame(args, dir + "/out.txt");
    }
    std::string dir;
};

// Without any platform the remote "Types_cfg" is the empty text: unset, so the shipped default
// deals real pieces and the bot's game comes to an end.
TEST_F(AppRun, WithoutAPlatformTheDefaultPiecesAreDealtAndTheGameEnds) {
    GameRun r = autoplay(dataDir("none"), {"--platform", "none"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(r.has("autoplay: final score")) << r.out;
    EXPECT_EQ(r.count("Types_cfg is unset"), 1) << r.out;
    EXPECT_FALSE(r.has("db/.json")) << r.out;
    EXPECT_FALSE(r.has("single squares")) << r.out;
}

struct RemoteCase {
    const char* name;
    const char* value;  // the platform.properties line's value
    bool accepted;
};
void PrintTo(const RemoteCase& c, std::ostream* os) {
    *os << c.name;
}

class RemotePieceConfig : public AppRun, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemotePieceConfig, OnlyAPlainNameOfAShippedConfigurationIsTaken) {
    const RemoteCase& c = GetParam();
    const std::string data = dataDir(c.name);
    platformSettings(data, std::string("Types_cfg=") + c.value + "\n");
    GameRun r = autoplay(data);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(r.has("autoplay: final score")) << r.out;
    EXPECT_EQ(r.count("CellTypeMgr: Types_cfg"), c.accepted ? 0 : 1) << r.out;
    EXPECT_FALSE(r.has("single squares")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RemotePieceConfig,
    ::testing::Values(RemoteCase{"Shipped", "types_v1", true}, RemoteCase{"Empty", "", false},
                      RemoteCase{"UpAndBack", "../db/types_v1", false},
                      RemoteCase{"WithAFolder", "db/types_v1", false}, RemoteCase{"DotDot", "..", false},
                      RemoteCase{"NotShipped", "types_v9", false},
                      RemoteCase{"OtherModesConfiguration", "typesChallenge", true}),
    [](const ::testing::TestParamInfo<RemoteCase>& p) { return std::string(p.param.name); });

TEST_F(AppRun, AMissingAssetFolderEndsNonZeroNamingIt) {
    const std::string missing = dir + "/no_assets_here";
    GameRun r = autoplay(dataDir("d"), {"--assets", missing});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_TRUE(r.has(missing)) << r.out;
    EXPECT_FALSE(r.has("ran ")) << "nothing starts without the folder: " << r.out;
}

TEST_F(AppRun, ASplashBackgroundMissingEndsNonZeroNamingFileAndFolder) {
    const std::string pack = packCopy();
    fs::remove(pack + "/img/bg_game.jpg");
    GameRun r = autoplay(dataDir("d"), {"--assets", pack});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_TRUE(r.has("img/bg_game.jpg is missing from the asset folder " + pack)) << r.out;
}

// A damaged main configuration: --validate-assets fails on it, and a game run says so once, not at
// every refill.
TEST_F(AppRun, ADamagedMainPieceConfigurationIsCaughtAndReportedOnce) {
    const std::string pack = packCopy();
    fs::remove(pack + "/db/types_v1.json");
    std::ofstream(pack + "/db/types_v1.json")
        << R"({"version": 2, "id_groups": {"small": [0, 1]}, "levels": 5})";

    GameRun check =
        runGame({"--validate-assets", "--assets", pack, "--data-dir", dataDir("v")}, dir + "/check.txt");
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_TRUE(check.has("db/types_v1.json: the piece configuration is unusable")) << check.out;

    GameRun game = autoplay(dataDir("g"), {"--assets", pack, "--seconds", "40"});
    EXPECT_EQ(game.count("error: CellTypeMgr: piece configuration db/types_v1.json is unusable"), 1)
        << game.out;
    EXPECT_EQ(game.count("db/types_v1.json"), 1) << game.out;
}

// CI's check of the pack: the built pack passes, so any picture the code asks for and the pack
// lacks fails here.
TEST_F(AppRun, TheBuiltPackValidates) {
    GameRun r = runGame({"--validate-assets", "--data-dir", dataDir("v")}, dir + "/check.txt");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(r.has(": 0 fault(s)")) << r.out;
}

TEST_F(AppRun, TheDefaultRunLogsNoMissingAsset) {
    GameRun r = autoplay(dataDir("d"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* missing :
         {"not found", "is missing", "not a usable", "placeholder", "no armature", "no frame"})
        EXPECT_FALSE(r.has(missing)) << missing << " in:\n" << r.out;
}

}  // namespace
