/*
 * Turns elapsed time into the progress value handed to update(): intervals move towards 1 over
 * their duration, instants go straight to 1 on their first step. Starting an action again rearms
 * it.
 */
#include "engine/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

// With a duration of 2, an elapsed time of 0.5 gives 0.25. A zero duration, or a time within the
// epsilon of the end, gives exactly 1 without dividing.
void FiniteTimeAction::updateAt(double elapsed) {
    float t = 1.f;
    if (duration_ > 0.f && elapsed + kActionTimeEpsilon < duration_)
        t = elapsed <= 0.0 ? 0.f : static_cast<float>(elapsed / duration_);
    update(t);
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration < 0.f ? 0.f : duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

bool ActionInterval::isDone() const {
    return done_;
}

void ActionInterval::step(float dt) {
    if (done_)
        return;
    elapsed_ += dt;
    if (elapsed_ + kActionTimeEpsilon >= duration_)
        done_ = true;
    // The last step passes the duration itself, so overshoot is dropped.
    updateAt(done_ ? static_cast<double>(duration_) : elapsed_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (done_)
        return;
    done_ = true;
    update(1.f);
}

}  // namespace eng
