#pragma once
// Drawing primitives shared by the pictures: colours, rounded shapes, gradients, glows, stars,
// outlined text. Everything is plain Cairo; nothing here keeps state between calls.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    double r, g, b;
};
Rgb hex(uint32_t rgb);
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb lighter(const Rgb& c, double t);  // towards white
Rgb darker(const Rgb& c, double t);   // towards black
void setColour(cairo_t* cr, const Rgb& c, double alpha = 1.0);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);

// A vertical gradient fill of the current path (kept).
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha = 1.0);
// A soft round glow: colour at the centre fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha);
// A blurred-looking drop shadow under a rounded rectangle, built from stacked translucent rings.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha);

// A glossy rounded panel: gradient body, light rim on top, dark rim below, optional border.
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& top,
                 const Rgb& bottom, const Rgb& border, double borderWidth);

// Text centred on (cx, cy) with a vertical gradient fill and an outline (width 0: none).
struct TextStyle {
    cairo_font_face_t* face = nullptr;
    double size = 32;
    Rgb top{1, 1, 1};
    Rgb bottom{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;
    double shadowOffset = 0;  // drop shadow below, in pixels
    double shadowAlpha = 0.35;
};
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Width and height of the text's ink box at the style's size.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double& w, double& h);

// A small deterministic random sequence for decoration (the same every run).
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    double next();  // [0, 1)
private:
    uint32_t state_;
};

}  // namespace assetgen
