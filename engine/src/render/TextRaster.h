#pragma once
// TrueType text to pixels (SDL2_ttf with HarfBuzz): white glyphs with alpha, broken into lines at
// newlines and, with a wrap width, between words (or between characters where a word does not
// fit, as Chinese and Japanese need). Each line is split into runs by the bidi algorithm and by
// face: characters the asked font lacks come from the fallback faces of the search list (Arabic,
// CJK with the regional forms of the text language, then general faces), and each run is shaped
// in its own direction and script. Labels tint the result with their colour.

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

    // How one line is drawn, left to right: each run's text (logical order), face file and direction.
    struct RunInfo {
        std::string text, face;
        bool rtl = false;
    };
    static std::vector<RunInfo> describeLine(const std::string& line, const std::string& resolvedFont,
                                             int pixelSize);

    // The language of the texts (BCP 47); picks the CJK faces' regional forms.
    static void setLanguage(const std::string& tag);
    static const std::string& language();

    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Where the fallback faces are looked for, after the folders of $CORVANTA_FONT_DIRS (a
    // colon-separated list): the pack's own "fonts" folder, then the system's Noto and DejaVu faces.
    static constexpr const char* kFontSearchDirs[] = {
        "fonts",
        "/usr/share/fonts/opentype/noto",
        "/usr/share/fonts/truetype/noto",
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/truetype/droid",
        "/usr/share/fonts/truetype/wqy",
    };
};

}  // namespace eng
