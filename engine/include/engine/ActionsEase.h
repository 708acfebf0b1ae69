#pragma once
// Easing: wrappers that run an interval action along a curve of its progress instead of evenly.
//
// Every curve starts at exactly 0 and ends at exactly 1, so an eased MoveTo still ends exactly on
// its target; Back and Elastic swing beyond the range on the way. The curves are also available
// as plain functions (eng::easeCurve) for code that animates by hand.
// Reverses run the reversed inner action along the mirrored curve (In <-> Out, InOut stays).

#include "engine/Action.h"
#include "engine/Ref.h"

namespace eng {

enum class EaseCurve {
    SineIn,
    SineOut,
    SineInOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The curve's value at progress t (0..1).
float easeCurve(EaseCurve curve, float t);
// t^rate, and its out / in-out forms.
float easeRateIn(float t, float rate);
float easeRateOut(float t, float rate);
float easeRateInOut(float t, float rate);
// Springy ends; `period` is the length of one wobble in units of the whole run (0.3 is usual).
float easeElasticIn(float t, float period);
float easeElasticOut(float t, float period);
float easeElasticInOut(float t, float period);

// The curve that runs the same shape backwards in time: In <-> Out; the InOut forms are symmetric.
constexpr EaseCurve mirroredCurve(EaseCurve c) {
    switch (c) {
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::QuadraticIn:
            return EaseCurve::QuadraticOut;
        case EaseCurve::QuadraticOut:
            return EaseCurve::QuadraticIn;
        case EaseCurve::CubicIn:
            return EaseCurve::CubicOut;
        case EaseCurve::CubicOut:
            return EaseCurve::CubicIn;
        case EaseCurve::QuarticIn:
            return EaseCurve::QuarticOut;
        case EaseCurve::QuarticOut:
            return EaseCurve::QuarticIn;
        case EaseCurve::ExponentialIn:
            return EaseCurve::ExponentialOut;
        case EaseCurve::ExponentialOut:
            return EaseCurve::ExponentialIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        default:
            return c;  // the in-out forms are their own mirror
    }
}

// Base of every easing wrapper: same duration as the inner action, progress passed through ease().
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// One fixed curve; use the names below (EaseSineIn, EaseBounceOut, ...).
template <EaseCurve C>
class EaseFixed : public ActionEase {
public:
    // Null for a null action.
    static EaseFixed* create(ActionInterval* action) {
        auto* e = new EaseFixed();
        if (!e->initWithAction(action)) {
            e->release();
            return nullptr;
        }
        e->autorelease();
        return e;
    }
    float ease(float t) const override { return easeCurve(C, t); }
    EaseFixed* clone() const override { return create(inner_ ? inner_->clone() : nullptr); }
    ActionEase* reverse() const override {
        ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
        return r ? EaseFixed<mirroredCurve(C)>::create(r) : nullptr;
    }
};

using EaseSineIn = EaseFixed<EaseCurve::SineIn>;
using EaseSineOut = EaseFixed<EaseCurve::SineOut>;
using EaseSineInOut = EaseFixed<EaseCurve::SineInOut>;
using EaseQuadraticIn = EaseFixed<EaseCurve::QuadraticIn>;
using EaseQuadraticOut = EaseFixed<EaseCurve::QuadraticOut>;
using EaseQuadraticInOut = EaseFixed<EaseCurve::QuadraticInOut>;
using EaseCubicIn = EaseFixed<EaseCurve::CubicIn>;
using EaseCubicOut = EaseFixed<EaseCurve::CubicOut>;
using EaseCubicInOut = EaseFixed<EaseCurve::CubicInOut>;
using EaseQuarticIn = EaseFixed<EaseCurve::QuarticIn>;
using EaseQuarticOut = EaseFixed<EaseCurve::QuarticOut>;
using EaseQuarticInOut = EaseFixed<EaseCurve::QuarticInOut>;
using EaseExponentialIn = EaseFixed<EaseCurve::ExponentialIn>;
using EaseExponentialOut = EaseFixed<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = EaseFixed<EaseCurve::ExponentialInOut>;
using EaseBackIn = EaseFixed<EaseCurve::BackIn>;
using EaseBackOut = EaseFixed<EaseCurve::BackOut>;
using EaseBackInOut = EaseFixed<EaseCurve::BackInOut>;
using EaseBounceIn = EaseFixed<EaseCurve::BounceIn>;
using EaseBounceOut = EaseFixed<EaseCurve::BounceOut>;
using EaseBounceInOut = EaseFixed<EaseCurve::BounceInOut>;

// Power curves with a rate: In is t^rate (rate 2 = quadratic), Out its mirror.
class EaseRate : public ActionEase {
public:
    float getRate() const { return rate_; }
    bool initRate(ActionInterval* action, float rate);

protected:
    float rate_ = 2.f;
};

class EaseIn : public EaseRate {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override { return easeRateIn(t, rate_); }
    EaseIn* clone() const override;
    EaseRate* reverse() const override;  // an EaseOut of the inner reverse
};

class EaseOut : public EaseRate {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override { return easeRateOut(t, rate_); }
    EaseOut* clone() const override;
    EaseRate* reverse() const override;  // an EaseIn of the inner reverse
};

class EaseInOut : public EaseRate {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override { return easeRateInOut(t, rate_); }
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
};

enum class ElasticKind { In, Out, InOut };

template <ElasticKind K>
class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    // Null for a null action; a period of 0 or less means the default.
    static EaseElastic* create(ActionInterval* action, float period = kDefaultPeriod) {
        auto* e = new EaseElastic();
        if (!e->initWithAction(action)) {
            e->release();
            return nullptr;
        }
        e->period_ = period > 0.f ? period : kDefaultPeriod;
        e->autorelease();
        return e;
    }
    float getPeriod() const { return period_; }
    float ease(float t) const override {
        if (K == ElasticKind::In)
            return easeElasticIn(t, period_);
        if (K == ElasticKind::Out)
            return easeElasticOut(t, period_);
        return easeElasticInOut(t, period_);
    }
    EaseElastic* clone() const override { return create(inner_ ? inner_->clone() : nullptr, period_); }
    ActionEase* reverse() const override {
        constexpr ElasticKind M = K == ElasticKind::In    ? ElasticKind::Out
                                  : K == ElasticKind::Out ? ElasticKind::In
                                                          : ElasticKind::InOut;
        ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
        return r ? EaseElastic<M>::create(r, period_) : nullptr;
    }

private:
    float period_ = kDefaultPeriod;
};

using EaseElasticIn = EaseElastic<ElasticKind::In>;
using EaseElasticOut = EaseElastic<ElasticKind::Out>;
using EaseElasticInOut = EaseElastic<ElasticKind::InOut>;

}  // namespace eng
