/*
 * Turns UTF-8 text into a white RGBA bitmap whose alpha channel holds the glyph shapes.
 * rasterize() opens the asked font, builds a chain of fallback faces, breaks the text into lines,
 * cuts each line into runs of one face and direction, then draws the runs side by side on a shared
 * baseline. breakLines() and describeLine() use parts of the same path. Open fonts, the fallback
 * list and the language tag are static state shared between calls, so calls must not overlap. A
 * new language tag affects only chains built after it is set.
 */
#include "render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "render/TextRuns.h"

namespace eng {

namespace {

// Fonts stay open for the process's life and are closed at exit.
struct FontCache {
    // A null entry records a font that failed to open, so the failure is logged once and not
    // retried.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    ~FontCache() {
        for (auto& kv : fonts)
            if (kv.second)
                TTF_CloseFont(kv.second);
        if (TTF_WasInit())
            TTF_Quit();
    }
};

TTF_Font* openFont(const std::string& path, int size, int index = 0) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    // Size is part of the key because the direction, script and size belong to the font object;
    // the index is too, since a collection file holds several faces. Callers share the returned
    // font and must not close it.
    auto key = std::make_pair(path + "#" + std::to_string(index), size);
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logWarning("Label: the font engine does not start: %s", TTF_GetError());
        fonts[key] = nullptr;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, index);
    if (!f)
        logWarning("Label: cannot open font %s: %s", path.c_str(), TTF_GetError());
    fonts[key] = f;
    return f;
}

std::string& textLanguage() {
    static std::string tag;
    return tag;
}

// One face of a text's chain: the asked font first, then the faces of the search list that cover
// the scripts it lacks.
// A fallback face is opened only when a character asks for it, so Latin text never touches the
// large CJK collections.
struct Face {
    // Mutable because get() opens the face on demand from const code. Null while `opened` is true
    // means the attempt failed and will not be repeated.
    mutable TTF_Font* font = nullptr;
    bool cjk = false, arabic = false;
    std::string path;
    int index = 0, size = 0;
    mutable bool opened = false;
    TTF_Font* get() const {
        if (!opened) {
            opened = true;
            font = openFont(path, size, index);
        }
        return font;
    }
    bool has(uint32_t cp) const {
        TTF_Font* f = get();
        return f && TTF_GlyphIsProvided32(f, cp);
    }
};

// Face files of the search list, by role, best first.
struct FallbackFile {
    const char* name;
    bool cjk, arabic;
};
// Order matters: the chain keeps it and chooseFace() takes the first suitable face that has the
// character, so within a family the bold file is preferred to the regular one.
const FallbackFile kFallbackFiles[] = {
    {"NotoSansArabic-Bold.ttf", false, true},    {"NotoNaskhArabic-Bold.ttf", false, true},
    {"NotoSansArabic-Regular.ttf", false, true}, {"NotoSansCJK-Bold.ttc", true, false},
    {"NotoSansCJK-Regular.ttc", true, false},    {"DroidSansFallbackFull.ttf", true, false},
    {"wqy-microhei.ttc", true, false},           {"NotoSans-Bold.ttf", false, false},
    {"DejaVuSans-Bold.ttf", false, false},       {"DejaVuSans.ttf", false, false},
};

// The Noto CJK collections hold one face per region: JP, KR, SC, TC, HK.
int cjkIndexForLanguage(const std::string& tag) {
    // rfind() from position 0 tests only the start of the tag, so "ja" and "ja-JP" both give 0.
    // The tags giving 3 are matched whole, and any other tag gets 2.
    if (tag.rfind("ja", 0) == 0)
        return 0;
    if (tag.rfind("ko", 0) == 0)
        return 1;
    if (tag == "zh-Hant" || tag == "zh-TW" || tag == "zh-HK" || tag == "zh-MO")
        return 3;
    return 2;
}

// Paths of the fallback files found on this system, searched once.
const std::vector<std::pair<std::string, FallbackFile>>& fallbackPaths() {
    static const std::vector<std::pair<std::string, FallbackFile>> found = [] {
        std::vector<std::pair<std::string, FallbackFile>> out;
        std::vector<std::string> dirs;
        // The variable lists directories separated by colons, and they are searched before the
        // built-in ones. Empty parts are dropped: "/a::/b" yields "/a" and "/b".
        if (const char* extra = std::getenv("CORVANTA_FONT_DIRS")) {
            std::string list = extra;
            size_t start = 0;
            while (start <= list.size()) {
                size_t c = list.find(':', start);
                std::string d = list.substr(start, c == std::string::npos ? std::string::npos : c - start);
                if (!d.empty())
                    dirs.push_back(d);
                if (c == std::string::npos)
                    break;
                start = c + 1;
            }
        }
        for (const char* d : TextRasterizer::kFontSearchDirs) dirs.push_back(d);
        for (const FallbackFile& f : kFallbackFiles) {
            for (const std::string& d : dirs) {
                std::string path = d + "/" + f.name;
                std::string full = FileUtils::get().fullPathForFilename(path);
                if (!full.empty()) {
                    out.emplace_back(full, f);
                    break;
                }
            }
        }
        if (out.empty())
            logWarning("Label: no fallback faces found; text outside the game's font shows as boxes");
        return out;
    }();
    return found;
}

// The chain for one text: the asked face, then every fallback (opened at the same size).
std::vector<Face> faceChain(const std::string& resolved, int size) {
    std::vector<Face> chain;
    Face primary;
    primary.path = resolved;
    primary.size = size;
    // The asked face is opened here rather than on demand: without it there is no chain, and
    // callers take an empty chain to mean no usable font.
    if (!primary.get())
        return chain;
    chain.push_back(primary);
    const int cjkIndex = cjkIndexForLanguage(textLanguage());
    for (const auto& [path, file] : fallbackPaths()) {
        if (path == resolved)
            continue;
        // Only the Noto CJK collections are indexed by region; another collection, such as
        // wqy-microhei.ttc, uses its face 0.
        const int index = file.cjk && std::string(file.name).find(".ttc") != std::string::npos &&
                                  std::string(file.name).rfind("NotoSansCJK", 0) == 0
                              ? cjkIndex
                              : 0;
        Face f;
        f.cjk = file.cjk;
        f.arabic = file.arabic;
        f.path = path;
        f.index = index;
        f.size = size;
        chain.push_back(f);
    }
    return chain;
}

// The face for one character: Arabic text prefers the Arabic faces and CJK text the CJK faces (so
// their shapes and metrics match the script); everything else starts with the asked face. A
// neutral character stays in the face before it when that face holds it.
int chooseFace(const std::vector<Face>& chain, uint32_t cp, text::Script script, int previous) {
    if (chain.empty())
        return 0;
    const bool neutral = text::scriptOf(cp) == text::Script::Common;
    if (neutral && previous >= 0 && chain[static_cast<size_t>(previous)].has(cp))
        return previous;
    const bool arabic = script == text::Script::Arabic, cjk = text::isCjk(script);
    // The dedicated faces go first even when the asked font has the character. The flag is tested
    // before has(), because has() would open the file of a face that cannot match.
    if (arabic || cjk)
        for (size_t i = 0; i < chain.size(); ++i)
            if ((arabic ? chain[i].arabic : chain[i].cjk) && chain[i].has(cp))
                return static_cast<int>(i);
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].has(cp))
            return static_cast<int>(i);
    // No face has the character, so the asked font draws its own missing-glyph shape.
    return 0;
}

// A line cut into runs, each measured in its face and direction.
struct LaidRun {
    std::string utf8;
    TTF_Font* font = nullptr;
    bool rtl = false;
    const char* script = "Latn";
    int width = 0;
};
struct LaidLine {
    std::vector<LaidRun> runs;  // left to right on the screen
    int width = 0;
    bool rtlBase = false;
};

// Direction and script are settings of the shared font object, not of a single call, and stay as
// the last run left them. Call this before measuring or rendering a run.
void prepareFont(TTF_Font* font, bool rtl, const char* script) {
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
}

// Decodes the line, lets itemize() cut it with chooseFace() as the face picker, then measures the
// runs in screen order, so that adding up their widths gives each run's x position.
LaidLine layLine(const std::vector<Face>& chain, const std::string& line) {
    LaidLine out;
    if (chain.empty() || line.empty())
        return out;
    const std::u32string text = text::decode(line);
    text::LineRuns runs = text::itemize(
        text, [&chain](uint32_t cp, text::Script s, int prev) { return chooseFace(chain, cp, s, prev); });
    out.rtlBase = runs.rtlBase;
    for (size_t idx : text::visualOrder(runs.runs)) {
        const text::Run& r = runs.runs[idx];
        LaidRun lr;
        lr.utf8 = text::encode(text.substr(r.start, r.end - r.start));
        lr.font = chain[static_cast<size_t>(r.face)].get();
        lr.rtl = r.rtl();
        lr.script = text::scriptTag(r.script);
        prepareFont(lr.font, lr.rtl, lr.script);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(lr.font, lr.utf8.c_str(), &w, &h) == 0)
            lr.width = w;
        out.width += lr.width;
        out.runs.push_back(std::move(lr));
    }
    return out;
}

int textWidth(const std::vector<Face>& chain, const std::string& s) {
    return s.empty() ? 0 : layLine(chain, s).width;
}

// Start of the UTF-8 sequence before `i`.
size_t prevCodepoint(const std::string& s, size_t i) {
    if (i == 0)
        return 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so masking with 0xC0 gives 0x80. Stepping back
    // over them lands on a lead byte: from the end of "aé", 3 bytes long, the result is 1.
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Whether the character starting at byte `i` may not begin a line.
bool noLineStart(const std::string& s, size_t i) {
    static const std::u32string kClosers =
        U"、。，．！？：；）」』】〉》〕］｝・ー～ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?,.:;)]}%…";
    size_t end = i + 1;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
    const std::u32string cp = text::decode(s.substr(i, end - i));
    return cp.size() == 1 && kClosers.find(cp[0]) != std::u32string::npos;
}

// Adds words while the joined line still fits; otherwise the line is emitted and the word opens
// the next one. A wrap of 0 or less turns wrapping off. At least one line is always added, so an
// empty paragraph remains as a blank line.
void wrapParagraph(const std::vector<Face>& font, const std::string& para, float wrap,
                   std::vector<std::string>& out) {
    if (wrap <= 0.f || textWidth(font, para) <= wrap) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        size_t space = para.find(' ', i);
        std::string word = para.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? para.size() : space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= wrap) {
            line = candidate;
            continue;
        }
        if (!line.empty())
            out.push_back(line);
        // A word wider than the box is cut between characters.
        while (!word.empty() && textWidth(font, word) > wrap) {
            // Shortens the piece by one character at a time until it fits, which never splits a
            // UTF-8 sequence. If three letters of "abcde" fit, `cut` goes 5, 4, 3.
            size_t cut = word.size();
            while (cut > 0 && textWidth(font, word.substr(0, cut)) > wrap) cut = prevCodepoint(word, cut);
            // Not even one character fits. One is taken anyway, so each pass shortens `word` and
            // the loop ends.
            if (cut == 0) {
                cut = prevCodepoint(word, word.size()) == 0 ? word.size() : 1;
                while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
            }
            // Closing punctuation and small kana never start a line (they go with the character
            // before), as Chinese and Japanese typesetting wants.
            for (int back = 0; back < 2 && cut < word.size() && noLineStart(word, cut); ++back) {
                const size_t before = prevCodepoint(word, cut);
                // Stopping here leaves at least one character in the piece, so the loop still
                // advances. When "日本。" would be cut before "。", the cut moves back to before "本",
                // and "本。" goes to the next line.
                if (before == 0)
                    break;
                cut = before;
            }
            out.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        line = word;
    }
    out.push_back(line);
}

}  // namespace

// Tries the asked font, then kFallbackFont, and returns an empty string if both are missing, which
// the other functions take as no font. A missing path is logged once per process.
std::string TextRasterizer::resolveFont(const std::string& fontPath) {
    static std::set<std::string> reported;
    if (!fontPath.empty()) {
        std::string full = FileUtils::get().fullPathForFilename(fontPath);
        if (!full.empty())
            return full;
        if (reported.insert(fontPath).second)
            logWarning("Label: font '%s' not found, using %s", fontPath.c_str(), kFallbackFont);
    }
    if (FileUtils::get().fullPathForFilename(kFallbackFont).empty()) {
        if (reported.insert(kFallbackFont).second)
            logWarning("Label: the fallback font %s is missing", kFallbackFont);
        return "";
    }
    return kFallbackFont;
}

std::vector<TextRasterizer::RunInfo> TextRasterizer::describeLine(const std::string& line,
                                                                  const std::string& resolvedFont,
                                                                  int pixelSize) {
    std::vector<RunInfo> out;
    if (resolvedFont.empty())
        return out;
    const std::vector<Face> chain = faceChain(resolvedFont, pixelSize);
    const LaidLine laid = layLine(chain, line);
    for (const LaidRun& r : laid.runs) {
        RunInfo info;
        info.text = r.utf8;
        info.rtl = r.rtl;
        // Runs are matched to chain entries by font pointer, since the shared cache gives one
        // object per path, index and size. Faces that were not opened are still null and match no
        // run.
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i].font == r.font)
                info.face = i == 0 ? resolvedFont : chain[i].path;
        out.push_back(info);
    }
    return out;
}

void TextRasterizer::setLanguage(const std::string& tag) {
    textLanguage() = tag;
}

const std::string& TextRasterizer::language() {
    return textLanguage();
}

namespace {
std::vector<std::string> breakWith(const std::vector<Face>& chain, const std::string& text, float wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The `<=` lets a text ending in a newline produce a last empty line: "a\n" gives "a" and "".
    // Empty text gives one empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        wrapParagraph(chain, para, wrapWidth, lines);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

std::vector<std::string> TextRasterizer::breakLines(const std::string& text, const std::string& resolvedFont,
                                                    int pixelSize, float wrapWidth) {
    if (resolvedFont.empty())
        return {};
    const std::vector<Face> chain = faceChain(resolvedFont, pixelSize);
    if (chain.empty() || chain.front().font == nullptr)
        return {};
    return breakWith(chain, text, wrapWidth);
}

// Returns false only when the font cannot be opened. Text with nothing to draw returns true with a
// 0x0 size and no pixels, though lineHeight is set.
bool TextRasterizer::rasterize(const std::string& text, const std::string& resolvedFont, int pixelSize,
                               float wrapWidth, float lineSpacing, TextHAlign align, TextRaster& out) {
    out = TextRaster();
    if (pixelSize <= 0)
        pixelSize = 1;
    TTF_Font* font = resolvedFont.empty() ? nullptr : openFont(resolvedFont, pixelSize);
    if (!font)
        return false;
    const std::vector<Face> chain = faceChain(resolvedFont, pixelSize);
    std::vector<std::string> lines = breakWith(chain, text, wrapWidth);
    std::vector<LaidLine> laid;
    laid.reserve(lines.size());
    for (const std::string& l : lines) laid.push_back(layLine(chain, l));

    // Lines take the metrics of every face the text uses, so a line of Arabic or Japanese under
    // a Latin one neither clips nor overlaps it.
    int ascent = TTF_FontAscent(font), descent = -TTF_FontDescent(font), lineSkip = TTF_FontLineSkip(font);
    for (const LaidLine& l : laid)
        for (const LaidRun& r : l.runs) {
            if (r.font == font)
                continue;
            // The largest ascent fixes the baseline for all lines. If the main font has ascent 22
            // and a fallback face 30, runs in the main font are drawn 8 pixels lower.
            ascent = std::max(ascent, TTF_FontAscent(r.font));
            descent = std::max(descent, -TTF_FontDescent(r.font));
            lineSkip = std::max(lineSkip, TTF_FontLineSkip(r.font));
        }
    const int fontHeight = std::max(TTF_FontHeight(font), ascent + descent);
    const int skip = std::max(1, lineSkip + static_cast<int>(lineSpacing));
    out.lineHeight = skip;
    int maxW = 0;
    for (const LaidLine& l : laid) maxW = std::max(maxW, l.width);
    // With wrapping on, the bitmap is at least as wide as the box, so lines are aligned within the
    // box and not just against the longest line.
    if (wrapWidth > 0.f)
        maxW = std::max(maxW, static_cast<int>(wrapWidth + 0.5f));
    out.width = maxW;
    // The last line takes the full font height instead of a skip: three lines with skip 20 and
    // font height 24 need 20 * 2 + 24 = 64.
    out.height = lines.empty() ? 0 : skip * static_cast<int>(lines.size() - 1) + fontHeight;
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return true;
    }
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 0; i < laid.size(); ++i) {
        const LaidLine& line = laid[i];
        // A right-to-left line starts at the right: "left" alignment means its start.
        TextHAlign a = align;
        if (line.rtlBase && a == TextHAlign::Left)
            a = TextHAlign::Right;
        // maxW is at least the width of each line, so x is not negative. With maxW 200 and a line
        // of 120, the left, right and centre positions are 0, 80 and 40.
        int x = a == TextHAlign::Left    ? 0
                : a == TextHAlign::Right ? maxW - line.width
                                         : (maxW - line.width) / 2;
        int y = static_cast<int>(i) * skip;
        out.lines.push_back(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(line.width),
                                 static_cast<float>(fontHeight)));
        for (const LaidRun& run : line.runs) {
            const int runX = x;
            // Advancing before the early exits below means a run that cannot be drawn still leaves
            // its gap, and later runs keep their places.
            x += run.width;
            if (run.utf8.empty())
                continue;
            // Laying out other runs may have changed the shared font's direction and script since
            // this run was measured.
            prepareFont(run.font, run.rtl, run.script);
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s)
                continue;
            // This format has the bytes in R, G, B, A order on every platform, so the copy can
            // read alpha at offset 3.
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!conv)
                continue;
            // Baselines line up across faces.
            const int runY = y + ascent - TTF_FontAscent(run.font);
            if (SDL_MUSTLOCK(conv))
                SDL_LockSurface(conv);
            for (int row = 0; row < conv->h; ++row) {
                int dy = runY + row;
                if (dy < 0 || dy >= out.height)
                    continue;
                const uint8_t* src =
                    static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(conv->pitch) * row;
                for (int col = 0; col < conv->w; ++col) {
                    int dx = runX + col;
                    if (dx < 0 || dx >= out.width)
                        continue;
                    uint8_t* d = &out.rgba[(static_cast<size_t>(dy) * out.width + dx) * 4];
                    uint8_t alpha = src[col * 4 + 3];
                    // The colour stays white and only alpha varies. Where the surfaces of two runs
                    // overlap the larger alpha wins, so the transparent margin of one does not
                    // erase the glyph edge of the other.
                    d[0] = d[1] = d[2] = 255;
                    d[3] = std::max(d[3], alpha);
                }
            }
            if (SDL_MUSTLOCK(conv))
                SDL_UnlockSurface(conv);
            SDL_FreeSurface(conv);
        }
    }
    return true;
}

}  // namespace eng
