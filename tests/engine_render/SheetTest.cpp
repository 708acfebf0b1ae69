// Sprite sheets: the JSON frame list, rotated and trimmed frames, and malformed sheets.

#include <cstdio>

#include "RenderFixture.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace test {
namespace {

void writeText(const std::string& path, const std::string& text) {
    // A fatal assertion only leaves this helper and needs a void return type. The calling test
    // records the failure but carries on.
    ASSERT_TRUE(kit::writeFile(path, text)) << path;
}

class SheetTest : public EngineTest {
protected:
    // The root must point at the data directory before a test loads anything, since sheets and
    // pictures are named relative to it. The picture is written anew for each test.
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::get().setAssetRoots({dataDir()});
        // 32x16: left half red, right half blue.
        std::vector<uint8_t> px;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                px.insert(px.end(), {uint8_t(x < 16 ? 255 : 0), 0, uint8_t(x < 16 ? 0 : 255), 255});
        ASSERT_TRUE(eng::Image::writePng(dataDir() + "/ui.png", 32, 16, px));
    }
    // Both caches are shared by the whole process, and the tests use the same file names again.
    // Without this a later test could be served frames or pictures from an earlier one.
    void TearDown() override {
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        EngineTest::TearDown();
    }
    eng::SpriteFrameCache& frames() { return eng::SpriteFrameCache::get(); }
};

TEST_F(SheetTest, LoadsFramesWithTheirRectanglesRotationAndTrim) {
    // The content is JSON despite the file extension. The entries differ on purpose: the second
    // leaves out the offset and source size, the third leaves out the rotation flag, so the
    // defaults for absent fields are covered as well.
    writeText(dataDir() + "/ui.plist", R"({"format":"corvanta-sheet","version":1,"frames":{
        "ui/red.png":{"x":0,"y":0,"w":16,"h":16,"rotated":false,"offsetX":0,"offsetY":0,"sourceW":16,"sourceH":16},
        "ui/blue_turned.png":{"x":16,"y":0,"w":8,"h":16,"rotated":true},
        "ui/trimmed.png":{"x":2,"y":2,"w":4,"h":4,"offsetX":3,"offsetY":-1,"sourceW":20,"sourceH":10}}})");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("ui.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("ui.plist"));
    EXPECT_TRUE(frames().addSpriteFramesWithFile("ui.plist")) << "a second load is a no-op";
    // The count would show a second load that added frames again under other names.
    EXPECT_EQ(frames().getFrameCount(), 3u);

    eng::SpriteFrame* red = frames().getSpriteFrameByName("ui/red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), eng::Rect(0, 0, 16, 16));
    // The sheet has no texture entry, so the picture's name comes from the sheet's own: ui.plist
    // leads to ui.png.
    EXPECT_EQ(red->getTexture(), eng::TextureCache::get().getTextureForKey("ui.png"))
        << "default picture path";

    // A rotated frame keeps its upright size; it fills 16 wide and 8 high of the picture.
    eng::Sprite* turned = eng::Sprite::createWithSpriteFrameName("ui/blue_turned.png");
    EXPECT_TRUE(turned->isTextureRectRotated());
    EXPECT_EQ(turned->getContentSize(), eng::Size(8, 16));

    // A trimmed frame: its box is the untrimmed size, the pixels sit off-centre by the offset.
    eng::Sprite* trimmed = eng::Sprite::createWithSpriteFrameName("ui/trimmed.png");
    EXPECT_EQ(trimmed->getContentSize(), eng::Size(20, 10));
    // A 4x4 picture centred in a 20x10 box starts at ((20 - 4) / 2, (10 - 4) / 2) = (8, 3). The
    // offset of (3, -1) then moves it to (11, 2).
    EXPECT_EQ(trimmed->getQuadRect(), eng::Rect(8 + 3, 3 - 1, 4, 4));

    // Removal makes the cache forget the names, but a frame that a sprite still refers to has to
    // live on.
    frames().removeSpriteFramesFromFile("ui.plist");
    EXPECT_EQ(frames().getSpriteFrameByName("ui/red.png"), nullptr);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("ui.plist"));
    // The sprite still holds its frame.
    EXPECT_EQ(turned->getSpriteFrame()->getRect().size, eng::Size(8, 16));
}

struct BadSheet {
    const char* text;
    const char* fault;  // part of the log line that names the place
};

// The fixture has already written ui.png at 32x16, so the sheets that name it get as far as the
// checks of the single frames.
class MalformedSheetTest : public SheetTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(MalformedSheetTest, LogsThePlaceOfTheFaultAndLoadsNothing) {
    writeText(dataDir() + "/bad.plist", GetParam().text);
    EXPECT_FALSE(frames().addSpriteFramesWithFile("bad.plist"));
    // Loading is all or nothing: one case holds a good frame named ok ahead of the faulty one, and
    // that frame must not stay behind either.
    EXPECT_EQ(frames().getFrameCount(), 0u);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("bad.plist"));
    // Fatal, because the next lines read the first element. Exactly one line is allowed, so a
    // fault may not be reported again by a caller further up.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("bad.plist"), std::string::npos) << logLines()[0];
    EXPECT_NE(logLines()[0].find(GetParam().fault), std::string::npos) << logLines()[0];
}

// The cases go from the text as a whole through the header fields to single frames. For the
// bounds, x 30 plus width 4 gives 34, beyond 32. The last frame would fit as 20x4, but rotated it
// takes 4 across and 20 down, beyond the height of 16.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedSheetTest,
    ::testing::Values(BadSheet{R"({"format":"corvanta-sheet","version":1,"frames":{"a":{"x":0,)", "offset"},
                      BadSheet{"", "missing or empty"},
                      BadSheet{R"({"format":"other","version":1,"frames":{}})", "format"},
                      BadSheet{R"({"format":"corvanta-sheet","version":2,"frames":{}})", "version"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1})", "frames"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1,"texture":"ui.png","frames":{
            "ok":{"x":0,"y":0,"w":4,"h":4},"a":{"x":0,"y":0,"h":4}}})",
                               "frames.a.w is missing"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1,"texture":"ui.png","frames":{
            "a":{"x":0,"y":0,"w":"4","h":4}}})",
                               "frames.a.w is not an integer"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1,"texture":"ui.png","frames":{
            "a":{"x":0,"y":0,"w":4,"h":4,"rotated":1}}})",
                               "frames.a.rotated"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1,"texture":"ui.png","frames":{
            "a":{"x":-1,"y":0,"w":4,"h":4}}})",
                               "frames.a has a negative"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1,"texture":"ui.png","frames":{
            "a":{"x":30,"y":0,"w":4,"h":4}}})",
                               "frames.a lies outside the 32x16 picture"},
                      BadSheet{R"({"format":"corvanta-sheet","version":1,"texture":"ui.png","frames":{
            "a":{"x":0,"y":0,"w":20,"h":4,"rotated":true}}})",
                               "frames.a lies outside"}));

class SheetRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip raised in the base class only returns from that function, so the rest of this one
        // would still run without the check.
        if (IsSkipped())
            return;
        eng::FileUtils::get().setAssetRoots({dataDir()});
    }
};

TEST_F(SheetRenderTest, RotatedFrameIsDrawnUpright) {
    // 16x8 picture: a frame stored turned clockwise; upright it is 8 wide, 16 high, its top red.
    // Turning clockwise puts the upright top on the stored right side.
    std::vector<uint8_t> px;
    // Rows are written from the top, four bytes a pixel in the order red, green, blue, alpha. The
    // right half is red because it becomes the top once the frame is turned back.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            px.insert(px.end(), {uint8_t(x >= 8 ? 255 : 0), 0, uint8_t(x >= 8 ? 0 : 255), 255});
    ASSERT_TRUE(eng::Image::writePng(dataDir() + "/turned.png", 16, 8, px));
    // Width and height are given for the upright frame, 8x16, although the picture is 16x8. The
    // rotated flag swaps them for the bounds check; without it the frame would be too tall for the
    // picture.
    writeText(
        dataDir() + "/turned.plist",
        R"({"format":"corvanta-sheet","version":1,"frames":{"t":{"x":0,"y":0,"w":8,"h":16,"rotated":true}}})");
    ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("turned.plist"));
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("t");
    s->setPosition(32, 32);  // 28..36 wide, 24..40 high
    scene()->addChild(s);
    renderFrame();
    dump("turned");
    // The samples lie 6 pixels above and below the centre, well inside each half. Turning the
    // frame the wrong way would swap the two colours.
    EXPECT_GT(pixel(32, 38).r, 200) << "upright top is red";
    EXPECT_GT(pixel(32, 26).b, 200) << "upright bottom is blue";
    // This point is 6 to the right of the centre, outside the upright width of 8 but inside the
    // stored width of 16, so it catches a frame drawn without being turned. Opaque black is the
    // background.
    EXPECT_EQ(pixel(38, 32).a == 255 && pixel(38, 32).r == 0 && pixel(38, 32).b == 0, true)
        << "nothing outside";
}

}  // namespace
}  // namespace test
