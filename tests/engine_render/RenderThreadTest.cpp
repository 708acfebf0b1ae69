// Frames drawn on the render thread: the pixels are the frame's, a picture the game drops right
// after handing a frame over lives until it is drawn, and GL work outside the frame (reading back,
// render targets) reaches the thread that holds the context.
#include <gtest/gtest.h>

#include <thread>

#include "RenderFixture.h"
#include "engine/AutoreleasePool.h"
#include "engine/LayerColor.h"
#include "engine/OffscreenView.h"
#include "engine/RenderQueue.h"
#include "engine/RenderTexture.h"
#include "engine/RenderThread.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace test {
namespace {

using eng::Color4B;

const Color4B kBlue(0, 0, 255, 255);
const Color4B kRed(200, 0, 0, 255);

class RenderThreadTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        view_ = eng::OffscreenView::shared();
        view_->releaseCurrent();
        ASSERT_TRUE(thread_.start([this] { view_->makeCurrent(); }, [this] { view_->releaseCurrent(); }));
    }
    void TearDown() override {
        thread_.stop();
        if (view_)
            view_->makeCurrent();
        RenderTest::TearDown();
    }

    // Hands the running scene's list over as the window does.
    void submitScene() {
        const eng::Renderer::Target target = eng::Renderer::targetFor(kWidth, kHeight);
        eng::Renderer::buildQueue(director()->getRunningScene(), building_);
        eng::Renderer* r = &renderer();
        thread_.submit(building_, [r, target](const eng::RenderQueue& q) { r->draw(q, target); });
    }
    Color4B readBack(int x, int y) {
        std::vector<uint8_t> rgba;
        bool ok = false;
        thread_.run([&] { ok = view_->readPixels(rgba); });
        EXPECT_TRUE(ok);
        if (!ok)
            return Color4B(0, 0, 0, 0);
        const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    eng::OffscreenView* view_ = nullptr;
    eng::RenderThread thread_;
    eng::RenderQueue building_;
};

// The test keeps one reference of its own to watch the count: the sprite's and the thread's come
// and go around it.
TEST_F(RenderThreadTest, APictureDroppedRightAfterTheHandOverIsDrawnAndThenLetGo) {
    scene()->addChild(eng::LayerColor::create(kRed, kWidth, kHeight));
    eng::RefPtr<eng::Texture2D> blue(solidTexture(16, 16, kBlue));
    eng::Sprite* sprite = eng::Sprite::createWithTexture(blue.get());
    sprite->setPosition(32, 32);
    scene()->addChild(sprite);
    eng::AutoreleasePool::get().drain();
    const unsigned held = blue->getReferenceCount();  // the test's and the sprite's

    submitScene();
    EXPECT_EQ(blue->getReferenceCount(), held + 1) << "the frame in flight holds it";
    sprite->removeFromParent();  // the game lets the picture go while the frame is in flight
    eng::AutoreleasePool::get().drain();
    EXPECT_EQ(blue->getReferenceCount(), held) << "the sprite's went, the frame's stays";
    thread_.finish();
    EXPECT_TRUE(near(readBack(32, 32), kBlue));
    EXPECT_TRUE(near(readBack(2, 2), kRed));

    submitScene();  // the next frame no longer names it: the thread's hold goes
    EXPECT_EQ(blue->getReferenceCount(), held - 1) << "only the test's is left";
    thread_.finish();
    EXPECT_TRUE(near(readBack(32, 32), kRed));
}

TEST_F(RenderThreadTest, WorkOutsideTheFrameRunsOnTheThreadAndIsWaitedFor) {
    const std::thread::id here = std::this_thread::get_id();
    std::thread::id ranOn = here;
    thread_.run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_NE(ranOn, here);

    // A render target drawn while the thread holds the context reaches it through the thread.
    eng::RefPtr<eng::RenderTexture> rt(eng::RenderTexture::create(8, 8));
    ASSERT_TRUE(rt->render(eng::LayerColor::create(kBlue, 8, 8)));
    ASSERT_NE(rt->getTexture(), nullptr);
    EXPECT_TRUE(near(rt->getTexture()->getPixel(4, 4), kBlue));
}

TEST_F(RenderThreadTest, StoppingWithAFrameInFlightLetsItsPicturesGo) {
    eng::RefPtr<eng::Texture2D> blue(solidTexture(16, 16, kBlue));
    eng::AutoreleasePool::get().drain();
    const unsigned mine = blue->getReferenceCount();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(blue.get());
    scene()->addChild(sprite);
    submitScene();
    sprite->removeFromParent();
    eng::AutoreleasePool::get().drain();
    thread_.stop();
    EXPECT_EQ(blue->getReferenceCount(), mine);
    EXPECT_FALSE(thread_.isRunning());
    // Stopped (as when no thread could be had), the work is done here, where the context is current
    // again: a handed-over frame is drawn at once.
    view_->makeCurrent();
    bool ran = false;
    thread_.run([&] { ran = true; });
    EXPECT_TRUE(ran);
    scene()->addChild(eng::LayerColor::create(kBlue, kWidth, kHeight));
    submitScene();
    EXPECT_TRUE(near(readBack(10, 10), kBlue));
}

}  // namespace
}  // namespace test
