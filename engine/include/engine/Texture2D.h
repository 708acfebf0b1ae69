#pragma once
// A picture in memory: decoded RGBA pixels, uploaded to the GPU when a renderer exists. Headless
// tests without a GL context keep the pixels only; the size is known either way.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Texture2D : public Ref {
public:
    // Takes RGBA8 pixels, rows from the top.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key = "");
    // The same, but the caller owns the one reference (no autorelease): for caches that keep it.
    static Texture2D* newWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                    const std::string& key = "");
    static Texture2D* newPlaceholder(const std::string& key);
    bool init() { return true; }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::string& getKey() const { return key_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // Every pixel fully opaque (worked out once): such quads are drawn without blending.
    bool isOpaque() const;
    // The part of the texel rectangle [x0, x1) x [y0, y1) (origin top-left, clamped to the picture)
    // that holds every pixel with some alpha, grown by one texel each way for filtering and kept
    // inside the query; empty (zero size) when all of it is transparent. Worked out once per
    // rectangle: the draw list trims quads to it, since fully transparent pixels change nothing.
    struct TexelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    TexelBox visibleBox(int x0, int y0, int x1, int y1) const;
    // A stand-in made for a missing picture (drawn as a visible checker).
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool on) { placeholder_ = on; }

    // RGBA of one pixel (origin top-left); transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    // The magenta and black checker shown for a missing picture.
    static Texture2D* createPlaceholder(const std::string& key);

    // GPU name, 0 until uploaded. The renderer uploads lazily on first draw.
    unsigned getGLName() const { return glName_; }
    void setGLName(unsigned name) { glName_ = name; }
    // The renderer installs how GPU names are given back when a texture dies (no GL, no hook).
    using GLReleaseHook = void (*)(unsigned name);
    static void setGLReleaseHook(GLReleaseHook hook);

    Texture2D() = default;

protected:
    ~Texture2D() override;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string key_;
    bool placeholder_ = false;
    mutable int opaque_ = -1;  // -1 not yet known
    mutable std::unordered_map<uint64_t, TexelBox> visibleBoxes_;
    unsigned glName_ = 0;
};

}  // namespace eng
