#include <cmath>

#include "Art.h"

namespace assetgen {

namespace {
// A closed polygon through the points (x, y pairs).
void polygon(cairo_t* cr, const double* xy, int points) {
    cairo_move_to(cr, xy[0], xy[1]);
    for (int i = 1; i < points; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}
}  // namespace

Pic jewelFragment(const Rgb& base) {
    // A broken-off corner of the square's stone: an irregular five-sided shard, lit from the top
    // left like the squares, with the same table gradient, a facet line and a sparkle.
    auto p = std::make_unique<Picture>(32, 32);
    cairo_t* cr = p->cr();
    const double shard[] = {6, 4, 24, 2, 30, 15, 20, 30, 3, 22};
    polygon(cr, shard, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(3, 2, 30, 30);
    Rgb hi = lighter(base, 0.5), lo = darker(base, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, darker(base, 0.55), 0.85);
    cairo_stroke(cr);
    // The cut faces: a light one on top, a dark one below the ridge.
    const double top[] = {6, 4, 24, 2, 17, 13};
    polygon(cr, top, 3);
    setColour(cr, lighter(base, 0.65), 0.55);
    cairo_fill(cr);
    const double low[] = {17, 13, 30, 15, 20, 30};
    polygon(cr, low, 3);
    setColour(cr, darker(base, 0.3), 0.5);
    cairo_fill(cr);
    glow(cr, 11, 8, 6, {1, 1, 1}, 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    starPath(cr, 11, 8, 3.5, 1, 4);
    cairo_fill(cr);
    return p;
}

Pic spark(int size, const Rgb& c) {
    // A four-pointed flash on a soft glow: the bright bits of bursts and sweeps.
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    const double h = size / 2.0;
    glow(cr, h, h, h, c, 0.7);
    starPath(cr, h, h, h * 0.95, h * 0.16, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return p;
}

Pic lightningBolt(int w, int h) {
    // A zig-zag bolt, white core and blue rim, for the magnet's charge.
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    glow(cr, w / 2.0, h / 2.0, std::fmin(w, h) / 2.0, hex(0x9FD8FF), 0.45);
    const double bolt[] = {w * 0.58, h * 0.04, w * 0.22, h * 0.55, w * 0.47, h * 0.55,
                           w * 0.36, h * 0.96, w * 0.80, h * 0.40, w * 0.54, h * 0.40};
    polygon(cr, bolt, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0x3D8BFF));
    cairo_stroke_preserve(cr);
    fillVertical(cr, 0, h, hex(0xFFFFFF), hex(0xBFE6FF));
    cairo_new_path(cr);
    return p;
}

Pic treasureChest(int w, int h, bool open) {
    // A small wooden chest with gold bands; open, the lid stands up and the inside glows.
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    const Rgb wood = hex(0xB0642A), gold = hex(0xFFC83A);
    const double bodyY = h * 0.48, bodyH = h * 0.46;
    if (open) {
        glow(cr, w / 2.0, bodyY, w * 0.5, hex(0xFFF0A0), 0.8);
        roundRect(cr, w * 0.1, h * 0.06, w * 0.8, h * 0.34, 8);
    } else {
        roundRect(cr, w * 0.08, h * 0.2, w * 0.84, h * 0.34, 12);
    }
    fillVertical(cr, 0, bodyY, lighter(wood, 0.25), wood);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, darker(wood, 0.5));
    cairo_stroke(cr);
    roundRect(cr, w * 0.08, bodyY, w * 0.84, bodyH, 6);
    fillVertical(cr, bodyY, bodyY + bodyH, wood, darker(wood, 0.3));
    setColour(cr, darker(wood, 0.5));
    cairo_stroke(cr);
    // Bands and the lock.
    for (double x : {0.24, 0.76}) {
        cairo_rectangle(cr, w * x - 4, bodyY, 8, bodyH);
        fillVertical(cr, bodyY, bodyY + bodyH, lighter(gold, 0.3), darker(gold, 0.2));
        cairo_new_path(cr);
    }
    roundRect(cr, w * 0.43, bodyY - 6, w * 0.14, 18, 3);
    fillVertical(cr, bodyY - 6, bodyY + 12, lighter(gold, 0.4), darker(gold, 0.25));
    setColour(cr, darker(gold, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return p;
}

Pic rotateArrows(int size, const Rgb& c) {
    // Two curved arrows chasing each other round: the turn of a piece.
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    const double h = size / 2.0, r = size * 0.36;
    cairo_set_line_width(cr, size * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 2; ++k) {
        double a0 = k * M_PI + 0.35, a1 = a0 + M_PI - 0.8;
        cairo_new_path(cr);
        cairo_arc(cr, h, h, r, a0, a1);
        setColour(cr, c);
        cairo_stroke(cr);
        double tx = h + r * std::cos(a1), ty = h + r * std::sin(a1);
        double dx = -std::sin(a1), dy = std::cos(a1);  // the direction of travel
        double nx = std::cos(a1), ny = std::sin(a1);
        const double s = size * 0.12;
        cairo_move_to(cr, tx + dx * s * 1.4, ty + dy * s * 1.4);
        cairo_line_to(cr, tx + nx * s, ty + ny * s);
        cairo_line_to(cr, tx - nx * s, ty - ny * s);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    return p;
}

Pic drape(int w, int h, const Rgb& c) {
    // A stage curtain cloth in soft folds, for the level map's theme.
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    const int folds = 6;
    for (int i = 0; i < folds; ++i) {
        double x0 = w * i / static_cast<double>(folds), x1 = w * (i + 1) / static_cast<double>(folds);
        cairo_rectangle(cr, x0, 0, x1 - x0 + 1, h);
        cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
        Rgb lo = darker(c, 0.35), hi = lighter(c, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(g, 0.5, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // A gold fringe along the bottom.
    cairo_rectangle(cr, 0, h - 14, w, 14);
    fillVertical(cr, h - 14, h, hex(0xFFE27A), hex(0xD9961A));
    cairo_new_path(cr);
    return p;
}

}  // namespace assetgen
