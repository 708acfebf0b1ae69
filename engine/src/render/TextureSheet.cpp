#include "engine/TextureSheet.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace eng {

namespace {
constexpr int kBorder = 1;  // texels of copied edge around each picture

int powerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}
}  // namespace

Texture2D* TextureSheet::pack(const std::vector<const Texture2D*>& pictures, const std::string& key,
                              std::vector<Rect>& rects, int maxWidth, int maxSide) {
    rects.clear();
    if (pictures.empty())
        return nullptr;
    int widest = 0;
    for (const Texture2D* p : pictures) {
        if (!p || p->isPlaceholder() || p->getPixelsWide() <= 0 || p->getPixelsHigh() <= 0)
            return nullptr;
        widest = std::max(widest, p->getPixelsWide() + 2 * kBorder);
    }
    // About square: a texture coordinate's rounding, in texels, grows with the sheet's side.
    int columns = 1;
    while (columns * columns < static_cast<int>(pictures.size())) ++columns;
    const int rowLimit = std::max(widest, std::min(maxWidth, columns * widest));
    // Shelves: left to right, a new row when the next picture does not fit.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (const Texture2D* p : pictures) {
        const int w = p->getPixelsWide() + 2 * kBorder, h = p->getPixelsHigh() + 2 * kBorder;
        if (x > 0 && x + w > rowLimit) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // Sides of powers of two: texture coordinates are then exact binary fractions of texels, and a
    // quad's samples round as they do in the picture alone (measured: frames of falling jewels from a
    // sheet 238 texels wide differed from the separate pictures' by up to 2 in a channel; from a
    // 128 x 128 one by at most 1, in a few dozen channels).
    width = powerOfTwo(width);
    int height = powerOfTwo(y + rowHeight);
    if (width > maxSide || height > maxSide) {
        logWarning("TextureSheet: '%s' would be %dx%d, over %d texels; pictures kept apart", key.c_str(),
                   width, height, maxSide);
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Texture2D& p = *pictures[i];
        const int w = p.getPixelsWide(), h = p.getPixelsHigh();
        const std::vector<uint8_t>& src = p.getPixels();
        // Every texel of the bordered area takes the picture's texel nearest to it (clamped).
        for (int ty = -kBorder; ty < h + kBorder; ++ty) {
            const int sy = std::clamp(ty, 0, h - 1);
            uint8_t* row = &px[(static_cast<size_t>(places[i].y + kBorder + ty) * width + places[i].x) * 4];
            const uint8_t* srow = &src[static_cast<size_t>(sy) * w * 4];
            std::memcpy(row + kBorder * 4, srow, static_cast<size_t>(w) * 4);
            for (int b = 0; b < kBorder; ++b) {
                std::memcpy(row + b * 4, srow, 4);
                std::memcpy(row + (kBorder + w + b) * 4, srow + (w - 1) * 4, 4);
            }
        }
        rects.emplace_back(static_cast<float>(places[i].x + kBorder),
                           static_cast<float>(places[i].y + kBorder), static_cast<float>(w),
                           static_cast<float>(h));
    }
    return Texture2D::newWithPixels(width, height, std::move(px), key);
}

}  // namespace eng
