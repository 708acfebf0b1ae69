/*
 * Offsets a node at random around its starting position, in a range that widens as the action
 * progresses. startWithTarget records that position, update measures each offset from it so that
 * they do not add up, and stop puts the node back.
 */
#include "ui/widgets/ShakeAction.h"

#include "engine/Node.h"
#include "engine/Random.h"

namespace {
// A uniform number in [lo, hi] from the engine's decoration stream (a shake never changes the pieces
// a seeded game deals).
float uniform(float lo, float hi) {
    return lo + (hi - lo) * eng::Random::effects().nextReal();
}
}  // namespace

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float sx, float sy) {
    auto* a = new ShakeAction();
    a->initWithDuration(duration);
    a->strengthX = sx;
    a->strengthY = sy;
    a->autorelease();
    return a;
}

void ShakeAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    startPosition = target->getPosition();
}

void ShakeAction::update(float t) {
    const float dx = uniform(-strengthX, strengthX), dy = uniform(-strengthY, strengthY);
    // With strength 10 and t = 0.5, each axis strays at most 5 units.
    target_->setPosition(startPosition + eng::Vec2(dx * t, dy * t));
}

void ShakeAction::stop() {
    if (target_)
        target_->setPosition(startPosition);
    eng::ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const {
    return createWithStrength(duration_, strengthX, strengthY);
}
