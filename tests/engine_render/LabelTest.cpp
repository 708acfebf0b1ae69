// Label layout: character maps, bitmap fonts and TrueType text.

#include <cstdio>

#include "RenderFixture.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace test {
namespace {

// Checks how labels place their text by reading glyph boxes, line counts and content sizes
// straight from the label, and in the last test by drawing one and sampling its pixels. The layout
// tests write small pictures and font descriptions into the data directory, which SetUp makes the
// sole asset root, so bare names such as "digits.png" resolve there. Glyph boxes are in the
// label's own space with y up, so the first line has the highest y. Font files that are broken or
// absent are expected to leave a log line and a usable label.
class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::get().setAssetRoots({dataDir()});
    }
    void TearDown() override {
        // Cached pictures go first, while the base fixture is still set up.
        eng::TextureCache::get().removeAllTextures();
        EngineTest::TearDown();
    }
    void writeText(const std::string& name, const std::string& text) {
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(kit::writeFile(dataDir() + "/" + name, text)) << name;
    }
    void writePicture(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        ASSERT_TRUE(eng::Image::writePng(dataDir() + "/" + name, w, h, px));
    }
};

TEST_F(LabelTest, CharMapPlacesGlyphsFromTheStartCharacterLeftToRightTopToBottom) {
    writePicture("digits.png", 40, 20);  // 5 columns x 2 rows of 8x10 glyphs: '0'..'9'
    eng::Label* l = eng::Label::createWithCharMap("digits.png", 8, 10, '0');
    // Glyph numbers are character minus '0'. ':' follows '9' and gives 10, one past the ten cells,
    // so it has no glyph but still takes 8 units: '5' starts at 24 and the width is 4 * 8 = 32.
    l->setString("07:5");
    const auto& g = l->getGlyphs();
    ASSERT_EQ(g.size(), 3u) << "':' is outside the map and leaves its cell empty";
    EXPECT_EQ(g[0].texRect, eng::Rect(0, 0, 8, 10));
    EXPECT_EQ(g[1].texRect, eng::Rect(16, 10, 8, 10)) << "'7' is glyph 7: column 2, row 1";
    EXPECT_EQ(g[2].texRect, eng::Rect(0, 10, 8, 10));
    EXPECT_EQ(g[0].local, eng::Rect(0, 0, 8, 10));
    EXPECT_EQ(g[1].local, eng::Rect(8, 0, 8, 10));
    EXPECT_EQ(g[2].local, eng::Rect(24, 0, 8, 10));
    EXPECT_EQ(l->getContentSize(), eng::Size(32, 10));

    // The widest line sets the width, 2 * 8 = 16, and two rows give 2 * 10 = 20. The newline makes
    // no glyph, so index 2 is '3'.
    l->setString("1\n23");
    EXPECT_EQ(l->getLineCount(), 2);
    EXPECT_EQ(l->getContentSize(), eng::Size(16, 20));
    EXPECT_EQ(l->getGlyphs()[0].local, eng::Rect(0, 10, 8, 10)) << "first line on top";
    EXPECT_EQ(l->getGlyphs()[2].local, eng::Rect(8, 0, 8, 10));

    // A zero width cannot divide the picture into columns. The label is still created and accepts
    // a string, but lays out nothing.
    eng::Label* bad = eng::Label::createWithCharMap("digits.png", 0, 10, '0');
    bad->setString("12");
    EXPECT_TRUE(bad->getGlyphs().empty());
    EXPECT_TRUE(logged("bad glyph size"));
}

TEST_F(LabelTest, BitmapFontUsesOffsetsAdvancesAndKerning) {
    writePicture("font_0.png", 64, 64);
    writeText("font.fnt",
              "info face=\"Test\" size=16\n"
              "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"font_0.png\"\n"
              "chars count=3\n"
              "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n"
              "char id=66 x=10 y=0 width=9 height=12 xoffset=0 yoffset=4 xadvance=10 page=0\n"
              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
              "kernings count=1\n"
              "kerning first=65 second=66 amount=-2\n");
    // The space has no size and so adds no glyph, only its advance of 5: four characters give
    // three glyphs.
    eng::Label* l = eng::Label::createWithBMFont("font.fnt", "AB A");
    const auto& g = l->getGlyphs();
    ASSERT_EQ(g.size(), 3u);
    // Line top at 20; a glyph's top is yoffset below it.
    EXPECT_EQ(g[0].local, eng::Rect(1, 20 - 2 - 12, 10, 12));
    // A advances the pen to 11 and the kerning pair takes it back to 9, where B starts, as its
    // xoffset is 0.
    EXPECT_EQ(g[1].local, eng::Rect(11 - 2, 20 - 4 - 12, 9, 12)) << "kerning pulls B left";
    EXPECT_EQ(g[1].texRect, eng::Rect(10, 0, 9, 12));
    // B moves the pen from 9 to 19 and the space to 24; the second A's xoffset of 1 puts it at 25.
    // Its advance of 11 then ends the line at 35.
    EXPECT_EQ(g[2].local.origin.x, 11 - 2 + 10 + 5 + 1);
    EXPECT_EQ(l->getContentSize(), eng::Size(11 - 2 + 10 + 5 + 11, 20));

    // Wrapping at a maximum width moves whole words.
    eng::Label* wrapped = eng::Label::createWithBMFont("font.fnt", "AB AB", eng::TextHAlign::Left, 30);
    // On one line the text would need 24 + 9 + 10 = 43 units, more than 30, while a single "AB"
    // needs 19. Glyph 2 is the second A, at its xoffset of 1.
    EXPECT_EQ(wrapped->getLineCount(), 2);
    EXPECT_EQ(wrapped->getGlyphs()[2].local.origin.x, 1) << "the second word starts the second line";
}

TEST_F(LabelTest, BrokenOrMissingBitmapFontFallsBackToTrueTypeWithALogLine) {
    // The third line gives y a word where a number belongs, and the log has to name both the file
    // and that line.
    writeText("broken.fnt", "common lineHeight=20\npage id=0 file=\"x.png\"\nchar id=65 x=0 y=zero\n");
    eng::Label* broken = eng::Label::createWithBMFont("broken.fnt", "AB");
    EXPECT_TRUE(logged("broken.fnt': line 3"));
    eng::Label* missing = eng::Label::createWithBMFont("none.fnt", "AB");
    EXPECT_TRUE(logged("none.fnt"));
    for (eng::Label* l : {broken, missing}) {
        EXPECT_TRUE(l->hasFont());
        EXPECT_GT(l->getContentSize().width, 0.f) << "the text still shows";
    }
}

TEST_F(LabelTest, TrueTypeWrapsInItsBoxAndFallsBackForAMissingFont) {
    eng::Label* one = eng::Label::createWithTTF("Hello there world", "fonts/absent.ttf", 20);
    EXPECT_TRUE(logged("fonts/absent.ttf"));
    EXPECT_TRUE(one->hasFont());
    EXPECT_EQ(one->getLineCount(), 1);
    // Measured, not fixed, because text width depends on the font in use. The box below takes 0.6
    // of it, too narrow for the whole text.
    const float lineWidth = one->getContentSize().width;
    // Emptied so that the next check sees only what the second request for the same font logs.
    clearLog();
    eng::Label::createWithTTF("again", "fonts/absent.ttf", 20);
    EXPECT_TRUE(logLines().empty()) << "a missing font is reported once";

    eng::Label* boxed =
        eng::Label::createWithTTF("Hello there world", "", 20, eng::Size(lineWidth * 0.6f, 100),
                                  eng::TextHAlign::Center, eng::TextVAlign::Top);
    EXPECT_GE(boxed->getLineCount(), 2);
    EXPECT_EQ(boxed->getContentSize(), eng::Size(lineWidth * 0.6f, 100)) << "a box keeps its size";
    // Entries here stand for whole lines, not characters as in the other label kinds: entry 1 must
    // lie below entry 0.
    const auto& lines = boxed->getGlyphs();
    EXPECT_NEAR(lines[0].local.getMaxY(), 100.f, 0.5f) << "top aligned";
    EXPECT_LT(lines[1].local.origin.y, lines[0].local.origin.y);

    // Taken before the spacing changes, so the later difference shows just the added 10.
    const float gap = lines[0].local.origin.y - lines[1].local.origin.y;
    boxed->setLineSpacing(10);
    EXPECT_NEAR(boxed->getGlyphs()[0].local.origin.y - boxed->getGlyphs()[1].local.origin.y, gap + 10.f,
                0.5f);
    boxed->setAlignment(eng::TextHAlign::Center, eng::TextVAlign::Bottom);
    EXPECT_NEAR(boxed->getGlyphs().back().local.origin.y, 0.f, 0.5f) << "bottom aligned";

    eng::Label* empty = eng::Label::createWithTTF("", "", 20);
    EXPECT_TRUE(empty->getGlyphs().empty());
    EXPECT_EQ(empty->getContentSize().width, 0.f);
}

class LabelRenderTest : public RenderTest {};

TEST_F(LabelRenderTest, ShadowAndTextColourAreDrawn) {
    // Solid blocks make sure the sample at the middle hits ink and not a gap between strokes.
    eng::Label* l = eng::Label::createWithTTF("\xE2\x96\x88\xE2\x96\x88", "", 24);  // two full blocks
    l->setTextColor(eng::Color4B(0, 255, 0, 255));
    l->enableShadow(eng::Color4B(0, 0, 255, 255), eng::Size(4, -4));
    l->setAnchorPoint(eng::Vec2(0, 0));
    l->setPosition(8, 16);
    scene()->addChild(l);
    renderFrame();
    dump("label");
    const float w = l->getContentSize().width;
    ASSERT_GT(w, 8.f);
    // Middle of the blocks: text colour; below-right of them, where only the shadow reaches: blue.
    int cx = 8 + static_cast<int>(w / 2), cy = 16 + static_cast<int>(l->getContentSize().height / 2);
    EXPECT_GT(pixel(cx, cy).g, 200);
    bool shadowSeen = false;
    // The column lies 2 past the text's right edge, inside the shadow's shift of 4. It is scanned
    // upwards because the block's exact height depends on the font.
    for (int y = 8; y < cy; ++y)
        if (pixel(8 + static_cast<int>(w) + 2, y).b > 200)
            shadowSeen = true;
    EXPECT_TRUE(shadowSeen);
}

}  // namespace
}  // namespace test
