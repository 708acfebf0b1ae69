// What the draw list and the renderer leave out of the fill without changing a pixel: the fully
// transparent margins of a picture, the stencil's replay at the end of the outermost clip, and the
// pixels a clip's content would cover outside its stencil's bounds.

#include <algorithm>
#include <vector>

#include "RenderFixture.h"
#include "engine/ClippingNode.h"
#include "engine/LayerColor.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using eng::Color4B;

namespace test {
namespace {

const Color4B kRed(200, 0, 0, 255);
const Color4B kBlue(0, 0, 220, 255);
const Color4B kGreen(0, 200, 0, 255);
const Color4B kYellow(250, 250, 0, 255);

// A 16 x 16 picture, transparent but for a soft blob in texels [6, 10) x [4, 8) (origin top-left).
std::vector<uint8_t> blobPixels() {
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    for (int y = 4; y < 8; ++y)
        for (int x = 6; x < 10; ++x) {
            uint8_t* p = &px[(y * 16 + x) * 4];
            p[0] = 40;
            p[1] = 230;
            p[2] = 90;
            p[3] = static_cast<uint8_t>(120 + 30 * (x - 6));
        }
    return px;
}

struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds boundsOf(const eng::RenderQueue& q) {
    Bounds b;
    for (const eng::QuadVertex& v : q.getVertices()) {
        b.x0 = std::min(b.x0, v.x);
        b.x1 = std::max(b.x1, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

struct TrimCase {
    const char* name;
    bool flipX;
    // The quad's bounds in node space (the sprite's bottom-left at 0, 0; 16 x 16, y up).
    float x0, y0, x1, y1;
};
void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

class TrimTest : public EngineTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimTest, AQuadIsCutToItsVisibleTexelsAndKeepsTheirTextureCoordinates) {
    eng::RefPtr<eng::Texture2D> tex(eng::Texture2D::createWithPixels(16, 16, blobPixels()));
    eng::Sprite* s = eng::Sprite::createWithTexture(tex.get());
    s->setAnchorPoint(eng::Vec2(0, 0));
    s->setFlippedX(GetParam().flipX);
    eng::RenderQueue q;
    eng::Renderer::buildQueue(s, q);
    ASSERT_EQ(q.getQuadCount(), 1u);
    const Bounds b = boundsOf(q);
    EXPECT_FLOAT_EQ(b.x0, GetParam().x0);
    EXPECT_FLOAT_EQ(b.x1, GetParam().x1);
    EXPECT_FLOAT_EQ(b.y0, GetParam().y0);
    EXPECT_FLOAT_EQ(b.y1, GetParam().y1);
    // Every corner still shows the texel the uncut quad showed there.
    for (const eng::QuadVertex& v : q.getVertices()) {
        const float u = GetParam().flipX ? (16.f - v.x) / 16.f : v.x / 16.f;
        EXPECT_NEAR(v.u, u, 1e-5f);
        EXPECT_NEAR(v.v, (16.f - v.y) / 16.f, 1e-5f);
    }
}

// Texels [5, 11) x [3, 9): the blob and one texel around it for filtering; y up in node space.
INSTANTIATE_TEST_SUITE_P(Sprites, TrimTest,
                         ::testing::Values(TrimCase{"upright", false, 5, 7, 11, 13},
                                           TrimCase{"flipped", true, 5, 7, 11, 13}),
                         [](const ::testing::TestParamInfo<TrimCase>& i) {
                             return std::string(i.param.name);
                         });

using TrimRulesTest = EngineTest;

TEST_F(TrimRulesTest, TransparentQuadsAreDroppedOpaqueAndStencilQuadsStayWhole) {
    eng::RefPtr<eng::Texture2D> clear(solidTexture(8, 8, Color4B(255, 255, 255, 0)));
    eng::RefPtr<eng::Texture2D> opaque(solidTexture(8, 8, kBlue));
    eng::RefPtr<eng::Texture2D> blob(eng::Texture2D::createWithPixels(16, 16, blobPixels()));
    const eng::QuadSource whole8{eng::Rect(0, 0, 8, 8)}, whole16{eng::Rect(0, 0, 16, 16)};
    eng::RenderQueue q;
    q.addQuad(clear.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 8, 8), whole8, Color4B());
    EXPECT_EQ(q.getQuadCount(), 0u) << "nothing of a fully transparent picture shows";
    q.addQuad(opaque.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 8, 8), whole8, Color4B());
    EXPECT_FLOAT_EQ(boundsOf(q).x1, 8.f);
    // A clip whose threshold counts every pixel takes its stencil quads whole.
    q.clear();
    q.beginClip(1.f, false);
    q.addQuad(blob.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 16, 16), whole16, Color4B());
    q.addQuad(clear.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 8, 8), whole8, Color4B());
    q.endClip();
    EXPECT_EQ(q.getQuadCount(), 2u);
    EXPECT_FLOAT_EQ(boundsOf(q).x0, 0.f);
    EXPECT_FLOAT_EQ(boundsOf(q).x1, 16.f);
}

TEST_F(TrimRulesTest, QuadsOfAlphaZeroAreDroppedButNotFromAStencil) {
    eng::RefPtr<eng::Texture2D> opaque(solidTexture(8, 8, kBlue));
    const eng::QuadSource whole8{eng::Rect(0, 0, 8, 8)};
    const eng::Rect area(0, 0, 8, 8);
    eng::RenderQueue q;
    q.addQuad(opaque.get(), eng::AffineTransform::IDENTITY, area, whole8, Color4B());
    // Faded out, plain colour or picture, alpha or additive: nothing of it shows.
    q.addColorQuad(eng::AffineTransform::IDENTITY, area, Color4B(255, 0, 0, 0));
    q.addQuad(opaque.get(), eng::AffineTransform::IDENTITY, area, whole8, Color4B(255, 255, 255, 0),
              eng::ShaderKind::Normal, eng::BlendMode::Additive);
    q.addQuad(opaque.get(), eng::AffineTransform::IDENTITY, area, whole8, Color4B());
    EXPECT_EQ(q.getQuadCount(), 2u);
    EXPECT_EQ(q.getDrawCallCount(), 1u) << "the pictures on either side share a batch";
    // One corner with some alpha keeps the quad: the colour is interpolated over it.
    eng::QuadVertex corners[4];
    for (eng::QuadVertex& v : corners) v.a = 0;
    corners[3].a = 1;
    q.addQuad(nullptr, corners);
    EXPECT_EQ(q.getQuadCount(), 3u);
    q.beginClip(0.f, false);
    q.addColorQuad(eng::AffineTransform::IDENTITY, area, Color4B(255, 0, 0, 0));
    q.endClip();
    EXPECT_EQ(q.getQuadCount(), 4u) << "a stencil's quads shape the clip whatever their alpha";
}

class FillRenderTest : public RenderTest {
protected:
    std::vector<Color4B> frame() const {
        std::vector<Color4B> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) out.push_back(pixel(x, y));
        return out;
    }
};

TEST_F(FillRenderTest, ACutQuadDrawsTheSamePixelsAsTheWholeOne) {
    // The same blob scaled and turned; the second picture has one faint texel in its far corner, so
    // its quad cannot be cut.
    std::vector<uint8_t> pictures[2] = {blobPixels(), blobPixels()};
    pictures[1][3] = 1;
    std::vector<std::vector<Color4B>> frames;
    std::vector<float> widths;
    for (const std::vector<uint8_t>& px : pictures) {
        scene()->removeAllChildren();
        scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
        eng::Sprite* s = eng::Sprite::createWithTexture(eng::Texture2D::createWithPixels(16, 16, px));
        s->setPosition(31.3f, 30.6f);
        s->setScale(3.5f);
        s->setRotation(30.f);
        scene()->addChild(s);
        renderFrame();
        frames.push_back(frame());
        const std::vector<eng::QuadVertex>& v = renderer().getLastQueue().getVertices();
        ASSERT_EQ(v.size(), 8u);
        float x0 = 1e9f, x1 = -1e9f;  // the sprite's quad, after the backdrop's
        for (size_t k = 4; k < 8; ++k) {
            x0 = std::min(x0, v[k].x);
            x1 = std::max(x1, v[k].x);
        }
        widths.push_back(x1 - x0);
    }
    EXPECT_LT(widths[0], widths[1] * 0.6f) << "the first quad was cut";
    int differing = 0, inked = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
        if (!near(frames[0][i], frames[1][i], 2))
            ++differing;
        if (frames[0][i].g > 100)
            ++inked;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 50) << "the blob is drawn";
}

struct NestedCase {
    const char* name;
    bool innerInverted;
    Color4B inBoth, outerOnly, innerOnly;
};
void PrintTo(const NestedCase& c, std::ostream* os) {
    *os << c.name;
}

class NestedClipTest : public RenderTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedClipTest, NestedClipsShowTheirContentOnlyWhereTheirStencilsAllow) {
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    // Outer stencil: x and y from -10 to 40, partly off the frame. Inner: 24 to 60.
    eng::LayerColor* outerShape = eng::LayerColor::create(Color4B(255, 255, 255, 255), 50, 50);
    outerShape->setPosition(-10, -10);
    eng::ClippingNode* outer = eng::ClippingNode::create(outerShape);
    outer->addChild(eng::LayerColor::create(kBlue, kWidth, kHeight));
    eng::LayerColor* innerShape = eng::LayerColor::create(Color4B(255, 255, 255, 255), 36, 36);
    innerShape->setPosition(24, 24);
    eng::ClippingNode* inner = eng::ClippingNode::create(innerShape);
    inner->setInverted(GetParam().innerInverted);
    inner->addChild(eng::LayerColor::create(kGreen, kWidth, kHeight));
    outer->addChild(inner);
    scene()->addChild(outer);
    // Drawn after both: the stencil is back to empty everywhere, so a later clip that only holds
    // x 0 to 2 and 44 to 64 shows nothing of its strip where the first clips were.
    eng::LayerColor* after = eng::LayerColor::create(kYellow, kWidth, 4);
    after->setPosition(0, 60);
    scene()->addChild(after);
    eng::Node* laterShape = eng::Node::create();
    laterShape->addChild(eng::LayerColor::create(Color4B(255, 255, 255, 255), 2, kHeight));
    eng::LayerColor* right = eng::LayerColor::create(Color4B(255, 255, 255, 255), 20, kHeight);
    right->setPosition(44, 0);
    laterShape->addChild(right);
    eng::ClippingNode* later = eng::ClippingNode::create(laterShape);
    eng::LayerColor* strip = eng::LayerColor::create(kYellow, kWidth, 4);
    strip->setPosition(0, 20);
    later->addChild(strip);
    scene()->addChild(later);

    renderFrame();
    dump(std::string("nested_") + GetParam().name);
    EXPECT_TRUE(near(pixel(30, 30), GetParam().inBoth));
    EXPECT_TRUE(near(pixel(10, 10), GetParam().outerOnly));
    EXPECT_TRUE(near(pixel(50, 50), GetParam().innerOnly));
    EXPECT_TRUE(near(pixel(2, 50), kRed)) << "outside both";
    EXPECT_TRUE(near(pixel(30, 62), kYellow));
    EXPECT_TRUE(near(pixel(50, 62), kYellow));
    EXPECT_TRUE(near(pixel(50, 22), kYellow));
    EXPECT_TRUE(near(pixel(1, 22), kYellow));
    EXPECT_TRUE(near(pixel(10, 22), GetParam().outerOnly)) << "no stencil left from the first clips";
    EXPECT_EQ(renderer().getLastDrawCalls(), renderer().getLastQueue().getDrawCallCount());

    // A second frame starts from the same empty stencil.
    renderFrame();
    EXPECT_TRUE(near(pixel(30, 30), GetParam().inBoth));
    EXPECT_TRUE(near(pixel(10, 10), GetParam().outerOnly));
}

INSTANTIATE_TEST_SUITE_P(Clips, NestedClipTest,
                         ::testing::Values(NestedCase{"inside", false, kGreen, kBlue, kRed},
                                           NestedCase{"inverted", true, kBlue, kGreen, kRed}),
                         [](const ::testing::TestParamInfo<NestedCase>& i) {
                             return std::string(i.param.name);
                         });

struct ReachCase {
    const char* name;
    bool inverted;
    float contentX, contentY;  // a 12 x 12 square of blue
    size_t clipDraws;          // the clip's stencil and content draws (0: it can show nothing)
    std::vector<std::pair<int, int>> blue, red;  // pixels that show the content, and that do not
};

class ClipReachTest : public RenderTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ClipReachTest, AClipDrawsItsStencilOnlyWhereItsContentCanShow) {
    const ReachCase& k = GetParam();
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    // The shape: two 10 x 10 squares at the bottom, x 0-10 and 14-24, as a board's squares are.
    eng::Node* shape = eng::Node::create();
    shape->addChild(eng::LayerColor::create(Color4B(255, 255, 255, 255), 10, 10));
    eng::LayerColor* next = eng::LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
    next->setPosition(14, 0);
    shape->addChild(next);
    eng::ClippingNode* clip = eng::ClippingNode::create(shape);
    clip->setInverted(k.inverted);
    eng::LayerColor* content = eng::LayerColor::create(kBlue, 12, 12);
    content->setPosition(k.contentX, k.contentY);
    clip->addChild(content);
    scene()->addChild(clip);
    // Then a clip that shows its green outside a far corner: the first left no stencil behind.
    eng::LayerColor* corner = eng::LayerColor::create(Color4B(255, 255, 255, 255), 2, 2);
    corner->setPosition(62, 0);
    eng::ClippingNode* later = eng::ClippingNode::create(corner);
    later->setInverted(true);
    eng::LayerColor* mark = eng::LayerColor::create(kGreen, 3, 3);
    mark->setPosition(1, 1);
    later->addChild(mark);
    scene()->addChild(later);

    renderFrame();
    dump(std::string("reach_") + k.name);
    EXPECT_EQ(renderer().getLastDrawCalls(), 1u + k.clipDraws + 2u);
    for (const auto& p : k.blue)
        EXPECT_TRUE(near(pixel(p.first, p.second), kBlue)) << p.first << "," << p.second;
    for (const auto& p : k.red)
        EXPECT_TRUE(near(pixel(p.first, p.second), kRed)) << p.first << "," << p.second;
    EXPECT_TRUE(near(pixel(2, 2), kGreen)) << "the stencil is clean after the first clip";
    EXPECT_TRUE(near(pixel(63, 1), kRed));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClipReachTest,
    ::testing::Values(
        ReachCase{"clearOfTheShape", false, 26, 26, 0, {}, {{31, 31}, {5, 5}, {18, 5}}},
        ReachCase{"overACorner", false, 4, 4, 2, {{7, 7}, {9, 9}, {15, 5}}, {{13, 13}, {12, 5}, {2, 8}}},
        ReachCase{"offTheFrame", false, -40, 20, 0, {}, {{5, 5}, {2, 26}}},
        ReachCase{"invertedClearOfTheShape", true, 26, 26, 2, {{31, 31}, {27, 37}}, {{5, 5}}},
        ReachCase{"invertedOverACorner", true, 4, 4, 2, {{13, 13}, {12, 5}}, {{7, 7}, {15, 5}}},
        ReachCase{"invertedOffTheFrame", true, -40, 20, 0, {}, {{5, 5}, {31, 31}}}),
    [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace test
