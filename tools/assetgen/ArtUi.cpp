/*
 * Paints user-interface pictures with cairo: lights, lettering, panels, icons, buttons, bars,
 * backgrounds and the logo. A function that returns a Pic makes a new Picture, draws on it from
 * back to front through its cairo context and hands it to the caller. drawIcon instead paints into
 * a context it is given, and the buttons and iconOnly build on it. The current path is the state
 * to watch: cairo_fill and cairo_stroke use it up, while the "preserve" calls and the fillVertical
 * helper leave it for the next step. Scattered details come from generators with given seeds.
 */
#include <cmath>

#include "Art.h"

namespace assetgen {

// The glow's radius is half the size, so the light runs out at the middle of each side and the
// corners stay empty.
Pic radialLight(int size, const Rgb& c) {
    auto p = std::make_unique<Picture>(size, size);
    glow(p->cr(), size / 2.0, size / 2.0, size / 2.0, c, 0.9);
    return p;
}

Pic sweepBand(int w, int h, const Rgb& c) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // A slanted band of light, bright in its middle and fading to both sides.
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, w, 0);
    // The gradient runs straight across the width although the band leans: the light peaks on the
    // upright line x = w / 2 and is gone at both side edges, so the band's ends show no hard cut.
    cairo_pattern_add_color_stop_rgba(pat, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.5, c.r, c.g, c.b, 0.85);
    cairo_pattern_add_color_stop_rgba(pat, 1, c.r, c.g, c.b, 0);
    // The lean takes 35% of the width. With w = 90 the slant is 31.5: the upper edge runs from
    // 31.5 to 90 and the lower one from 0 to 58.5, both 58.5 wide, which makes a parallelogram.
    const double slant = w * 0.35;
    cairo_move_to(cr, slant, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w - slant, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    // The context holds its own reference to a pattern set as its source, so this gives up only
    // the reference made at creation. Without it the pattern would leak.
    cairo_pattern_destroy(pat);
    return p;
}

Pic rays(int size, const Rgb& c) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    double cx = size / 2.0, r = size / 2.0;
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cx, 0, cx, cx, r);
    cairo_pattern_add_color_stop_rgba(pat, 0, c.r, c.g, c.b, 0.8);
    cairo_pattern_add_color_stop_rgba(pat, 1, c.r, c.g, c.b, 0);
    // Twelve wedges stand 30 degrees apart, each 0.2 radians (about 11 degrees) wide. Starting at
    // the centre lets cairo_arc add the first side itself, and closing the path adds the second.
    // They stay one path, so a single fill with one gradient paints them together.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx, cx);
        cairo_arc(cr, cx, cx, r, a - 0.1, a + 0.1);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    // Drawn last, over the wedges, so their thin tips melt into one soft core of half the radius.
    glow(cr, cx, cx, r * 0.5, c, 0.6);
    return p;
}

Pic star(int size, const Rgb& c) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    double h = size / 2.0;
    starPath(cr, h, h * 1.04, h * 0.9, h * 0.38);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is 5% of the size but never thinner than 1.5: a 48 px star gets 2.4, and below
    // 30 px the lower limit takes over.
    cairo_set_line_width(cr, std::fmax(1.5, size * 0.05));
    setColour(cr, darker(c, 0.5));
    // Outline first, fill second: the fill covers the inner half of the stroke, so a 2.4 px line
    // shows about 1.2 px outside the shape. The path is kept because the fill needs it again.
    cairo_stroke_preserve(cr);
    fillVertical(cr, 0, size, lighter(c, 0.5), darker(c, 0.1));
    // fillVertical leaves the large star as the current path. Without this reset the small
    // highlight star would be added to it and the white fill would cover both.
    cairo_new_path(cr);
    starPath(cr, h, h, h * 0.45, h * 0.18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    return p;
}

// The picture's size follows from the text, so the text is measured first, then the picture is
// made, and the layers go on in order: halo, outlined letters, gloss. Only the face and the size
// are set before measuring; the margin has to hold what the outline and shadow add later.
Pic banner(const std::string& text, cairo_font_face_t* face, const Rgb& top, const Rgb& bottom,
           const Rgb& outline) {
    TextStyle s;
    s.face = face;
    s.size = 96;
    double w = 0, h = 0;
    {
        // Measuring needs a cairo context before the real picture can exist, so a throwaway 4 x 4
        // picture lends one.
        Picture probe(4, 4);
        measureText(probe.cr(), text, s, w, h);
    }
    // The cast drops the fraction and the 60 leaves about 30 px on each side for halo, outline (7)
    // and shadow (6). A text 250.7 wide gives W = 310.
    int W = static_cast<int>(w) + 60, H = static_cast<int>(h) + 60;
    auto p = std::make_unique<Picture>(W, H);
    cairo_t* cr = p->cr();
    // A soft halo behind the letters.
    cairo_save(cr);
    cairo_translate(cr, W / 2.0, H / 2.0);
    // Squashing the y axis by H / W turns the round glow into an ellipse that just reaches all
    // four sides. For 310 x 155 the scale is 0.5, so the radius of 155 becomes 77.5 in height.
    cairo_scale(cr, 1, static_cast<double>(H) / W);
    glow(cr, 0, 0, W / 2.0, lighter(top, 0.4), 0.5);
    cairo_restore(cr);
    s.top = top;
    s.bottom = bottom;
    s.outline = outline;
    s.outlineWidth = 7;
    s.shadowOffset = 6;
    // The letters sit 3 px above the middle, half the shadow offset of 6, which balances the
    // shadow below them.
    drawText(cr, text, W / 2.0, H / 2.0 - 3, s);
    // Gloss stripe across the upper half of the letters.
    TextStyle gloss = s;
    // The second pass repaints just the faces of the letters. An outline or shadow here would be
    // painted again over the finished lettering.
    gloss.outlineWidth = 0;
    gloss.shadowOffset = 0;
    cairo_save(cr);
    // The clip ends 1 px above the line the text is centred on, so the brighter colours stay in
    // the upper half. The drawText below must use the same position as the first one, or the gloss
    // would slip off the letters.
    cairo_rectangle(cr, 0, 0, W, H / 2.0 - 4);
    cairo_clip(cr);
    gloss.top = lighter(top, 0.7);
    gloss.bottom = top;
    drawText(cr, text, W / 2.0, H / 2.0 - 3, gloss);
    cairo_restore(cr);
    return p;
}

// Unlike banner, the picture's size is fixed and the text gives way: it is shrunk when too wide
// and never enlarged. Only the width is tested, so the caller picks a size that suits the height.
Pic label(int w, int h, const std::string& text, cairo_font_face_t* face, double size, const Rgb& top,
          const Rgb& bottom, const Rgb& outline, double outlineWidth) {
    auto p = std::make_unique<Picture>(w, h);
    TextStyle s;
    s.face = face;
    s.size = size;
    double tw = 0, th = 0;
    measureText(p->cr(), text, s, tw, th);
    // The outline adds its width on both sides and 4 px stay free. With w = 196, an outline of 3
    // and a text 200 wide, 206 is more than 192, so the size is multiplied by 186 / 200 = 0.93 and
    // 48 becomes 44.64.
    if (tw + 2 * outlineWidth > w - 4)
        s.size *= (w - 4 - 2 * outlineWidth) / tw;
    s.top = top;
    s.bottom = bottom;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    s.shadowOffset = outlineWidth > 0 ? 2 : 0;
    drawText(p->cr(), text, w / 2.0, h / 2.0, s);
    return p;
}

Pic panel(int w, int h, double radius, const Rgb& top, const Rgb& bottom, const Rgb& border,
          double borderWidth, double alpha) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // The panel is painted opaque into a group and the finished group is laid down once with
    // alpha. Applying alpha to each layer instead would let the fill show through the border and
    // the gloss.
    cairo_push_group(cr);
    glossyPanel(cr, 1, 1, w - 2, h - 2, radius, top, bottom, border, borderWidth);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    return p;
}

Pic tipBubble(int w, int h, int tailHeight, double tailX, const Rgb& top, const Rgb& bottom,
              const Rgb& border) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // The body takes what the tail leaves. For 354 x 150 with a tail of 44 at x = 80, bodyH is 106
    // and half is 19.8: the tail's base runs from 60.2 to 99.8 at y = 100, its tip is at (80,
    // 148), and the body ends at y = 104, overlapping the base by 4.
    const double bodyH = h - tailHeight;
    const double half = tailHeight * 0.45;
    // The tail first, so the body's border runs over its base.
    cairo_move_to(cr, tailX - half, bodyH - 6);
    cairo_line_to(cr, tailX + half, bodyH - 6);
    cairo_line_to(cr, tailX, h - 2);
    cairo_close_path(cr);
    setColour(cr, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, border);
    cairo_stroke(cr);
    glossyPanel(cr, 2, 2, w - 4, bodyH - 4, 22, top, bottom, border, 3);
    // Cover the border across the tail's base so body and tail read as one shape.
    cairo_move_to(cr, tailX - half + 3, bodyH - 6);
    // The patch is 3 px narrower than the tail on each side, which keeps the tail's own border
    // lines visible, and it narrows to a point 6 px below bodyH.
    cairo_line_to(cr, tailX + half - 3, bodyH - 6);
    cairo_line_to(cr, tailX, bodyH + 6);
    cairo_close_path(cr);
    setColour(cr, bottom);
    cairo_fill(cr);
    return p;
}

// Shapes are laid out in tenths of the size around (cx, cy), reaching roughly 5 units each way, so
// an icon scales as a whole: a size of 44 gives u = 4.4. The caller's colour, line width, caps and
// joins come back at the end, but cairo_save does not cover the path, so the caller must arrive
// with an empty one or the first fill would include it.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, const Rgb& c) {
    const double u = size / 10.0;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, c);
    switch (icon) {
        case Icon::None:
            break;
        case Icon::Pause:
            roundRect(cr, cx - 3.2 * u, cy - 4 * u, 2.2 * u, 8 * u, u * 0.6);
            roundRect(cr, cx + 1 * u, cy - 4 * u, 2.2 * u, 8 * u, u * 0.6);
            cairo_fill(cr);
            break;
        case Icon::Play:
            cairo_move_to(cr, cx - 2.5 * u, cy - 4 * u);
            cairo_line_to(cr, cx + 4 * u, cy);
            cairo_line_to(cr, cx - 2.5 * u, cy + 4 * u);
            cairo_close_path(cr);
            cairo_set_line_width(cr, u);
            // A stroke one unit wide with round joins, then the fill of the same path, gives a
            // solid triangle with rounded corners.
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
            break;
        case Icon::Home:
            cairo_move_to(cr, cx - 4.5 * u, cy - 0.2 * u);
            cairo_line_to(cr, cx, cy - 4.5 * u);
            cairo_line_to(cr, cx + 4.5 * u, cy - 0.2 * u);
            cairo_set_line_width(cr, 1.4 * u);
            cairo_stroke(cr);
            roundRect(cr, cx - 3 * u, cy - 1 * u, 6 * u, 5 * u, 0.6 * u);
            cairo_fill(cr);
            setColour(cr, darker(c, 0.6), 0.7);
            roundRect(cr, cx - 0.9 * u, cy + 1 * u, 1.8 * u, 3 * u, 0.4 * u);
            cairo_fill(cr);
            break;
        case Icon::Refresh:
            cairo_set_line_width(cr, 1.4 * u);
            // Angles grow clockwise because y points down. The arc sweeps 324 degrees, from -63 to
            // 261, leaving a gap near the top; the arrowhead below sits on its starting end, at
            // about (1.5u, -3u).
            cairo_arc(cr, cx, cy, 3.4 * u, -M_PI * 0.35, M_PI * 1.45);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + 1.2 * u, cy - 5.4 * u);
            cairo_line_to(cr, cx + 4.4 * u, cy - 3.6 * u);
            cairo_line_to(cr, cx + 1.4 * u, cy - 1.6 * u);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Icon::SoundOn:
        // Both sound icons share the loudspeaker; only what stands to its right differs, two waves
        // or a cross.
        case Icon::SoundOff:
            cairo_move_to(cr, cx - 4.5 * u, cy - 1.5 * u);
            cairo_line_to(cr, cx - 2.5 * u, cy - 1.5 * u);
            cairo_line_to(cr, cx + 0.5 * u, cy - 4 * u);
            cairo_line_to(cr, cx + 0.5 * u, cy + 4 * u);
            cairo_line_to(cr, cx - 2.5 * u, cy + 1.5 * u);
            cairo_line_to(cr, cx - 4.5 * u, cy + 1.5 * u);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_set_line_width(cr, 1.0 * u);
            if (icon == Icon::SoundOn) {
                cairo_arc(cr, cx + 0.5 * u, cy, 2.2 * u, -M_PI / 4, M_PI / 4);
                // Each wave is stroked before the next begins, as cairo_arc would otherwise draw a
                // line from the end of the first wave to the start of the second.
                cairo_stroke(cr);
                cairo_arc(cr, cx + 0.5 * u, cy, 4.0 * u, -M_PI / 4, M_PI / 4);
                cairo_stroke(cr);
            } else {
                cairo_move_to(cr, cx + 2 * u, cy - 2 * u);
                cairo_line_to(cr, cx + 5 * u, cy + 2 * u);
                cairo_move_to(cr, cx + 5 * u, cy - 2 * u);
                cairo_line_to(cr, cx + 2 * u, cy + 2 * u);
                cairo_stroke(cr);
            }
            break;
        case Icon::Close:
            cairo_set_line_width(cr, 1.6 * u);
            cairo_move_to(cr, cx - 3 * u, cy - 3 * u);
            cairo_line_to(cr, cx + 3 * u, cy + 3 * u);
            cairo_move_to(cr, cx + 3 * u, cy - 3 * u);
            cairo_line_to(cr, cx - 3 * u, cy + 3 * u);
            cairo_stroke(cr);
            break;
        case Icon::Video:
            roundRect(cr, cx - 4.5 * u, cy - 3 * u, 6.5 * u, 6 * u, u);
            cairo_fill(cr);
            cairo_move_to(cr, cx + 2.5 * u, cy - 0.8 * u);
            cairo_line_to(cr, cx + 5 * u, cy - 2.5 * u);
            cairo_line_to(cr, cx + 5 * u, cy + 2.5 * u);
            cairo_line_to(cr, cx + 2.5 * u, cy + 0.8 * u);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Icon::Cup:
            cairo_move_to(cr, cx - 3.5 * u, cy - 4 * u);
            cairo_line_to(cr, cx + 3.5 * u, cy - 4 * u);
            // The outline goes down the right wall to the stem and foot, then back up the left
            // with the same numbers mirrored. A change on one side needs its twin on the other.
            cairo_curve_to(cr, cx + 3.5 * u, cy + 1 * u, cx + 1.5 * u, cy + 1.5 * u, cx + 0.8 * u,
                           cy + 1.8 * u);
            cairo_line_to(cr, cx + 0.8 * u, cy + 3 * u);
            cairo_line_to(cr, cx + 2.5 * u, cy + 4.2 * u);
            cairo_line_to(cr, cx - 2.5 * u, cy + 4.2 * u);
            cairo_line_to(cr, cx - 0.8 * u, cy + 3 * u);
            cairo_line_to(cr, cx - 0.8 * u, cy + 1.8 * u);
            cairo_curve_to(cr, cx - 1.5 * u, cy + 1.5 * u, cx - 3.5 * u, cy + 1 * u, cx - 3.5 * u,
                           cy - 4 * u);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_set_line_width(cr, 0.8 * u);
            cairo_arc(cr, cx - 3.6 * u, cy - 2 * u, 1.5 * u, M_PI / 2, 3 * M_PI / 2);
            cairo_stroke(cr);
            // Running backwards from 90 to -90 degrees passes through 0, so this handle bulges to
            // the right; the left one runs forwards through 180.
            cairo_arc_negative(cr, cx + 3.6 * u, cy - 2 * u, 1.5 * u, M_PI / 2, -M_PI / 2);
            cairo_stroke(cr);
            break;
        case Icon::Crown:
            cairo_move_to(cr, cx - 4.5 * u, cy + 3 * u);
            cairo_line_to(cr, cx - 4.5 * u, cy - 3 * u);
            cairo_line_to(cr, cx - 2 * u, cy);
            cairo_line_to(cr, cx, cy - 4 * u);
            cairo_line_to(cr, cx + 2 * u, cy);
            cairo_line_to(cr, cx + 4.5 * u, cy - 3 * u);
            cairo_line_to(cr, cx + 4.5 * u, cy + 3 * u);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Icon::Star:
            starPath(cr, cx, cy + 0.3 * u, 4.6 * u, 2 * u);
            cairo_fill(cr);
            break;
        case Icon::Magnet:
            cairo_set_line_width(cr, 2.4 * u);
            // Flat caps end the limbs at 3.5u, where the white tips (2.2u to 3.6u) cover them.
            // Round caps would stick out 1.2u further, below the tips.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_arc(cr, cx, cy - 0.5 * u, 2.6 * u, M_PI, 2 * M_PI);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 2.6 * u, cy - 0.5 * u);
            cairo_line_to(cr, cx - 2.6 * u, cy + 3.5 * u);
            cairo_move_to(cr, cx + 2.6 * u, cy - 0.5 * u);
            cairo_line_to(cr, cx + 2.6 * u, cy + 3.5 * u);
            cairo_stroke(cr);
            setColour(cr, {1, 1, 1});
            cairo_rectangle(cr, cx - 3.8 * u, cy + 2.2 * u, 2.4 * u, 1.4 * u);
            cairo_rectangle(cr, cx + 1.4 * u, cy + 2.2 * u, 2.4 * u, 1.4 * u);
            cairo_fill(cr);
            break;
        case Icon::Rotate:
            cairo_set_line_width(cr, 1.3 * u);
            cairo_arc(cr, cx, cy, 3.4 * u, M_PI * 0.1, M_PI * 1.6);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + 4.8 * u, cy - 0.6 * u);
            cairo_line_to(cr, cx + 3.4 * u, cy + 2.6 * u);
            cairo_line_to(cr, cx + 1.2 * u, cy - 0.2 * u);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Icon::Hand:
            roundRect(cr, cx - 1.2 * u, cy - 5 * u, 2.4 * u, 6 * u, 1.2 * u);
            cairo_fill(cr);
            roundRect(cr, cx - 3 * u, cy - 0.5 * u, 6.5 * u, 5.5 * u, 2 * u);
            cairo_fill(cr);
            break;
        case Icon::Calendar:
            roundRect(cr, cx - 4 * u, cy - 3.5 * u, 8 * u, 7.5 * u, u);
            cairo_set_line_width(cr, u);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - 4 * u, cy - 3.5 * u, 8 * u, 2 * u);
            cairo_fill(cr);
            // Day squares and the two rings the pages hang from.
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < 3; ++k)
                    cairo_rectangle(cr, cx - 2.9 * u + k * 2.2 * u, cy - 0.6 * u + r * 2 * u, 1.3 * u,
                                    1.2 * u);
            cairo_fill(cr);
            cairo_set_line_width(cr, 0.9 * u);
            cairo_move_to(cr, cx - 2 * u, cy - 4.6 * u);
            cairo_line_to(cr, cx - 2 * u, cy - 2.8 * u);
            cairo_move_to(cr, cx + 2 * u, cy - 4.6 * u);
            cairo_line_to(cr, cx + 2 * u, cy - 2.8 * u);
            cairo_stroke(cr);
            break;
        case Icon::Share:
            cairo_set_line_width(cr, u);
            cairo_move_to(cr, cx - 3 * u, cy);
            cairo_line_to(cr, cx + 3 * u, cy - 3 * u);
            cairo_move_to(cr, cx - 3 * u, cy);
            cairo_line_to(cr, cx + 3 * u, cy + 3 * u);
            cairo_stroke(cr);
            // Each knot is filled on its own, which keeps cairo_arc from linking one circle to the
            // next. They come after the lines to cover their ends.
            cairo_arc(cr, cx - 3 * u, cy, 1.6 * u, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, cx + 3 * u, cy - 3 * u, 1.6 * u, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, cx + 3 * u, cy + 3 * u, 1.6 * u, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Icon::Ranking:
            // All three bars end at cy + 4u, the common ground line: -0.5 + 4.5, -4 + 8 and 1 + 3.
            // Keep those sums equal when changing a height.
            cairo_rectangle(cr, cx - 4.5 * u, cy - 0.5 * u, 2.6 * u, 4.5 * u);
            cairo_rectangle(cr, cx - 1.3 * u, cy - 4 * u, 2.6 * u, 8 * u);
            cairo_rectangle(cr, cx + 1.9 * u, cy + 1 * u, 2.6 * u, 3 * u);
            cairo_fill(cr);
            break;
        case Icon::Check:
            cairo_set_line_width(cr, 1.5 * u);
            cairo_move_to(cr, cx - 3.5 * u, cy);
            cairo_line_to(cr, cx - 1 * u, cy + 2.8 * u);
            cairo_line_to(cr, cx + 3.8 * u, cy - 3 * u);
            cairo_stroke(cr);
            break;
        case Icon::Book:
            roundRect(cr, cx - 4 * u, cy - 4 * u, 8 * u, 8 * u, 0.8 * u);
            cairo_fill(cr);
            setColour(cr, darker(c, 0.5));
            cairo_set_line_width(cr, 0.6 * u);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, cx - 2.5 * u, cy - 2 * u + i * 2 * u);
                cairo_line_to(cr, cx + 2.5 * u, cy - 2 * u + i * 2 * u);
            }
            cairo_stroke(cr);
            break;
        case Icon::Plus:
            cairo_set_line_width(cr, 1.8 * u);
            cairo_move_to(cr, cx - 3 * u, cy);
            cairo_line_to(cr, cx + 3 * u, cy);
            cairo_move_to(cr, cx, cy - 3 * u);
            cairo_line_to(cr, cx, cy + 3 * u);
            cairo_stroke(cr);
            break;
    }
    cairo_restore(cr);
}

Pic roundButton(int size, const Rgb& base, Icon icon, bool pressed) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    // With size 88, c is 44 and r is 41. The dark rim below is centred at 47 and ends at 88, the
    // edge of the picture; the face is centred at 43 and ends at 84, or at 86 when pressed. The
    // visible lip therefore shrinks from 4 px to 2 and the button seems to sink.
    double c = size / 2.0, r = size / 2.0 - 3, dy = pressed ? 2 : 0;
    Rgb body = pressed ? darker(base, 0.18) : base;
    cairo_arc(cr, c, c + 3, r, 0, 2 * M_PI);
    setColour(cr, darker(base, 0.55), 0.9);
    cairo_fill(cr);
    cairo_arc(cr, c, c - 1 + dy, r, 0, 2 * M_PI);
    fillVertical(cr, c - r, c + r, lighter(body, 0.3), darker(body, 0.15));
    cairo_set_line_width(cr, 2.5);
    setColour(cr, lighter(body, 0.45), 0.9);
    cairo_stroke(cr);
    cairo_save(cr);
    // Points are transformed as they join the path, so the squashed circle stays an ellipse after
    // the restore, and the fill happens back in normal coordinates.
    cairo_translate(cr, c, c - r * 0.45 + dy);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.12 : 0.25);
    cairo_fill(cr);
    drawIcon(cr, icon, c, c - 1 + dy, size * 0.5, {1, 1, 1});
    return p;
}

Pic pillButton(int w, int h, const Rgb& base, const std::string& text, cairo_font_face_t* face, Icon icon,
               bool pressed) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // The dark base ends at h - 2 and the face at h - 8, a lip of 6 px. Pressing moves the face,
    // gloss, icon and text down by 3 and halves the lip, while the base stays put.
    double r = h / 2.0 - 3, dy = pressed ? 3 : 0;
    Rgb body = pressed ? darker(base, 0.18) : base;
    roundRect(cr, 2, 6, w - 4, h - 8, r);
    setColour(cr, darker(base, 0.5));
    cairo_fill(cr);
    roundRect(cr, 2, 2 + dy, w - 4, h - 10, r);
    fillVertical(cr, 2, h - 8, lighter(body, 0.3), darker(body, 0.1));
    cairo_set_line_width(cr, 2);
    setColour(cr, lighter(body, 0.5), 0.8);
    cairo_stroke(cr);
    roundRect(cr, 10, 6 + dy, w - 20, (h - 10) * 0.4, r * 0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.12 : 0.22);
    cairo_fill(cr);
    double cy = (h - 8) / 2.0 + 2 + dy;
    TextStyle s;
    s.face = face;
    s.size = h * 0.4;
    s.outline = darker(base, 0.6);
    s.outlineWidth = 2.5;
    s.shadowOffset = 2;
    double tx = w / 2.0;
    if (icon != Icon::None) {
        // An icon without text stands in the middle; with text it moves to the left end and the
        // text shifts right by a quarter of the height. A single space counts as text, so it moves
        // the icon aside and leaves the rest of the face free.
        drawIcon(cr, icon, text.empty() ? w / 2.0 : h * 0.62, cy, h * 0.55, {1, 1, 1});
        tx = w / 2.0 + h * 0.25;
    }
    if (!text.empty())
        drawText(cr, text, tx, cy, s);
    return p;
}

Pic iconOnly(int size, Icon icon, const Rgb& c) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    // Icons are made of overlapping strokes and fills. Collecting the black copy in a group and
    // painting it once at 30% gives an even shadow, 2 px below the icon drawn afterwards.
    cairo_push_group(cr);
    drawIcon(cr, icon, size / 2.0, size / 2.0 + 2, size * 0.9, {0, 0, 0});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.3);
    drawIcon(cr, icon, size / 2.0, size / 2.0, size * 0.9, c);
    return p;
}

Pic ring(int size, double width, const Rgb& c, double alpha) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    cairo_set_line_width(cr, width);
    // The stroke lies half on each side of the radius, so half the width and 1 px more are taken
    // off. For size 110 and width 6 the radius is 51 and the outer edge 54, inside the half size
    // of 55.
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - width / 2 - 1, 0, 2 * M_PI);
    setColour(cr, c, alpha);
    cairo_stroke(cr);
    return p;
}

Pic spinner(int size, double width, const Rgb& c) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    const double cx = size / 2.0, cy = size / 2.0, r = size / 2.0 - width / 2 - 1;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A faint track, and an arc that fades towards its tail, so the turn shows.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, c, 0.18);
    cairo_stroke(cr);
    const int steps = 24;
    // The 24 pieces cover 270 degrees clockwise from the top. Each has its own opacity, rising
    // from about 0.19 to 1 at the head, so each needs its own stroke; the extra 0.02 radians
    // overlap the next piece and close hairline gaps.
    for (int i = 0; i < steps; ++i) {
        const double a0 = -M_PI / 2 + i * (1.5 * M_PI / steps);
        cairo_arc(cr, cx, cy, r, a0, a0 + 1.5 * M_PI / steps + 0.02);
        setColour(cr, c, 0.15 + 0.85 * (i + 1) / steps);
        cairo_stroke(cr);
    }
    return p;
}

Pic progressBar(int w, int h, bool fill) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    double r = h / 2.0;
    if (fill) {
        // The filling is inset by 3 px, so laid over a track of the same size it leaves the track
        // visible as a rim. At a height of 36 it spans y 3 to 33 with radius 15.
        roundRect(cr, 3, 3, w - 6, h - 6, r - 3);
        fillVertical(cr, 3, h - 3, hex(0xFFE36B), hex(0xFF9F1C));
        cairo_new_path(cr);
        roundRect(cr, 8, 5, w - 16, (h - 10) * 0.4, r * 0.4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    } else {
        roundRect(cr, 0, 0, w, h, r);
        fillVertical(cr, 0, h, hex(0x151338), hex(0x2A2660));
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_stroke(cr);
    }
    return p;
}

Pic dot(int size, const Rgb& c, bool lit) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    double h = size / 2.0;
    if (lit)
        glow(cr, h, h, h, lighter(c, 0.4), 0.6);
    cairo_arc(cr, h, h, h * 0.55, 0, 2 * M_PI);
    // An unlit dot takes fixed greys and ignores c. The gradient spans exactly the disc, whose
    // radius is 0.55 of h; the space outside it is left for the glow.
    fillVertical(cr, h * 0.45, h * 1.55, lit ? lighter(c, 0.5) : hex(0x6A6F8A), lit ? c : hex(0x3E4260));
    cairo_new_path(cr);
    return p;
}

Pic gameBackground(int w, int h, const Rgb& top, const Rgb& bottom, uint32_t seed) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
    cairo_new_path(cr);
    // Bokeh: soft round lights and a few faint floating squares.
    Lcg rnd(seed);
    for (int i = 0; i < 26; ++i) {
        // The order of the draws is part of the picture: another call to next(), or a swap, would
        // shift all later lights and squares for the same seed.
        double x = rnd.next() * w, y = rnd.next() * h, r = 20 + rnd.next() * 90;
        // The light takes the background's own colour at that height, made paler, so it blends in:
        // near the top it follows top, lower down it turns towards bottom.
        glow(cr, x, y, r, lighter(mix(top, bottom, y / h), 0.5), 0.08 + rnd.next() * 0.1);
    }
    for (int i = 0; i < 14; ++i) {
        double x = rnd.next() * w, y = rnd.next() * h, s = 16 + rnd.next() * 36;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rnd.next() * M_PI);
        roundRect(cr, -s / 2, -s / 2, s, s, s * 0.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.04 + rnd.next() * 0.04);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Vignette.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, h * 0.75);
    // The darkening starts 0.3 h from the centre and is complete at 0.75 h. On 720 x 1280 that is
    // 384 and 960 px; the corners lie about 734 px out and so get about 0.21 of black, not the
    // full 0.35.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    return p;
}

Pic boardPanel(int size) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    // Back to front: shadow, violet frame with its border, then a dark translucent field inset by
    // 12 px, on which the cells lie.
    softShadow(cr, 10, 12, size - 20, size - 20, 24, 8, 0.5);
    roundRect(cr, 4, 4, size - 8, size - 8, 24);
    fillVertical(cr, 4, size - 4, hex(0x3A2F8F), hex(0x23206A));
    cairo_set_line_width(cr, 4);
    setColour(cr, hex(0x8B7CFF), 0.8);
    cairo_stroke(cr);
    roundRect(cr, 12, 12, size - 24, size - 24, 18);
    setColour(cr, hex(0x120F3A), 0.75);
    cairo_fill(cr);
    return p;
}

Pic topBar(int w, int h) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    roundRect(cr, 10, 4, w - 20, h - 8, 26);
    fillVertical(cr, 4, h - 4, hex(0x4B3BB0), hex(0x2C2478), 0.85);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0xA597FF), 0.6);
    cairo_stroke(cr);
    return p;
}

Pic trayPanel(int w, int h) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    roundRect(cr, 12, 6, w - 24, h - 12, 30);
    fillVertical(cr, 6, h - 6, hex(0x2A2472), hex(0x1A1650), 0.7);
    cairo_set_line_width(cr, 2);
    setColour(cr, hex(0x8B7CFF), 0.4);
    cairo_stroke(cr);
    return p;
}

Pic edgeDecoration(int w, int h, bool top) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // A band of overlapping hills fading into the background, rising from the picture's bottom edge.
    // The screens show the top one flipped upside down, so its hills hang from the top of the screen
    // and leave the board below clear.
    cairo_translate(cr, 0, h);
    // From here y = 0 is the lower edge and y grows upwards, so the heights below read as heights
    // above the ground.
    cairo_scale(cr, 1, -1);
    // The flag changes only the seed, that is the outline of the hills and the place of the
    // sparks. Both pictures have their hills at the bottom.
    Lcg rnd(top ? 7 : 8);
    for (int layer = 0; layer < 3; ++layer) {
        double base = h * (0.25 + 0.22 * layer);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, base);
        // Each ridge point strays up to about 13 px from the base height. The last point falls on
        // the right edge only if w is a multiple of 60, as 720 is; with another width the last
        // stretch would slope down to the corner.
        for (int x = 0; x <= w; x += 60) cairo_line_to(cr, x, base + (rnd.next() - 0.5) * 26);
        cairo_line_to(cr, w, 0);
        cairo_close_path(cr);
        // Each further layer is taller, paler and more transparent (0.55, 0.43, 0.31) and is
        // painted over the ones before. At h = 220 the base heights are 55, 103.4 and 151.8.
        Rgb c = mix(hex(0x17124A), hex(0x3D2D9A), layer / 2.0);
        setColour(cr, c, 0.55 - 0.12 * layer);
        cairo_fill(cr);
    }
    for (int i = 0; i < 18; ++i) {
        double x = rnd.next() * w, y = rnd.next() * h * 0.6, s = 2 + rnd.next() * 4;
        glow(cr, x, y, s * 3, {1, 1, 1}, 0.5);
    }
    return p;
}

Pic logo(cairo_font_face_t* face) {
    const int W = 600, H = 300;
    auto p = std::make_unique<Picture>(W, H);
    cairo_t* cr = p->cr();
    // A small cluster of jewels above the name.
    const int cells[][3] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {1, 1, 4}, {2, 1, 6}, {3, 1, 7}, {3, 0, 5}};
    // A row holds column, line and jewel colour number.
    for (const auto& c : cells) {
        auto j = jewel(jewelColour(c[2]));
        cairo_save(cr);
        // Cells are 58 px apart and the jewels, drawn 64 px wide, shrink to 56, leaving gaps of 2.
        // Four columns run from x = 184 to 414, close to centred in 600, and the two lines end at
        // y = 124, above the name at 210.
        cairo_translate(cr, 300 - 2 * 58 + c[0] * 58, 10 + c[1] * 58);
        cairo_scale(cr, 56.0 / 64, 56.0 / 64);
        cairo_set_source_surface(cr, j->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    TextStyle s;
    s.face = face;
    s.size = 104;
    s.top = hex(0xFFF3B0);
    s.bottom = hex(0xFFA928);
    s.outline = hex(0x4A1C6E);
    s.outlineWidth = 8;
    s.shadowOffset = 7;
    drawText(cr, "Corvanta", W / 2.0, 210, s);
    return p;
}

}  // namespace assetgen
