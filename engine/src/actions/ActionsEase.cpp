/*
 * Bends the progress of an action: plain functions map t to an eased value, and wrapper actions
 * feed such a value to an inner action. The easing functions return t unchanged at exactly 0 and
 * 1, so an eased action still begins and ends where the plain one would. In between, the back and
 * elastic curves leave 0..1, and inner actions must cope with that. A wrapper takes over the inner
 * action's duration and starts, updates and stops it along with itself.
 */
#include "engine/ActionsEase.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;             // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half

float powIn(float t, float n) {
    return std::pow(t, n);
}
// powIn turned about the centre: for n = 2 and t = 0.25 it gives 1 - 0.75 * 0.75 = 0.4375.
float powOut(float t, float n) {
    return 1.f - std::pow(1.f - t, n);
}
float powInOut(float t, float n) {
    return t < 0.5f ? std::pow(2.f, n - 1.f) * std::pow(t, n) : 1.f - std::pow(-2.f * t + 2.f, n) / 2.f;
}

// Four parabolas that touch 1 where they join. The first reaches 1 at t = 1/2.75, about 0.364,
// because 7.5625 is 2.75 squared.
float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        // Moves the origin to the middle of the arc, so the added constant is its lowest point. At
        // the joint the offset is -0.5/2.75, which gives 0.25 + 0.75 = 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Raw formulas, some of them inexact at the ends; callers go through easeCurve, which handles 0
// and 1 first.
float curveValue(EaseCurve c, float t) {
    switch (c) {
        case EaseCurve::SineIn:
            return 1.f - std::cos(t * kPi / 2.f);
        case EaseCurve::SineOut:
            return std::sin(t * kPi / 2.f);
        case EaseCurve::SineInOut:
            return -(std::cos(kPi * t) - 1.f) / 2.f;
        case EaseCurve::QuadraticIn:
            return powIn(t, 2.f);
        case EaseCurve::QuadraticOut:
            return powOut(t, 2.f);
        case EaseCurve::QuadraticInOut:
            return powInOut(t, 2.f);
        case EaseCurve::CubicIn:
            return powIn(t, 3.f);
        case EaseCurve::CubicOut:
            return powOut(t, 3.f);
        case EaseCurve::CubicInOut:
            return powInOut(t, 3.f);
        case EaseCurve::QuarticIn:
            return powIn(t, 4.f);
        case EaseCurve::QuarticOut:
            return powOut(t, 4.f);
        case EaseCurve::QuarticInOut:
            return powInOut(t, 4.f);
        case EaseCurve::ExponentialIn:
            // At t = 0 this formula would give 2^-10, about 0.001, so the pinned start matters
            // here; ExponentialOut likewise stops that far short of 1.
            return std::pow(2.f, 10.f * t - 10.f);
        case EaseCurve::ExponentialOut:
            return 1.f - std::pow(2.f, -10.f * t);
        case EaseCurve::ExponentialInOut:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case EaseCurve::BackIn:
            // Dips below 0 until t is about 0.63: at t = 0.5 it is about 0.338 - 0.425 = -0.088.
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case EaseCurve::BackOut: {
            // u runs from -1 to 0, which mirrors BackIn: at t = 0.5 the result is about 1.088,
            // past the end.
            float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case EaseCurve::BackInOut: {
            constexpr float c2 = kBackInOut;
            if (t < 0.5f)
                return (4.f * t * t * ((c2 + 1.f) * 2.f * t - c2)) / 2.f;
            // The second half runs u from -1 to 0; at t = 0.5 it gives (-1 + 2) / 2 = 0.5, where
            // the first half ends.
            float u = 2.f * t - 2.f;
            return (u * u * ((c2 + 1.f) * u + c2) + 2.f) / 2.f;
        }
        case EaseCurve::BounceIn:
            // The bounce played backwards: time and value are both flipped.
            return 1.f - bounceOut(1.f - t);
        case EaseCurve::BounceOut:
            return bounceOut(t);
        case EaseCurve::BounceInOut:
            return t < 0.5f ? (1.f - bounceOut(1.f - 2.f * t)) / 2.f : (1.f + bounceOut(2.f * t - 1.f)) / 2.f;
    }
    // Reached only for a value that matches no case; progress then stays linear.
    return t;
}

}  // namespace

// The ends are pinned: float rounding in cos/pow would otherwise leave a hair off 0 or 1.
float easeCurve(EaseCurve curve, float t) {
    if (t == 0.f || t == 1.f)
        return t;
    return curveValue(curve, t);
}

// A rate above 1 starts slowly: rate 2 turns 0.5 into 0.25. Rate 1 is linear.
float easeRateIn(float t, float rate) {
    if (t == 0.f || t == 1.f)
        return t;
    return std::pow(t, rate);
}

// The inverse of easeRateIn, not its mirror: rate 2 turns 0.25 into 0.5. A rate of 0 leaves t as
// it is, since the exponent 1/rate would not be finite.
float easeRateOut(float t, float rate) {
    if (t == 0.f || t == 1.f || rate == 0.f)
        return t;
    return std::pow(t, 1.f / rate);
}

float easeRateInOut(float t, float rate) {
    if (t == 0.f || t == 1.f)
        return t;
    // Doubling gives each half its own 0..1 range. With rate 2, t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    t *= 2.f;
    if (t < 1.f)
        return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float easeElasticIn(float t, float period) {
    if (t == 0.f || t == 1.f)
        return t;
    // A quarter period of shift puts the sine at -1 when u = 0, so the swing grows to exactly 1 at
    // the end. The period divides below, so it must not be 0.
    float s = period / 4.f;
    float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - s) * kPi * 2.f / period);
}

float easeElasticOut(float t, float period) {
    if (t == 0.f || t == 1.f)
        return t;
    // The same shift makes the curve begin at -1 + 1 = 0; the swing around 1 then dies away by a
    // factor of 1024 over the run.
    float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) + 1.f;
}

float easeElasticInOut(float t, float period) {
    if (t == 0.f || t == 1.f)
        return t;
    float s = period / 4.f;
    // u runs from -1 to 1, with the growing swing before 0 and the fading one after it. Both sides
    // give 0.5 at u = 0.
    float u = t * 2.f - 1.f;
    if (u < 0.f)
        return -0.5f * std::pow(2.f, 10.f * u) * std::sin((u - s) * kPi * 2.f / period);
    return std::pow(2.f, -10.f * u) * std::sin((u - s) * kPi * 2.f / period) * 0.5f + 1.f;
}

// ---- wrappers -------------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // Failing here leaves inner_ unset; makeRateEase then releases the wrapper, so easing a null
    // action yields null.
    if (!action)
        return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The inner action gets progress, not seconds, so a sequence inside works out its own elapsed time
// from the eased value.
void ActionEase::update(float t) {
    if (target_)
        inner_->update(ease(t));
}

namespace {
template <class T>
T* makeRateEase(ActionInterval* action, float rate) {
    auto* e = new T();
    if (!e->initRate(action, rate)) {
        // Drops the only reference, which destroys the half-made wrapper instead of leaving it to
        // the pool.
        e->release();
        return nullptr;
    }
    e->autorelease();
    return e;
}
}  // namespace

bool EaseRate::initRate(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return makeRateEase<EaseIn>(action, rate);
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}
// Speeding up played backwards is slowing down, so the reverse is the other class, returned
// through their common base. It is null when the inner action has no reverse.
EaseRate* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<EaseRate*>(EaseOut::create(r, rate_)) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return makeRateEase<EaseOut>(action, rate);
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
EaseRate* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<EaseRate*>(EaseIn::create(r, rate_)) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return makeRateEase<EaseInOut>(action, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}
// This curve is symmetric about its middle, so the reversed action keeps the same class and rate.
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, rate_) : nullptr;
}

}  // namespace eng
