#pragma once
// TrueType text to pixels (SDL2_ttf): white glyphs with alpha, broken into lines at newlines and,
// with a wrap width, between words. Labels tint the result with their colour.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Label.h"

namespace eng {

struct TextRaster {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<Rect> lines;  // each line's ink box in the picture, pixels, origin top-left
    int lineHeight = 0;
};

class TextRasterizer {
public:
    // The font actually used: the asked one, or the system fallback (logged once per missing path).
    // Empty when not even the fallback opens.
    static std::string resolveFont(const std::string& fontPath);
    // False when no font could be opened; the text may be empty (a zero-size picture).
    static bool rasterize(const std::string& text, const std::string& resolvedFont, int pixelSize,
                          float wrapWidth, float lineSpacing, TextHAlign align, TextRaster& out);
    // Lines the text breaks into with the font at the wrap width (0: only at newlines).
    static std::vector<std::string> breakLines(const std::string& text, const std::string& resolvedFont,
                                               int pixelSize, float wrapWidth);

    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

}  // namespace eng
