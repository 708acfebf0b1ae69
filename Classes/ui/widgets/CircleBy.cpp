/*
 * Moves a node along a circle by counting updates: create fixes the angle per update,
 * startWithTarget resets the count, and update turns the count into a position.
 */
#include "ui/widgets/CircleBy.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Node.h"

CircleBy* CircleBy::create(float duration, const eng::Vec2& c, float r, float start) {
    auto* a = new CircleBy();
    a->initWithDuration(duration);
    a->center = c;
    a->radius = r;
    a->startAngle = start;
    a->angleStep =
        duration > 0.f ? static_cast<float>(2.0 * M_PI) * eng::Director::kFixedStep / duration : 0.f;
    a->autorelease();
    return a;
}

void CircleBy::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // Starting at 1 puts the first update one step past startAngle; resetting here lets a rerun
    // begin the circle again.
    counter = 1;
}

void CircleBy::update(float) {
    // Steps by update count, not elapsed time, as the motion was tuned that way.
    const float theta = startAngle + angleStep * static_cast<float>(counter);
    target_->setPosition(center.x + radius * std::sin(theta), center.y + radius * std::cos(theta));
    ++counter;
}

CircleBy* CircleBy::clone() const {
    return create(duration_, center, radius, startAngle);
}
