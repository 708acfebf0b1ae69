#include "AppView.h"

#include <cstdlib>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/OffscreenView.h"
#include "engine/RenderQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/sdl/DesktopWindow.h"

namespace {
constexpr std::chrono::nanoseconds kFramePeriod(16666667);

// A phone screen is never wider than the design device's proportions, and the game is laid out for
// such screens only. A wider (or square) desktop window shows one letterboxed, exactly as a window
// widened while the game runs does. So the start-up works the design resolution out for the widest
// phone-shaped frame of the window's height, and the window's real frame follows as a resize does.
eng::Size designFrameFor(const eng::Size& frame) {
    const eng::Size device = GameConfig::getDesignDeviceSize();
    if (device.width <= 0.f || device.height <= 0.f || frame.height <= 0.f ||
        frame.width * device.height <= frame.height * device.width)
        return frame;
    return eng::Size(frame.height * device.width / device.height, frame.height);
}

// Puts the director on the design frame for the delegate's start-up, and on the real frame from the
// first tick on (the delegate works the design resolution out in between). `real` is a copy: the
// director's own frame size is often what is passed, and it changes here.
void startOnDesignFrame(eng::Director* director, eng::Size real) {
    const eng::Size start = designFrameFor(real);
    if (start.width == real.width)
        return;
    eng::logInfo("corvanta: a %gx%g frame is wider than a phone screen; the game is letterboxed in it",
                 real.width, real.height);
    director->setFrameSize(start);
    director->runOnMainThread([director, real] { director->setFrameSize(real); });
}
}  // namespace

struct AppView::Impl {
    AppOptions options;
    // Headless
    eng::OffscreenView* offscreen = nullptr;
    eng::Renderer renderer;
    bool drawing = false;
    int width = 0, height = 0;
    eng::RenderQueue queue;
    eng::DesktopWindow window;
};

const char* AppView::kNoDisplayAdvice =
    "run with --headless to play without a window, or under xvfb-run (e.g. xvfb-run -a scripts/play.sh) "
    "for a virtual display";

bool AppView::canOpenWindow(const AppOptions& o, std::string& error) {
#ifdef CORVANTA_HAVE_SDL
    if (o.headless || o.dumpStore || o.validateAssets)
        return true;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER"))
        return true;
    error = std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); ") +
            kNoDisplayAdvice;
    return false;
#else
    (void)o;
    (void)error;
    return true;  // built without a window: every run is headless
#endif
}

AppView::AppView(const AppOptions& options) : impl_(new Impl) {
    impl_->options = options;
    windowed_ = !options.headless;
    impl_->width = options.windowWidth > 0 ? options.windowWidth : AppDelegate::kDesktopFrameWidth;
    impl_->height = options.windowHeight > 0 ? options.windowHeight : AppDelegate::kDesktopFrameHeight;
}

AppView::~AppView() {
    close();
}

void AppView::install(AppDelegate& app) {
    eng::Director* director = eng::Director::getInstance();
    Impl* m = impl_.get();
    if (windowed_) {
        // The size comes from the options (the delegate asks for the phone-like default).
        director->setViewFactory([m, director](const std::string& title, const eng::Size&) {
            AppDelegate::GLContextAttrs a = AppDelegate::glContextAttrs();
            eng::DesktopWindow::Attributes attrs{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil};
            if (!m->window.open(title, m->width, m->height, attrs))
                return false;
            startOnDesignFrame(director, director->getFrameSize());
            return true;
        });
        m->window.onEnterBackground = [&app]() { app.applicationDidEnterBackground(); };
        m->window.onEnterForeground = [&app]() { app.applicationWillEnterForeground(); };
        director->setFrameHook([m](eng::Scene* scene) { m->window.present(scene); });
        return;
    }
    director->setViewFactory([m, director](const std::string&, const eng::Size&) {
        const eng::Size frame(static_cast<float>(m->width), static_cast<float>(m->height));
        director->setFrameSize(frame);
        startOnDesignFrame(director, frame);
        m->offscreen = eng::OffscreenView::shared();
        m->drawing = m->offscreen && m->offscreen->resize(m->width, m->height) && m->renderer.init();
        // Without GL the game still runs; only the pictures are missing (logged by the view).
        return true;
    });
    // Every frame is drawn when a screenshot is wanted; otherwise only the draw list is built, which
    // walks every node's drawing code at a fraction of the cost.
    const bool drawEveryFrame = !m->options.screenshot.empty();
    director->setFrameHook([m, drawEveryFrame](eng::Scene* scene) {
        if (m->drawing && drawEveryFrame) {
            m->offscreen->makeCurrent();
            m->renderer.render(scene, m->width, m->height);
        } else {
            eng::Renderer::buildQueue(scene, m->queue);
        }
    });
}

bool AppView::isUsable() const {
    if (windowed_)
        return impl_->window.isOpen();
    return true;
}

void AppView::beforeFrame() {
    if (windowed_)
        impl_->window.pollEvents();
}

void AppView::afterFrame() {
    if (!windowed_)
        return;
    // Paced to 60 Hz whatever the display's rate; a frame late by more than a few periods resets the pace.
    auto now = std::chrono::steady_clock::now();
    if (deadline_.time_since_epoch().count() == 0 || now > deadline_ + 4 * kFramePeriod)
        deadline_ = now;
    deadline_ += kFramePeriod;
    if (deadline_ > now)
        std::this_thread::sleep_until(deadline_);
}

bool AppView::writeScreenshot(const std::string& path) {
    eng::Director* director = eng::Director::getInstance();
    std::vector<uint8_t> rgba;
    if (windowed_) {
        int w = 0, h = 0;
        if (!impl_->window.capture(director->getRunningScene(), rgba, w, h)) {
            eng::logError("corvanta: cannot read the window back for %s", path.c_str());
            return false;
        }
        return eng::Image::writePng(path, w, h, rgba);
    }
    if (!impl_->drawing) {
        eng::logError("corvanta: no GL context, no screenshot written to %s", path.c_str());
        return false;
    }
    impl_->offscreen->makeCurrent();
    impl_->renderer.render(director->getRunningScene(), impl_->width, impl_->height);
    if (!impl_->offscreen->readPixels(rgba)) {
        eng::logError("corvanta: cannot read the frame back for %s", path.c_str());
        return false;
    }
    return eng::Image::writePng(path, impl_->width, impl_->height, rgba);
}

void AppView::close() {
    eng::Director* director = eng::Director::getInstance();
    director->setFrameHook(nullptr);
    director->setViewFactory(nullptr);
    impl_->window.close();
    if (impl_->drawing) {
        impl_->offscreen->makeCurrent();
        impl_->renderer.shutdown();
        impl_->drawing = false;
    }
}
