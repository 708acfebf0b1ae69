#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderQueue.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958f;

Vec2 clampUnit(const Vec2& v) {
    return Vec2(std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f));
}

// Clockwise angle from straight up, in 0..2pi, of `d` (mirrored when counter-clockwise).
float sweepAngle(const Vec2& d, bool reverse) {
    float a = std::atan2(reverse ? -d.x : d.x, d.y);
    return a < 0.f ? a + kTwoPi : a;
}

// Where the ray from `c` at sweep angle `a` leaves the unit square.
Vec2 edgePoint(const Vec2& c, float a, bool reverse) {
    Vec2 d(std::sin(a) * (reverse ? -1.f : 1.f), std::cos(a));
    float t = 1e9f;
    if (d.x > 1e-6f)
        t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, -c.y / d.y);
    return clampUnit(Vec2(c.x + d.x * t, c.y + d.y * t));
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* p = makeAutoreleased<ProgressTimer>();
    if (p)
        p->setSprite(sprite);
    return p;
}

bool ProgressTimer::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_)
        sprite_->release();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite)
        sprite->retain();
    if (sprite_)
        sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);  // NaN shows as empty
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = clampUnit(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    rate_ = clampUnit(rate);
}

Rect ProgressTimer::getBarUnitRect() const {
    const float a = percent_ / 100.f;
    // An axis that does not change shows whole; one that does shows `a` of itself around the midpoint.
    float hx = ((1.f - rate_.x) + a * rate_.x) * 0.5f;
    float hy = ((1.f - rate_.y) + a * rate_.y) * 0.5f;
    float minX = midpoint_.x - hx, maxX = midpoint_.x + hx;
    float minY = midpoint_.y - hy, maxY = midpoint_.y + hy;
    // A bar that would leave the sprite slides back in, so it grows away from the edge it starts at.
    if (minX < 0.f) {
        maxX -= minX;
        minX = 0.f;
    }
    if (maxX > 1.f) {
        minX -= maxX - 1.f;
        maxX = 1.f;
    }
    if (minY < 0.f) {
        maxY -= minY;
        minY = 0.f;
    }
    if (maxY > 1.f) {
        minY -= maxY - 1.f;
        maxY = 1.f;
    }
    minX = std::max(minX, 0.f);
    minY = std::max(minY, 0.f);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

std::vector<Vec2> ProgressTimer::getRadialFan() const {
    std::vector<Vec2> fan;
    if (percent_ <= 0.f)
        return fan;
    const Vec2 c = midpoint_;
    const float sweep = kTwoPi * percent_ / 100.f;
    fan.push_back(c);
    fan.push_back(Vec2(c.x, 1.f));
    // Corners in the sweep's order (clockwise from the top-right, or its mirror).
    const Vec2 cw[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    const Vec2 ccw[4] = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
    const Vec2* corners = reverse_ ? ccw : cw;
    for (int i = 0; i < 4; ++i) {
        Vec2 d = corners[i] - c;
        if (d.x == 0.f && d.y == 0.f)
            continue;
        float a = sweepAngle(d, reverse_);
        // The corner straight above the centre (angle 0) is where the sweep starts, not a stop on it.
        if (a > 0.f && a < sweep)
            fan.push_back(corners[i]);
    }
    fan.push_back(sweep >= kTwoPi ? Vec2(c.x, 1.f) : edgePoint(c, sweep, reverse_));
    return fan;
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture() || percent_ <= 0.f)
        return;
    Texture2D* tex = sprite_->getTexture();
    const Rect& tr = sprite_->getTextureRect();
    const bool rotated = sprite_->isTextureRectRotated();
    const Size& size = getContentSize();
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    Color4B color(sprite_->getDisplayedColor(),
                  static_cast<uint8_t>(sprite_->getDisplayedOpacity() * getDisplayedOpacity() / 255));
    const ShaderKind shader = sprite_->isGrey() ? ShaderKind::Grey : ShaderKind::Normal;
    // Unit point of the sprite (y up) to a vertex.
    auto vertex = [&](const Vec2& u) {
        QuadVertex v;
        Vec2 w = nodeToWorld.apply(Vec2(u.x * size.width, u.y * size.height));
        v.x = w.x;
        v.y = w.y;
        float px, py;
        if (rotated) {
            px = tr.origin.x + u.y * tr.size.height;
            py = tr.origin.y + u.x * tr.size.width;
        } else {
            px = tr.origin.x + u.x * tr.size.width;
            py = tr.origin.y + (1.f - u.y) * tr.size.height;
        }
        v.u = px / tw;
        v.v = py / th;
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
        return v;
    };
    if (type_ == Type::Bar) {
        Rect r = getBarUnitRect();
        if (r.size.width <= 0.f || r.size.height <= 0.f)
            return;
        QuadVertex q[4] = {vertex(Vec2(r.getMinX(), r.getMinY())), vertex(Vec2(r.getMaxX(), r.getMinY())),
                           vertex(Vec2(r.getMinX(), r.getMaxY())), vertex(Vec2(r.getMaxX(), r.getMaxY()))};
        queue.addQuad(tex, q, shader);
        return;
    }
    std::vector<Vec2> fan = getRadialFan();
    // Each fan triangle goes in as a quad whose last corner repeats the third.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        QuadVertex q[4] = {vertex(fan[0]), vertex(fan[i]), vertex(fan[i + 1]), vertex(fan[i + 1])};
        queue.addQuad(tex, q, shader);
    }
}

}  // namespace eng
