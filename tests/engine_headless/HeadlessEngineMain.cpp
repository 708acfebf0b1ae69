// A program on the headless engine alone (no engine_sdl, no game, no GoogleTest): pictures decode,
// text rasterises, actions run on the fixed clock and the frame's draw list is built. That it links
// and runs is the point: the engine needs nothing of the desktop backend.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ActionsInterval.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RenderQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/kit/TempDir.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++failures;
}

}  // namespace

int main() {
    kit::TempDir dir("engine-headless");
    if (!dir.ok()) {
        std::printf("FAILED: no temporary folder\n");
        return 1;
    }
    eng::FileUtils& files = eng::FileUtils::get();
    files.setWritablePath(dir.path());
    files.setAssetRoots({dir.path()});
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(eng::Scene::create());

    // 2 x 1: red, then half-transparent blue.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    check(eng::Image::writePng(dir.file("two.png"), 2, 1, rgba), "a picture is written as PNG");
    eng::Sprite* sprite = eng::Sprite::create("two.png");
    check(sprite && sprite->getTexture() && !sprite->getTexture()->isPlaceholder(), "the picture decodes");
    if (sprite && sprite->getTexture()) {
        eng::Texture2D* t = sprite->getTexture();
        check(t->getPixelsWide() == 2 && t->getPixel(0, 0) == eng::Color4B(255, 0, 0, 255) &&
                  t->getPixel(1, 0) == eng::Color4B(0, 0, 255, 128),
              "its pixels are as written");
        director->getRunningScene()->addChild(sprite);
        sprite->runAction(eng::MoveBy::create(0.1f, eng::Vec2(30.f, 0.f)));
    }

    // No such font file: the DejaVu fallback, rasterised all the same.
    eng::Label* label = eng::Label::createWithTTF("headless", "fonts/none.ttf", 24.f);
    check(label && label->getContentSize().width > 0.f, "text rasterises");
    if (label)
        director->getRunningScene()->addChild(label);

    for (int i = 0; i < 12; ++i) director->tick(eng::Director::kFixedStep);
    check(sprite && sprite->getPositionX() == 30.f, "a 0.1 s move has ended on the fixed clock");

    eng::RenderQueue queue;
    eng::Renderer::buildQueue(director->getRunningScene(), queue);
    check(queue.getQuadCount() >= 2, "the frame's draw list holds the picture and the text");

    // Owning nothing at the end, as the app does (the sanitised build's leak check).
    director->reset();
    eng::AutoreleasePool::get().drain();
    eng::TextureCache::get().removeAllTextures();
    files.reset();
    std::printf("%s\n",
                failures == 0 ? "headless engine: all checks held" : "headless engine: checks failed");
    return failures == 0 ? 0 : 1;
}
