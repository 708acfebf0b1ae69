#include "engine/Action.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration < 0.f ? 0.f : duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

bool ActionInterval::isDone() const { return done_; }

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float t = 1.f;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
    } else if (duration_ > 0.f) {
        t = static_cast<float>(std::min(1.0, elapsed_ / duration_));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    done_ = true;
    update(1.f);
}

}  // namespace eng
