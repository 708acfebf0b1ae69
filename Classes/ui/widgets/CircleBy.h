#pragma once
// A circular motion around a centre: one step of 2 pi x frame interval / duration per update (so a
// full turn takes the duration at the nominal frame rate), starting at `startAngle` radians; angle
// 0 is straight above the centre and angles grow clockwise.

#include "engine/Action.h"
#include "engine/Geometry.h"

class CircleBy : public eng::ActionInterval {
public:
    static CircleBy* create(float duration, const eng::Vec2& center, float radius, float startAngle);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CircleBy* clone() const override;

    CircleBy() = default;

private:
    eng::Vec2 center;
    float radius = 0.f;
    float angleStep = 0.f;
    int counter = 1;
    float startAngle = 0.f;
};
