// The desktop window on a real X display (run under xvfb-run): it opens with a stencil, the mouse
// reaches touch listeners in design coordinates, window events reach the background hooks, the
// frame reads back letterboxed, and frames are drawn on the window's render thread.

#include <SDL.h>

#include <cstdlib>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/InputListener.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "engine/sdl/DesktopWindow.h"
#include "support/TestEnv.h"

namespace test {
namespace {

// Opens a real window over the base fixture's director and checks both directions: scenes drawn
// out to pixels, and SDL events fed back in. Input is synthetic: the push helpers only queue
// events carrying this window's id, and nothing reaches the director, listeners or hooks until the
// test calls pollEvents(). Pixels come back through capture() as rows of four bytes. SetUp resets
// the director through the base class first, then sets the design size and opens the window, so
// the design size is in place by then.
class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as unset. The skip returns from SetUp here, so the window stays
        // unopened.
        if (!display || !*display)
            GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
        director()->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open("Corvanta", 360, 780, eng::DesktopWindow::Attributes())) << loggedText();
    }
    std::string loggedText() const {
        std::string all;
        for (const std::string& line : logLines()) all += line + "\n";
        return all;
    }
    void TearDown() override {
        // Runs before the base class resets the director and empties the texture caches.
        // GoogleTest calls TearDown after a skip too, so this also meets a window that was never
        // opened.
        window_.close();
        EngineTest::TearDown();
    }
    // x and y are window pixels counted from the top left, not design units. A failed ASSERT in
    // here leaves only this helper, and the test body carries on.
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window_.getWindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Queues only the notification; the real window is not minimised, restored or resized by it.
    void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_.getWindowId();
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    eng::DesktopWindow window_;
};

TEST_F(WindowTest, OpensLetterboxedWithAStencilAndReadsBack) {
    EXPECT_EQ(director()->getFrameSize(), eng::Size(360, 780));
    EXPECT_GE(window_.getRenderer().getStencilBits(), 8);
    // Fills exactly the design area, so any pixel without this blue lies in a bar.
    scene()->addChild(eng::LayerColor::create(eng::Color4B(0, 128, 255, 255), 720, 1280));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window_.capture(scene(), rgba, w, h));
    ASSERT_EQ(w, 360);
    ASSERT_EQ(h, 780);
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    };
    // Design 720x1280 in 360x780: half scale, 70 pixel bars above and below.
    EXPECT_EQ(at(180, 390).b, 255);
    EXPECT_EQ(at(180, 390).g, 128);
    EXPECT_EQ(at(180, 20).b, 0) << "letterbox bar";
    // The picture spans rows 70 to 709 (640 rows), so 760 falls in the second bar, while 75 below
    // is just inside the picture.
    EXPECT_EQ(at(180, 760).b, 0) << "letterbox bar";
    EXPECT_EQ(at(180, 75).b, 255);
    if (const char* dir = std::getenv("CORVANTA_RENDER_DUMP"))
        eng::Image::writePng(std::string(dir) + "/window.png", w, h, rgba);
}

// The game's thread builds each frame and the window's render thread draws and shows it; a picture
// the game drops right after handing a frame over is still there when that frame is drawn.
TEST_F(WindowTest, FramesDrawnOnTheRenderThreadKeepThePicturesTheGameDrops) {
    scene()->addChild(eng::LayerColor::create(eng::Color4B(0, 128, 255, 255), 720, 1280));
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> px(64 * 64 * 4, 255);  // opaque white
        eng::Sprite* sprite =
            eng::Sprite::createWithTexture(eng::Texture2D::createWithPixels(64, 64, std::move(px)));
        sprite->setPosition(360, 640);
        scene()->addChild(sprite);
        window_.present(scene());
        // Taken out before the next round, so sprites never pile up in the scene.
        sprite->removeFromParent();
        eng::AutoreleasePool::get().drain();  // the picture's last reference but the frame's
    }
    // The last frame may still be in the render thread's hands; its quad count is read only after
    // this.
    window_.finishFrame();
    EXPECT_EQ(window_.getRenderer().getLastQuadCount(), 2u) << "the backdrop and the sprite";
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window_.capture(scene(), rgba, w, h));
    // Row 390, column 180: (390 * 360 + 180) * 4 = 562320. A leftover white sprite would give red
    // 255 here instead of 0.
    const uint8_t* middle = &rgba[(static_cast<size_t>(390) * w + 180) * 4];
    EXPECT_EQ(middle[0], 0) << "the sprite is gone from the scene, so from the captured frame";
    EXPECT_EQ(middle[2], 255);
}

TEST_F(WindowTest, AClickReachesATouchListenerAsTouchZeroInDesignCoordinates) {
    eng::Node* target = eng::Node::create();
    scene()->addChild(target);
    std::vector<eng::Vec2> began, ended;
    eng::TouchListener* l = eng::TouchListener::create();
    l->onTouchBegan = [&began](eng::Touch* t, eng::InputEvent*) {
        began.push_back(t->getLocation());
        return true;
    };
    l->onTouchEnded = [&ended](eng::Touch* t, eng::InputEvent*) { ended.push_back(t->getLocation()); };
    director()->getInputDispatcher().addTouchListener(l, target);
    frames(1);

    pushMouse(SDL_MOUSEBUTTONDOWN, 180, 390);
    pushMouse(SDL_MOUSEBUTTONUP, 90, 710);
    window_.pollEvents();
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    // Half scale with a 70 pixel bar: x = 180 / 0.5 = 360; y = (390 - 70) / 0.5 = 640 from the
    // top, which is 1280 - 640 = 640 from the bottom.
    EXPECT_EQ(began[0], eng::Vec2(360, 640));
    // Row 710 is where the picture ends: (710 - 70) / 0.5 = 1280 from the top, so y = 0.
    EXPECT_EQ(ended[0], eng::Vec2(180, 0)) << "the bottom edge of the design area";
}

TEST_F(WindowTest, BackKeysAndMinimisingReachTheirHooks) {
    int back = 0;
    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onKeyPressed = [&back](eng::KeyCode code, eng::InputEvent*) {
        if (code == eng::KeyCode::Back)
            ++back;
    };
    eng::Node* target = eng::Node::create();
    scene()->addChild(target);
    director()->getInputDispatcher().addKeyListener(keys, target);
    frames(1);
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window_.getWindowId();
        e.key.keysym.sym = k;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    window_.pollEvents();
    // Escape and Backspace both arrive as Back; the letter key does not, so three presses count
    // two.
    EXPECT_EQ(back, 2);

    std::vector<std::string> calls;
    window_.onEnterBackground = [&calls]() { calls.push_back("background"); };
    window_.onEnterForeground = [&calls]() { calls.push_back("foreground"); };
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // A repeated minimise must not call the background hook again: three events give two calls.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window_.pollEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));

    // Carries no window id, since SDL_QUIT concerns the whole application. It comes last because
    // it sets the director ending.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window_.pollEvents();
    EXPECT_TRUE(director()->isEnding());
}

TEST_F(WindowTest, ResizingKeepsTheDesignAreaShownWhole) {
    SDL_Window* w = SDL_GetWindowFromID(window_.getWindowId());
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 720, 640);
    // Queued by hand so that the poll finds a size event even if the X server's own has not
    // arrived yet.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    window_.pollEvents();
    EXPECT_EQ(director()->getFrameSize(), eng::Size(720, 640));
    // 720x1280 shown whole in 720x640: half scale, bars left and right.
    eng::Rect vp = director()->getViewportInFrame();
    // The scale is the smaller of 720 / 720 and 640 / 1280, so 0.5: the picture is 360 wide and
    // starts at (720 - 360) / 2 = 180.
    EXPECT_FLOAT_EQ(vp.size.height, 640.f);
    EXPECT_FLOAT_EQ(vp.origin.x, 180.f);
}

}  // namespace
}  // namespace test
