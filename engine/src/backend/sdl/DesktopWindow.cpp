/*
 * Runs an SDL window whose GL context moves between threads. open() creates the window and context
 * and sets up the renderer on the calling thread, then gives the context up so that the render
 * thread can take it. After that the caller alternates pollEvents(), which turns SDL events into
 * touches, back-key presses and director calls, with present(), which builds a draw list here and
 * submits the drawing as a job. capture() runs its drawing through the same render thread. close()
 * undoes it all in reverse and also serves as the cleanup for an open() that fails halfway.
 */
#include "engine/sdl/DesktopWindow.h"

#include <SDL.h>

#include <cstring>

#include "engine/Director.h"
#include "engine/InputListener.h"
#include "engine/Log.h"

namespace eng {

DesktopWindow::~DesktopWindow() {
    close();
}

bool DesktopWindow::open(const std::string& title, int width, int height, const Attributes& attrs) {
    if (window_)
        return true;
    // Under X, SDL's GLX path refuses an ES 2 context on some servers (Xvfb); EGL gives one.
    SDL_SetHint("SDL_VIDEO_X11_FORCE_EGL", "1");
    // SDL counts these initialisations, so every failure path after this one has to give it back
    // once, either directly or through close().
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("DesktopWindow: no video: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing, and the game would run unseen;
    // only a run that asked for such a driver (SDL_VIDEODRIVER) gets one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && *asked)) {
        logError("DesktopWindow: no display: SDL found only its %s video driver, which shows nothing",
                 driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logError("DesktopWindow: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logError("DesktopWindow: no GL ES 2 context: %s", SDL_GetError());
        // With window_ set and context_ null, close() skips the GL part, destroys the window and
        // releases the subsystems.
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Needs a current context, and returns 0 only when the swap interval was accepted.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!renderer_.init()) {
        close();
        return false;
    }
    // The size requested above is only a wish; this asks what the context really got.
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < 8)
        logWarning("DesktopWindow: only %d stencil bits; clipping may not show", stencil);
    syncFrameSize();
    logInfo("DesktopWindow: %dx%d window on the %s video driver, %d stencil bits%s", width, height,
            SDL_GetCurrentVideoDriver(), stencil, vsync_ ? ", vsync" : "");
    // From here the context belongs to the render thread: frames are drawn and shown there.
    SDL_GL_MakeCurrent(window_, nullptr);
    // The lambdas capture copies of the handles, so they don't read the members from another
    // thread.
    SDL_Window* window = window_;
    SDL_GLContext context = static_cast<SDL_GLContext>(context_);
    if (!renderThread_.start([window, context] { SDL_GL_MakeCurrent(window, context); },
                             [window] { SDL_GL_MakeCurrent(window, nullptr); }))
        SDL_GL_MakeCurrent(window_, context);  // frames are drawn here instead
    return true;
}

void DesktopWindow::close() {
    // GL objects must be deleted with their context current, so the renderer shuts down on the
    // render thread while that still holds it. The block below then calls shutdown() again on this
    // thread, so it has to tolerate a second call; when no render thread ran, that one is the only
    // call.
    if (renderThread_.isRunning())
        renderThread_.stop([this] { renderer_.shutdown(); });
    if (context_) {
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
        renderer_.shutdown();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    // The window goes after its context. Releasing the subsystems is tied to window_, so a second
    // close(), such as the destructor's, does nothing.
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

uint32_t DesktopWindow::getWindowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

// Uses window units, the same ones mouse events arrive in, so frameToDesign() converts them
// correctly. drawableSize() gives pixels instead: on a display with scale 2, an 800x600 window can
// have a 1600x1200 drawable. A zero size is ignored and the last frame size stays.
void DesktopWindow::syncFrameSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0)
        Director::getInstance()->setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
}

void DesktopWindow::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

void DesktopWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void DesktopWindow::handleEvent(const SDL_Event& e) {
    Director* d = Director::getInstance();
    InputDispatcher& input = d->getInputDispatcher();
    switch (e.type) {
        case SDL_QUIT:
            d->end();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // mouseDown_ pairs each began with one ended or cancelled, and other buttons never
            // start a touch.
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                input.touchBegan(0, d->frameToDesign(Vec2(static_cast<float>(e.button.x),
                                                          static_cast<float>(e.button.y))));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moving with no button held is hovering, which a finger can't do, so it is dropped.
            if (mouseDown_)
                input.touchMoved(0, d->frameToDesign(Vec2(static_cast<float>(e.motion.x),
                                                          static_cast<float>(e.motion.y))));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input.touchEnded(0, d->frameToDesign(Vec2(static_cast<float>(e.button.x),
                                                          static_cast<float>(e.button.y))));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            // Key repeats are skipped, so holding the key down gives one press and one release.
            if (e.key.repeat || (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK))
                break;
            if (e.type == SDL_KEYDOWN)
                input.keyPressed(KeyCode::Back);
            else
                input.keyReleased(KeyCode::Back);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    syncFrameSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimized_) {
                        minimized_ = true;
                        // A finger cannot stay down while the app is away.
                        if (mouseDown_) {
                            // Clearing the flag also makes the later button-up be ignored, so the
                            // cancelled touch isn't ended a second time.
                            mouseDown_ = false;
                            input.touchCancelled(0, Vec2());
                        }
                        if (onEnterBackground)
                            onEnterBackground();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Both events can follow one minimise, and a restore also comes after
                    // maximising; the flag lets just the first one after a minimise through.
                    if (minimized_) {
                        minimized_ = false;
                        if (onEnterForeground)
                            onEnterForeground();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void DesktopWindow::present(Node* root) {
    if (!window_)
        return;
    int w = 0, h = 0;
    drawableSize(w, h);
    // The list and its target are made here, where the scene and the director live; the render
    // thread draws and shows it while this thread goes on to the next frame.
    const Renderer::Target target = Renderer::targetFor(w, h);
    Renderer::buildQueue(root, queue_);
    SDL_Window* window = window_;
    // The target and window are captured by value because the job may run after this call has
    // returned.
    renderThread_.submit(queue_, [this, window, target](const RenderQueue& frame) {
        renderer_.draw(frame, target);
        SDL_GL_SwapWindow(window);
    });
}

bool DesktopWindow::capture(Node* root, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!window_)
        return false;
    drawableSize(width, height);
    const Renderer::Target target = Renderer::targetFor(width, height);
    // A separate list leaves queue_ alone. The job captures locals by reference and ok is read
    // right after, so run() must not return before the job is done. There is no swap, so the
    // pixels are read from the back buffer.
    RenderQueue frame;
    Renderer::buildQueue(root, frame);
    bool ok = false;
    renderThread_.run([&] {
        renderer_.draw(frame, target);
        ok = Renderer::readPixels(target.width, target.height, rgba);
    });
    return ok;
}

void DesktopWindow::finishFrame() {
    renderThread_.finish();
}

}  // namespace eng
