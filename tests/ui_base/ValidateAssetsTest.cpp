// `corvanta --validate-assets` on a copy of the generated pack: clean as built, and every kind of
// fault named with its file once the copy is damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ValidateAssets.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// Works on a copy under the test's data directory, so the damage done below never touches the
// build's own pack.
class ValidateAssetsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string built = test::builtAssetsDir();
        if (built.empty() || !fs::exists(built + "/ui/SampleDialog.csb"))
            GTEST_SKIP() << "the pack is not built";
        pack = dataDir() + "/pack";
        // The error_code overload turns a failed copy into an assertion with its message instead
        // of an exception.
        std::error_code ec;
        fs::copy(built, pack, fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        eng::FileUtils::get().setAssetRoots({pack});
    }
    void TearDown() override {
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        EngineTest::TearDown();
    }
    // Replaces a file or creates it, but the folder must already exist. The temporary stream
    // closes at the end of the statement, so the text is on disk before the next check.
    void write(const std::string& rel, const std::string& text) { std::ofstream(pack + "/" + rel) << text; }
    // Both strings must occur in the same fault; two faults with one string apiece do not count.
    bool hasFault(const AssetCheckResult& r, const std::string& a, const std::string& b) {
        for (const auto& f : r.faults)
            if (f.find(a) != std::string::npos && f.find(b) != std::string::npos)
                return true;
        return false;
    }
    std::string pack;
};

TEST_F(ValidateAssetsTest, TheBuiltPackIsCleanAndDamageIsNamed) {
    AssetCheckResult clean = checkAssets(pack);
    EXPECT_TRUE(clean.ok()) << (clean.faults.empty() ? "" : clean.faults.front());
    // Guards against a pack that looks clean because next to nothing was looked at.
    EXPECT_GT(clean.checked, 10);

    // The JSON stops right after "root":, so parsing fails and the fault has to give an offset.
    write("ui/Cut.csb", R"({"version":1,"root":)");
    write("ui/Ghost.csb", R"({"version":1,"root":{"kind":"Sprite","name":"g","frame":"ghost.png"}})");
    write("particle/lost.plist", R"({"version":1,"texture":"particle/lost.png"})");
    // Bone x names a parent y that is not in the list, hence the expected bones[0].
    write("ani/broken.ExportJson",
          R"({"version":1,"name":"b","bones":[{"name":"x","parent":"y"}],"timeline":{}})");
    fs::remove(pack + "/audio/popup.mp3");
    AssetCheckResult r = checkAssets(pack);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(hasFault(r, "ui/Cut.csb", "offset"));
    EXPECT_TRUE(hasFault(r, "ui/Ghost.csb", "ghost.png"));
    EXPECT_TRUE(hasFault(r, "particle/lost.plist", "particle/lost.png"));
    EXPECT_TRUE(hasFault(r, "ani/broken.ExportJson", "bones[0]"));
    EXPECT_TRUE(hasFault(r, "audio/popup.mp3", "missing"));
    // Five damages and exactly five faults: none is reported twice and no intact file is blamed.
    EXPECT_EQ(5u, r.faults.size());
    EXPECT_EQ(1, validateAssets(pack));
}

}  // namespace
