/*
 * Actions that change one property of a node over time. The factories store the settings,
 * startWithTarget reads the node's current value, and update writes the value for progress t, so
 * clones and most reverses are built from the settings alone. The "To" actions end at a stored
 * value and the "By" actions at an offset or factor from the start. The relative position actions
 * also track what else moved the node, while the others overwrite such changes. TargetedAction
 * changes nothing itself and drives an inner action on a node of its own.
 */
#include "engine/ActionsInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/ProgressTarget.h"

namespace eng {

namespace {

// The duration has to be set before the action goes out, since no factory sets it afterwards.
template <class T>
T* handOut(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// The end value itself at t = 1, so "To" actions land exactly where they were told.
float lerp(float a, float b, float t) {
    // t is not limited to 0..1, so an easing that overshoots carries through: from 0 to 10 at t =
    // 1.1 gives 11.
    return t == 1.f ? b : a + (b - a) * t;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return t == 1.f ? b : a + (b - a) * t;
}

uint8_t toByte(float v) {
    // Rounds first and then clamps, so an overshoot such as 260.4 becomes 255 instead of wrapping
    // round to 4, and -3 becomes 0.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The four weights add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. The curve
// touches only p0 and p3; the other two pull it.
Vec2 cubicBezier(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    float u = 1.f - t;
    return p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// ---- move -----------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->delta_ = delta;
    return handOut(a, duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same point, so the first update sees no outside movement.
    start_ = previous_ = target ? target->getPosition() : Vec2();
}
void MoveBy::update(float t) {
    if (!target_)
        return;
    // Whatever else moved the node since our last step moves our path along with it, so
    // several relative moves on one node add up.
    start_ += target_->getPosition() - previous_;
    // With a delta of 100 on x and a start at 0, t = 0.5 puts the node at 50. If something else
    // then moves it to 60, the next update shifts start_ to 10, and t = 0.6 gives 70.
    previous_ = t == 1.f ? start_ + delta_ : start_ + delta_ * t;
    target_->setPosition(previous_);
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return create(duration_, Vec2(-delta_.x, -delta_.y));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->end_ = position;
    return handOut(a, duration);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}
// Start and end are both fixed, so any other movement of the node during the run is overwritten.
void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(lerp(start_, end_, t));
}
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

// ---- scale ----------------------------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return handOut(a, duration);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getScaleX() : 1.f;
    startY_ = target ? target->getScaleY() : 1.f;
}
void ScaleBy::update(float t) {
    if (!target_)
        return;
    // The factor applies to the scale at the start, and the way there is linear: scale 2 with
    // factor 1.5 passes 2.5 at the midpoint and ends at 3.
    target_->setScaleX(lerp(startX_, startX_ * factorX_, t));
    target_->setScaleY(lerp(startY_, startY_ * factorY_, t));
}
ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}
ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so there is no reverse, and a sequence holding this action
    // cannot be reversed either.
    if (factorX_ == 0.f || factorY_ == 0.f)
        return nullptr;
    return create(duration_, 1.f / factorX_, 1.f / factorY_);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return handOut(a, duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at the start, not in create, so the same action can run again from whatever scale the
    // node has by then.
    startX_ = target ? target->getScaleX() : 1.f;
    startY_ = target ? target->getScaleY() : 1.f;
}
void ScaleTo::update(float t) {
    if (!target_)
        return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

// ---- rotate ---------------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new RotateBy();
    a->delta_ = deltaAngle;
    return handOut(a, duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0.f;
}
// Works from the starting angle alone, so unlike MoveBy two of these running together on a node do
// not add up; the later write wins.
void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(t == 1.f ? start_ + delta_ : start_ + delta_ * t);
}
RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}
RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->end_ = angle;
    return handOut(a, duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0.f;
    // The short way: the turn is brought into -180..180 degrees.
    float d = std::fmod(end_ - start_, 360.f);
    // fmod keeps the sign and drops full turns, leaving a value between -360 and 360. From 350 to
    // 10 degrees gives -340, which becomes +20; from 10 to 350 gives 340, which becomes -20.
    // Exactly 180 either way keeps its direction.
    if (d > 180.f)
        d -= 360.f;
    if (d < -180.f)
        d += 360.f;
    delta_ = d;
}
void RotateTo::update(float t) {
    // The end writes the requested angle rather than the sum: going from 350 to 10 adds up to 370,
    // but the node is left at 10.
    if (target_)
        target_->setRotation(t == 1.f ? end_ : start_ + delta_ * t);
}
RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

// ---- fade -----------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->end_ = opacity;
    return handOut(a, duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getOpacity() : 255;
}
void FadeTo::update(float t) {
    // Halves round away from zero, so fading from 255 to 0 shows 128 at the midpoint.
    if (target_)
        target_->setOpacity(t == 1.f ? end_ : toByte(lerp(start_, end_, t)));
}
FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    // Only the end is fixed. The fade begins at the node's current opacity, so a node that is
    // already opaque shows no change.
    a->end_ = 255;
    return handOut(a, duration);
}
FadeIn* FadeIn::clone() const {
    return create(duration_);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    // Runs from the current opacity too, so a half-transparent node fades from there.
    a->end_ = 0;
    return handOut(a, duration);
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- tint -----------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->end_ = color;
    return handOut(a, duration);
}
TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getColor() : Color3B::WHITE;
}
void TintTo::update(float t) {
    if (!target_)
        return;
    if (t == 1.f) {
        target_->setColor(end_);
        return;
    }
    // Each channel is interpolated, rounded and clamped by itself, so an overshooting easing
    // cannot wrap a colour.
    target_->setColor(Color3B(toByte(lerp(start_.r, end_.r, t)), toByte(lerp(start_.g, end_.g, t)),
                              toByte(lerp(start_.b, end_.b, t))));
}
TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

// The changes are signed and wider than a byte, so a channel can be lowered as well as raised.
TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy();
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return handOut(a, duration);
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getColor() : Color3B::WHITE;
}
void TintBy::update(float t) {
    if (!target_)
        return;
    // Always worked out from the starting colour, so clamping does not build up: red 200 with a
    // change of 100 reaches 255 at t = 0.55 and stays there.
    target_->setColor(
        Color3B(toByte(start_.r + dr_ * t), toByte(start_.g + dg_ * t), toByte(start_.b + db_ * t)));
}
TintBy* TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}
// Negates the requested change, not the one that showed after clamping: red 200 raised by 100
// stops at 255, and the reverse started there ends at 155.
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_),
                  static_cast<int16_t>(-db_));
}

// ---- delay ----------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return handOut(new DelayTime(), duration);
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}
// A wait is the same in both directions; returning a copy rather than null lets a sequence with
// delays be reversed.
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

// ---- bezier ---------------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->config_ = config;
    return handOut(a, duration);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // start_ and previous_ must agree at first, as in MoveBy, or the first update would take the
    // difference for outside movement.
    start_ = previous_ = target ? target->getPosition() : Vec2();
}
void BezierBy::update(float t) {
    if (!target_)
        return;
    start_ += target_->getPosition() - previous_;  // relative, so other moves add up (see MoveBy)
    // The curve is computed from the origin with the config's points as offsets, and start_ is
    // added afterwards, so the whole path can shift with the node.
    previous_ = t == 1.f ? start_ + config_.endPosition
                         : start_ + cubicBezier(Vec2(), config_.controlPoint1, config_.controlPoint2,
                                                config_.endPosition, t);
    target_->setPosition(previous_);
}
BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}
BezierBy* BezierBy::reverse() const {
    // The same path walked backwards, described from its far end.
    BezierConfig r;
    // The control points swap places and are measured from the old end. Points (0,50) and (100,50)
    // with end (100,0) become (0,50) and (-100,50) with end (-100,0).
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = Vec2(-config_.endPosition.x, -config_.endPosition.y);
    return create(duration_, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    // The world of absolute points stays in its own field because config_ is worked out again at
    // each start; that also lets clone pass the original points on.
    a->absolute_ = config;
    return handOut(a, duration);
}
void BezierTo::startWithTarget(Node* target) {
    // Has to come first: it sets start_, which the subtractions below use to turn the absolute
    // points into offsets.
    BezierBy::startWithTarget(target);
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}
void BezierTo::update(float t) {
    if (!target_)
        return;
    if (t == 1.f) {
        // Lands on the requested point even if other moves shifted the path on the way.
        target_->setPosition(absolute_.endPosition);
        return;
    }
    BezierBy::update(t);
}
BezierTo* BezierTo::clone() const {
    return create(duration_, absolute_);
}

// ---- jump -----------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->delta_ = delta;
    a->height_ = height;
    // At least one hop, because with 0 the hop position would stay at 0 and no arc would appear.
    a->jumps_ = jumps < 1 ? 1 : jumps;
    return handOut(a, duration);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target ? target->getPosition() : Vec2();
}
void JumpBy::update(float t) {
    if (!target_)
        return;
    start_ += target_->getPosition() - previous_;  // relative, so other moves add up (see MoveBy)
    if (t == 1.f) {
        // Sets the landing point directly, so the end does not depend on the arc coming out as
        // exactly 0.
        previous_ = start_ + delta_;
    } else {
        // Each hop is a parabola over its share of the run.
        float hop = t * static_cast<float>(jumps_);
        // The fraction is the place within the current hop, and 4 * frac * (1 - frac) peaks at 1
        // halfway. With two jumps, t = 0.25 gives frac 0.5 and the full height, and t = 0.5 gives
        // frac 0, back on the base line.
        float frac = hop - std::floor(hop);
        previous_ = start_ + delta_ * t + Vec2(0.f, height_ * 4.f * frac * (1.f - frac));
    }
    target_->setPosition(previous_);
}
JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}
// Only the travel is negated; the height keeps its sign, so the way back hops in the same
// direction.
JumpBy* JumpBy::reverse() const {
    return create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps < 1 ? 1 : jumps;
    return handOut(a, duration);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The distance depends on where the node stands, so it is worked out at each start, after the
    // base class has set start_.
    delta_ = end_ - start_;
}
void JumpTo::update(float t) {
    if (!target_)
        return;
    if (t == 1.f) {
        // Skips the base update for the last step, so movement from elsewhere cannot push the
        // landing off end_.
        target_->setPosition(end_);
        return;
    }
    JumpBy::update(t);
}
JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

// ---- progress -------------------------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->from_ = fromPercent;
    a->to_ = toPercent;
    return handOut(a, duration);
}
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null when the node is not a ProgressTarget; update then does nothing and the action just
    // lasts its duration.
    progress_ = dynamic_cast<ProgressTarget*>(target);
}
void ProgressFromTo::update(float t) {
    // progress_ is another view of the target node, so it may be used only while target_ is set.
    if (target_ && progress_)
        progress_->setPercentage(lerp(from_, to_, t));
}
ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}
ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

ProgressTo* ProgressTo::create(float duration, float toPercent) {
    auto* a = new ProgressTo();
    a->to_ = toPercent;
    return handOut(a, duration);
}
void ProgressTo::startWithTarget(Node* target) {
    // The base call fills progress_, which the next lines need to read the current percentage as
    // the starting value. The base update then does the rest.
    ProgressFromTo::startWithTarget(target);
    if (progress_)
        from_ = progress_->getPercentage();
}
ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

// ---- targeted -------------------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    // The node is bound at creation, so both arguments are required, and a null one gives null.
    if (!target || !action)
        return nullptr;
    auto* a = new TargetedAction();
    a->forced_ = target;
    a->inner_ = action;
    return handOut(a, action->getDuration());
}
void TargetedAction::startWithTarget(Node* target) {
    // The base class records the node this action was run on, which tells whether it is running;
    // the inner action gets the bound node instead.
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forced_.get());
    innerRunning_ = true;
}
void TargetedAction::stop() {
    if (innerRunning_) {
        // Cleared first, so the inner action is stopped once per start even if its stop leads back
        // here.
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}
void TargetedAction::update(float t) {
    // Both actions share one duration, so the seconds go on unchanged, and an inner sequence or
    // repeat keeps its own timing.
    updateAt(static_cast<double>(t) * duration_);
}
void TargetedAction::updateAt(double elapsed) {
    if (target_ && innerRunning_)
        inner_->updateAt(elapsed);
}
TargetedAction* TargetedAction::clone() const {
    // The copy drives the same node as this action, not a copy of that node.
    return create(forced_.get(), inner_->clone());
}
TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    // A missing inner reverse makes the whole result null, as in the containers.
    return r ? create(forced_.get(), r) : nullptr;
}

}  // namespace eng
