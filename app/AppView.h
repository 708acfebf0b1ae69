#pragma once
// Where the desktop app draws: a window (SDL2, real-time loop paced to 60 Hz) or, headless, the
// offscreen GL context on the fixed clock. Installs the director's view factory, so the delegate's
// createView makes the window or the offscreen surface, and the frame hook that draws each frame.

#include <chrono>
#include <memory>
#include <string>

#include "AppOptions.h"

class AppDelegate;

class AppView {
public:
    explicit AppView(const AppOptions& options);
    ~AppView();
    AppView(const AppView&) = delete;
    AppView& operator=(const AppView&) = delete;

    // Whether a run with these options that wants a window can have one: false, with a message that
    // names --headless and xvfb-run, when no display is set (DISPLAY and WAYLAND_DISPLAY unset and no
    // SDL_VIDEODRIVER asked for), since SDL would fall back to a driver that shows nothing and the
    // game would run unseen. Runs that stop before the window (--dump-store, --validate-assets) and
    // headless runs always can.
    static bool canOpenWindow(const AppOptions& options, std::string& error);
    // The advice given whenever the window cannot be had.
    static const char* kNoDisplayAdvice;

    // Before the delegate launches: the view factory, the frame hook and the background hooks.
    void install(AppDelegate& app);
    // After launch: false when a window was asked for and could not be had.
    bool isUsable() const;
    bool isWindowed() const { return windowed_; }

    // Around each tick: window events before, 60 Hz pacing after.
    void beforeFrame();
    void afterFrame();
    // Writes the current frame as PNG (drawn again now, so it is the last frame's state).
    bool writeScreenshot(const std::string& path);
    // Closes the window; the loop is over.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool windowed_ = false;
    std::chrono::steady_clock::time_point deadline_;
};
