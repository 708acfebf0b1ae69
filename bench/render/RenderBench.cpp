// A full 720x1280 frame on the offscreen context (Mesa's software rasteriser): 150 scaled, rotated,
// blended sprites from three textures and 10 labels. Measures building the draw list and drawing it
// to completion (glFinish), and reports the draw calls issued.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/OffscreenView.h"
#include "engine/Random.h"
#include "engine/RenderQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

// Builds one fixed scene on first use and shares it between two benchmarks. The first times only
// the CPU work of turning the scene into a queue of quads; the second renders the scene and waits
// for GL to finish. Scene, renderer and view are set up together in a constructor that records
// whether it got to the end, and the render benchmark checks that flag before touching GL. Nothing
// changes the scene afterwards, so every iteration does the same work.
constexpr int kWidth = 720, kHeight = 1280;

eng::Texture2D* jewel(uint8_t r, uint8_t g, uint8_t b) {
    // A soft-edged square, so blending does real work at the borders.
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance in pixels to the nearest side: 0 on the border, up to 31 in the middle.
            int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            // Alpha ramps over the outer six pixels: 0 at the border, 42 one pixel in, 210 at
            // five. From six on it is fixed at 255, because 7 * 42 = 294 would no longer fit a
            // byte.
            p[3] = static_cast<uint8_t>(edge >= 6 ? 255 : edge * 42);
        }
    return eng::Texture2D::createWithPixels(n, n, std::move(px));
}

struct Frame {
    eng::RefPtr<eng::Scene> scene;
    eng::Renderer renderer;
    bool ok = false;

    Frame() {
        eng::setLogSink([](const std::string&) {});
        eng::OffscreenView* view = eng::OffscreenView::shared();
        // The order matters: the view must exist and have its size before the renderer is
        // initialised. Any failure leaves ok false and the scene unset.
        if (!view || !view->resize(kWidth, kHeight) || !renderer.init())
            return;
        eng::Director* d = eng::Director::getInstance();
        d->setFrameSize(eng::Size(kWidth, kHeight));
        // The design size equals the frame size, so ShowAll scales by 1 and adds no borders.
        d->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);
        // A fixed seed repeats the same placement from run to run, which keeps the figures
        // comparable. Adding or reordering random draws below changes the scene.
        eng::Random::get().seed(7);
        scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(30, 30, 60, 255), kWidth, kHeight));
        const eng::Color3B colours[3] = {{230, 60, 60}, {60, 200, 90}, {70, 110, 240}};
        // Sprites grouped by texture, as a board and its pieces are: one run per texture.
        for (int t = 0; t < 3; ++t) {
            eng::Texture2D* tex = jewel(colours[t].r, colours[t].g, colours[t].b);
            eng::Node* group = eng::Node::create();
            scene->addChild(group);
            for (int i = 0; i < 50; ++i) {
                eng::Sprite* s = eng::Sprite::createWithTexture(tex);
                s->setPosition(static_cast<float>(eng::Random::get().nextInt(0, kWidth)),
                               static_cast<float>(eng::Random::get().nextInt(0, kHeight)));
                // Gives a scale from 0.75 to about 1.75, so the 64-pixel square is drawn roughly
                // 48 to 112 pixels wide.
                s->setScale(0.75f + static_cast<float>(eng::Random::get().nextInt(0, 100)) / 100.f);
                s->setRotation(static_cast<float>(eng::Random::get().nextInt(0, 360)));
                // At least about half opaque, so sprites stay visible while their middles usually
                // need blending too.
                s->setOpacity(static_cast<uint8_t>(eng::Random::get().nextInt(128, 255)));
                group->addChild(s);
            }
        }
        for (int i = 0; i < 10; ++i) {
            eng::Label* l = eng::Label::createWithTTF("Score " + std::to_string(1000 * (i + 1)), "", 32);
            l->enableShadow();
            // The labels run up the centre line from y 100 to 1090, inside the frame.
            l->setPosition(360, static_cast<float>(100 + i * 110));
            scene->addChild(l);
        }
        ok = true;
    }
};

// Constructed by whichever benchmark calls it first, before that benchmark's timed loop.
Frame& frame() {
    static Frame f;
    return f;
}

void BM_BuildDrawList(benchmark::State& state) {
    Frame& f = frame();
    eng::RenderQueue queue;
    for (auto _ : state) {
        // A static call that needs no renderer instance, and no GL work is waited for here.
        eng::Renderer::buildQueue(f.scene.get(), queue);
        benchmark::DoNotOptimize(queue.getQuadCount());
    }
    state.counters["quads"] = static_cast<double>(queue.getQuadCount());
    state.counters["batches"] = static_cast<double>(queue.getDrawCallCount());
}
BENCHMARK(BM_BuildDrawList);

void BM_RenderFrame720x1280(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // GL commands go to the current context, so this has to come before the first render.
    eng::OffscreenView::shared()->makeCurrent();
    f.renderer.render(f.scene.get(), kWidth, kHeight);  // uploads the textures once
    // Waits out the warm-up frame, so its uploads do not spill into the first timed iteration.
    glFinish();
    for (auto _ : state) {
        f.renderer.render(f.scene.get(), kWidth, kHeight);
        // Without this the loop could time little more than issuing the commands, as GL may run
        // them later.
        glFinish();
    }
    // Figures of the last frame alone, not sums over the iterations.
    state.counters["draw_calls"] = static_cast<double>(f.renderer.getLastDrawCalls());
    state.counters["quads"] = static_cast<double>(f.renderer.getLastQuadCount());
}
BENCHMARK(BM_RenderFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
