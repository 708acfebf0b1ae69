// The language decision, the language list and the string table.

#include <vector>

#include "LangTestSupport.h"
#include "engine/KeyValueStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "platform/CSingleton.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/DeviceLocale.h"
#include "ui/lang/LanguageList.h"
#include "ui/lang/LocalText.h"
#include "ui/lang/MultiLangLabelTTF.h"
#include "ui/lang/MultiLanguageManager.h"

namespace test {
namespace {

// Checks how the language number is chosen, which text file follows from it, and how the string
// table, labels, pictures and device codes behave. The manager cases write small files into a
// private asset folder, set the stored choice or the device, and only then call start(), whose
// init() decides. The number and the text file are separate results: a device can keep number 7 or
// 8 while its texts come from English. Manager and string table are singletons, so a case that
// starts over must release what it wants fresh. The last three tests call plain functions and need
// no fixture.
const char* kFullList = R"([
  {"type": "english", "name": "English"},
  {"type": "chinese", "name": "简体中文", "support": true},
  {"type": "chinese_tradition", "name": "繁體中文"},
  {"type": "french", "name": "Français"},
  {"type": "german", "name": "Deutsch"},
  {"type": "japanese", "name": "日本語"},
  {"type": "russian", "name": "Русский", "support": false},
  {"type": "klingon", "name": "tlhIngan"}
])";

// Each language file holds its own name under "title", so one lookup tells which file was loaded
// last, and an "only_" key no other file has, which shows whether older entries survive a switch.
// There is no Dutch file, which the Dutch cases rely on.
class LanguageManagerTest : public LangTest {
protected:
    void SetUp() override {
        LangTest::SetUp();
        writeAsset("config/strMap.xml", table({{"title", "Base title"}, {"only_base", "from base"}}));
        for (const char* lang :
             {"english", "chinese", "chinese_tradition", "french", "german", "japanese", "russian"})
            writeAsset(std::string("db/language/") + lang + ".xml",
                       table({{"title", lang}, {std::string(std::string("only_") + lang).c_str(), "yes"}}));
    }
    // Writes the list before init() reads it. The device and any stored "game_lang" must be set
    // before this call, because the language is settled inside init().
    MultiLanguageManager* start(const char* list = kFullList) {
        writeAsset("db/language_support.json", list);
        MultiLanguageManager* m = MultiLanguageManager::getInstance();
        m->init("db/language_support.json");
        return m;
    }
};

// Stored choice, device language and country, and the file the texts come from.
struct Decision {
    const char* name;
    int stored;  // -100: nothing stored
    const char* language;
    const char* country;
    // The language number, which need not match expectTitle: Dutch stays 7 although its texts are
    // English.
    int expectType;
    const char* expectTitle;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Decision. Without it a failing row would be printed as raw bytes.
void PrintTo(const Decision& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class LanguageDecisionTest : public LanguageManagerTest, public ::testing::WithParamInterface<Decision> {};

TEST_P(LanguageDecisionTest, PicksTheLanguageAndItsTexts) {
    const Decision& d = GetParam();
    // The key is left absent for -100, since an absent key lets the device decide while a stored
    // out-of-range number does not.
    if (d.stored != -100)
        eng::KeyValueStore::get().setIntegerForKey("game_lang", d.stored);
    setDevice(d.language, d.country);
    MultiLanguageManager* m = start();
    EXPECT_EQ(m->getCurLanguageType(), d.expectType);
    EXPECT_EQ(getLocalString("title"), d.expectTitle);
    EXPECT_TRUE(logged("getLanguage cur Loaded lan Path >> db/language/"));
}

// A stored number outside 0 to 24 gives 0, not the device's language: -3 on a French device ends
// as English, not 3. Russian keeps number 8 but reads English, although russian.xml exists,
// because the list marks it unsupported. "jav" is matched by its first two letters and gives 10.
// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageDecisionTest,
    ::testing::Values(Decision{"DeviceFrench", -100, "fr", "fr", 3, "french"},
                      Decision{"StoredBeatsDevice", 5, "fr", "fr", 5, "german"},
                      Decision{"ChineseMainland", -100, "zh", "cn", 1, "chinese"},
                      Decision{"ChineseTaiwan", -100, "zh", "TW", 2, "chinese_tradition"},
                      Decision{"ChineseHongKong", -100, "zh", "hk", 2, "chinese_tradition"},
                      Decision{"ChineseSingapore", -100, "zh", "sg", 2, "chinese_tradition"},
                      Decision{"OnlyTwoLettersCount", -100, "jav", "", 10, "japanese"},
                      Decision{"DutchReadsEnglish", -100, "nl", "nl", 7, "english"},
                      Decision{"RussianNotOffered", -100, "ru", "ru", 8, "english"},
                      Decision{"UnknownDevice", -100, "xx", "", 0, "english"},
                      Decision{"StoredNegative", -3, "fr", "fr", 0, "english"},
                      Decision{"StoredBeyondTable", 25, "fr", "fr", 0, "english"},
                      Decision{"StoredHuge", 2147483647, "fr", "fr", 0, "english"}),
    [](const ::testing::TestParamInfo<Decision>& i) { return std::string(i.param.name); });

TEST_F(LanguageManagerTest, StoredOutOfRangeIsLoggedAndNeverIndexesOutside) {
    eng::KeyValueStore::get().setIntegerForKey("game_lang", -7);
    MultiLanguageManager* m = start();
    EXPECT_TRUE(logged("game_lang = -7 is no language number"));
    EXPECT_EQ(m->getLanguageFont(), "fonts/arialbd.ttf");
    EXPECT_EQ(m->getCurLanguageString(), "english");
    // A caller handing a wild number straight in is held inside the tables too.
    m->loadLanguage(1000, false);
    EXPECT_EQ(m->getCurLanguageType(), 0);
}

TEST_F(LanguageManagerTest, ListTakesSupportedEntriesInFileOrder) {
    MultiLanguageManager* m = start();
    ASSERT_EQ(m->getSupportLanguageCount(), 7) << "the \"support\": false element is skipped";
    EXPECT_EQ(m->getDisplayName(0).type, 0);
    EXPECT_EQ(m->getDisplayName(1).name, "简体中文");
    // Indexes count only the entries kept: the list has eight, russian is dropped, so klingon
    // moves from position 7 to 6.
    EXPECT_EQ(m->getDisplayName(6).type, 0) << "a name not in the table is offered as English";
    EXPECT_TRUE(m->getDisplayName(6).isSupport);
    EXPECT_TRUE(m->isLanguageSupport(2));
    EXPECT_FALSE(m->isLanguageSupport(8)) << "russian was listed with support false";
    EXPECT_FALSE(m->isLanguageSupport(7)) << "no list name maps to dutch";
}

// Only the JSON literal true counts when "support" is present; the string "yes" and the number 1
// are both refused. An entry without the key is offered, as english is in kFullList.
TEST_F(LanguageManagerTest, SupportMustBeTrueItself) {
    MultiLanguageManager* m = start(R"([{"type":"french","name":"F","support":"yes"},
                                        {"type":"german","name":"D","support":1},
                                        {"type":"japanese","name":"J","support":true}])");
    EXPECT_EQ(m->getSupportLanguageCount(), 1);
    EXPECT_TRUE(m->isLanguageSupport(10));
}

TEST_F(LanguageManagerTest, BrokenOrMissingListOffersNothingAndLoadsEnglish) {
    struct Case {
        const char* text;
        const char* log;
    };
    for (const Case& c : {Case{"[{\"type\": \"french\",", "does not parse"},
                          Case{"{\"type\": \"french\"}", "is not a list"}, Case{"", "does not parse"}}) {
        // Two of the rounds expect the same message, so a line left over from an earlier round
        // would satisfy the later check.
        clearLog();
        MultiLanguageManager::destroyInstance();
        // Loading merges into the table instead of replacing it, so without this release the
        // entries of the previous round would still be there.
        CSingleton<CStrinCfg>::releaseInstance();
        setDevice("fr", "fr");
        MultiLanguageManager* m = start(c.text);
        EXPECT_EQ(m->getSupportLanguageCount(), 0) << c.text;
        EXPECT_EQ(m->getCurLanguageType(), 3) << "the number stays the device's";
        // french.xml exists and the number is 3, yet English is read: a language must be offered
        // by the list before its file is used.
        EXPECT_EQ(getLocalString("title"), "english") << c.text;
        EXPECT_TRUE(logged(c.log)) << c.text;
        EXPECT_EQ(getCurSupportLanguageString(), "english");
    }
    MultiLanguageManager::destroyInstance();
    MultiLanguageManager* m = MultiLanguageManager::getInstance();
    // Calls init() directly because start() would write a list file first; this path has not been
    // written.
    m->init("db/missing.json");
    EXPECT_EQ(m->getSupportLanguageCount(), 0);
    EXPECT_TRUE(logged("db/missing.json is missing"));
}

TEST_F(LanguageManagerTest, DutchTextsFromEnglishPicturesUnderDutch) {
    setDevice("nl", "be");
    MultiLanguageManager* m = start();
    EXPECT_EQ(m->getCurLanguageType(), 7);
    EXPECT_FALSE(eng::KeyValueStore::get().hasKey("game_lang")) << "the choice is not written";
    EXPECT_EQ(getCurSupportLanguageString(), "english");
    EXPECT_EQ(getLanguagePlistFilePath(), "plist/lan_english.plist") << "no Dutch sheet exists";
    // Adding the file changes the very next answer, so the path is looked up on each call and not
    // remembered from the start.
    writeAsset("plist/lan_dutch.plist", "{}");
    EXPECT_EQ(getLanguagePlistFilePath(), "plist/lan_dutch.plist");

    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    // Makes a picture w pixels wide and 4 high. At 4 bytes a pixel that is w * 16 bytes, 160 for a
    // width of 10. The width serves as the mark that tells which frame a sprite received.
    auto frame = [](int w) {
        eng::Texture2D* tex = eng::Texture2D::createWithPixels(
            w, 4, std::vector<uint8_t>(static_cast<size_t>(w) * 16, 255), "<frame>");
        return eng::SpriteFrame::create(tex, eng::Rect(0, 0, static_cast<float>(w), 4));
    };
    // With no frame registered the two helpers differ: the frame lookup returns null, while the
    // sprite helper still returns a sprite, of width 0, so its caller has something to place.
    EXPECT_EQ(getLanguageFrame("label_play_"), nullptr);
    eng::Sprite* empty = createLanguageSprite("label_play_");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize().width, 0.f);
    // The full frame name is built from the language's folder, the given prefix and the language
    // name: "label_play_" becomes "label_play_english.png" under lan_english.
    frames.addSpriteFrame(frame(10), "total_language/lan_english/label_play_english.png");
    ASSERT_NE(getLanguageFrame("label_play_"), nullptr);
    EXPECT_EQ(createLanguageSprite("label_play_")->getContentSize().width, 10.f) << "English stands in";
    frames.addSpriteFrame(frame(20), "total_language/lan_dutch/label_play_dutch.png");
    EXPECT_EQ(createLanguageSprite("label_play_")->getContentSize().width, 20.f)
        << "the number's own picture wins";
}

TEST_F(LanguageManagerTest, SwitchingKeepsEarlierValuesForKeysTheNewFileLacks) {
    setDevice("fr", "fr");
    MultiLanguageManager* m = start();
    EXPECT_EQ(getLocalString("only_french"), "yes");
    // german.xml has its own "title" and overwrites the French one, but has no "only_french", so
    // that value stays from the first load.
    m->loadLanguage(5, false);
    EXPECT_EQ(getLocalString("title"), "german");
    EXPECT_EQ(getLocalString("only_french"), "yes") << "merged, never emptied";
    EXPECT_EQ(getLocalString("only_base"), "from base");
    EXPECT_EQ(getLocalString("no_such_key"), "no_such_key") << "a missing text shows its key";
    EXPECT_TRUE(logged("no text for 'no_such_key'"));
}

TEST_F(LanguageManagerTest, FontIsTheGameFontForEveryNumber) {
    MultiLanguageManager* m = start();
    // Takes in both ends of the valid range, 0 and 24; 25 already counts as outside in the
    // decision table.
    for (int t : {0, 1, 10, 13, 22, 23, 24}) {
        m->setCurLanguageType(t);
        EXPECT_EQ(m->getLanguageFont(), "fonts/arialbd.ttf") << t;
    }
}

TEST_F(LanguageManagerTest, LabelShowsTheTextOfItsKey) {
    setDevice("fr", "fr");
    start();
    MultiLangLabelTTF* l = MultiLangLabelTTF::create("title", 30, eng::Color3B(140, 35, 5));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLocalStringKey(), "title");
    EXPECT_EQ(l->getString(), "french");
    EXPECT_EQ(l->getContentSize().width > 0.f, true) << "no fixed box: as wide as its text";
    // Changing the key also replaces the shown text at once. french.xml lacks this key, so the
    // value comes from config/strMap.xml.
    l->setLocalStringKey("only_base");
    EXPECT_EQ(l->getString(), "from base");
    // With a box given, the content size is the box itself, whatever the length of the text.
    MultiLangLabelTTF* boxed = MultiLangLabelTTF::create("gone_key", 30, eng::Size(300, 80),
                                                         eng::TextHAlign::Center, eng::TextVAlign::Center);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getString(), "gone_key") << "a missing text shows its key";
    EXPECT_EQ(boxed->getContentSize(), eng::Size(300, 80));
}

// Works on the string table without the language manager. The fixture writes no config/strMap.xml,
// so each case must write it before its first lookup, which is what loads it.
class StringTableTest : public LangTest {};

TEST_F(StringTableTest, MalformedFileKeepsWhatLoaded) {
    writeAsset("config/strMap.xml", table({{"a", "one"}, {"b", "two"}}));
    CStrinCfg* t = CSingleton<CStrinCfg>::getInstance();
    EXPECT_EQ((*t)["a"], "one");
    // The first text breaks off after a complete item, yet "broken" must not replace "one":
    // nothing is taken from a file that fails to parse. The third starts with a byte order mark
    // and is still parsed, as the complaint is about its item and not about the form of the file.
    const struct {
        const char* text;
        const char* log;
    } cases[] = {{"<string><item key=\"a\" value=\"broken\"/>", "not well-formed"},
                 {"<other><item key=\"a\" value=\"x\"/></other>", "no <string> root"},
                 {"\xEF\xBB\xBF<string><item key=\"a\"/></string>", "without key or value"},
                 {"", "not well-formed"}};
    for (const auto& c : cases) {
        clearLog();
        writeAsset("db/bad.xml", c.text);
        t->setStringFile("db/bad.xml");
        t->loadString();
        EXPECT_EQ((*t)["a"], "one") << c.text;
        EXPECT_EQ((*t)["b"], "two") << c.text;
        EXPECT_TRUE(logged(c.log)) << c.text;
    }
    t->setStringFile("db/none.xml");
    // A missing file returns 0 and leaves the loaded entries in place.
    EXPECT_EQ(t->loadString(), 0);
    EXPECT_EQ((*t)["a"], "one");
}

TEST_F(StringTableTest, ValuesKeepWhitespaceAndResolveEntities) {
    // The character reference &#x4E2D; must arrive as the three UTF-8 bytes E4 B8 AD. The element
    // before the first item is passed over, while "note" after it is read despite its name.
    writeAsset("config/strMap.xml",
               "<string><comment/><item key=\"x\" value=\"  two  spaces &amp; &lt;tag&gt; &#x4E2D;\"/>"
               "<note key=\"y\" value=\"any sibling counts\"/></string>");
    CStrinCfg* t = CSingleton<CStrinCfg>::getInstance();
    EXPECT_EQ((*t)["x"], "  two  spaces & <tag> \xE4\xB8\xAD");
    EXPECT_EQ((*t)["y"], "any sibling counts") << "every sibling after the first item is read";
}

TEST_F(StringTableTest, ReleaseDestroysAndTheNextUseReloads) {
    writeAsset("config/strMap.xml", table({{"a", "one"}}));
    CStrinCfg* t = CSingleton<CStrinCfg>::getInstance();
    // This changes the table in memory only; the file still says "one", which is how the reload
    // shows below. After the release, t no longer points to a live table.
    t->mergeXml(table({{"a", "changed"}}), "test");
    EXPECT_EQ(getLocalString("a"), "changed");
    CSingleton<CStrinCfg>::releaseInstance();
    EXPECT_FALSE(CSingleton<CStrinCfg>::hasInstance());
    EXPECT_EQ(getLocalString("a"), "one");
}

// Every "%d" gets the number and all else is copied as it stands. "%%" is no escape here: in "%%d"
// the second percent sign and the d form a match, which leaves "%1234".
TEST(LocalTextTest, OnlyPercentDIsFilled) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {{"I scored %d points!", "I scored 1234 points!"},
                 {"100% sure: %d", "100% sure: 1234"},
                 {"%s %x %n %%d", "%s %x %n %1234"},
                 {"no number", "no number"},
                 {"%d%d", "12341234"},
                 {"%", "%"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(fillLocalNumber(c.text, 1234), c.want) << c.text;
}

// parseTag accepts "-" or "_" as separator, lowercases both parts and skips a script part, so
// "zh-Hant-HK" gives zh and hk. An empty part, digits in the language or a trailing extra part
// make it fail.
TEST(DeviceLocaleTest, TagsAndPosixNames) {
    struct Case {
        const char* tag;
        bool ok;
        const char* lang;
        const char* country;
    } tags[] = {{"ru", true, "ru", ""},         {"zh-TW", true, "zh", "tw"},
                {"pt_BR", true, "pt", "br"},    {"zh-Hant-HK", true, "zh", "hk"},
                {"EN-gb", true, "en", "gb"},    {"x", false, "", ""},
                {"ru-", false, "", ""},         {"12-ab", false, "", ""},
                {"ru-RU-extra", false, "", ""}, {"", false, "", ""},
                {"de;rm -rf", false, "", ""}};
    for (const Case& c : tags) {
        std::string l, co;
        EXPECT_EQ(DeviceLocale::parseTag(c.tag, l, co), c.ok) << c.tag;
        EXPECT_EQ(l, c.lang) << c.tag;
        EXPECT_EQ(co, c.country) << c.tag;
    }
    std::string l, co;
    DeviceLocale::parsePosixLocale("de_AT.UTF-8@euro", l, co);
    EXPECT_EQ(l + "/" + co, "de/at");
    // The strings still hold "de" and "at" from the call before, so this also shows that a name
    // without a country clears the old one.
    DeviceLocale::parsePosixLocale("C", l, co);
    EXPECT_EQ(l + "/" + co, "en/");
    DeviceLocale::parsePosixLocale("C.UTF-8", l, co);
    EXPECT_EQ(l + "/" + co, "en/");
}

TEST(LanguageTableTest, FileNamesAndDeviceCodes) {
    EXPECT_STREQ(lang::fileName(-1), "english");
    EXPECT_STREQ(lang::fileName(25), "english");
    EXPECT_STREQ(lang::fileName(2), "chinese_tradition");
    // 17 is within the range but has no text file of its own, so a "uk" device gets its own number
    // and the English file name.
    EXPECT_STREQ(lang::fileName(17), "english");
    EXPECT_STREQ(lang::fileName(24), "farsi");
    // An unknown list name and "english" both give 0, so the result alone cannot tell them apart.
    EXPECT_EQ(lang::parseListName("dutch"), 0) << "dutch is no list name";
    EXPECT_EQ(lang::parseListName("farsi"), 24);
    EXPECT_EQ(lang::fromDevice("in", ""), 23);
    EXPECT_EQ(lang::fromDevice("zh", "MO"), 2);
    EXPECT_EQ(lang::fromDevice("ZH", "cn"), 1);
    EXPECT_EQ(lang::fromDevice("uk", "ua"), 17);
    EXPECT_EQ(lang::fromDevice("", ""), 0);
}

}  // namespace
}  // namespace test
