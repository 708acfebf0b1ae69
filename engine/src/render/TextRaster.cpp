#include "render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

namespace {

// Fonts stay open for the process's life and are closed at exit.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    ~FontCache() {
        for (auto& kv : fonts)
            if (kv.second)
                TTF_CloseFont(kv.second);
        if (TTF_WasInit())
            TTF_Quit();
    }
};

TTF_Font* openFont(const std::string& path, int size) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    auto key = std::make_pair(path, size);
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logWarning("Label: the font engine does not start: %s", TTF_GetError());
        fonts[key] = nullptr;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f)
        logWarning("Label: cannot open font %s: %s", path.c_str(), TTF_GetError());
    fonts[key] = f;
    return f;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Start of the UTF-8 sequence before `i`.
size_t prevCodepoint(const std::string& s, size_t i) {
    if (i == 0)
        return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

void wrapParagraph(TTF_Font* font, const std::string& para, float wrap, std::vector<std::string>& out) {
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
            size_t cut = word.size();
            while (cut > 0 && textWidth(font, word.substr(0, cut)) > wrap) cut = prevCodepoint(word, cut);
            if (cut == 0) {
                cut = prevCodepoint(word, word.size()) == 0 ? word.size() : 1;
                while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
            }
            out.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        line = word;
    }
    out.push_back(line);
}

}  // namespace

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

std::vector<std::string> TextRasterizer::breakLines(const std::string& text, const std::string& resolvedFont,
                                                    int pixelSize, float wrapWidth) {
    std::vector<std::string> lines;
    TTF_Font* font = resolvedFont.empty() ? nullptr : openFont(resolvedFont, pixelSize);
    if (!font)
        return lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        wrapParagraph(font, para, wrapWidth, lines);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

bool TextRasterizer::rasterize(const std::string& text, const std::string& resolvedFont, int pixelSize,
                               float wrapWidth, float lineSpacing, TextHAlign align, TextRaster& out) {
    out = TextRaster();
    if (pixelSize <= 0)
        pixelSize = 1;
    TTF_Font* font = resolvedFont.empty() ? nullptr : openFont(resolvedFont, pixelSize);
    if (!font)
        return false;
    std::vector<std::string> lines = breakLines(text, resolvedFont, pixelSize, wrapWidth);
    const int skip = std::max(1, TTF_FontLineSkip(font) + static_cast<int>(lineSpacing));
    out.lineHeight = skip;
    std::vector<int> widths;
    int maxW = 0;
    for (const std::string& l : lines) {
        widths.push_back(textWidth(font, l));
        maxW = std::max(maxW, widths.back());
    }
    if (wrapWidth > 0.f)
        maxW = std::max(maxW, static_cast<int>(wrapWidth + 0.5f));
    const int fontHeight = TTF_FontHeight(font);
    out.width = maxW;
    out.height = lines.empty() ? 0 : skip * static_cast<int>(lines.size() - 1) + fontHeight;
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return true;
    }
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = align == TextHAlign::Left    ? 0
                : align == TextHAlign::Right ? maxW - widths[i]
                                             : (maxW - widths[i]) / 2;
        int y = static_cast<int>(i) * skip;
        out.lines.push_back(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(widths[i]),
                                 static_cast<float>(fontHeight)));
        if (lines[i].empty())
            continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s)
            continue;
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!conv)
            continue;
        if (SDL_MUSTLOCK(conv))
            SDL_LockSurface(conv);
        for (int row = 0; row < conv->h; ++row) {
            int dy = y + row;
            if (dy < 0 || dy >= out.height)
                continue;
            const uint8_t* src =
                static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(conv->pitch) * row;
            for (int col = 0; col < conv->w; ++col) {
                int dx = x + col;
                if (dx < 0 || dx >= out.width)
                    continue;
                uint8_t* d = &out.rgba[(static_cast<size_t>(dy) * out.width + dx) * 4];
                uint8_t a = src[col * 4 + 3];
                d[0] = d[1] = d[2] = 255;
                d[3] = std::max(d[3], a);
            }
        }
        if (SDL_MUSTLOCK(conv))
            SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    }
    return true;
}

}  // namespace eng
