/*
 * Keeps a picture's RGBA bytes in memory and answers questions about them: one pixel, whether all
 * are opaque, and which part of a rectangle is visible. The new... factories leave the reference
 * with the caller, while the create... ones hand it to autorelease(). The opacity and the visible
 * boxes are worked out on first request and then remembered, which relies on the pixels staying as
 * they were at creation.
 */
#include "engine/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "engine/Log.h"

namespace eng {

namespace {
std::atomic<Texture2D::GLReleaseHook> g_releaseHook{nullptr};
constexpr int kPlaceholderSize = 16;
constexpr int kPlaceholderCell = 4;
}  // namespace

Texture2D* Texture2D::newWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                    const std::string& key) {
    // The sign check runs first, so the casts never see a negative side. A 16x16 picture needs
    // 1024 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        logWarning("Texture2D: '%s': %dx%d does not match %zu bytes of pixels", key.c_str(), width, height,
                   rgba.size());
        return nullptr;
    }
    Texture2D* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->key_ = key;
    return t;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key) {
    Texture2D* t = newWithPixels(width, height, std::move(rgba), key);
    if (t)
        t->autorelease();
    return t;
}

Texture2D* Texture2D::createPlaceholder(const std::string& key) {
    Texture2D* t = newPlaceholder(key);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::newPlaceholder(const std::string& key) {
    std::vector<uint8_t> px(kPlaceholderSize * kPlaceholderSize * 4);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            uint8_t* p = &px[(y * kPlaceholderSize + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    Texture2D* t = newWithPixels(kPlaceholderSize, kPlaceholderSize, std::move(px), key);
    // Not null: 16 * 16 * 4 bytes match the size, so the check in newWithPixels() passes.
    t->placeholder_ = true;
    return t;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color4B(0, 0, 0, 0);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool Texture2D::isOpaque() const {
    // Negative means not scanned yet; the first call pays for the scan.
    if (opaque_ < 0) {
        opaque_ = 1;
        for (size_t i = 3; i < pixels_.size(); i += 4)
            if (pixels_[i] != 255) {
                opaque_ = 0;
                break;
            }
    }
    return opaque_ == 1;
}

Texture2D::TexelBox Texture2D::visibleBox(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    TexelBox query{x0, y0, x1, y1};
    if (query.empty() || isOpaque())
        return query;
    // Sixteen bits per edge: keys stay distinct while both sides of the texture are below 65536,
    // and clamping has removed negatives.
    const uint64_t key = (static_cast<uint64_t>(x0) << 48) | (static_cast<uint64_t>(y0) << 32) |
                         (static_cast<uint64_t>(x1) << 16) | static_cast<uint64_t>(y1);
    auto found = visibleBoxes_.find(key);
    if (found != visibleBoxes_.end())
        return found->second;
    // Starts inside out, so the first visible texel sets all four edges and a box that found none
    // stays empty.
    TexelBox box{x1, y1, x0, y0};
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = &pixels_[(static_cast<size_t>(y) * width_) * 4];
        for (int x = x0; x < x1; ++x)
            if (row[x * 4 + 3] != 0) {
                box.x0 = std::min(box.x0, x);
                // Ends are exclusive: visible texels 4 to 7 give 4..8, which the margin below
                // widens to 3..9 within the query.
                box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y + 1);
            }
    }
    if (box.empty()) {
        box = TexelBox{x0, y0, x0, y0};
    } else {
        // A filtered sample reaches one texel past the last visible one.
        box = TexelBox{std::max(box.x0 - 1, x0), std::max(box.y0 - 1, y0), std::min(box.x1 + 1, x1),
                       std::min(box.y1 + 1, y1)};
    }
    visibleBoxes_.emplace(key, box);
    return box;
}

void Texture2D::setGLReleaseHook(GLReleaseHook hook) {
    g_releaseHook.store(hook);
}

Texture2D::~Texture2D() {
    if (glName_ == 0)
        return;
    // Read once into a local, so a hook cleared meanwhile cannot turn null between test and call.
    if (GLReleaseHook hook = g_releaseHook.load())
        hook(glName_);
}

}  // namespace eng
