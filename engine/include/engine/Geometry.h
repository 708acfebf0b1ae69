/*
 * Does float arithmetic on points and boxes, holds 8-bit colours and maps points through 2D
 * transforms. A Rect is a Vec2 corner plus a Size, and its far edges are worked out on request, so
 * moving the origin moves the whole box. Transforms return new values and leave their input as it
 * was. Defaults are neutral: zero points and sizes, white colours and a transform that changes
 * nothing.
 */
#pragma once
// Plain value types shared by every engine module: points, sizes, rectangles, colours and the
// 2D affine transform. Coordinates follow the usual math convention: y grows upwards and the
// origin is the bottom-left corner of the design area.

#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    Vec2() = default;
    Vec2(float px, float py) : x(px), y(py) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: dividing by 0 yields infinities or NaN, so callers must rule it out.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison: results that differ only by rounding are unequal.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMinY() const { return origin.y; }
    float getMaxX() const { return origin.x + size.width; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // All four edges count as inside, so with boxes 0..10 and 10..20 side by side, a point at x =
    // 10 is in both. A negative width or height contains nothing, since max falls below min.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis; boxes that merely touch have none and so intersect.
    bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    Rect unionWith(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    // Arguments narrow to 8 bits before they are stored, so 256 wraps to 0 instead of clamping to
    // 255.
    Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Column-major affine transform: [a c tx; b d ty; 0 0 1].
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    static const AffineTransform IDENTITY;
    // With a = 2, d = 3, tx = 5 and the rest at their defaults, (1, 1) maps to (7, 3): scaling
    // comes first, then the translation.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * other: applies `other` first, then this.
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverted() const;
    Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
