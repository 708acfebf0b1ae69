/*
 * Draws the square-sized pictures of the board with cairo: stones, the star and ice laid over
 * them, empty and guide cells, a shadow and gems. A drawing function makes its own transparent
 * Picture, paints from back to front through that picture's cairo context and hands ownership to
 * the caller. Plain and disabled stones share one painter, jewelBody, so they differ in colour
 * alone. Nothing is kept between calls, but within one the cairo path, line width and source carry
 * over from step to step, so the order of the calls matters.
 */
#include <cmath>

#include "Art.h"

namespace assetgen {

// File numbers start at 1, so 1 reads entry 0 and 7 the last entry. Anything outside 1..7 gets a
// neutral grey instead of reading past the table.
Rgb jewelColour(int fileNum) {
    static const uint32_t kColours[kJewelColours] = {0xE8344A, 0xF7882A, 0xF6CB2F, 0x4CC84A,
                                                     0x2EC4D6, 0x3D7BEA, 0xA24BE0};
    if (fileNum < 1 || fileNum > kJewelColours)
        return hex(0x9099A8);
    return hex(kColours[fileNum - 1]);
}

namespace {
// The faceted jewel body: a bevelled rounded square with a bright table in the middle.
void jewelBody(cairo_t* cr, const Rgb& base, double size) {
    // The margin, corner radius and facet width are fixed pixels and do not scale with size. At 64
    // the body spans 2..62 across and 2..61 down, while the shadow reaches 64, so a 3-pixel strip
    // of it shows below.
    const double m = 2, s = size - 2 * m, r = 10;
    // Soft shadow inside the cell so squares read as raised.
    roundRect(cr, m, m + 2, s, s, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    // Outer bevel: light from the top left.
    roundRect(cr, m, m, s, s - 1, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(m, m, m + s, m + s);
    Rgb hi = lighter(base, 0.45), lo = darker(base, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to a pattern set as source, so this drops only the local
    // one; without it every stone would leak a gradient.
    cairo_pattern_destroy(p);
    // Side facets: darker bottom and right, lighter top and left, as a cut stone.
    const double b = 8;
    double x0 = m, y0 = m, x1 = m + s, y1 = m + s - 1;
    auto facet = [cr](double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                      const Rgb& c, double a) {
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, dx, dy);
        cairo_close_path(cr);
        setColour(cr, c, a);
        cairo_fill(cr);
    };
    // The facets have square outer corners, so they are clipped to the rounded body. A clip can
    // only shrink, hence the save and restore: without them the later outline would be cut as
    // well.
    cairo_save(cr);
    roundRect(cr, m, m, s, s - 1, r);
    cairo_clip(cr);
    // Neighbouring facets share their slanted edges and meet like a picture frame. At size 64 the
    // top one runs (2,2), (62,2), (54,10), (10,10), which leaves 10..54 by 10..53 for the table.
    facet(x0, y0, x1, y0, x1 - b, y0 + b, x0 + b, y0 + b, lighter(base, 0.6), 0.55);
    facet(x0, y0, x0 + b, y0 + b, x0 + b, y1 - b, x0, y1, lighter(base, 0.3), 0.45);
    facet(x1, y0, x1, y1, x1 - b, y1 - b, x1 - b, y0 + b, darker(base, 0.25), 0.55);
    facet(x0, y1, x0 + b, y1 - b, x1 - b, y1 - b, x1, y1, darker(base, 0.45), 0.6);
    cairo_restore(cr);
    // The table: a gradient face with a glossy highlight.
    roundRect(cr, x0 + b, y0 + b, s - 2 * b, s - 1 - 2 * b, 5);
    fillVertical(cr, y0 + b, y1 - b, lighter(base, 0.2), darker(base, 0.08));
    // Drops the table's path, so that it does not become part of the clip built next.
    cairo_new_path(cr);
    cairo_save(cr);
    roundRect(cr, x0 + b, y0 + b, s - 2 * b, s - 1 - 2 * b, 5);
    cairo_clip(cr);
    cairo_move_to(cr, x0 + b, y0 + b);
    cairo_line_to(cr, x1 - b, y0 + b);
    cairo_line_to(cr, x0 + b, y1 - b - 10);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    // Sparkle in the upper left.
    glow(cr, x0 + 15, y0 + 14, 9, {1, 1, 1}, 0.75);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    starPath(cr, x0 + 15, y0 + 14, 5, 1.4, 4);
    cairo_fill(cr);
    // Thin dark outline keeps neighbours apart.
    cairo_set_line_width(cr, 1.2);
    // Inset by half the line width, so the stroke's outer edge falls exactly on the body's edge:
    // 2.6 - 0.6 = 2.
    roundRect(cr, m + 0.6, m + 0.6, s - 1.2, s - 2.2, r);
    setColour(cr, darker(base, 0.55), 0.8);
    cairo_stroke(cr);
}
}  // namespace

Pic jewel(const Rgb& base) {
    auto p = std::make_unique<Picture>(64, 64);
    jewelBody(p->cr(), base, 64);
    return p;
}

Pic jewelDisabled() {
    return jewel(hex(0x6F7584));
}

Pic starOverlay(bool disabled) {
    auto p = std::make_unique<Picture>(64, 64);
    cairo_t* cr = p->cr();
    Rgb gold = disabled ? hex(0xB9BCC4) : hex(0xFFD640);
    glow(cr, 32, 32, 26, disabled ? hex(0xFFFFFF) : hex(0xFFF3A0), 0.5);
    starPath(cr, 32, 33, 19, 8);
    setColour(cr, darker(gold, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill on the same path: the fill then covers the inner half of the 3-pixel
    // line, leaving a rim of 1.5 pixels outside the star.
    cairo_stroke_preserve(cr);
    fillVertical(cr, 14, 52, lighter(gold, 0.5), darker(gold, 0.15));
    cairo_new_path(cr);
    starPath(cr, 32, 31, 10, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    return p;
}

Pic emptyCell() {
    auto p = std::make_unique<Picture>(64, 64);
    cairo_t* cr = p->cr();
    roundRect(cr, 2, 2, 60, 60, 9);
    fillVertical(cr, 2, 62, hex(0x1B1E48), hex(0x252A5E), 0.9);
    cairo_new_path(cr);
    // Inset: dark rim on top, faint light below.
    cairo_set_line_width(cr, 2);
    roundRect(cr, 3, 3, 58, 58, 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 61);
    cairo_line_to(cr, 54, 61);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_stroke(cr);
    return p;
}

Pic guideCell() {
    auto p = std::make_unique<Picture>(64, 64);
    cairo_t* cr = p->cr();
    roundRect(cr, 3, 3, 58, 58, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    return p;
}

Pic iceOverlay(int layers) {
    auto p = std::make_unique<Picture>(64, 64);
    cairo_t* cr = p->cr();
    // Opacity grows with the layers: 0.45 for one, 0.6 for two, 0.75 for three.
    double a = 0.3 + 0.15 * layers;
    roundRect(cr, 2, 2, 60, 59, 10);
    fillVertical(cr, 2, 62, hex(0xE6FBFF), hex(0x8FD8F5), a);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    // Strokes the outline still in place from the fill above, so no new path may be started in
    // between.
    cairo_stroke(cr);
    // Cracks: more layers, more lines.
    Lcg rnd(40 + layers);
    cairo_set_line_width(cr, 1.3);
    for (int i = 0; i < layers * 2; ++i) {
        double x = 12 + rnd.next() * 40, y = 12 + rnd.next() * 40;
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k) {
            x += (rnd.next() - 0.5) * 22;
            y += (rnd.next() - 0.5) * 22;
            // Only the drawn point is held within 6..58; x and y themselves run on unclamped, so a
            // crack that strays outside follows the border until its steps lead back.
            cairo_line_to(cr, std::fmin(58, std::fmax(6, x)), std::fmin(58, std::fmax(6, y)));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 10, 22);
    cairo_line_to(cr, 22, 10);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    return p;
}

Pic jewelShadow() {
    auto p = std::make_unique<Picture>(64, 32);
    cairo_t* cr = p->cr();
    cairo_save(cr);
    cairo_translate(cr, 32, 16);
    // Scaling after the move to the centre flattens the round glow about its own middle: radius 31
    // becomes about 14 in height, which fits the 16 pixels above and below.
    cairo_scale(cr, 1, 0.45);
    glow(cr, 0, 0, 31, {0, 0, 0}, 0.8);
    cairo_restore(cr);
    return p;
}

Pic gem(int fileNum) {
    auto p = std::make_unique<Picture>(64, 64);
    cairo_t* cr = p->cr();
    static const uint32_t kGems[] = {0xFF4F7B, 0x3FD0FF, 0x6BE36B, 0xFFC93C,
                                     0xB86BFF, 0xFF8A3D, 0x4DE1C1, 0xF5F5FF};
    // Wraps round instead of falling back to grey as jewelColour does: 9 gives the first colour
    // and 0 the last. The added 800 keeps the index from going negative for numbers down to -799.
    Rgb c = hex(kGems[(fileNum - 1 + 800) % 8]);
    // A brilliant-cut diamond: crown over pavilion.
    double cx = 32, top = 12, mid = 26, bottom = 56;
    glow(cr, cx, 34, 30, lighter(c, 0.3), 0.35);
    cairo_move_to(cr, 14, mid);
    cairo_line_to(cr, 22, top);
    cairo_line_to(cr, 42, top);
    cairo_line_to(cr, 50, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    setColour(cr, darker(c, 0.55));
    cairo_stroke_preserve(cr);
    fillVertical(cr, top, bottom, lighter(c, 0.35), darker(c, 0.2));
    cairo_new_path(cr);
    // The crown's flat top and, below it, the middle of the pavilion are lightened by different
    // amounts; the edge between them at mid makes the cut visible.
    cairo_move_to(cr, 22, top);
    cairo_line_to(cr, 42, top);
    cairo_line_to(cr, 38, mid);
    cairo_line_to(cr, 26, mid);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_move_to(cr, 26, mid);
    cairo_line_to(cr, 38, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    starPath(cr, 25, 17, 5, 1.3, 4);
    cairo_fill(cr);
    return p;
}

// At 96 pixels the light is half as wide again as a 64-pixel square, so it does not share the cell
// size of the gem picture.
Pic gemEffect() {
    return radialLight(96, hex(0xFFF6C8));
}

}  // namespace assetgen
