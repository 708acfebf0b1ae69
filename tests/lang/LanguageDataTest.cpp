// The shipped language data, checked as CI sees it: every offered language has every text the code
// asks for and every text of the English table, each "%d" of English has its match, and every
// language picture the code asks for is in that language's sheet.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "LangTestSupport.h"
#include "engine/FileUtils.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/LanguageList.h"

namespace test {
namespace {

// A file that cannot be opened reads as an empty string, which is why the sheet test asserts on
// the text before it searches it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Resuming two characters on keeps matches apart: "%d of %d" gives 2. "%%d" counts as one, in line
// with fillLocalNumber, which fills it too.
int countFormats(const std::string& s) {
    int n = 0;
    for (size_t i = s.find("%d"); i != std::string::npos; i = s.find("%d", i + 2)) ++n;
    return n;
}

// Literal keys and picture prefixes in the game's sources.
struct CodeKeys {
    std::set<std::string> texts, pictures;
};
CodeKeys scanSources() {
    CodeKeys keys;
    // Matches a call whose first argument is a string literal and captures the text between the
    // quotes: getLocalString("title") gives title. The \s* also spans line breaks, so wrapped
    // calls are found, but a key held in a variable is not.
    const std::regex text(R"((?:getLocalString|MultiLangLabelTTF::create|setLocalStringKey)\(\s*"([^"]+)\")");
    const std::regex picture(R"((?:createLanguageSprite|getLanguageFrame)\(\s*"([^"]+)\")");
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(CORVANTA_SOURCE_DIR) + "/Classes")) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h"))
            continue;
        const std::string src = readFile(e.path().string());
        // The iterator points into src, so the text has to stay a named variable for the whole
        // loop; a default-built iterator marks the end.
        for (std::sregex_iterator it(src.begin(), src.end(), text), end; it != end; ++it)
            keys.texts.insert((*it)[1]);
        for (std::sregex_iterator it(src.begin(), src.end(), picture), end; it != end; ++it)
            keys.pictures.insert((*it)[1]);
    }
    return keys;
}

class LanguageDataTest : public LangTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can read from pack
    // without checking it again.
    void SetUp() override {
        LangTest::SetUp();
        pack = builtAssetsDir();
        if (pack.empty() || !std::filesystem::exists(pack + "/db/language_support.json"))
            GTEST_SKIP() << "no generated asset pack in this build";
    }
    // Each call fills a table of its own. Merging into the shared one would keep the keys of the
    // language read before and hide what this file lacks.
    std::map<std::string, std::string> tableOf(const std::string& file) {
        CStrinCfg t;  // the case's empty asset folder: nothing is loaded at construction
        t.mergeXml(readFile(pack + "/" + file), file);
        return t.table();
    }
    std::string pack;
};

TEST_F(LanguageDataTest, EveryOfferedLanguageHasEveryTextAndItsNumbers) {
    const std::vector<LanguageDisplayName> offered =
        lang::readLanguageList(readFile(pack + "/db/language_support.json"), "db/language_support.json");
    ASSERT_EQ(offered.size(), 16u) << "the game offers sixteen languages";
    const std::map<std::string, std::string> english = tableOf("db/language/english.xml");
    const std::map<std::string, std::string> base = tableOf("config/strMap.xml");
    EXPECT_EQ(base, english) << "the base table is the English one";
    const CodeKeys code = scanSources();
    EXPECT_FALSE(code.texts.empty()) << "the scan found the code's keys";
    // Only English is compared with the code. The loop below holds every offered language to the
    // English keys, so together the two checks cover the code's keys in each language.
    for (const std::string& k : code.texts) EXPECT_TRUE(english.count(k)) << "English lacks '" << k << "'";

    std::set<std::string> files;
    for (const LanguageDisplayName& l : offered) {
        const std::string file = lang::fileName(l.type);
        // An unknown list name becomes number 0, whose file is english, so besides a repeated
        // entry this also catches a misspelt one.
        EXPECT_TRUE(files.insert(file).second) << file << " offered twice";
        const std::map<std::string, std::string> t = tableOf("db/language/" + file + ".xml");
        std::printf("[ keys     ] %-18s %zu texts\n", file.c_str(), t.size());
        for (const auto& [key, value] : english) {
            auto it = t.find(key);
            if (it == t.end()) {
                ADD_FAILURE() << file << " lacks '" << key << "'";
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << file << ": '" << key << "' is empty";
            EXPECT_EQ(countFormats(it->second), countFormats(value))
                << file << ": '" << key << "' = " << it->second;
        }
        for (const auto& kv : t)
            EXPECT_TRUE(english.count(kv.first)) << file << " has '" << kv.first << "' English lacks";
    }
}

TEST_F(LanguageDataTest, EveryLanguagePictureIsInEachSheet) {
    const CodeKeys code = scanSources();
    const std::map<std::string, std::string> english = tableOf("db/language/english.xml");
    std::set<std::string> prefixes = code.pictures;
    // rfind at position 0 is a starts-with test: a key art_foo_ adds the picture prefix foo_.
    for (const auto& kv : english)
        if (kv.first.rfind("art_", 0) == 0)
            prefixes.insert(kv.first.substr(4));
    // Guards against a scan or table that comes back nearly empty, since the loop below would then
    // pass with little checked.
    ASSERT_GT(prefixes.size(), 30u);
    for (const char* file :
         {"english", "chinese", "chinese_tradition", "french", "italian", "german", "spanish", "russian",
          "korean", "japanese", "portuguese", "arabic", "turkish", "vietnamese", "indonesian", "farsi"}) {
        const std::string sheet = readFile(pack + "/plist/lan_" + std::string(file) + ".plist");
        ASSERT_FALSE(sheet.empty()) << file;
        for (const std::string& p : prefixes) {
            // The close button's frame has no folder, as in label_btn_close_french.png; the others
            // do, as in total_language/lan_french/label_play_french.png.
            const std::string frame =
                p == "label_btn_close_" ? p + file + ".png"
                                        : "total_language/lan_" + std::string(file) + "/" + p + file + ".png";
            // The quotes are part of the search, so a frame name that is only the tail of a longer
            // one does not match.
            EXPECT_NE(sheet.find("\"" + frame + "\""), std::string::npos) << frame;
        }
    }
}

}  // namespace
}  // namespace test
