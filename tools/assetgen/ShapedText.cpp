/*
 * Turns a UTF-8 line into glyph outlines on a Cairo path, mixing scripts, directions and fonts.
 * The constructor opens the faces, and setLanguage reopens them when another regional CJK form is
 * needed. appendPath decodes the line, splits it into runs with chooseFace picking the font, then
 * shapes and places the runs from left to right. measure runs that same layout on a scratch path,
 * so sizes and drawn text agree. The order of the face list is shared state: index 0 is the last
 * resort, and earlier faces win.
 */
#include "ShapedText.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "render/TextRuns.h"

namespace assetgen {

namespace text = eng::text;

// One font file opened in three libraries: FreeType answers which characters it has, HarfBuzz
// shapes, and Cairo supplies the outlines. Glyph numbers pass from HarfBuzz to Cairo, so all three
// must be opened on the same path and index.
struct ShapedText::Face {
    std::string path;
    int index = 0;
    bool cjk = false, arabic = false;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    int upem = 1000;
    cairo_font_face_t* cairo = nullptr;
};

namespace {
const cairo_user_data_key_t kFtKey{};
void releaseNothing(void*) {}

struct Fallback {
    const char* file;
    bool cjk, arabic;
};
// Order is preference: each file found is opened in this order, and chooseFace takes the first
// suitable face that has the character.
const Fallback kFallbacks[] = {
    {"NotoSansArabic-Bold.ttf", false, true},   {"NotoNaskhArabic-Bold.ttf", false, true},
    {"NotoSansCJK-Bold.ttc", true, false},      {"NotoSansCJK-Regular.ttc", true, false},
    {"DroidSansFallbackFull.ttf", true, false}, {"NotoSans-Bold.ttf", false, false},
};
const char* const kSystemDirs[] = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/noto",
                                   "/usr/share/fonts/truetype/droid", "/usr/share/fonts/truetype/dejavu"};

// Face number inside a NotoSansCJK collection. Japanese and Korean match by prefix, so "ja-JP"
// gives 0; tags not matched here, the empty one included, give 2.
int cjkIndex(const std::string& tag) {
    if (tag.rfind("ja", 0) == 0)
        return 0;
    if (tag.rfind("ko", 0) == 0)
        return 1;
    if (tag == "zh-Hant")
        return 3;
    return 2;
}
}  // namespace

ShapedText::ShapedText(const std::string& fontDir) : fontDir_(fontDir) {
    FT_Library lib = nullptr;
    // On failure library_ stays null, openFaces adds nothing and ok() reports false.
    if (FT_Init_FreeType(&lib) == 0)
        library_ = lib;
    openFaces();
}

ShapedText::~ShapedText() {
    for (Face* f : faces_) {
        hb_font_destroy(f->hb);
        cairo_font_face_destroy(f->cairo);
        // The FT face stays with the library, kept until exit: Cairo may hold it in its cache.
        delete f;
    }
}

// Rebuilds the whole list, so face indices and pointers from before the call are no longer valid.
void ShapedText::openFaces() {
    for (Face* f : faces_) {
        hb_font_destroy(f->hb);
        cairo_font_face_destroy(f->cairo);
        delete f;
    }
    faces_.clear();
    if (!library_)
        return;
    auto open = [this](const std::string& path, int index, bool cjk, bool arabic) {
        FT_Face ft = nullptr;
        if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), index, &ft) != 0)
            return;
        auto* f = new Face();
        f->path = path;
        f->index = index;
        f->cjk = cjk;
        f->arabic = arabic;
        f->ft = ft;
        // HarfBuzz reads the file itself (its OpenType functions), so Cairo changing the FT face's
        // size while it draws cannot change the advances; positions come in font units.
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        // Blob, face and font are reference counted: the font keeps the face and the face keeps
        // the blob, so the destroy calls here only drop local references.
        hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
        hb_blob_destroy(blob);
        f->hb = hb_font_create(face);
        f->upem = static_cast<int>(hb_face_get_upem(face));
        hb_face_destroy(face);
        hb_font_set_scale(f->hb, f->upem, f->upem);
        f->cairo = cairo_ft_font_face_create_for_ft_face(ft, 0);
        // The FT face is attached with a callback that does nothing, so Cairo dropping its font
        // face leaves the FT face open.
        cairo_font_face_set_user_data(f->cairo, &kFtKey, ft, releaseNothing);
        faces_.push_back(f);
    };
    open(fontDir_ + "/DejaVuSans-Bold.ttf", 0, false, false);
    // The text face has to be entry 0, because chooseFace falls back to it. Without it no fallback
    // is opened either, and the list stays empty.
    if (faces_.empty()) {
        std::fprintf(stderr, "assetgen: the text face %s/DejaVuSans-Bold.ttf is missing\n", fontDir_.c_str());
        return;
    }
    for (const Fallback& fb : kFallbacks)
        for (const char* dir : kSystemDirs) {
            const std::string path = std::string(dir) + "/" + fb.file;
            // With an error code, exists() returns false instead of throwing, so a directory that
            // can't be read counts as not having the file.
            std::error_code ec;
            if (!std::filesystem::exists(path, ec))
                continue;
            const bool collection = std::string(fb.file).rfind("NotoSansCJK", 0) == 0;
            open(path, collection ? cjkIndex(language_) : 0, fb.cjk, fb.arabic);
            // The first directory holding the file wins, so the same font is not opened twice.
            break;
        }
}

void ShapedText::setLanguage(const std::string& tag) {
    // The same collection index means the same faces, so reopening is skipped. The tag is still
    // stored, since appendPath passes it to HarfBuzz.
    if (cjkIndex(tag) == cjkIndex(language_)) {
        language_ = tag;
        return;
    }
    language_ = tag;
    openFaces();
}

std::vector<std::string> ShapedText::faceFiles() const {
    std::vector<std::string> out;
    for (const Face* f : faces_) out.push_back(f->path + "#" + std::to_string(f->index));
    return out;
}

int ShapedText::chooseFace(uint32_t cp, int scriptValue, int previous) const {
    const auto script = static_cast<text::Script>(scriptValue);
    auto has = [this](int i, uint32_t c) {
        return FT_Get_Char_Index(faces_[static_cast<size_t>(i)]->ft, c) != 0;
    };
    const int n = static_cast<int>(faces_.size());
    // Common characters stay with the face before them when it has them, so they don't split a
    // run. A negative previous means there is no face yet.
    if (text::scriptOf(cp) == text::Script::Common && previous >= 0 && has(previous, cp))
        return previous;
    const bool arabic = script == text::Script::Arabic, cjk = text::isCjk(script);
    // Faces marked for the script go first even if an earlier general face also has the character;
    // the loop after this one accepts any face.
    if (arabic || cjk)
        for (int i = 0; i < n; ++i)
            if ((arabic ? faces_[static_cast<size_t>(i)]->arabic : faces_[static_cast<size_t>(i)]->cjk) &&
                has(i, cp))
                return i;
    for (int i = 0; i < n; ++i)
        if (has(i, cp))
            return i;
    // No face has the character, so the text face draws its missing-glyph shape.
    return 0;
}

double ShapedText::appendPath(cairo_t* cr, const std::string& utf8, double size, double x, double y) {
    if (faces_.empty())
        return 0;
    const std::u32string line = text::decode(utf8);
    text::LineRuns runs = text::itemize(line, [this](uint32_t cp, text::Script s, int prev) {
        return chooseFace(cp, static_cast<int>(s), prev);
    });
    double pen = x;
    // Runs come in display order, so each one starts where the pen stopped, whatever its
    // direction.
    for (size_t idx : text::visualOrder(runs.runs)) {
        const text::Run& r = runs.runs[idx];
        Face* f = faces_[static_cast<size_t>(r.face)];
        hb_buffer_t* buf = hb_buffer_create();
        std::vector<uint32_t> cps(line.begin() + static_cast<long>(r.start),
                                  line.begin() + static_cast<long>(r.end));
        // The run is passed as a complete text of its own, so shaping sees no neighbours across a
        // run boundary.
        hb_buffer_add_utf32(buf, cps.data(), static_cast<int>(cps.size()), 0, static_cast<int>(cps.size()));
        hb_buffer_set_direction(buf, r.rtl() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, hb_script_from_string(text::scriptTag(r.script), -1));
        if (!language_.empty())
            hb_buffer_set_language(buf, hb_language_from_string(language_.c_str(), -1));
        hb_shape(f->hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // Font units to user units: at size 48 with 2048 units per em, an advance of 1024 moves
        // the pen by 24.
        const double k = size / f->upem;
        std::vector<cairo_glyph_t> glyphs(count);
        double px = pen;
        // HarfBuzz returns right-to-left runs already in visual order, so the pen moves right in
        // both directions.
        for (unsigned i = 0; i < count; ++i) {
            glyphs[i].index = info[i].codepoint;
            glyphs[i].x = px + pos[i].x_offset * k;
            // Font offsets point up while Cairo's y axis points down, hence the minus.
            glyphs[i].y = y - pos[i].y_offset * k;
            px += pos[i].x_advance * k;
        }
        hb_buffer_destroy(buf);
        cairo_set_font_face(cr, f->cairo);
        cairo_set_font_size(cr, size);
        // Adds to the current path without clearing it, so the runs build up into one outline.
        cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        pen = px;
    }
    return pen - x;
}

void ShapedText::measure(cairo_t* cr, const std::string& text, double size, double& advance, double& inkLeft,
                         double& inkTop, double& inkWidth, double& inkHeight) {
    cairo_save(cr);
    // cairo_save does not cover the path, so a path the caller had begun is lost here. The
    // clearing after the extents keeps the measured outlines out of the next drawing.
    cairo_new_path(cr);
    // Laid out inside the surface: Cairo leaves glyphs far outside it out of the path.
    const double ox = 8, oy = size * 2;
    advance = appendPath(cr, text, size, ox, oy);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Removes the layout origin again. At size 40 the baseline lies at 80, so ink starting at y =
    // 50 gives inkTop -30, which is 30 above the baseline.
    inkLeft = x1 - ox;
    inkTop = y1 - oy;
    inkWidth = x2 - x1;
    inkHeight = y2 - y1;
}

}  // namespace assetgen
