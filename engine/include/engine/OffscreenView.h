#pragma once
// A GL ES 2 context without any display: EGL on Mesa's surfaceless platform (software rasteriser),
// drawing into a framebuffer object of the frame size. The headless app and the pixel tests use it.
// When no EGL display can be had it says so once in the log and stays unavailable.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class OffscreenView {
public:
    // One context for the process, made on first use; null when EGL gives none.
    static OffscreenView* shared();
    // Why shared() is null (for test skips).
    static const std::string& unavailableReason();

    // (Re)makes the framebuffer; binds it and makes the context current.
    bool resize(int width, int height);
    void makeCurrent();
    // Leaves no context current on the calling thread (before another thread makes it current).
    void releaseCurrent();
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool readPixels(std::vector<uint8_t>& rgba) const;

    ~OffscreenView();

private:
    OffscreenView() = default;
    bool open(std::string& why);
    void destroyFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    unsigned fbo_ = 0, color_ = 0, depthStencil_ = 0, stencilOnly_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
