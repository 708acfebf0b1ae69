/*
 * Tests the easing curves as plain functions first and then through the actions that wrap them. A
 * table gives each curve's value at a quarter and at half of the time, a second test ties the "in"
 * curves to their mirrored "out" partners, and the last ones run eased moves on a node to see that
 * the wrapper feeds the curve's output to the inner action. Elastic wrappers also carry a period,
 * which has to survive cloning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

struct CurveCase {
    std::string name;
    // A plain function pointer, so the lambdas in the table may not capture anything; the rate or
    // period is written into each body.
    float (*f)(float);
    float atQuarter;
    float atHalf;
};

// Lets gtest name the failing curve and not dump the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CurveCase& c) {
    return os << c.name;
}

// Needs no engine fixture, since the curves depend on nothing but their arguments.
class Curve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curve, StartsAtZeroEndsAtOneAndPassesItsSpotValues) {
    const CurveCase& c = GetParam();
    // Exact at both ends, because an eased action can only finish precisely on its target if the
    // curve gives precisely 1 there. The spot values in between allow for float rounding.
    EXPECT_EQ(c.f(0.f), 0.f);
    EXPECT_EQ(c.f(1.f), 1.f);
    // For example, QuadraticIn gives 0.25 * 0.25 = 0.0625, and RateOut2 gives the square root of
    // 0.25 = 0.5.
    EXPECT_NEAR(c.f(0.25f), c.atQuarter, 1e-4);
    EXPECT_NEAR(c.f(0.5f), c.atHalf, 1e-4);
}

// Reference values computed in double precision from each curve's formula.
const CurveCase kCurves[] = {
    {"SineIn", [](float t) { return easeCurve(EaseCurve::SineIn, t); }, 0.0761205f, 0.2928932f},
    {"SineOut", [](float t) { return easeCurve(EaseCurve::SineOut, t); }, 0.3826834f, 0.7071068f},
    {"SineInOut", [](float t) { return easeCurve(EaseCurve::SineInOut, t); }, 0.1464466f, 0.5f},
    {"QuadraticIn", [](float t) { return easeCurve(EaseCurve::QuadraticIn, t); }, 0.0625f, 0.25f},
    {"QuadraticOut", [](float t) { return easeCurve(EaseCurve::QuadraticOut, t); }, 0.4375f, 0.75f},
    {"QuadraticInOut", [](float t) { return easeCurve(EaseCurve::QuadraticInOut, t); }, 0.125f, 0.5f},
    {"CubicIn", [](float t) { return easeCurve(EaseCurve::CubicIn, t); }, 0.015625f, 0.125f},
    {"CubicOut", [](float t) { return easeCurve(EaseCurve::CubicOut, t); }, 0.578125f, 0.875f},
    {"CubicInOut", [](float t) { return easeCurve(EaseCurve::CubicInOut, t); }, 0.0625f, 0.5f},
    {"QuarticIn", [](float t) { return easeCurve(EaseCurve::QuarticIn, t); }, 0.00390625f, 0.0625f},
    {"QuarticOut", [](float t) { return easeCurve(EaseCurve::QuarticOut, t); }, 0.68359375f, 0.9375f},
    {"QuarticInOut", [](float t) { return easeCurve(EaseCurve::QuarticInOut, t); }, 0.03125f, 0.5f},
    {"ExponentialIn", [](float t) { return easeCurve(EaseCurve::ExponentialIn, t); }, 0.0055243f, 0.03125f},
    {"ExponentialOut", [](float t) { return easeCurve(EaseCurve::ExponentialOut, t); }, 0.8232233f, 0.96875f},
    {"ExponentialInOut", [](float t) { return easeCurve(EaseCurve::ExponentialInOut, t); }, 0.015625f, 0.5f},
    {"BackIn", [](float t) { return easeCurve(EaseCurve::BackIn, t); }, -0.0641365f, -0.0876975f},
    {"BackOut", [](float t) { return easeCurve(EaseCurve::BackOut, t); }, 0.8174097f, 1.0876975f},
    {"BackInOut", [](float t) { return easeCurve(EaseCurve::BackInOut, t); }, -0.0996818f, 0.5f},
    {"BounceIn", [](float t) { return easeCurve(EaseCurve::BounceIn, t); }, 0.0273438f, 0.234375f},
    {"BounceOut", [](float t) { return easeCurve(EaseCurve::BounceOut, t); }, 0.4726563f, 0.765625f},
    {"BounceInOut", [](float t) { return easeCurve(EaseCurve::BounceInOut, t); }, 0.1171875f, 0.5f},
    {"RateIn3", [](float t) { return easeRateIn(t, 3.f); }, 0.015625f, 0.125f},
    {"RateOut2", [](float t) { return easeRateOut(t, 2.f); }, 0.5f, 0.7071068f},
    {"RateInOut2", [](float t) { return easeRateInOut(t, 2.f); }, 0.125f, 0.5f},
    {"ElasticIn", [](float t) { return easeElasticIn(t, 0.3f); }, -0.0055243f, -0.0156250f},
    {"ElasticOut", [](float t) { return easeElasticOut(t, 0.3f); }, 0.9116117f, 1.0156250f},
    {"ElasticInOut", [](float t) { return easeElasticInOut(t, 0.3f); }, -0.0078125f, 0.5f},
};

// Case names become test names, so a new row needs a name that is unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ease, Curve, ::testing::ValuesIn(kCurves),
                         [](const auto& p) { return p.param.name; });

TEST(CurveMirror, OutIsInPlayedBackwards) {
    const EaseCurve ins[] = {EaseCurve::SineIn,    EaseCurve::QuadraticIn,   EaseCurve::CubicIn,
                             EaseCurve::QuarticIn, EaseCurve::ExponentialIn, EaseCurve::BackIn,
                             EaseCurve::BounceIn};
    for (EaseCurve in : ins) {
        EaseCurve out = mirroredCurve(in);
        // Mirroring twice must lead back to the same curve, or reversing an eased action twice
        // would change its feel.
        EXPECT_EQ(mirroredCurve(out), in);
        // The rule is out(t) = 1 - in(1 - t). For the quadratic pair at 0.1 that is 1 - 0.9 * 0.9
        // = 0.19. The times lie on both sides of the middle, so the bounce curve is tried in
        // several of its arcs.
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
            EXPECT_NEAR(easeCurve(out, t), 1.f - easeCurve(in, 1.f - t), 1e-5)
                << static_cast<int>(in) << " at " << t;
    }
    // An "in-out" curve is symmetric about its middle, so it is its own mirror.
    EXPECT_EQ(mirroredCurve(EaseCurve::BounceInOut), EaseCurve::BounceInOut);
}

class EaseAction : public test::EngineTest {};

TEST_F(EaseAction, WrapperFollowsItsCurve) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(EaseQuadraticIn::create(MoveBy::create(1.f, Vec2(100, 0))));
    // A second move on the same node: the two relative moves act on different axes and must add up
    // without overwriting each other.
    n->runAction(EaseOut::create(MoveBy::create(1.f, Vec2(0, 100)), 2.f));
    advance(0.5);
    // Half-way, the quadratic curve gives 0.25, so x = 25; rate 2 gives the square root of 0.5, so
    // y = 70.71.
    EXPECT_NEAR(n->getPositionX(), 25.f, 1e-2);
    EXPECT_NEAR(n->getPositionY(), 70.71f, 1e-2);
    advance(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
}

TEST_F(EaseAction, BackOvershootsThenSettles) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(EaseBackOut::create(MoveTo::create(1.f, Vec2(100, 0))));
    float most = 0.f;
    // Sampled once a frame, as the overshoot shows only while the action runs; 60 frames cover its
    // full second.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        most = std::max(most, n->getPositionX());
    }
    // At half time the curve is already at about 1.088, or x = 108.8, so 105 leaves some margin. A
    // wrapper that clamped progress to 1 would never pass 100.
    EXPECT_GT(most, 105.f);
    EXPECT_EQ(n->getPositionX(), 100.f);
}

TEST_F(EaseAction, ElasticPeriodIsKeptAndDefaultsWhenInvalid) {
    auto* kept = EaseElasticOut::create(DelayTime::create(1.f), 0.45f);
    // A period of 0 is not usable, so the action falls back to 0.3, the period the elastic rows of
    // the table are computed with.
    auto* defaulted = EaseElasticOut::create(DelayTime::create(1.f), 0.f);
    auto* original = EaseElasticIn::create(DelayTime::create(1.f), 0.6f);
    // All three are dereferenced below, so a null has to end the test here.
    ASSERT_TRUE(kept && defaulted && original);
    EXPECT_FLOAT_EQ(kept->getPeriod(), 0.45f);
    EXPECT_FLOAT_EQ(defaulted->getPeriod(), 0.3f);
    auto* clone = original->clone();
    ASSERT_NE(clone, nullptr);
    // 0.6 differs from the default, so a clone that forgot the period would report 0.3 and fail.
    EXPECT_FLOAT_EQ(clone->getPeriod(), 0.6f);
    EXPECT_FLOAT_EQ(clone->getDuration(), 1.f);
}

}  // namespace
