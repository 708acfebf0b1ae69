// `corvanta --validate-assets` checks the whole pack: each case damages one thing in a copy of the
// built pack and the check must name that file, with the reason, and fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "AssetTestSupport.h"
#include "ValidateAssets.h"
#include "engine/ArmatureCache.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// A copy of the built pack whose files are hard links to the built ones: cheap to make, and every
// change goes through `write`/`remove`, which unlink first, so the built pack is never touched.
class PackCopy : public test::EngineTest {
protected:
    // The base SetUp runs first because dataDir() comes from it. When the pack is not built,
    // GTEST_SKIP returns from here and the test body does not run, but TearDown still does, so
    // TearDown must work without a pack copy. A failed copy also keeps the body from running.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string built = test::builtAssetsDir();
        if (built.empty() || !fs::exists(built + "/asset_manifest.txt"))
            GTEST_SKIP() << "the pack is not built";
        pack = dataDir() + "/pack";
        ASSERT_TRUE(test::copyPackLinked(built, pack));
        // The engine's own file lookups are pointed at the copy as well, so that they and the path
        // given to checkAssets mean the same files.
        eng::FileUtils::get().setAssetRoots({pack});
    }
    // The caches are singletons that outlive a test. They are emptied so that a picture, sheet or
    // armature loaded from one copy cannot stand in for a damaged or removed file in the next
    // case.
    void TearDown() override {
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        eng::ArmatureCache::get().removeAll();
        EngineTest::TearDown();
    }

public:
    // Reads in binary so that sounds and pictures come back byte for byte. A file that cannot be
    // opened gives an empty string, not an error.
    std::string read(const std::string& rel) const {
        std::ifstream in(pack + "/" + rel, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Opening a hard link for writing would truncate the data it shares with the built file, so
    // the name is removed first and the stream creates a new file. The stream is a temporary, so
    // the bytes are flushed and the file is closed when the statement ends, before the check reads
    // it.
    void write(const std::string& rel, const std::string& bytes) const {
        fs::remove(pack + "/" + rel);
        std::ofstream(pack + "/" + rel, std::ios::binary) << bytes;
    }
    void remove(const std::string& rel) const { fs::remove(pack + "/" + rel); }
    // Changes the first occurrence only. If the text is absent, the assertion fails the test but
    // returns from this helper alone, so the caller carries on with an unchanged file.
    void replaceIn(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = read(rel);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << rel << " has no " << from;
        write(rel, text.replace(at, from.size(), to));
    }

    // Public, like the helpers above, because the lambdas in the damage table work on the fixture
    // from outside. It stays empty when SetUp skips.
    std::string pack;
};

// One row of the table. Both `path` and `why` must turn up in the same fault, and `apply` gets a
// const fixture, which is why the helpers that change files are const.
struct Damage {
    const char* name;
    std::function<void(const PackCopy&)> apply;
    const char* path;  // the file the fault must name
    const char* why;   // and a word of its reason
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// It makes a failing case print its name instead of raw bytes.
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

// The names become test names, so they must be unique and hold only letters, digits or
// underscores. `path` need not be the file that was damaged: removing plist/new_home.png is
// expected as a fault of plist/new_home.plist, which needs it.
const Damage kDamages[] = {
    {"PictureThatDoesNotDecode", [](const PackCopy& p) { p.write("cells/v1/jewel_3.png", "not a picture"); },
     "cells/v1/jewel_3.png", "does not decode"},
    {"ScrambledPictureOfGarbage",
     [](const PackCopy& p) { p.write("img/bg_game.jpg", std::string(64, 'x') + "dataencrypto"); },
     "img/bg_game.jpg", "does not decode"},
    {"MissingJewelFallShard", [](const PackCopy& p) { p.remove("particle/jewel_fall_4.png"); },
     "particle/jewel_fall_4.png", "missing"},
    {"SheetWithoutItsPicture", [](const PackCopy& p) { p.remove("plist/new_home.png"); },
     "plist/new_home.plist", "sheet picture"},
    {"SheetWithoutTheSplashFrames",
     [](const PackCopy& p) {
         // The sheet still parses but holds no frames, so the fault expected is about a picture
         // that was to be found in it, not about the sheet's format.
         p.write("plist/loading.plist", R"({"format":"corvanta-sheet","version":1,"frames":{}})");
     },
     "img/load/logo.png", "no sheet holds it"},
    {"LayoutNamesAMissingPicture", [](const PackCopy& p) { p.remove("cells/break_ice_1.png"); },
     "ui/challenge/iceblast.csb", "cells/break_ice_1.png"},
    {"ParticleTextureMissing", [](const PackCopy& p) { p.remove("particle/levelup_star.png"); },
     "particle/levelup.plist", "particle/levelup_star.png"},
    {"ArmatureLacksAMotionTheCodePlays",
     [](const PackCopy& p) {
         // The quotes are part of the search, so a longer name that merely contains this one is
         // not matched.
         p.replaceIn("ani/rotate_add/jumps.ExportJson", "\"Animation_jumps\"", "\"jump\"");
     },
     "ani/rotate_add/jumps.ExportJson", "Animation_jumps"},
    {"ArmatureNamedOtherThanItsFile",
     [](const PackCopy& p) {
         // The file keeps its name while the first "lightning" inside it becomes "thunder", and
         // the fault must quote the name found inside.
         p.replaceIn("ani/magnet/lightning.ExportJson", "\"lightning\"", "\"thunder\"");
     },
     "ani/magnet/lightning.ExportJson", "thunder"},
    {"ArmatureBonePictureMissing", [](const PackCopy& p) { p.remove("ani/collect/chest.png"); },
     "ani/collect/Treasure.ExportJson", "ani/collect/chest.png"},
    {"MissingArmature", [](const PackCopy& p) { p.remove("ani/collect/Treasure_1.ExportJson"); },
     "ani/collect/Treasure_1.ExportJson", "missing"},
    // A configuration that parses but deals single squares only: groups as an object, no levels.
    {"WrongShapedMainPieceConfiguration",
     [](const PackCopy& p) {
         p.write("db/types_v1.json", R"({"version":3,"id_groups":{"a":[1,2]},"levels":{}})");
     },
     "db/types_v1.json", "id_groups"},
    {"PieceWeightsForAGroupThatDoesNotExist",
     [](const PackCopy& p) {
         // There is one group, index 0, but two weights, so the weight 4 belongs to index 1, which
         // does not exist.
         p.write("db/typesChallenge.json",
                 R"({"id_groups":[[0,1]],"levels":[{"min":0,"max":-1,"group_weights":[1,4]}]})");
     },
     "db/typesChallenge.json", "group 1"},
    {"PieceLevelsThatMissScoreZero",
     [](const PackCopy& p) {
         // Group and weight agree here, one of each. The sole level begins at 100, so a score of 0
         // falls in none.
         p.write("db/typesActivity.json",
                 R"({"id_groups":[[0]],"levels":[{"min":100,"max":-1,"group_weights":[1]}]})");
     },
     "db/typesActivity.json", "score 0"},
    {"DataFileThatIsNotJson",
     [](const PackCopy& p) { p.write("db/typesActivity.json", "{ \"id_groups\": [[1"); },
     "db/typesActivity.json", "not JSON"},
    {"MissingPieceConfiguration", [](const PackCopy& p) { p.remove("db/typesChallenge.json"); },
     "db/typesChallenge.json", "missing"},
    {"BitmapFontCountsWrong",
     [](const PackCopy& p) { p.replaceIn("img/num_day.fnt", "chars count=", "chars count=9"); },
     "img/num_day.fnt", "declares"},
    {"BitmapFontPageMissing", [](const PackCopy& p) { p.remove("img/num_day.png"); }, "img/num_day.fnt",
     "img/num_day.png"},
    {"SoundThatIsNoSound", [](const PackCopy& p) { p.write("audio/over.mp3", "hello"); }, "audio/over.mp3",
     "neither WAVE nor MPEG"},
    {"SoundCutShort",
     [](const PackCopy& p) {
         // Half of the real sound keeps a genuine beginning, so the check has to notice the
         // missing length, unlike the case above whose bytes are no sound at all. The bytes must
         // be read before `write` unlinks the file.
         std::string b = p.read("audio/click.mp3");
         p.write("audio/click.mp3", b.substr(0, b.size() / 2));
     },
     "audio/click.mp3", "cut short"},
    {"MissingSound", [](const PackCopy& p) { p.remove("audio/starAdd3.mp3"); }, "audio/starAdd3.mp3",
     "missing"},
};

class ValidateDamagedPack : public PackCopy, public ::testing::WithParamInterface<Damage> {};

// Other faults may appear beside the expected one, since one damage can upset several checks. A
// path in one fault and the reason in another do not count.
TEST_P(ValidateDamagedPack, NamesTheFileAndFails) {
    const Damage& d = GetParam();
    d.apply(*this);
    AssetCheckResult r = checkAssets(pack);
    EXPECT_FALSE(r.ok());
    bool named = false;
    for (const auto& f : r.faults)
        named |= f.find(d.path) != std::string::npos && f.find(d.why) != std::string::npos;
    // Gathered only for the failure message, to show what was reported instead.
    std::string all;
    for (const auto& f : r.faults) all += "\n  " + f;
    EXPECT_TRUE(named) << "no fault names " << d.path << " with \"" << d.why << "\"; faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(Pack, ValidateDamagedPack, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// The undamaged copy must give no faults; otherwise a damaged case could fail the check for a
// reason that was there before.
TEST_F(PackCopy, TheBuiltPackIsCleanAndAMissingFolderIsNamed) {
    AssetCheckResult clean = checkAssets(pack);
    std::string all;
    for (const auto& f : clean.faults) all += "\n  " + f;
    EXPECT_TRUE(clean.ok()) << all;
    // Guards against a check that finds no faults because it looked at little.
    EXPECT_GT(clean.checked, 500) << "the whole pack, not a sample";

    // A missing root must give a single fault, not one for each file expected in it. The size is
    // asserted because the next lines index the first fault.
    AssetCheckResult none = checkAssets(pack + "/no_such_folder");
    ASSERT_EQ(none.faults.size(), 1u);
    EXPECT_NE(none.faults[0].find(pack + "/no_such_folder"), std::string::npos);
    EXPECT_NE(none.faults[0].find("does not exist"), std::string::npos);
}

}  // namespace
