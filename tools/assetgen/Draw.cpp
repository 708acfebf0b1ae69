/*
 * Turns colours, shapes and text into Cairo calls on the caller's context. roundRect and starPath
 * only add to the current path, while the panel, glow, shadow and text functions also paint. The
 * larger ones build on the small ones: glossyPanel and softShadow use roundRect, and drawText
 * places glyphs through textPath and colours them with fillVertical. Because fillVertical keeps
 * the path, its callers clear it before starting the next shape.
 */
#include "Draw.h"

#include <cmath>

namespace assetgen {

// Reads 0xRRGGBB and ignores the top byte: 0x3A1E80 gives 58/255, 30/255 and 128/255, about 0.23,
// 0.12 and 0.50.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate past them.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(const Rgb& c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(const Rgb& c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void setColour(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Arcs larger than half the shorter side would overlap, so a 100x20 box asked for radius 30
    // gets 10 and becomes a pill.
    r = std::fmin(r, std::fmin(w, h) / 2);
    // Without a new sub-path, Cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner corners; five points give ten corners,
        // 36 degrees apart.
        double a = -M_PI / 2 + i * M_PI / points;
        double rad = (i % 2 == 0) ? outer : inner;
        double x = cx + std::cos(a) * rad, y = cy + std::sin(a) * rad;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this only drops ours.
    cairo_pattern_destroy(p);
}

// The arc joins whatever path is current, so call this with an empty path.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
    const int steps = 8;
    // Eight filled shapes, largest first, each with an eighth of alpha. The overlap darkens
    // towards the middle: alpha 0.4 paints layers of 0.05, which add up to about 0.34 at the
    // centre and 0.05 at the rim.
    for (int i = steps; i >= 1; --i) {
        double s = spread * i / steps;
        roundRect(cr, x - s, y - s, w + 2 * s, h + 2 * s, r + s);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_fill(cr);
    }
}

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& top,
                 const Rgb& bottom, const Rgb& border, double borderWidth) {
    roundRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, top, bottom);
    // The body path is still current here; left in place, it would become part of the clip path
    // below.
    cairo_new_path(cr);
    // Upper sheen: a lighter band over the top third.
    cairo_save(cr);
    roundRect(cr, x, y, w, h, r);
    // The clip holds the sheen inside the rounded corners, and the restore below lifts it before
    // the border is drawn.
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    roundRect(cr, x + borderWidth, y + borderWidth, w - 2 * borderWidth, h * 0.5, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    if (borderWidth > 0) {
        cairo_set_line_width(cr, borderWidth);
        // Inset by half the line width so the stroke stays inside the box: a border of 4 runs from
        // 0 to 4 pixels in from the edge.
        roundRect(cr, x + borderWidth / 2, y + borderWidth / 2, w - borderWidth, h - borderWidth, r);
        setColour(cr, border);
        cairo_stroke(cr);
    }
}

namespace {
// Centres the ink box, not the advance box, on (cx, cy). With y_bearing -30, height 30 and cy 50,
// the baseline lands at 65 and the ink spans 35 to 65. top and height return that span for the
// gradient.
void textPath(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& s, double& top,
              double& height) {
    cairo_set_font_face(cr, s.face);
    cairo_set_font_size(cr, s.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double x = cx - (e.x_bearing + e.width / 2);
    double y = cy - (e.y_bearing + e.height / 2);
    top = y + e.y_bearing;
    height = e.height;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
}
}  // namespace

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& s) {
    double top = 0, height = 0;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (s.shadowOffset > 0) {
        textPath(cr, text, cx, cy + s.shadowOffset, s, top, height);
        cairo_set_source_rgba(cr, 0, 0, 0, s.shadowAlpha);
        if (s.outlineWidth > 0) {
            cairo_set_line_width(cr, s.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    textPath(cr, text, cx, cy, s, top, height);
    if (s.outlineWidth > 0) {
        // The stroke is centred on the glyph edge and the fill then covers its inner half, so
        // double width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, s.outlineWidth * 2);
        setColour(cr, s.outline);
        cairo_stroke_preserve(cr);
    }
    // Text without ink, such as a space, has height 0; the minimum of 1 keeps the gradient from
    // collapsing.
    fillVertical(cr, top, top + std::fmax(height, 1.0), s.top, s.bottom);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Leaves the style's face and size set on cr. The result excludes outline and shadow, so callers
// add room for those.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& s, double& w, double& h) {
    cairo_set_font_face(cr, s.face);
    cairo_set_font_size(cr, s.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    w = e.width;
    h = e.height;
}

// The state wraps modulo 2^32. Dropping its low 8 bits leaves 24, and dividing by 2^24 keeps the
// result below 1.
double Lcg::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
}

}  // namespace assetgen
