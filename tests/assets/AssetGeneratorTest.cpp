// The generator writes the same bytes on every run, so the pack can be rebuilt anywhere.

#include "AssetTestSupport.h"
#include "support/kit/Process.h"

namespace {

using test::Bytes;

// The font libraries' caches are still held at exit; their leak reports would fail a sanitised run.
kit::RunOptions generatorOptions() {
    kit::RunOptions o;
    o.env = {"ASAN_OPTIONS=detect_leaks=0"};
    return o;
}

TEST(AssetGenerator, ASecondRunWritesTheSameBytes) {
    const std::string root = test::builtAssetsDir();
    ASSERT_FALSE(root.empty());
    const std::string out = test::makeTempDir("assetgen");
    const kit::RunResult r = kit::run(CORVANTA_ASSETGEN, {"--out", out}, generatorOptions());
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();
    std::vector<std::string> files = test::readLines(out + "/asset_manifest.txt");
    EXPECT_EQ(files, test::readLines(root + "/asset_manifest.txt"));
    std::vector<std::string> scrambled = test::readLines(CORVANTA_SCRAMBLE_LIST);
    for (const auto& f : files) {
        bool isScrambled = std::find(scrambled.begin(), scrambled.end(), f) != scrambled.end();
        std::string built = (isScrambled ? std::string(CORVANTA_PLAIN_ASSETS) : root) + "/" + f;
        EXPECT_EQ(test::rawFile(out + "/" + f), test::rawFile(built)) << f;
    }
    test::removeTree(out);
}

TEST(AssetGenerator, BadArgumentsAreRefused) {
    const kit::RunResult r = kit::run(CORVANTA_ASSETGEN, {"--bogus"}, generatorOptions());
    EXPECT_TRUE(r.started && !r.exitedWith(0)) << r.describe();
}

}  // namespace
