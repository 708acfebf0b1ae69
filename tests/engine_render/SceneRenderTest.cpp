// A known small scene drawn offscreen, checked at chosen pixels.

#include "RenderFixture.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Panel.h"

using eng::Color4B;

namespace test {
namespace {

// Draws small scenes and compares chosen pixels with colours worked out from each node's position,
// size and blending. Sprites are placed by their centre and layers by their lower left corner,
// which is how the covered ranges in the tests are found. Nodes are drawn in the order they are
// added, so a backdrop goes in first, and pixels always come from the latest renderFrame. The last
// test draws a subtree into a texture first, then shows that texture in the scene.
const Color4B kRed(200, 0, 0, 255);
const Color4B kBlue(0, 0, 220, 255);
const Color4B kGreen(0, 200, 0, 255);
const Color4B kYellow(250, 250, 0, 255);

// x and y are the centre: 10 wide at x 30 covers 25 to 35.
eng::Sprite* solidSprite(int w, int h, const Color4B& c, float x, float y) {
    eng::Sprite* s = eng::Sprite::createWithTexture(solidTexture(w, h, c));
    s->setPosition(x, y);
    return s;
}

class SceneRenderTest : public RenderTest {};

TEST_F(SceneRenderTest, LayersSpritesClipsGreyAndTextLandWhereTheyShould) {
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    scene()->addChild(solidSprite(10, 10, kBlue, 10, 10));  // covers 5..15
    eng::Sprite* grey = solidSprite(10, 10, kGreen, 30, 10);
    // Green weighs 0.587 in the luminance, so 0.587 * 200 gives about 117 in each colour channel.
    grey->setGrey(true);
    scene()->addChild(grey);
    eng::Sprite* faded = solidSprite(6, 6, kBlue, 50, 10);
    // 128 / 255 is about 0.502: blue becomes 220 * 0.502 = 110 and the red beneath keeps 200 *
    // 0.498 = 100. The frame's alpha is expected to stay 255.
    faded->setOpacity(128);
    scene()->addChild(faded);

    // The clip shows its 20x20 yellow content only inside an 8x8 stencil at 40..48.
    eng::LayerColor* stencil = eng::LayerColor::create(Color4B(255, 255, 255, 255), 8, 8);
    stencil->setPosition(40, 40);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->addChild(solidSprite(20, 20, kYellow, 44, 44));  // would cover 34..54
    scene()->addChild(clip);

    eng::Label* label = eng::Label::createWithTTF("W", "", 16);
    // With this anchor the position is the label's lower left corner, where the ink count below
    // starts.
    label->setAnchorPoint(eng::Vec2(0, 0));
    label->setPosition(2, 40);
    scene()->addChild(label);

    renderFrame();
    dump("scene");

    EXPECT_TRUE(near(pixel(2, 2), kRed));
    EXPECT_TRUE(near(pixel(10, 10), kBlue));
    EXPECT_TRUE(near(pixel(6, 14), kBlue));
    EXPECT_TRUE(near(pixel(17, 10), kRed)) << "the sprite stops at its edge";
    // Grey look: luminance of the green.
    EXPECT_TRUE(near(pixel(30, 10), Color4B(117, 117, 117, 255), 4));
    // Half opacity over red.
    EXPECT_TRUE(near(pixel(50, 10), Color4B(100, 0, 110, 255), 4));
    EXPECT_TRUE(near(pixel(44, 44), kYellow));
    // Near the stencil's upper left corner, to catch a shifted edge. The two points after it lie
    // within the content's 34..54 but outside 40..48, so only the clip can keep them red.
    EXPECT_TRUE(near(pixel(41, 47), kYellow));
    EXPECT_TRUE(near(pixel(36, 36), kRed)) << "content outside the stencil is clipped";
    EXPECT_TRUE(near(pixel(52, 52), kRed));

    // The red backdrop has no green, so a high green value can only come from the text. Counting
    // pixels avoids depending on the exact shape of the letter.
    int inked = 0;
    for (int y = 40; y < 40 + static_cast<int>(label->getContentSize().height); ++y)
        for (int x = 2; x < 2 + static_cast<int>(label->getContentSize().width); ++x)
            if (pixel(x, y).g > 150)
                ++inked;
    EXPECT_GT(inked, 10) << "white text drawn over the red";
}

TEST_F(SceneRenderTest, InvertedClipAndAlphaThresholdShapeTheStencil) {
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    // Stencil picture: left half opaque, right half nearly transparent.
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    // Only the alpha byte changes, to 20 / 255 or about 0.08, well under the threshold of 0.5 set
    // below. On screen this half covers x 16..24.
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) px[(y * 16 + x) * 4 + 3] = 20;
    eng::Sprite* shape =
        eng::Sprite::createWithTexture(eng::Texture2D::createWithPixels(16, 16, std::move(px)));
    shape->setPosition(16, 16);  // covers 8..24
    eng::ClippingNode* clip = eng::ClippingNode::create(shape);
    clip->setAlphaThreshold(0.5f);
    // The content covers 0..32, so without the clip both 20, 16 and 4, 4 would turn blue.
    clip->addChild(solidSprite(32, 32, kBlue, 16, 16));
    scene()->addChild(clip);

    eng::LayerColor* hole = eng::LayerColor::create(Color4B(255, 255, 255, 255), 8, 8);
    hole->setPosition(44, 44);
    eng::ClippingNode* inverted = eng::ClippingNode::create(hole);
    // Content now shows where the stencil is not: 38, 38 is inside the green square but off the
    // hole, while 48, 48 is in the middle of it.
    inverted->setInverted(true);
    inverted->addChild(solidSprite(24, 24, kGreen, 48, 48));  // 36..60 with a hole at 44..52
    scene()->addChild(inverted);

    renderFrame();
    dump("clips");
    EXPECT_TRUE(near(pixel(12, 16), kBlue)) << "opaque half of the stencil";
    EXPECT_TRUE(near(pixel(20, 16), kRed)) << "alpha below the threshold does not count";
    EXPECT_TRUE(near(pixel(4, 4), kRed));
    EXPECT_TRUE(near(pixel(38, 38), kGreen));
    EXPECT_TRUE(near(pixel(48, 48), kRed)) << "the inverted clip leaves a hole";

    // The stencil is taken back out after each clip: a later plain sprite draws everywhere.
    scene()->addChild(solidSprite(64, 4, kYellow, 32, 16));
    renderFrame();
    // This point was shut out by the first clip, so a stencil value left behind could show here.
    EXPECT_TRUE(near(pixel(20, 16), kYellow));
    EXPECT_TRUE(near(pixel(48, 16), kYellow));
}

TEST_F(SceneRenderTest, FlippedAndRotatedSpritesMapTheirTexture) {
    // Left column red, the rest blue: a flip moves the red column to the right.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[(y * 8 + x) * 4];
            // Two of eight columns are red, which at scale 2 makes a band 4 units wide: x 8..12 on
            // the plain sprite, 52..56 on the flipped one, and y 52..56 on the turned one. The
            // samples keep clear of the band's edge, where filtering mixes the colours.
            bool left = x < 2;
            p[0] = left ? 255 : 0;
            p[2] = left ? 0 : 255;
            p[3] = 255;
        }
    eng::Texture2D* tex = eng::Texture2D::createWithPixels(8, 8, std::move(px));
    eng::Sprite* plain = eng::Sprite::createWithTexture(tex);
    plain->setScale(2.f);
    plain->setPosition(16, 16);  // 8..24
    eng::Sprite* flipped = eng::Sprite::createWithTexture(tex);
    flipped->setScale(2.f);
    flipped->setFlippedX(true);
    flipped->setPosition(48, 16);  // 40..56
    eng::Sprite* turned = eng::Sprite::createWithTexture(tex);
    turned->setScale(2.f);
    turned->setRotation(90.f);  // clockwise: the left column goes to the top
    turned->setPosition(16, 48);
    scene()->addChild(plain);
    scene()->addChild(flipped);
    scene()->addChild(turned);
    renderFrame();
    dump("flips");
    EXPECT_GT(pixel(9, 16).r, 200);
    EXPECT_GT(pixel(22, 16).b, 200);
    EXPECT_GT(pixel(54, 16).r, 200);
    EXPECT_GT(pixel(42, 16).b, 200);
    EXPECT_GT(pixel(16, 54).r, 200);
    EXPECT_GT(pixel(16, 42).b, 200);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

class RenderTextureTest : public RenderTest {};

TEST_F(RenderTextureTest, DrawsASubtreeIntoAPictureASpriteCanShow) {
    eng::Node* content = eng::Node::create();
    content->addChild(eng::LayerColor::create(Color4B(0, 0, 255, 255), 8, 16));  // left half blue
    eng::LayerColor* clipped = eng::LayerColor::create(Color4B(0, 255, 0, 255), 16, 16);
    // The clip needs a stencil while drawing into the picture too, not just in the frame.
    eng::ClippingNode* clip = eng::ClippingNode::create(eng::LayerColor::create(Color4B(), 16, 8));
    clip->addChild(clipped);  // green only in the bottom half
    content->addChild(clip);
    eng::RefPtr<eng::RenderTexture> rt(eng::RenderTexture::create(16, 16));
    // The subtree is drawn without being part of the running scene.
    ASSERT_TRUE(rt->render(content));
    eng::Texture2D* tex = rt->getTexture();
    ASSERT_NE(tex, nullptr);
    // Picture rows go down: the bottom half (y up 0..8) is rows 8..15.
    EXPECT_TRUE(near(tex->getPixel(2, 2), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(tex->getPixel(12, 2), Color4B(0, 0, 0, 0))) << "cleared transparent";
    EXPECT_TRUE(near(tex->getPixel(12, 12), Color4B(0, 255, 0, 255)));

    // The picture in the scene, and the frame's own drawing is intact afterwards.
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    eng::Sprite* shown = rt->createSprite();
    shown->setPosition(32, 32);  // 24..40
    scene()->addChild(shown);
    renderFrame();
    // The picture starts at 24, so this is 2 across and 14 up in it, the blue upper left. Green at
    // 38, 26 is 14 across and 2 up, which shows that the picture is not upside down.
    EXPECT_TRUE(near(pixel(26, 38), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(pixel(38, 38), kRed)) << "transparent part shows the background";
    EXPECT_TRUE(near(pixel(38, 26), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(pixel(2, 2), kRed));
}

// A panel with clipping on (a list, a layout's "clip") shows its children inside its box only; off,
// they spill over as any node's children do.
class PanelClipTest : public RenderTest {};

TEST_F(PanelClipTest, AClippingPanelShowsItsChildrenOnlyInsideItsBox) {
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    auto addPanel = [&](float x, bool clip) {
        eng::ui::Panel* panel = eng::ui::Panel::create();
        panel->setContentSize(eng::Size(16, 16));
        panel->setPosition(x, 24);  // 24..40 high
        panel->setClippingEnabled(clip);
        eng::LayerColor* child = eng::LayerColor::create(Color4B(0, 0, 255, 255), 24, 40);
        child->setPosition(-4, -12);  // overhangs the box on every side
        panel->addChild(child);
        scene()->addChild(panel);
    };
    addPanel(8, true);    // box 8..24
    addPanel(40, false);  // box 40..56
    renderFrame();
    EXPECT_TRUE(near(pixel(16, 32), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(pixel(6, 32), kRed)) << "left of the clipped box";
    EXPECT_TRUE(near(pixel(16, 44), kRed)) << "above it";
    EXPECT_TRUE(near(pixel(16, 20), kRed)) << "below it";
    EXPECT_TRUE(near(pixel(38, 32), Color4B(0, 0, 255, 255))) << "the unclipped panel's child spills over";
    EXPECT_TRUE(near(pixel(48, 18), Color4B(0, 0, 255, 255)));
}

}  // namespace
}  // namespace test
