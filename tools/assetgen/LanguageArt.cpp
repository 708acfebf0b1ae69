/*
 * Draws the translated captions of each language and groups them into one sheet per language.
 * buildLanguagePictures reads the XML tables, renders each art text with the shaper and keeps the
 * pictures in the Pack. It also records the finished languages in the list behind builtLanguages.
 * buildLanguageSheets walks that list and looks the pictures up by path, so it has to run second,
 * on the same Pack.
 */
#include "LanguageArt.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Draw.h"
#include "Pack.h"
#include "Picture.h"
#include "ShapedText.h"

#ifndef CORVANTA_LANGUAGE_TEXTS
#define CORVANTA_LANGUAGE_TEXTS ""
#endif

namespace assetgen {

namespace {

constexpr const char* kArtPrefix = "art_";
// This prefix gets its own path and a smaller picture; in a table its key reads
// "art_label_btn_close_".
constexpr const char* kCloseLabel = "label_btn_close_";

// The BCP 47 tag the shaper and the CJK faces want for a language file.
std::string tagFor(const std::string& lang) {
    static const std::map<std::string, std::string> kTags = {
        {"chinese", "zh-Hans"}, {"chinese_tradition", "zh-Hant"},
        {"japanese", "ja"},     {"korean", "ko"},
        {"arabic", "ar"},       {"farsi", "fa"},
        {"russian", "ru"},      {"vietnamese", "vi"},
        {"turkish", "tr"},      {"french", "fr"},
        {"german", "de"},       {"italian", "it"},
        {"spanish", "es"},      {"portuguese", "pt"},
        {"indonesian", "id"},   {"english", "en"},
    };
    auto it = kTags.find(lang);
    return it == kTags.end() ? std::string() : it->second;
}

// Maps each key, with "art_" cut off, to its words. The map is empty when the file cannot be
// parsed, has no "string" root or holds no art keys; a repeated key keeps its last value.
std::map<std::string, std::string> readArtTexts(const std::string& file) {
    std::map<std::string, std::string> out;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) {
        std::fprintf(stderr, "assetgen: %s is not readable XML: %s\n", file.c_str(), doc.ErrorStr());
        return out;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("string");
    if (!root)
        return out;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("item"); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test.
        if (key && value && std::string(key).rfind(kArtPrefix, 0) == 0)
            out[std::string(key).substr(std::char_traits<char>::length(kArtPrefix))] = value;
    }
    return out;
}

// A caption: white to lilac, a deep violet outline and a soft drop shadow, as wide as its words.
std::unique_ptr<Picture> caption(ShapedText& shaper, const std::string& text, double size, int height) {
    constexpr double kOutline = 4, kPad = 14, kMaxWidth = 560;
    Picture probe(2048, 512);  // large: Cairo may leave out glyphs far outside the surface
    double adv = 0, il = 0, it = 0, iw = 0, ih = 0;
    shaper.measure(probe.cr(), text, size, adv, il, it, iw, ih);
    // Outline and padding take 18 pixels on each side, leaving 524 for the ink. A caption 1048
    // wide at size 48 is therefore redrawn at 24. The test on iw avoids dividing by zero for empty
    // text.
    if (iw + 2 * (kOutline + kPad) > kMaxWidth && iw > 0) {
        size *= (kMaxWidth - 2 * (kOutline + kPad)) / iw;
        // Measured again because the height test and the centring below need the ink box at the
        // new size.
        shaper.measure(probe.cr(), text, size, adv, il, it, iw, ih);
    }
    // Fits the height after the width; shrinking again can only make the text narrower, so the
    // width limit still holds. A picture 84 high leaves 68 for the ink, one of 64 leaves 48.
    if (ih + 2 * kOutline + 8 > height && ih > 0) {
        size *= (height - 2 * kOutline - 8) / ih;
        shaper.measure(probe.cr(), text, size, adv, il, it, iw, ih);
    }
    const int w = std::max(96, static_cast<int>(std::ceil(iw + 2 * (kOutline + kPad))));
    auto p = std::make_unique<Picture>(w, height);
    cairo_t* cr = p->cr();
    // il and it are the offsets of the ink box from the pen position; subtracting them centres the
    // visible ink in the picture.
    const double x = w / 2.0 - (il + iw / 2), y = height / 2.0 - (it + ih / 2);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    // The shadow is the same outline and fill, 2 pixels lower, and has to be painted before the
    // caption that covers it.
    shaper.appendPath(cr, text, size, x, y + 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, kOutline * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    shaper.appendPath(cr, text, size, x, y);
    cairo_set_line_width(cr, kOutline * 2);
    setColour(cr, hex(0x3A1E80));
    cairo_stroke_preserve(cr);
    fillVertical(cr, y + it, y + it + std::fmax(ih, 1.0), hex(0xFFFFFF), hex(0xF2EEFF));
    cairo_new_path(cr);
    cairo_restore(cr);
    return p;
}

// Carries the language names from buildLanguagePictures to buildLanguageSheets; it lives as long
// as the process.
std::vector<std::string>& builtLanguages() {
    static std::vector<std::string> langs;
    return langs;
}

}  // namespace

std::string languageTextsDir() {
    // A variable that is set wins even when its value is empty.
    if (const char* env = std::getenv("CORVANTA_LANGUAGE_TEXTS"))
        return env;
    return CORVANTA_LANGUAGE_TEXTS;
}

void buildLanguagePictures(Pack& pack, const std::string& fontDir) {
    // The game's text face: a bold sans with Latin, Vietnamese, Cyrillic and Greek; the labels find
    // the other scripts in the system's faces behind it.
    {
        // Done before the string tables are looked up, so the pack gets its text face even when
        // there are no tables.
        std::ifstream in(fontDir + "/DejaVuSans-Bold.ttf", std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (bytes.empty())
            std::fprintf(stderr, "assetgen: %s/DejaVuSans-Bold.ttf missing; the pack has no text face\n",
                         fontDir.c_str());
        else
            pack.writeFile("fonts/arialbd.ttf", bytes);
    }
    const std::string dir = languageTextsDir();
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the check below reports it.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".xml")
            files.push_back(e.path().string());
    if (files.empty()) {
        std::fprintf(stderr, "assetgen: no string tables in '%s'; no language pictures\n", dir.c_str());
        return;
    }
    // Directory order is unspecified; sorting makes the languages come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    ShapedText shaper(fontDir);
    if (!shaper.ok())
        return;
    // Starts the list afresh so that a second build does not list a language twice.
    builtLanguages().clear();
    for (const std::string& file : files) {
        const std::string lang = std::filesystem::path(file).stem().string();
        const std::map<std::string, std::string> texts = readArtTexts(file);
        if (texts.empty())
            continue;
        // Set before any caption is drawn, since measuring and drawing both go through this
        // shaper.
        shaper.setLanguage(tagFor(lang));
        for (const auto& [prefix, words] : texts) {
            // Prefix "title_" in french.xml becomes "total_language/lan_french/title_french.png",
            // while the close label becomes "label_btn_close_french.png" outside that folder.
            const bool close = prefix == kCloseLabel;
            const std::string path =
                close ? prefix + lang + ".png" : "total_language/lan_" + lang + "/" + prefix + lang + ".png";
            // Only the sheet is shipped: the screens take these pictures as frames.
            pack.keep(path, caption(shaper, words, close ? 40 : 48, close ? 64 : 84));
        }
        builtLanguages().push_back(lang);
    }
}

void buildLanguageSheets(Pack& pack) {
    for (const std::string& lang : builtLanguages()) {
        std::vector<std::string> frames;
        // The closing slash matters: without it "lan_chinese" would also match the pictures of
        // "lan_chinese_tradition".
        const std::string folder = "total_language/lan_" + lang + "/";
        for (const auto& entry : pack.pictures())
            if (entry.first.compare(0, folder.size(), folder) == 0)
                frames.push_back(entry.first);
        // The close label lies outside the folder, so the prefix search misses it. It is looked up
        // first because sheet counts a missing frame as an error.
        if (pack.find(std::string(kCloseLabel) + lang + ".png"))
            frames.push_back(std::string(kCloseLabel) + lang + ".png");
        pack.sheet("plist/lan_" + lang + ".plist", frames);
    }
}

}  // namespace assetgen
