// The generator writes the same bytes on every run, so the pack can be rebuilt anywhere.

#include <cstdlib>

#include "AssetTestSupport.h"

namespace {

using test::Bytes;

TEST(AssetGenerator, ASecondRunWritesTheSameBytes) {
    const std::string root = test::builtAssetsDir();
    ASSERT_FALSE(root.empty());
    const std::string out = test::makeTempDir("assetgen");
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + CORVANTA_ASSETGEN + "' --out '" +
                            out + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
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
    const std::string cmd =
        std::string("ASAN_OPTIONS=detect_leaks=0 '") + CORVANTA_ASSETGEN + "' --bogus 2> /dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
}

}  // namespace
