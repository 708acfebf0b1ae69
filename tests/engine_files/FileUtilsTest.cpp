/*
 * Checks how FileUtils turns a name into a file below several asset roots and when it passes the
 * bytes through the decode hook. The fixture sets two roots and one search path, and the tests
 * write small files whose contents tell which copy was found. Decoding needs both a hook and an
 * extension enabled with a key; otherwise the bytes come back as stored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"

namespace {

using Bytes = std::vector<unsigned char>;

class FileUtilsTest : public test::EngineTest {
protected:
    // Sets the lookup order the tests rely on: rootA, rootA/plist, rootB, rootB/plist.
    void SetUp() override {
        test::EngineTest::SetUp();
        first_ = dataDir() + "/rootA";
        second_ = dataDir() + "/rootB";
        files().setAssetRoots({first_, second_});
        files().addSearchPath("plist");
    }
    eng::FileUtils& files() { return eng::FileUtils::get(); }

    // Writes a file below `dir`, making the folders on the way.
    static void put(const std::string& dir, const std::string& name, const Bytes& bytes) {
        // A failed ASSERT leaves just this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(kit::writeFile(dir + "/" + name, bytes.data(), bytes.size())) << name;
    }
    static void put(const std::string& dir, const std::string& name, const std::string& text) {
        put(dir, name, Bytes(text.begin(), text.end()));
    }

    std::string first_, second_;
};

TEST_F(FileUtilsTest, NamesAreLookedUpBelowEachRootThenItsSearchPaths) {
    put(second_, "img/only_b.png", "B");
    put(first_, "plist/sheet.plist", "A-plist");
    put(second_, "sheet.plist", "B-direct");
    put(first_, "both.json", "A");
    put(second_, "both.json", "B");
    put(first_, "plist/both.json", "A-plist");

    // The first root wins, and within a root the name itself comes before its search paths.
    EXPECT_EQ(files().getString("both.json"), "A");
    // A search path of an earlier root still comes before a later root.
    EXPECT_EQ(files().getString("sheet.plist"), "A-plist");
    // The result is the full path, with the search path that matched filled in.
    EXPECT_EQ(files().fullPathForFilename("sheet.plist"), first_ + "/plist/sheet.plist");
    EXPECT_EQ(files().fullPathForFilename("img/only_b.png"), second_ + "/img/only_b.png");
    EXPECT_TRUE(files().isFileExist("img/only_b.png"));
    // Asking with the sub-path spelt out finds the same file.
    EXPECT_EQ(files().getString("plist/sheet.plist"), "A-plist");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreCheckedAsTheyAre) {
    put(first_, "abs.txt", "here");
    // An absolute name is not joined to a root, and a missing one gives an empty path like a
    // relative name does.
    EXPECT_EQ(files().fullPathForFilename(first_ + "/abs.txt"), first_ + "/abs.txt");
    EXPECT_EQ(files().fullPathForFilename(first_ + "/nope.txt"), "");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyDataAndNoPath) {
    // The empty name and a bare folder name count as missing too, not as the root or the folder
    // itself.
    for (const std::string name : {"nowhere.png", "", "plist/nowhere.plist", "img"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_TRUE(files().getData(name).empty());
        EXPECT_EQ(files().getString(name), "");
    }
    // A folder is not a file.
    put(first_, "img/x.png", "x");
    EXPECT_FALSE(files().isFileExist("img"));
}

TEST_F(FileUtilsTest, DecodeHookRunsOnlyForEnabledExtensionsWithTheirKey) {
    const Bytes plain = {'p', 'i', 'x', 0, 1, 2};
    const Bytes scrambled = vok_DataEncode(plain, 0x33);
    put(first_, "img/a.png", scrambled);
    put(first_, "img/B.PNG", scrambled);
    put(first_, "ui/a.json", scrambled);
    put(first_, "img/plain.png", plain);

    std::vector<std::pair<std::string, uint32_t>> calls;
    files().setDecodeHook(
        [&calls](const std::string& name, unsigned char* bytes, size_t& length, uint32_t key) {
            calls.emplace_back(name, key);
            vok_DataDecodeFun(name, bytes, length, key);
        });
    // Nothing is enabled yet: bytes come back raw and the hook is not asked.
    EXPECT_EQ(files().getData("img/a.png"), scrambled);
    EXPECT_TRUE(calls.empty());

    // The low byte, 0x33, is the one the data was scrambled with, while the hook is handed the
    // whole 0x1233.
    files().enableDecode("png", 0x1233);
    EXPECT_EQ(files().getData("img/a.png"), plain);
    EXPECT_EQ(files().getData("img/B.PNG"), plain);  // extensions compare without case
    EXPECT_EQ(files().getData("ui/a.json"), scrambled);
    EXPECT_EQ(files().getData("img/plain.png"), plain);  // no trailer: as it is
    // Three of the four reads reach the hook: both scrambled pictures and the plain one, which the
    // hook itself leaves alone. The hook gets the name as it was asked for, not the full path.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("img/a.png"), 0x1233u));

    // Raw reads never decode.
    Bytes raw;
    // Takes a full path, since it does no lookup.
    ASSERT_TRUE(eng::FileUtils::readRaw(first_ + "/img/a.png", raw));
    EXPECT_EQ(raw, scrambled);

    // The hook is still set, so this shows that switching the extensions off is enough to get raw
    // bytes.
    files().disableAllDecoding();
    EXPECT_EQ(files().getData("img/a.png"), scrambled);
}

TEST_F(FileUtilsTest, DecodeInPlaceMatchesGetData) {
    files().setDecodeHook(vok_DataDecodeFun);
    files().enableDecode("plist", assetDecodeKey());
    Bytes text = {'<', 'd', '/', '>'};
    Bytes bytes = vok_DataEncode(text, assetDecodeKey());
    // The bytes are already in memory and no such file is written; the name matters for its
    // extension, which picks the key.
    files().decodeInPlace("plist/x.plist", bytes);
    EXPECT_EQ(bytes, text);
    Bytes untouched = vok_DataEncode(text, assetDecodeKey());
    // The same scrambled bytes stay as they are here, because png was not enabled.
    files().decodeInPlace("x.png", untouched);
    EXPECT_EQ(untouched, vok_DataEncode(text, assetDecodeKey()));
}

}  // namespace
