/*
 * Writes the pack's files and holds its pictures in memory so that later steps can reuse them.
 * Output passes through writeFile, which creates folders and keeps the counts of files, bytes and
 * errors. add writes a picture and stores it, keep only stores it, and sheet combines stored
 * pictures by path, so the frames must be added or kept beforehand. charMap and bitmapFont draw
 * their own glyph pictures and hand them to add. Sheets and bitmap fonts share shelfPack for their
 * layout.
 */
#include "Pack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {
// Creates each folder along the path in turn: "out/plist/a.png" makes "out", then "out/plist".
// Starting at index 1 skips the leading slash of an absolute path, which would give an empty name.
bool makeParents(const std::string& file) {
    for (size_t i = 1; i < file.size(); ++i) {
        if (file[i] != '/')
            continue;
        std::string dir = file.substr(0, i);
        // A folder that already exists is the normal case, as many files share one.
        if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ext includes its dot: "plist/lan_french.plist" with ".png" gives "plist/lan_french.png". A path
// without a dot just gets ext appended.
std::string replaceExtension(const std::string& path, const std::string& ext) {
    size_t dot = path.find_last_of('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string jsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}
}  // namespace

void Pack::writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string full = outDir_ + "/" + path;
    // Empty content counts as a failure, so no zero-length file is created.
    if (bytes.empty() || !makeParents(full)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
        ++errors_;
        return;
    }
    FILE* f = std::fopen(full.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
        ++errors_;
    }
    if (f)
        std::fclose(f);
    ++files_;
    bytes_ += bytes.size();
    written_.push_back(path);
}

void Pack::writeText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Encodes as JPEG at quality 90 for a path ending in lower-case ".jpg", otherwise as PNG. The
// returned reference stays valid while the picture is stored; adding the same path again destroys
// the earlier one.
Picture& Pack::add(const std::string& path, std::unique_ptr<Picture> picture) {
    writeFile(path, endsWith(path, ".jpg") ? picture->encodeJpeg(90) : picture->encodePng());
    Picture& ref = *picture;
    pictures_[path] = std::move(picture);
    return ref;
}

// Stores without writing, for pictures that reach the pack only as frames of a sheet. The
// reference is taken before the move, which transfers ownership but leaves the picture where it
// is.
Picture& Pack::keep(const std::string& path, std::unique_ptr<Picture> picture) {
    Picture& ref = *picture;
    pictures_[path] = std::move(picture);
    return ref;
}

const Picture* Pack::find(const std::string& path) const {
    auto it = pictures_.find(path);
    return it == pictures_.end() ? nullptr : it->second.get();
}

// Fills in x and y and returns the height needed, padding included. It does not reject a rectangle
// wider than maxWidth, so the caller picks a sufficient width.
int shelfPack(std::vector<PackRect>& rects, int maxWidth, int padding) {
    // Tallest first (names break ties) so shelves waste little and the result never depends on
    // the order the caller listed the frames in.
    std::vector<PackRect*> order;
    // Sorting pointers leaves rects in the caller's order, and bitmapFont depends on that to pair
    // rects[i] with glyphs[i].
    for (auto& r : rects) order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const PackRect* a, const PackRect* b) {
        if (a->h != b->h)
            return a->h > b->h;
        if (a->w != b->w)
            return a->w > b->w;
        return a->name < b->name;
    });
    int x = padding, y = padding, shelf = 0;
    for (PackRect* r : order) {
        // With width 256 and padding 2, frames of 120x50, 120x40 and 100x30 land at (2,2), (124,2)
        // and (2,54), and the result is 86. The test on x keeps an over-wide frame from opening a
        // new shelf when the current one is still empty.
        if (x + r->w + padding > maxWidth && x > padding) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        r->x = x;
        r->y = y;
        x += r->w + padding;
        shelf = std::max(shelf, r->h);
    }
    return y + shelf + padding;
}

void Pack::sheet(const std::string& plistPath, const std::vector<std::string>& frames) {
    std::vector<PackRect> rects;
    int widest = 0;
    for (const auto& name : frames) {
        const Picture* p = find(name);
        // A missing frame is reported and counted, and the sheet is still built from the others.
        if (!p) {
            std::fprintf(stderr, "assetgen: sheet %s: no picture %s\n", plistPath.c_str(), name.c_str());
            ++errors_;
            continue;
        }
        rects.push_back({name, p->width(), p->height()});
        widest = std::max(widest, p->width());
    }
    int width = 256;
    long area = 0;
    for (auto& r : rects) area += static_cast<long>(r.w + 2) * (r.h + 2);
    while (width < widest + 4 || static_cast<long>(width) * width < area) width *= 2;
    int height = shelfPack(rects, width, 2);

    Picture atlas(width, height);
    std::string json = "{\"format\":\"corvanta-sheet\",\"version\":1,\"texture\":\"" +
                       jsonEscape(replaceExtension(plistPath, ".png")) + "\",\"frames\":{";
    // Positions are already stored in the rectangles, so reordering changes only the listing,
    // which no longer depends on the caller's order.
    std::sort(rects.begin(), rects.end(),
              [](const PackRect& a, const PackRect& b) { return a.name < b.name; });
    bool first = true;
    for (const auto& r : rects) {
        // Places the frame's top left corner at its packed position; the padding between frames is
        // left unpainted.
        cairo_set_source_surface(atlas.cr(), find(r.name)->surface(), r.x, r.y);
        cairo_paint(atlas.cr());
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "%s\n\"%s\":{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"rotated\":false,\"offsetX\":0,"
                      "\"offsetY\":0,\"sourceW\":%d,\"sourceH\":%d}",
                      first ? "" : ",", jsonEscape(r.name).c_str(), r.x, r.y, r.w, r.h, r.w, r.h);
        json += buf;
        first = false;
    }
    json += "\n}}\n";
    writeFile(replaceExtension(plistPath, ".png"), atlas.encodePng());
    // The ".plist" file holds JSON, and its texture entry names the PNG written just before.
    writeText(plistPath, json);
}

// Draws one fixed-size cell per byte of chars, side by side in a single row. Characters are
// handled byte by byte, so both strings should be ASCII.
void Pack::charMap(const std::string& path, const std::string& chars, int glyphW, int glyphH, TextStyle style,
                   const std::string& shown) {
    // shown replaces the drawn characters cell by cell, but only when its length matches;
    // otherwise chars itself is drawn.
    const std::string& art = shown.size() == chars.size() ? shown : chars;
    auto pic = std::make_unique<Picture>(glyphW * static_cast<int>(chars.size()), glyphH);
    cairo_t* cr = pic->cr();
    // Fit the tallest glyph (with its outline) into the cell height.
    double w = 0, h = 0;
    measureText(cr, "0123456789", style, w, h);
    // Scales by the digits' ink height. With glyphH 40, outline 2 and shadow 2, 30 pixels remain;
    // digits 24 high at size 32 then get size 40.
    if (h > 0)
        style.size *= (glyphH - 2 * style.outlineWidth - 4 - style.shadowOffset) / h;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::string c(1, art[i]);
        double cw = 0, ch = 0;
        measureText(cr, c, style, cw, ch);
        TextStyle s = style;
        // Only a character too wide for its cell shrinks, in its own copy of the style. With
        // glyphW 30 and outline 2, a glyph 30 wide has 24 available and is scaled by 0.8.
        if (cw + 2 * s.outlineWidth + 2 > glyphW)
            s.size *= (glyphW - 2 * s.outlineWidth - 2) / cw;
        // Raised by half the shadow offset so that glyph and shadow together sit in the middle of
        // the cell.
        drawText(cr, c, glyphW * (i + 0.5), glyphH / 2.0 - style.shadowOffset / 2, s);
    }
    add(path, std::move(pic));
}

// Writes a page picture and a text description in the BMFont format, one entry per byte of chars.
void Pack::bitmapFont(const std::string& fntPath, const std::string& chars, TextStyle style) {
    // Measure with a scratch surface first, then pack the glyph cells and draw them.
    Picture scratch(4, 4);
    cairo_t* cr = scratch.cr();
    cairo_set_font_face(cr, style.face);
    cairo_set_font_size(cr, style.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Room on each side of a glyph for the outline, plus one pixel for smoothed edges.
    const int pad = static_cast<int>(std::ceil(style.outlineWidth)) + 1;
    struct Glyph {
        char c;
        cairo_text_extents_t e;
        PackRect rect;
    };
    std::vector<Glyph> glyphs;
    std::vector<PackRect> rects;
    for (char c : chars) {
        Glyph g{c, {}, {}};
        std::string s(1, c);
        cairo_text_extents(cr, s.c_str(), &g.e);
        // A space has no ink but still needs an entry for its advance, so it gets a 1x1 cell that
        // stays undrawn.
        int w = c == ' ' ? 1 : static_cast<int>(std::ceil(g.e.width)) + 2 * pad;
        int h = c == ' ' ? 1 : static_cast<int>(std::ceil(g.e.height + style.shadowOffset)) + 2 * pad;
        rects.push_back({s, w, h});
        glyphs.push_back(g);
    }
    int width = 256;
    int height = shelfPack(rects, width, 1);
    // Doubles the width and packs again until the page is no taller than it is wide; each pass
    // overwrites the earlier positions.
    while (height > width) {
        width *= 2;
        height = shelfPack(rects, width, 1);
    }
    std::string pagePath = replaceExtension(fntPath, ".png");
    auto page = std::make_unique<Picture>(width, height);
    const int base = static_cast<int>(std::ceil(fe.ascent)) + pad;
    const int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "info face=\"DejaVu Sans Bold\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
        "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n"
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n"
        "page id=0 file=\"%s\"\nchars count=%zu\n",
        static_cast<int>(style.size), lineHeight, base, width, height, baseName(pagePath).c_str(),
        glyphs.size());
    std::string fnt = buf;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PackRect& r = rects[i];
        if (g.c != ' ') {
            cairo_save(page->cr());
            cairo_rectangle(page->cr(), r.x, r.y, r.w, r.h);
            // Confines each glyph to its own cell so its edges cannot spill into a neighbour.
            cairo_clip(page->cr());
            drawText(page->cr(), std::string(1, g.c), r.x + r.w / 2.0, r.y + (r.h - style.shadowOffset) / 2.0,
                     style);
            cairo_restore(page->cr());
        }
        int xoffset = static_cast<int>(std::floor(g.e.x_bearing)) - pad;
        // Distance from the top of the line to the top of the cell, padding included. With pad 3,
        // ascent 29.5 and y_bearing -23.4, base is 33 and the offset is 33 - 24 - 3 = 6.
        int yoffset = base + static_cast<int>(std::floor(g.e.y_bearing)) - pad;
        int xadvance = static_cast<int>(std::lround(g.e.x_advance + style.outlineWidth));
        std::snprintf(
            buf, sizeof buf,
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            static_cast<unsigned char>(g.c), r.x, r.y, r.w, r.h, g.c == ' ' ? 0 : xoffset,
            g.c == ' ' ? 0 : yoffset, xadvance);
        fnt += buf;
    }
    add(pagePath, std::move(page));
    writeText(fntPath, fnt);
}

}  // namespace assetgen
