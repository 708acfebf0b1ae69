/*
 * Implements the arithmetic for vectors, rectangles and 2D affine transforms, returning new values
 * and leaving the operands unchanged.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

// Works on the corners alone, so an empty rectangle still counts: one at (0, 0) stretches the
// result to the origin.
Rect Rect::unionWith(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The result applies o first and this transform second. With a scale of 2 here and a shift of 5 in
// o, tx becomes 10: the origin moves to 5 and is then doubled.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    if (det == 0.f)
        return IDENTITY;  // a collapsed node maps nothing; identity is the safe answer
    float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// Rotation or a negative scale can make a different corner the extreme one, so all four are
// mapped. A 4x2 rectangle turned by 90 degrees gives a 2x4 box.
Rect AffineTransform::applyToRect(const Rect& rect) const {
    Vec2 p[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                 apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
