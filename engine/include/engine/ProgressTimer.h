#pragma once
// Shows part of a sprite by a percentage: as a bar growing from a midpoint at a change rate, or as
// a radial sweep from twelve o'clock, clockwise or counter-clockwise. Progress actions drive it
// through ProgressTarget.

#include <vector>

#include "engine/Node.h"
#include "engine/ProgressTarget.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite);
    bool init() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percent_; }
    // Bar: where the bar grows from, in unit coordinates of the sprite (y up); radial: the centre.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar: how much each axis grows with the percentage; (1,0) is a horizontal bar, (0,1) vertical.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    // Radial: counter-clockwise instead of clockwise.
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }

    // The shown part in unit coordinates of the sprite (0..1, y up).
    Rect getBarUnitRect() const;
    // The radial sweep as a fan: the centre, then the boundary points in sweep order. Empty at 0 %.
    std::vector<Vec2> getRadialFan() const;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    ProgressTimer() = default;

protected:
    ~ProgressTimer() override;

private:
    Sprite* sprite_ = nullptr;  // retained, drawn by the timer
    Type type_ = Type::Radial;
    float percent_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace eng
