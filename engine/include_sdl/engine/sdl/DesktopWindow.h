#pragma once
// The desktop window (SDL2): a resizable window with a GL ES 2 context, drawn letterboxed (show-all);
// the left mouse button is the single finger (touch 0), Escape and Backspace are the back key, and
// minimising and restoring the window are the app going to the background and coming back.
// Frames are drawn and shown on a render thread of the window's own (engine/RenderThread.h): the
// caller builds the draw list, the driver's work overlaps the next frame's tick.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/RenderQueue.h"
#include "engine/RenderThread.h"
#include "engine/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Node;

class DesktopWindow {
public:
    struct Attributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and its context and sets the director's frame size. False with a log line
    // when there is no display or no GL ES 2 context.
    bool open(const std::string& title, int width, int height, const Attributes& attrs);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Handles every pending event: input to the dispatcher, resizes to the director, quit to end().
    void pollEvents();
    // Handles one event (tests push synthetic ones through SDL's queue and poll).
    void handleEvent(const SDL_Event& e);
    // Builds the scene's draw list and hands it to the render thread, which draws it into the back
    // buffer and shows it (after the frame before is done).
    void present(Node* root);
    // Waits until the frame handed over last has been drawn and shown.
    void finishFrame();
    // Draws the scene again and reads it back before showing it: the frame as it would appear.
    bool capture(Node* root, std::vector<uint8_t>& rgba, int& width, int& height);
    // Whether the context paces swaps to the display (else the loop sleeps to 60 Hz).
    bool hasVsync() const { return vsync_; }
    bool isMinimized() const { return minimized_; }

    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;

    // The renderer draws on the render thread: read its figures after finishFrame().
    Renderer& getRenderer() { return renderer_; }
    uint32_t getWindowId() const;

private:
    void drawableSize(int& w, int& h) const;
    void syncFrameSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Renderer renderer_;
    RenderQueue queue_;  // the list being built; swapped with the one the render thread drew
    RenderThread renderThread_;
    bool vsync_ = false;
    bool minimized_ = false;
    bool mouseDown_ = false;
};

}  // namespace eng
