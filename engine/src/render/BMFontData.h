#pragma once
// A parsed AngelCode bitmap font (text format): glyph rectangles, offsets, advances, kerning and the
// page pictures. Shared by every label that uses the same ".fnt" path.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace eng {

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BMFontData {
public:
    // Parses the text; on a fault fills `error` with the line and the reason.
    bool parse(const std::string& text, std::string& error);
    // Loaded and parsed through the file layer, cached by path; null (with a log line) when missing or bad.
    static std::shared_ptr<BMFontData> load(const std::string& fntPath);
    static void clearCache();

    int lineHeight = 0;
    int base = 0;
    std::map<int, BMGlyph> glyphs;
    std::map<std::pair<int, int>, int> kerning;
    std::vector<std::string> pageFiles;    // as written in the file
    std::vector<RefPtr<Texture2D>> pages;  // loaded by load()

    const BMGlyph* glyph(int codepoint) const {
        auto it = glyphs.find(codepoint);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerningFor(int first, int second) const {
        auto it = kerning.find({first, second});
        return it == kerning.end() ? 0 : it->second;
    }
};

// Decodes UTF-8 to code points; a bad byte becomes U+FFFD.
std::vector<int> decodeUtf8(const std::string& text);

}  // namespace eng
