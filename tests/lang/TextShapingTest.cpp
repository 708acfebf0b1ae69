// Text of every offered script: the runs a line splits into (direction, face), shaping, and the same
// dialog drawn in several languages from the real pack.

#include <cstdlib>
#include <filesystem>

#include "LangTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/CSingleton.h"
#include "render/TextRaster.h"
#include "render/TextRuns.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/DeviceLocale.h"
#include "ui/lang/LocalText.h"
#include "ui/lang/MultiLangLabelTTF.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/MySprite.h"

namespace test {
namespace {

namespace text = eng::text;

// Gives the texts of a line's runs in the order they are drawn, left to right. The characters
// inside each text stay in stored order, so an Arabic run compares equal to the plain string even
// though it is drawn from right to left.
std::vector<std::string> visualTexts(const std::u32string& line) {
    // The face chooser answers 0 for every character, so a change of face can't split a run here.
    // The splits that remain come from the text itself, and no installed font affects the result.
    text::LineRuns runs = text::itemize(line, [](uint32_t, text::Script, int) { return 0; });
    std::vector<std::string> out;
    // visualOrder yields indices into runs.runs, not runs. The start and end of a run count code
    // points of the UTF-32 line, with end exclusive, so the slice is taken before encoding back to
    // UTF-8.
    for (size_t i : text::visualOrder(runs.runs))
        out.push_back(text::encode(line.substr(runs.runs[i].start, runs.runs[i].end - runs.runs[i].start)));
    return out;
}

TEST(TextRunsTest, BidiLevelsOrderTheRuns) {
    // "play" in Arabic, then a Latin name: the line is right to left, so the name is drawn first (left).
    text::LineRuns r =
        text::itemize(text::decode("العب Corvanta"), [](uint32_t, text::Script, int) { return 0; });
    EXPECT_TRUE(r.rtlBase);
    // The space typed after the Arabic word belongs to that word's run, so the expected text
    // carries it, although it is drawn between the name and the word.
    EXPECT_EQ(visualTexts(text::decode("العب Corvanta")), (std::vector<std::string>{"Corvanta", "العب "}));
    // A left-to-right line keeps an Arabic word in place, drawn right to left inside itself.
    text::LineRuns l =
        text::itemize(text::decode("Play العب now"), [](uint32_t, text::Script, int) { return 0; });
    EXPECT_FALSE(l.rtlBase);
    // The check has to stop the test when it fails, because runs[1] is read next.
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_TRUE(l.runs[1].rtl());
    // Both spaces go with the Latin runs around the Arabic word, which therefore stands alone as
    // the middle run.
    EXPECT_EQ(visualTexts(text::decode("Play العب now")),
              (std::vector<std::string>{"Play ", "العب", " now"}));
    // Numbers inside Arabic stay left to right.
    const std::u32string score = text::decode("لقد حققت 1234 نقطة");
    // The flag below starts as false, so the test fails when the digits run right to left and also
    // when no run is exactly "1234", for instance if a space were joined to it.
    text::LineRuns s = text::itemize(score, [](uint32_t, text::Script, int) { return 0; });
    bool digitsLtr = false;
    for (const text::Run& run : s.runs)
        if (text::encode(score.substr(run.start, run.end - run.start)) == "1234")
            digitsLtr = !run.rtl();
    EXPECT_TRUE(digitsLtr);
    EXPECT_EQ(visualTexts(score).back(), "لقد حققت ") << "the first words sit at the right";
}

// Pins the script of single characters, then how decode treats bytes that are not valid UTF-8.
// Letters beyond the basic alphabets count too: the Vietnamese and the Persian letter must land in
// Latin and Arabic.
TEST(TextRunsTest, ScriptsAndBrokenBytes) {
    EXPECT_EQ(text::scriptOf(U'a'), text::Script::Latin);
    EXPECT_EQ(text::scriptOf(U'ệ'), text::Script::Latin);
    EXPECT_EQ(text::scriptOf(U'Ж'), text::Script::Cyrillic);
    EXPECT_EQ(text::scriptOf(U'ب'), text::Script::Arabic);
    EXPECT_EQ(text::scriptOf(U'پ'), text::Script::Arabic);
    EXPECT_EQ(text::scriptOf(U'日'), text::Script::Han);
    EXPECT_EQ(text::scriptOf(U'の'), text::Script::Kana);
    EXPECT_EQ(text::scriptOf(U'한'), text::Script::Hangul);
    // Digits are shared by many scripts, so they get Common instead of the script of the text
    // around them.
    EXPECT_EQ(text::scriptOf(U'1'), text::Script::Common);
    // 0xFF can't occur in UTF-8, and 0xC3 opens a two-byte sequence that the string ends too
    // early. Each bad byte becomes one U+FFFD and the good "a" before them survives.
    EXPECT_EQ(text::decode("a\xFF\xC3"), U"a\uFFFD\uFFFD");
    // Read naively, these three bytes would give the surrogate U+D800. They are refused byte by
    // byte, hence three replacement characters and not one.
    EXPECT_EQ(text::decode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD") << "no surrogates from UTF-8";
    EXPECT_EQ(text::encode(text::decode("Tiếng Việt 日本 العربية")), "Tiếng Việt 日本 العربية");
}

class LabelScriptTest : public LangTest {
protected:
    // Skips each test when the generated pack or its bold face is missing, since a checkout
    // without built assets is no failure. The asset root is set before the face is resolved, and
    // the assertion then proves that the lookup did not end at some other font.
    void SetUp() override {
        LangTest::SetUp();
        const std::string pack = builtAssetsDir();
        if (pack.empty() || !std::filesystem::exists(pack + "/fonts/arialbd.ttf"))
            GTEST_SKIP() << "no generated asset pack";
        eng::FileUtils::get().setAssetRoots({pack});
        font = eng::TextRasterizer::resolveFont("fonts/arialbd.ttf");
        ASSERT_NE(font.find("fonts/arialbd.ttf"), std::string::npos) << "the pack carries the game's face";
    }
    // Looks for the file directly inside each font search directory, without descending into
    // subfolders. The tests use it to skip scripts whose face this machine lacks.
    bool faceAvailable(const char* file) {
        for (const char* d : eng::TextRasterizer::kFontSearchDirs)
            if (std::filesystem::exists(std::string(d) + "/" + file))
                return true;
        return false;
    }
    std::string font;
};

// Draws nothing: describeLine reports the face chosen for each run, and every run of a case must
// name the expected one. Vietnamese, Russian and Turkish have to stay in the game's own face,
// while the other scripts fall back to a Noto face.
TEST_F(LabelScriptTest, EachScriptFindsAFaceThatHoldsIt) {
    struct Case {
        const char* text;
        const char* lang;
        const char* faceFragment;  // part of the chosen face's file name
        const char* needs;         // a face file the case depends on
    } cases[] = {
        {"Tiếng Việt Đóng", "vi", "arialbd", nullptr},
        {"Продолжить", "ru", "arialbd", nullptr},
        {"Türkçe İpuçları", "tr", "arialbd", nullptr},
        {"プレイ", "ja", "NotoSansCJK", "NotoSansCJK-Bold.ttc"},
        {"继续", "zh-Hans", "NotoSansCJK", "NotoSansCJK-Bold.ttc"},
        {"繼續", "zh-Hant", "NotoSansCJK", "NotoSansCJK-Bold.ttc"},
        {"계속하기", "ko", "NotoSansCJK", "NotoSansCJK-Bold.ttc"},
        {"متابعة", "ar", "Arabic", "NotoSansArabic-Bold.ttf"},
        {"ادامه می‌دهی؟", "fa", "Arabic", "NotoSansArabic-Bold.ttf"},
    };
    for (const Case& c : cases) {
        if (c.needs && !faceAvailable(c.needs)) {
            std::printf("skipping %s: %s is not installed\n", c.text, c.needs);
            continue;
        }
        // Chinese, Japanese and Korean share Han code points, so the text alone can't tell which
        // language it is in. The language is therefore set before the line is described.
        eng::Label::setTextLanguage(c.lang);
        const auto runs = eng::TextRasterizer::describeLine(c.text, font, 32);
        // An empty list would let the loop below pass without checking a single face.
        ASSERT_FALSE(runs.empty()) << c.text;
        for (const auto& r : runs)
            EXPECT_NE(r.face.find(c.faceFragment), std::string::npos) << c.text << " drawn with " << r.face;
    }
    // The text language is a static setting that outlives the test, so it is put back for the
    // tests that follow.
    eng::Label::setTextLanguage("");
}

TEST_F(LabelScriptTest, ArabicIsShapedAndRightToLeft) {
    if (!faceAvailable("NotoSansArabic-Bold.ttf"))
        GTEST_SKIP() << "no Arabic face installed";
    eng::Label::setTextLanguage("ar");
    // Lam and alef join into one ligature: the word is narrower than its letters set apart.
    eng::TextRaster word, apart;
    // The two zeros give no box, so the raster's width follows the text. The boxed case further
    // down passes 400 in the first of them.
    ASSERT_TRUE(eng::TextRasterizer::rasterize("لا", font, 40, 0, 0, eng::TextHAlign::Left, word));
    ASSERT_TRUE(eng::TextRasterizer::rasterize("ل ا", font, 40, 0, 0, eng::TextHAlign::Left, apart));
    eng::TextRaster space;
    ASSERT_TRUE(eng::TextRasterizer::rasterize(" ", font, 40, 0, 0, eng::TextHAlign::Left, space));
    // The spaced text holds a gap the word lacks, so the gap's width is taken off first. Without
    // the ligature the two sides would be about equal and the strict comparison would fail.
    EXPECT_LT(word.width, apart.width - space.width);
    const auto runs = eng::TextRasterizer::describeLine("متابعة", font, 40);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].rtl);
    // In a box, a right-to-left line starts at the right edge even when asked for "left".
    eng::TextRaster boxed;
    ASSERT_TRUE(eng::TextRasterizer::rasterize("متابعة", font, 40, 400, 0, eng::TextHAlign::Left, boxed));
    ASSERT_EQ(boxed.lines.size(), 1u);
    // The line's right end, its origin plus its width, must meet the 400 wide box to within one
    // pixel. Set from the left edge, it would end at the word's own width instead.
    EXPECT_NEAR(boxed.lines[0].origin.x + boxed.lines[0].size.width, 400.f, 1.f);
    eng::Label::setTextLanguage("");
}

TEST_F(LabelScriptTest, ChineseWrapsBetweenCharacters) {
    if (!faceAvailable("NotoSansCJK-Bold.ttc"))
        GTEST_SKIP() << "no CJK face installed";
    eng::Label::setTextLanguage("zh-Hans");
    // The sentence has no spaces, so breaks have to fall between characters. It has 25 full-width
    // characters, each about 34 wide, or about 850 in all, which can't fit in two lines of 300;
    // hence at least three lines.
    const auto lines =
        eng::TextRasterizer::breakLines("开始游戏前，请阅读并同意我们的使用条款和隐私政策。", font, 34, 300);
    EXPECT_GE(lines.size(), 3u);
    for (const auto& l : lines) {
        EXPECT_LE(eng::TextRasterizer::describeLine(l, font, 34).size(), 2u);
        // rfind with position 0 tests only the start of the string: it gives 0 if the line begins
        // with the mark and something else otherwise.
        EXPECT_NE(l.rfind("，", 0), 0u) << "a comma never starts a line: " << l;
        EXPECT_NE(l.rfind("。", 0), 0u) << "nor a full stop: " << l;
    }
    // Japanese: the question mark stays with its sentence.
    eng::Label::setTextLanguage("ja");
    // Each width moves the break to another place in the sentence. One width alone might pass
    // merely because the question mark never came near the edge.
    for (float w : {200.f, 240.f, 260.f, 300.f, 340.f})
        for (const auto& l :
             eng::TextRasterizer::breakLines("Corvantaで1234点を取ったよ！君は超えられる？", font, 26, w))
            EXPECT_NE(l.rfind("？", 0), 0u) << w << ": " << l;
    eng::Label::setTextLanguage("");
}

// The same small dialog in each language, drawn offscreen from the real pack (one process for all
// of them: one GL context, one exit).
class DialogShotTest : public LangTest {
protected:
    static constexpr int kW = 360, kH = 320;  // frame pixels; design 720 x 640
    // Skips without a pack or an offscreen view, then builds the whole drawing setup. The view
    // comes before the renderer, which needs its GL context to initialise.
    void SetUp() override {
        LangTest::SetUp();
        pack = builtAssetsDir();
        if (pack.empty() || !std::filesystem::exists(pack + "/plist/lan_english.plist"))
            GTEST_SKIP() << "no generated asset pack";
        view = eng::OffscreenView::shared();
        if (!view)
            GTEST_SKIP() << eng::OffscreenView::unavailableReason();
        ASSERT_TRUE(view->resize(kW, kH));
        // The renderer is shared by the process, so a later test finds it ready and must not
        // initialise it again.
        if (!renderer().isReady()) {
            ASSERT_TRUE(renderer().init());
        }
        director()->setFrameSize(eng::Size(kW, kH));
        // 720 x 640 and 360 x 320 have the same shape, so ShowAll leaves no borders and the scale
        // is exactly one half: design x 360 falls on frame x 180.
        director()->setDesignResolutionSize(720, 640, eng::ResolutionPolicy::ShowAll);
        eng::FileUtils::get().setAssetRoots({pack});
        eng::FileUtils::get().addSearchPath("plist");
        writeAsset("db/none", "");
    }
    void TearDown() override {
        // Sprite frames refer to textures, so they are dropped first. Both caches belong to the
        // process and would otherwise carry this test's pictures into the next one.
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        LangTest::TearDown();
    }
    static eng::Renderer& renderer() {
        static eng::Renderer r;
        return r;
    }
    void drawDialog(const std::string& tag);
    std::string pack;
    eng::OffscreenView* view = nullptr;
};

// Rebuilds everything that depends on the language, lays out the dialog, renders one picture and
// counts the message's pixels. Its assertions only leave this function, so the caller has to look
// for a fatal failure itself.
void DialogShotTest::drawDialog(const std::string& tag) {
    // The string table and the language manager go first, together with the old frames and nodes.
    // Left alive, they would keep the previous round's language and pictures.
    CSingleton<CStrinCfg>::releaseInstance();
    MultiLanguageManager::destroyInstance();
    eng::SpriteFrameCache::get().removeAll();
    scene()->removeAllChildren();
    std::string l, c;
    ASSERT_TRUE(DeviceLocale::parseTag(tag, l, c));
    // The device language is set before the manager is made and initialised, so that it starts out
    // under the new tag.
    setDevice(l, c);
    MultiLanguageManager* m = MultiLanguageManager::getInstance();
    m->init("db/language_support.json");
    ASSERT_EQ(m->getSupportLanguageCount(), 16);
    eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist");
    const std::string sheet = getLanguagePlistFilePath();
    EXPECT_EQ(sheet, "plist/lan_" + m->getCurLanguageString() + ".plist") << tag << " has its own sheet";
    ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile(sheet));

    eng::Scene* s = scene();
    s->addChild(eng::LayerColor::create(eng::Color4B(40, 30, 90, 255)));
    eng::Sprite* panel = eng::Sprite::create("img/bg_dialog.png");
    panel->setPosition(360, 330);
    // Stretches the panel to 620 x 600 whatever the size of its picture. The lower bound of 1
    // prevents a division by zero for a picture without size.
    panel->setScale(620.f / std::max(1.f, panel->getContentSize().width),
                    600.f / std::max(1.f, panel->getContentSize().height));
    s->addChild(panel);
    eng::Sprite* title = createLanguageSprite("label_tips_title_");
    ASSERT_GT(title->getContentSize().width, 0.f);
    title->setPosition(360, 585);
    s->addChild(title);
    MultiLangLabelTTF* text = MultiLangLabelTTF::create("back_home_tip", 34, eng::Size(540, 150),
                                                        eng::TextHAlign::Center, eng::TextVAlign::Center);
    ASSERT_NE(text, nullptr);
    text->setTextColor(eng::Color4B(140, 35, 5, 255));
    text->setPosition(360, 420);
    s->addChild(text);
    eng::Label* share =
        eng::Label::createWithTTF(fillLocalNumber(getLocalString("share_google"), 1234), m->getLanguageFont(),
                                  26, eng::Size(540, 90), eng::TextHAlign::Center, eng::TextVAlign::Center);
    share->setTextColor(eng::Color4B(250, 240, 255, 255));
    share->setPosition(360, 300);
    s->addChild(share);
    int n = 0;
    for (const char* prefix : {"label_watch_btn_", "label_restart_"}) {
        MySprite* b = MySprite::createWithSpriteFrameName("new_common/challenge_btn.png", [](eng::Ref*) {});
        ASSERT_NE(b, nullptr);
        // n grows with each button, which puts the first at x 220 and the second at x 500.
        b->setPosition(220 + 280 * n++, 150);
        b->setScale(0.9f);
        eng::Sprite* caption = createLanguageSprite(prefix);
        // Captions are only ever shrunk, leaving 30 units of the button's width free. On a button
        // 200 wide, a caption of 340 gets 170 / 340 = 0.5, while one of 100 keeps its full size.
        caption->setScale(
            std::min(1.f, (b->getContentSize().width - 30) / std::max(1.f, caption->getContentSize().width)));
        caption->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2);
        b->addChild(caption);
        s->addChild(b);
    }
    EXPECT_GE(text->getLineCount(), 1);
    EXPECT_NE(text->getString(), "back_home_tip") << "the text, not its key";
    frames(2);

    view->makeCurrent();
    renderer().render(director()->getRunningScene(), kW, kH);
    std::vector<uint8_t> px;
    ASSERT_TRUE(view->readPixels(px));
    // The message's box holds ink of its colour: the words were drawn, in some face, in this script.
    int ink = 0;
    // Rows count from the top here while positions count from the bottom. The text box is centred
    // at design (360, 420), so frame (180, 210), and is 270 x 75 there: x 45 to 315, y 172 to 248.
    // Rows 69 to 148 cover that height.
    for (int y = kH - 1 - 250; y < kH - 1 - 170; ++y)
        for (int x = 60; x < 300; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            // The text colour is (140, 35, 5), and the loose bounds admit partly blended edges as
            // well. The backdrop (40, 30, 90) fails on red, and white fails on green.
            if (p[0] > 100 && p[1] < 80 && p[2] < 60)
                ++ink;
        }
    EXPECT_GT(ink, 200) << tag;
    // With the variable set, the picture is saved even when the ink check has just failed, which
    // is when it is most useful.
    if (const char* dir = std::getenv("CORVANTA_RENDER_DUMP"))
        eng::Image::writePng(std::string(dir) + "/dialog_" + tag + ".png", kW, kH, px);
}

TEST_F(DialogShotTest, TheDialogShowsItsTextsInEachLanguage) {
    for (const char* tag : {"en", "ru", "ja", "ar", "zh-CN", "zh-TW", "ko", "fa", "vi", "de", "tr"}) {
        SCOPED_TRACE(tag);
        drawDialog(tag);
        // A failed ASSERT inside drawDialog returns from that function only, so without this check
        // the loop would go on to the next language on a half-built scene.
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
}  // namespace test
