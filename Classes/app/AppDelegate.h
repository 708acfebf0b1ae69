#pragma once
// Where the engine hands control to the game: launch configuration, background and foreground.

class AppDelegate {
public:
    AppDelegate() = default;
    ~AppDelegate();

    // GL context attributes the view must ask for.
    struct GLContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    static GLContextAttrs glContextAttrs() { return {}; }

    // Configures files, decoding, the view and the design resolution, then enters the splash.
    bool applicationDidFinishLaunching();
    // Stops the loop and every sound effect; music is left alone.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    static constexpr int kDesktopFrameWidth = 360;
    static constexpr int kDesktopFrameHeight = 780;
};
