// How the draw list merges quads into batches, and what the renderer issues for them.

#include "RenderFixture.h"
#include "engine/LayerColor.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace test {
namespace {

struct BatchCase {
    const char* sprites;  // one letter per sprite: A/B texture, g grey A, + additive A
    size_t batches;
};

class BatchingTest : public EngineTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchingTest, ConsecutiveQuadsWithTheSameStateShareOneBatch) {
    eng::RefPtr<eng::Texture2D> a(solidTexture(4, 4, eng::Color4B(255, 0, 0, 255)));
    eng::RefPtr<eng::Texture2D> b(solidTexture(4, 4, eng::Color4B(0, 255, 0, 255)));
    eng::Node* root = eng::Node::create();
    for (const char* c = GetParam().sprites; *c; ++c) {
        eng::Sprite* s = eng::Sprite::createWithTexture(*c == 'B' ? b.get() : a.get());
        s->setGrey(*c == 'g');
        s->setAdditive(*c == '+');
        root->addChild(s);
    }
    eng::RenderQueue queue;
    eng::Renderer::buildQueue(root, queue);
    EXPECT_EQ(queue.getQuadCount(), std::char_traits<char>::length(GetParam().sprites));
    EXPECT_EQ(queue.getDrawCallCount(), GetParam().batches);
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchingTest,
                         ::testing::Values(BatchCase{"AAAAAAAAAAAAAAAAAAAA", 1}, BatchCase{"AABBA", 3},
                                           BatchCase{"AgA", 3}, BatchCase{"A+A", 3}, BatchCase{"ggg", 1},
                                           BatchCase{"", 0}));

using RenderQueueTest = EngineTest;

TEST_F(RenderQueueTest, ClipsSplitBatchesAndNestedOnesCountTheirStencilTwice) {
    eng::RefPtr<eng::Texture2D> a(solidTexture(4, 4, eng::Color4B(255, 0, 0, 255)));
    eng::RenderQueue q;
    eng::QuadSource src{eng::Rect(0, 0, 4, 4)};
    q.addQuad(a.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 4, 4), src, eng::Color4B());
    q.beginClip(1.f, false);
    q.addColorQuad(eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 2, 2), eng::Color4B());
    q.beginClipContent();
    q.addQuad(a.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 4, 4), src, eng::Color4B());
    q.endClip();
    q.addQuad(a.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 4, 4), src, eng::Color4B());
    // Before, stencil, content, after: the outermost clip's stencil is cleared, not drawn again.
    EXPECT_EQ(q.getDrawCallCount(), 4u);
    // A clip inside it: its stencil is drawn again to take it back out of the outer one's.
    q.beginClip(1.f, false);
    q.addColorQuad(eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 3, 3), eng::Color4B());
    q.beginClipContent();
    q.beginClip(1.f, true);
    q.addColorQuad(eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 1, 1), eng::Color4B());
    q.beginClipContent();
    q.addQuad(a.get(), eng::AffineTransform::IDENTITY, eng::Rect(0, 0, 4, 4), src, eng::Color4B());
    q.endClip();
    q.endClip();
    EXPECT_EQ(q.getDrawCallCount(), 4u + 3u + 1u);
    EXPECT_EQ(q.getClipDepth(), 0);
    // A stray end is ignored with a log line, not a crash.
    q.endClip();
    EXPECT_TRUE(logged("clip end without an open clip"));
}

class RendererBatchTest : public RenderTest {};

TEST_F(RendererBatchTest, ARunOfSameTextureSpritesIsOneDrawCall) {
    eng::Texture2D* tex = solidTexture(4, 4, eng::Color4B(0, 0, 255, 255));
    for (int i = 0; i < 30; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>(i * 2), 32);
        s->setRotation(static_cast<float>(i * 12));
        scene()->addChild(s);
    }
    renderFrame();
    EXPECT_EQ(renderer().getLastQuadCount(), 30u);
    EXPECT_EQ(renderer().getLastDrawCalls(), 1u);
    EXPECT_GT(pixel(30, 32).b, 200);
}

TEST_F(RendererBatchTest, BatchesPastTheSixteenBitIndexListStillDrawTheirOwnQuads) {
    // 10,000 red quads, then 8,000 green ones (past the 16,383 quads one index list reaches from the
    // first), then one blue, then 20,000 white ones: a batch that long is two draws.
    struct Run {
        int count;
        eng::Color4B colour;
        float x, y;
    };
    const Run runs[] = {{10000, eng::Color4B(255, 0, 0, 255), 12, 44},
                        {8000, eng::Color4B(0, 255, 0, 255), 52, 44},
                        {1, eng::Color4B(0, 0, 255, 255), 32, 12},
                        {20000, eng::Color4B(255, 255, 255, 255), 12, 12}};
    for (const Run& r : runs) {
        eng::Texture2D* tex = solidTexture(4, 4, r.colour);
        for (int i = 0; i < r.count; ++i) {
            eng::Sprite* s = eng::Sprite::createWithTexture(tex);
            s->setPosition(r.x + static_cast<float>(i % 3), r.y);
            scene()->addChild(s);
        }
    }
    renderFrame();
    EXPECT_EQ(renderer().getLastQuadCount(), 38001u);
    EXPECT_EQ(renderer().getLastDrawCalls(), 5u);
    for (const Run& r : runs) {
        EXPECT_TRUE(near(pixel(static_cast<int>(r.x) + 1, static_cast<int>(r.y)), r.colour, 0)) << r.count;
        EXPECT_TRUE(
            near(pixel(static_cast<int>(r.x) - 6, static_cast<int>(r.y)), eng::Color4B(0, 0, 0, 255), 0))
            << "nothing strays left of run " << r.count;
    }
}

// On a software rasteriser the renderer hands the first batches to the rasteriser threads once they
// hold enough fill and many quads are still to come. The frame must not change for it: blending
// over the flushed part, the additive quads and the alternating pictures come out the same.
TEST_F(RendererBatchTest, AFrameFlushedPartWayIsPixelForPixelTheFrameDrawnWhole) {
    scene()->addChild(eng::LayerColor::create(eng::Color4B(40, 60, 90, 255), kWidth, kHeight));
    scene()->addChild(eng::LayerColor::create(eng::Color4B(200, 100, 0, 128), kWidth, kHeight));
    eng::Texture2D* a = solidTexture(6, 6, eng::Color4B(255, 255, 255, 160));
    eng::Texture2D* b = solidTexture(6, 6, eng::Color4B(0, 200, 255, 200));
    auto addSprites = [&](int count) {
        for (int i = 0; i < count; ++i) {
            eng::Sprite* sp = eng::Sprite::createWithTexture(i % 40 < 20 ? a : b);
            sp->setAdditive(i % 3 == 0);
            sp->setRotation(static_cast<float>(i * 7 % 90));
            sp->setPosition(static_cast<float>(i * 13 % kWidth), static_cast<float>(i * 29 % kHeight));
            scene()->addChild(sp);
        }
    };
    const bool wasOn = renderer().getEarlyFlush();
    auto frameWith = [&](bool early) {
        renderer().setEarlyFlush(early);
        renderFrame();
        std::vector<eng::Color4B> px;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) px.push_back(pixel(x, y));
        return px;
    };
    addSprites(300);
    const std::vector<eng::Color4B> whole = frameWith(false);
    EXPECT_EQ(renderer().getLastEarlyFlushes(), 0);
    const std::vector<eng::Color4B> flushed = frameWith(true);
    EXPECT_EQ(renderer().getLastEarlyFlushes(), 1) << "two screens of fill, then 300 quads";
    ASSERT_EQ(whole.size(), flushed.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) differing += whole[i] == flushed[i] ? 0 : 1;
    EXPECT_EQ(differing, 0u);

    // Few quads left after the fill: nothing is gained by starting early, so the frame goes whole.
    scene()->removeAllChildren();
    scene()->addChild(eng::LayerColor::create(eng::Color4B(40, 60, 90, 255), kWidth, kHeight));
    scene()->addChild(eng::LayerColor::create(eng::Color4B(200, 100, 0, 128), kWidth, kHeight));
    addSprites(100);
    frameWith(true);
    EXPECT_EQ(renderer().getLastEarlyFlushes(), 0);
    renderer().setEarlyFlush(wasOn);
}

}  // namespace
}  // namespace test
