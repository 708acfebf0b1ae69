/*
 * Reads the text form of a bitmap font description into glyph, page and kerning tables, and caches
 * fonts by path. load is the way in: it fetches the text, lets parse go through it line by line
 * with splitLine and toInt, and then loads the page pictures. Checks that span several lines wait
 * until the end of parse, because a glyph may come before its page. decodeUtf8 stands apart and
 * turns a string into code points.
 */
#include "render/BMFontData.h"

#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {

// Splits "char id=65 x=2 file=\"a b.png\"" into the tag and its key=value pairs.
bool splitLine(const std::string& line, std::string& tag, std::map<std::string, std::string>& values) {
    size_t i = 0, n = line.size();
    auto skipSpace = [&]() {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Empty for a blank line, which still counts as well formed and is skipped by parse.
    tag = line.substr(start, i - start);
    while (true) {
        skipSpace();
        if (i >= n)
            return true;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        // A word without "=" makes the whole line malformed.
        if (i >= n || line[i] != '=')
            return false;
        std::string key = line.substr(keyStart, i - keyStart);
        ++i;
        std::string value;
        // Quotes let a value hold spaces. There is no escape character, so the value ends at the
        // next quote.
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t vs = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(vs, i - vs);
        }
        // When a key is repeated on a line, the last value wins.
        values[key] = value;
    }
}

// A missing optional key succeeds and leaves `out` as the caller set it; a key that is present but
// malformed fails even when optional.
bool toInt(const std::map<std::string, std::string>& v, const char* key, int& out, bool required = true) {
    auto it = v.find(key);
    if (it == v.end())
        return !required;
    const char* s = it->second.c_str();
    char* end = nullptr;
    long value = std::strtol(s, &end, 10);
    // Refuses text without digits, trailing characters as in "12px", and large values. strtol
    // returns its extreme value on overflow, which falls outside this range too.
    if (end == s || *end != '\0' || value < -1000000 || value > 1000000)
        return false;
    out = static_cast<int>(value);
    return true;
}

// A null entry marks a font that could not be used.
std::map<std::string, std::shared_ptr<BMFontData>>& cache() {
    static std::map<std::string, std::shared_ptr<BMFontData>> c;
    return c;
}

}  // namespace

std::vector<int> decodeUtf8(const std::string& text) {
    std::vector<int> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = s[i];
        // The leading bits give the sequence length: 0xC3 starts two bytes, 0xE2 three and 0xF0
        // four. A continuation byte such as 0xA9 gives 0, as it cannot start a character.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is caught here, before the loop below reads
        // past it.
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte; each further byte adds six. 0xC3 0xA9 gives 3,
        // then 3 * 64 + 0x29 = 0xE9.
        unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            // Only the first byte is given up, so the next one gets its own chance: 0xC3 0x41
            // yields the replacement character and then "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(static_cast<int>(cp));
        i += len;
    }
    return out;
}

// Fills the object as it reads, so after a failure it is incomplete and must be discarded, as load
// does.
bool BMFontData::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveCommon = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string tag;
        std::map<std::string, std::string> v;
        // Returns false so that a caller can record the reason and leave in one statement.
        auto fault = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (!splitLine(line, tag, v))
            return fault("malformed key=value list");
        // Tags not handled below are passed over as well, though their lines must still split
        // cleanly.
        if (tag.empty() || tag == "info" || tag == "chars" || tag == "kernings")
            continue;
        if (tag == "common") {
            if (!toInt(v, "lineHeight", lineHeight) || !toInt(v, "base", base, false) || lineHeight <= 0)
                return fault("common needs a positive lineHeight");
            haveCommon = true;
        } else if (tag == "page") {
            int id = 0;
            auto file = v.find("file");
            if (!toInt(v, "id", id) || id < 0 || id > 255 || file == v.end() || file->second.empty())
                return fault("page needs an id and a file");
            // Pages may come in any order, and the index stays equal to the id. Ids that are
            // skipped leave empty names, and the limit of 255 bounds the resize.
            if (pageFiles.size() <= static_cast<size_t>(id))
                pageFiles.resize(id + 1);
            pageFiles[id] = file->second;
        } else if (tag == "char") {
            BMGlyph g;
            int id = 0;
            if (!toInt(v, "id", id) || !toInt(v, "x", g.x) || !toInt(v, "y", g.y) ||
                !toInt(v, "width", g.width) || !toInt(v, "height", g.height) ||
                !toInt(v, "xoffset", g.xoffset, false) || !toInt(v, "yoffset", g.yoffset, false) ||
                !toInt(v, "xadvance", g.xadvance) || !toInt(v, "page", g.page, false))
                return fault("char needs integer id, x, y, width, height and xadvance");
            // Offsets and the advance are not tested, since they may be negative.
            if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.page < 0)
                return fault("char " + std::to_string(id) + " has a negative rectangle");
            glyphs[id] = g;
        } else if (tag == "kerning") {
            int a = 0, b = 0, amount = 0;
            if (!toInt(v, "first", a) || !toInt(v, "second", b) || !toInt(v, "amount", amount))
                return fault("kerning needs first, second and amount");
            // The pair is ordered: an amount for (a, b) says nothing about (b, a).
            kerning[{a, b}] = amount;
        }
    }
    if (!haveCommon) {
        error = "no common line";
        return false;
    }
    if (pageFiles.empty()) {
        error = "no page line";
        return false;
    }
    // An empty name is a gap in the page ids, so a glyph pointing there is refused like one beyond
    // the end.
    for (const auto& g : glyphs) {
        if (static_cast<size_t>(g.second.page) >= pageFiles.size() || pageFiles[g.second.page].empty()) {
            error = "char " + std::to_string(g.first) + " refers to a missing page";
            return false;
        }
    }
    return true;
}

// Returns null for a font that is missing or malformed.
std::shared_ptr<BMFontData> BMFontData::load(const std::string& fntPath) {
    auto it = cache().find(fntPath);
    if (it != cache().end())
        return it->second;
    std::string text = FileUtils::get().getString(fntPath);
    std::shared_ptr<BMFontData> font;
    if (text.empty()) {
        logWarning("Label: bitmap font '%s' is missing or empty", fntPath.c_str());
    } else {
        auto parsed = std::make_shared<BMFontData>();
        std::string error;
        if (!parsed->parse(text, error)) {
            logWarning("Label: bitmap font '%s': %s", fntPath.c_str(), error.c_str());
        } else {
            size_t slash = fntPath.find_last_of('/');
            // Page pictures are found next to the description: "fonts/title.fnt" gives "fonts/",
            // and a path without a slash gives an empty prefix.
            std::string dir = slash == std::string::npos ? "" : fntPath.substr(0, slash + 1);
            // Gaps get an entry too, so pages and pageFiles keep the same indices.
            for (const std::string& file : parsed->pageFiles)
                parsed->pages.emplace_back(file.empty() ? nullptr : TextureCache::get().addImage(dir + file));
            font = parsed;
        }
    }
    // A bad font is remembered too, so it is reported once.
    cache()[fntPath] = font;
    return font;
}

// Fonts still held elsewhere stay alive through their shared_ptr. Remembered failures are
// forgotten as well, so the next load tries those files again.
void BMFontData::clearCache() {
    cache().clear();
}

}  // namespace eng
