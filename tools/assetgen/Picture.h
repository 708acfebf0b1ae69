#pragma once
// One generated picture: a Cairo image surface (ARGB32, premultiplied) with its drawing context.

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

class Picture {
public:
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // PNG bytes; libpng through Cairo writes no time chunk, so equal pixels give equal bytes.
    std::vector<unsigned char> encodePng() const;
    // Baseline JPEG (no alpha: composited over black) at the given quality.
    std::vector<unsigned char> encodeJpeg(int quality) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace assetgen
