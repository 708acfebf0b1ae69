/*
 * Runs the renderer on a shared offscreen view and keeps the finished frame for tests to inspect.
 * SetUp sizes the view, readies the renderer and matches the design size to the frame; a test then
 * fills the scene, calls renderFrame and reads the result through pixel or dump. The renderer
 * outlives the tests, while cached sprite frames and textures are dropped after each one.
 */
#include "RenderFixture.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/OffscreenView.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace test {

eng::Renderer& RenderTest::renderer() {
    static eng::Renderer r;  // one per process, like the context it lives in
    return r;
}

void RenderTest::SetUp() {
    EngineTest::SetUp();
    eng::OffscreenView* view = eng::OffscreenView::shared();
    // Skipping here also skips the test body, but TearDown still runs, so it must not rely on the
    // view.
    if (!view)
        GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
    ASSERT_TRUE(view->resize(kWidth, kHeight));
    // The renderer is static, so after the first successful init later tests reuse it.
    if (!renderer().isReady()) {
        ASSERT_TRUE(renderer().init());
    }
    director()->setFrameSize(eng::Size(kWidth, kHeight));
    director()->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);
}

void RenderTest::TearDown() {
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    EngineTest::TearDown();
}

void RenderTest::renderFrame() {
    eng::OffscreenView* view = eng::OffscreenView::shared();
    ASSERT_NE(view, nullptr);
    // GL calls act on the current context, so this has to come before render.
    view->makeCurrent();
    renderer().render(director()->getRunningScene(), kWidth, kHeight);
    ASSERT_TRUE(view->readPixels(frame_));
}

eng::Color4B RenderTest::pixel(int x, int y) const {
    // Rows are stored top first: y 0 is row 63, y 10 is row 53. Points outside the frame, or reads
    // before a frame exists, give transparent black.
    int row = kHeight - 1 - y;
    if (x < 0 || x >= kWidth || row < 0 || row >= kHeight || frame_.empty())
        return eng::Color4B(0, 0, 0, 0);
    const uint8_t* p = &frame_[(static_cast<size_t>(row) * kWidth + x) * 4];
    return eng::Color4B(p[0], p[1], p[2], p[3]);
}

eng::Texture2D* solidTexture(int w, int h, const eng::Color4B& c, const std::string& key) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return eng::Texture2D::createWithPixels(w, h, std::move(px), key);
}

void RenderTest::dump(const std::string& name) const {
    // Unset or empty means no file is written.
    const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
    if (dir && *dir)
        eng::Image::writePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, frame_);
}

::testing::AssertionResult near(const eng::Color4B& got, const eng::Color4B& want, int tolerance) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a))
        return ::testing::AssertionSuccess();
    char buf[128];
    std::snprintf(buf, sizeof buf, "got (%d,%d,%d,%d), want (%d,%d,%d,%d)", got.r, got.g, got.b, got.a,
                  want.r, want.g, want.b, want.a);
    return ::testing::AssertionFailure() << buf;
}

}  // namespace test
