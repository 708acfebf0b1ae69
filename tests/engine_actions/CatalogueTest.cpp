/*
 * Runs the actions on nodes in a live scene and checks where they leave them. Two tables drive
 * most of it: one pairs an action with its exact end state, the other plays an action followed by
 * its reverse and expects the starting state. The single tests after them cover values half-way,
 * clones, null or empty input, and actions aimed at another node. Each test adds its nodes to the
 * scene, starts the action and then moves the clock, because an action progresses only as frames
 * pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/ProgressTarget.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// A node with a percentage, like a progress bar.
class Bar : public Node, public ProgressTarget {
public:
    // The pool owns the new bar until the scene takes its own hold on it.
    static Bar* create() { return makeAutoreleased<Bar>(); }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    // Public so that tests can set a starting value and read the result directly.
    float percent = 0.f;
};

// Every node in these tests starts from this state.
constexpr float kX = 10.f, kY = 20.f;

struct EndCase {
    std::string name;
    // Builds the action when the test runs, inside the fixture. The table itself is initialised
    // before any engine set-up, so it must not hold finished actions.
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

// gtest prints the parameter through this when a case fails; without it the output would be raw
// bytes.
std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << c.name;
}

class EndState : public test::EngineTest, public ::testing::WithParamInterface<EndCase> {};

// Exact comparisons on purpose: end states must not drift by rounding.
TEST_P(EndState, ReachesItsExactEndState) {
    Bar* n = Bar::create();
    n->setPosition(kX, kY);
    scene()->addChild(n);
    n->runAction(GetParam().make());
    // Longer than the slowest case, Speed, which plays a 4 s move at double rate in 2 s.
    advance(3.0);
    // The action must also have been taken off the node, not just have reached its end.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    GetParam().check(n);
}

// The starting node is at (10, 20), white, opaque and at scale 1, and the "By" rows add to that.
// TintBy with (-100, -300, 0) gives 155, then 0 by clamping, then 255. RotateTo from 350 to 10
// must end on exactly 10, although it gets there by turning through 370.
const EndCase kEndCases[] = {
    {"MoveTo", [] { return MoveTo::create(0.3f, Vec2(0.1f, 0.7f)); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.7f)); }},
    {"MoveBy", [] { return MoveBy::create(0.25f, Vec2(5.f, -3.f)); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(kX + 5.f, kY - 3.f)); }},
    {"ScaleToUniform", [] { return ScaleTo::create(0.2f, 0.3f); },
     [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 0.3f);
         EXPECT_EQ(n->getScaleY(), 0.3f);
     }},
    {"ScaleToXY", [] { return ScaleTo::create(0.2f, 0.5f, 2.f); },
     [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 0.5f);
         EXPECT_EQ(n->getScaleY(), 2.f);
     }},
    {"ScaleByXY",
     [] { return Sequence::create(ScaleTo::create(0.f, 2.f), ScaleBy::create(0.2f, 1.5f, 0.5f)); },
     [](Node* n) {
         // The zero-length ScaleTo sets 2 first, so the factors give 2 * 1.5 = 3 and 2 * 0.5 = 1.
         // From scale 1 a "By" could not be told from a "To".
         EXPECT_EQ(n->getScaleX(), 3.f);
         EXPECT_EQ(n->getScaleY(), 1.f);
     }},
    {"RotateBy", [] { return RotateBy::create(0.5f, 270.f); },
     [](Node* n) { EXPECT_EQ(n->getRotation(), 270.f); }},
    {"RotateToTheShortWay",
     [] { return Sequence::create(RotateTo::create(0.f, 350.f), RotateTo::create(0.3f, 10.f)); },
     [](Node* n) { EXPECT_EQ(n->getRotation(), 10.f); }},
    {"FadeTo", [] { return FadeTo::create(0.3f, 77); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
    {"FadeOut", [] { return FadeOut::create(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    {"FadeIn", [] { return Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)); },
     [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"TintTo", [] { return TintTo::create(0.3f, 12, 34, 56); },
     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(12, 34, 56)); }},
    {"TintByIsClamped", [] { return TintBy::create(0.3f, -100, -300, 0); },
     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(155, 0, 255)); }},
    {"BezierTo",
     [] {
         // Two control points, then the end. All are absolute here, so the last one is the final
         // position.
         return BezierTo::create(0.4f, {Vec2(0, 100), Vec2(50, 100), Vec2(0.3f, 0.9f)});
     },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 0.9f)); }},
    {"BezierBy",
     [] {
         // The same order of points, but relative to the start: (10, 20) + (40, 0) = (50, 20).
         return BezierBy::create(0.4f, {Vec2(0, 100), Vec2(50, 100), Vec2(40, 0)});
     },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(kX + 40.f, kY)); }},
    {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(30, 0), 50.f, 3); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(kX + 30.f, kY)); }},
    {"JumpTo", [] { return JumpTo::create(0.5f, Vec2(0.7f, 0.1f), 50.f, 2); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.7f, 0.1f)); }},
    {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    {"Show", [] { return Sequence::create(Hide::create(), Show::create()); },
     [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    {"ToggleTwice", [] { return Sequence::create(ToggleVisibility::create(), ToggleVisibility::create()); },
     [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    {"Place", [] { return Place::create(Vec2(-4, 8)); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-4, 8)); }},
    {"Spawn", [] { return Spawn::create(MoveTo::create(0.2f, Vec2(1, 1)), FadeTo::create(0.5f, 9)); },
     [](Node* n) {
         // The move ends at 0.2 s and the fade at 0.5 s, so the shorter part has to hold its end
         // value while the longer one runs on.
         EXPECT_EQ(n->getPosition(), Vec2(1, 1));
         EXPECT_EQ(n->getOpacity(), 9);
     }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 7); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(kX + 7.f, kY)); }},
    {"EasedMoveTo", [] { return EaseElasticOut::create(MoveTo::create(0.5f, Vec2(0.1f, 0.2f))); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.2f)); }},
    {"EasedSequence",
     [] {
         // This curve leaves the range 0 to 1 (at a quarter of the time it is about -0.1), so the
         // sequence inside is driven with out-of-range progress and must still finish on the last
         // part's target.
         return EaseBackInOut::create(
             Sequence::create(MoveTo::create(0.2f, Vec2(3, 3)), MoveTo::create(0.2f, Vec2(0.3f, 0.6f))));
     },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 0.6f)); }},
    {"ProgressTo", [] { return ProgressTo::create(0.3f, 62.5f); },
     [](Node* n) { EXPECT_EQ(dynamic_cast<Bar*>(n)->percent, 62.5f); }},
    {"ProgressFromTo", [] { return ProgressFromTo::create(0.3f, 90.f, 10.f); },
     [](Node* n) { EXPECT_EQ(dynamic_cast<Bar*>(n)->percent, 10.f); }},
    {"Speed", [] { return Speed::create(MoveTo::create(4.f, Vec2(2, 2)), 2.f); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(2, 2)); }},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, EndState, ::testing::ValuesIn(kEndCases),
                         [](const auto& p) { return p.param.name; });

class CatalogueTest : public test::EngineTest {};

TEST_F(CatalogueTest, ProgressOnANodeWithoutPercentageDoesNothingButTakeItsTime) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(ProgressTo::create(0.2f, 50.f));
    // Half of the duration: the action is still running although it has no percentage to change.
    advance(0.1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    advance(0.2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CatalogueTest, ProgressHalfwayIsHalfway) {
    Bar* b = Bar::create();
    b->percent = 20.f;
    scene()->addChild(b);
    b->runAction(ProgressTo::create(1.f, 80.f));
    advance(0.5);
    // Starting from the bar's own 20, the middle of the way to 80 is 20 + 60 / 2 = 50.
    EXPECT_NEAR(b->percent, 50.f, 1e-3);
}

TEST_F(CatalogueTest, CloneRunsIndependentlyOfTheOriginal) {
    Node* a = Node::create();
    Node* b = Node::create();
    b->setPosition(100, 0);
    scene()->addChild(a);
    scene()->addChild(b);
    auto* original = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), FadeOut::create(0.5f));
    a->runAction(original);
    advance(0.25);
    // The clone is taken while the original is in the middle of its move. It must start from the
    // beginning and from b's own position, not from the progress of a.
    b->runAction(original->clone());
    advance(0.25);
    // a is half-way through its fade, b half-way through its move.
    EXPECT_EQ(a->getPosition(), Vec2(10, 0));
    // `b` has run for 0.25 s of its 0.5 s move: 100 + 5 = 105. Its fade has not begun, hence the
    // full opacity below.
    EXPECT_NEAR(b->getPositionX(), 105.f, 1e-3);
    EXPECT_EQ(b->getOpacity(), 255);
    advance(1.0);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(b->getPosition(), Vec2(110, 0));
    EXPECT_EQ(b->getOpacity(), 0);
}

TEST_F(CatalogueTest, CloneCarriesTheCallback) {
    Node* n = Node::create();
    scene()->addChild(n);
    int calls = 0;
    Node* seen = nullptr;
    auto* cb = CallFuncN::create([&](Node* who) {
        ++calls;
        seen = who;
    });
    // The original is never run. Both clones must carry the function, and each is handed the node
    // it runs on.
    n->runAction(cb->clone());
    n->runAction(cb->clone());
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, n);
}

struct ReverseCase {
    std::string name;
    // Returns a `FiniteTimeAction` because `reverse` and `getDuration` are called on the result
    // without a cast.
    std::function<FiniteTimeAction*()> make;
};

std::ostream& operator<<(std::ostream& os, const ReverseCase& c) {
    return os << c.name;
}

class ReverseReturns : public test::EngineTest, public ::testing::WithParamInterface<ReverseCase> {};

// Running an action and then its reverse puts the node back where it was.
TEST_P(ReverseReturns, ActionThenReverseIsWhereItStarted) {
    Node* n = Node::create();
    // Values away from the defaults expose a reverse that returns to 0 or to scale 1 and not to
    // where the node was.
    n->setPosition(7, 9);
    n->setScale(2.f, 4.f);
    n->setColor(Color3B(100, 100, 100));
    scene()->addChild(n);
    FiniteTimeAction* forward = GetParam().make();
    FiniteTimeAction* back = forward->reverse();
    // The pointer is used on the next line, and a null part would simply be skipped by the
    // sequence.
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
    n->runAction(Sequence::create(forward, back));
    // Ample time: the longest pair, Sequence, takes 0.6 s each way.
    advance(5.0);
    // Compared with a tolerance, unlike the end-state table, because going there and back adds and
    // multiplies floats that need not cancel exactly.
    EXPECT_NEAR(n->getPositionX(), 7.f, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 9.f, 1e-4);
    EXPECT_NEAR(n->getScaleX(), 2.f, 1e-5);
    EXPECT_NEAR(n->getScaleY(), 4.f, 1e-5);
    EXPECT_NEAR(n->getRotation(), 0.f, 1e-4);
    EXPECT_EQ(n->getColor(), Color3B(100, 100, 100));
}

// The TintBy row keeps every channel within 0 to 255 (100 becomes 150, 60 and 130). A clamped
// channel would lose part of the change and could not be brought back.
const ReverseCase kReverseCases[] = {
    {"MoveBy", [] { return MoveBy::create(0.3f, Vec2(13, -8)); }},
    {"ScaleBy", [] { return ScaleBy::create(0.3f, 0.25f, 3.f); }},
    {"RotateBy", [] { return RotateBy::create(0.3f, 123.f); }},
    {"TintBy", [] { return TintBy::create(0.3f, 50, -40, 30); }},
    {"BezierBy",
     [] {
         // The end (50, 5) differs from both control points, so the way back needs them swapped
         // and recalculated relative to the new start.
         return BezierBy::create(0.3f, {Vec2(10, 40), Vec2(30, 40), Vec2(50, 5)});
     }},
    {"JumpBy", [] { return JumpBy::create(0.3f, Vec2(20, 10), 30.f, 2); }},
    {"Sequence",
     [] {
         // The reverse has to turn round each part as well as their order, including the delay,
         // which changes nothing but counts towards the duration.
         return Sequence::create(MoveBy::create(0.2f, Vec2(5, 0)), DelayTime::create(0.1f),
                                 ScaleBy::create(0.2f, 2.f), RotateBy::create(0.1f, 30.f));
     }},
    {"Spawn", [] { return Spawn::create(MoveBy::create(0.2f, Vec2(5, 5)), ScaleBy::create(0.4f, 0.5f)); }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(3, 1)), 4); }},
    {"Eased", [] { return EaseQuarticIn::create(MoveBy::create(0.3f, Vec2(-6, 2))); }},
    {"RateEased", [] { return EaseIn::create(MoveBy::create(0.3f, Vec2(-6, 2)), 3.f); }},
};

INSTANTIATE_TEST_SUITE_P(Catalogue, ReverseReturns, ::testing::ValuesIn(kReverseCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(CatalogueTest, ReverseOfASequenceRunsItsPartsBackwards) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::string order;
    // The two callbacks record the order, and the move between them keeps them on different
    // frames.
    auto* seq = Sequence::create(CallFunc::create([&] { order += "a"; }), MoveBy::create(0.1f, Vec2(1, 0)),
                                 CallFunc::create([&] { order += "b"; }));
    auto* back = seq->reverse();
    ASSERT_NE(back, nullptr);
    n->runAction(back);
    advance(0.05);
    // Reversed, the order is b, move, a. At 0.05 s the move is half done, so only "b" has run.
    EXPECT_EQ(order, "b");
    advance(0.1);
    EXPECT_EQ(order, "ba");
    // The reversed move goes by -1 from 0; the forward one was never played.
    EXPECT_EQ(n->getPosition(), Vec2(-1, 0));
}

TEST_F(CatalogueTest, ThingsWithoutAReverseSayNull) {
    // The reverse would have to scale by 1 / 0. The MoveTo below has none either, as it does not
    // know where the node started.
    EXPECT_EQ(ScaleBy::create(0.1f, 0.f)->reverse(), nullptr);
    EXPECT_EQ(MoveTo::create(0.1f, Vec2())->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(0.1f, Vec2()), MoveTo::create(0.1f, Vec2()))->reverse(),
              nullptr);
    // Parts are counted from 0, so part 1 is the MoveTo.
    EXPECT_TRUE(logged("Sequence::reverse: part 1 has no reverse"));
    auto* eased = EaseSineOut::create(ScaleTo::create(1.f, 2.f));
    // The wrapper itself is fine; it is the ScaleTo inside that has no reverse, and that makes the
    // result of the wrapper null as well.
    ASSERT_NE(eased, nullptr);
    EXPECT_EQ(eased->reverse(), nullptr);
}

TEST_F(CatalogueTest, NullPartsAreSkippedAndNullInnersRefused) {
    // Nulls at the start, middle or end do not cut the list short: the one real part is kept and
    // gives the duration of 0.1 s.
    auto* seq = Sequence::create(nullptr, MoveBy::create(0.1f, Vec2()), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->getActionCount(), 1u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.1f);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{})->getDuration(), 0.f);
    // A wrapper has nothing to run without its inner action, so `create` returns null where a
    // sequence just leaves the part out. Callers have to check for it.
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(EaseElasticIn::create(nullptr), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, MoveBy::create(1.f, Vec2())), nullptr);
}

TEST_F(CatalogueTest, EmptySequenceEndsOnItsFirstFrame) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    // With a duration of 0 the sequence must count as finished on its first update, not stay on
    // the node for ever.
    frames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CatalogueTest, TargetedActionDrivesTheOtherNode) {
    Node* runner = Node::create();
    Node* other = Node::create();
    scene()->addChild(runner);
    scene()->addChild(other);
    runner->runAction(Sequence::create(DelayTime::create(0.1f),
                                       TargetedAction::create(other, MoveTo::create(0.2f, Vec2(5, 6)))));
    // 0.1 s of delay and 0.1 s of the move: `other` is on its way, while the node that runs the
    // sequence stays put.
    advance(0.2);
    EXPECT_EQ(runner->getPosition(), Vec2());
    EXPECT_GT(other->getPositionX(), 0.f);
    advance(0.2);
    EXPECT_EQ(other->getPosition(), Vec2(5, 6));
    EXPECT_EQ(runner->getPosition(), Vec2());
}

TEST_F(CatalogueTest, RotateToTakesTheShortWayRound) {
    Node* n = Node::create();
    n->setRotation(350.f);
    scene()->addChild(n);
    n->runAction(RotateTo::create(1.f, 10.f));
    advance(0.5);
    // The short way is +20 degrees, so the middle is 360, and the angle is not wrapped to 0 on the
    // way. The long way round would show 180.
    EXPECT_NEAR(n->getRotation(), 360.f, 1e-3);
}

TEST_F(CatalogueTest, JumpPeaksHalfWayThroughEachHop) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(JumpBy::create(1.f, Vec2(60, 0), 40.f, 2));
    // Two hops in 1 s last 0.5 s each, so the first peaks at 0.25 s, when x has covered a quarter
    // of 60 = 15.
    advance(0.25);  // top of the first hop
    EXPECT_NEAR(n->getPositionY(), 40.f, 1e-3);
    EXPECT_NEAR(n->getPositionX(), 15.f, 1e-3);
    advance(0.25);  // landing between hops
    EXPECT_NEAR(n->getPositionY(), 0.f, 1e-3);
}

TEST_F(CatalogueTest, BezierPassesThroughItsMidpoint) {
    Node* n = Node::create();
    scene()->addChild(n);
    // Symmetric controls: the curve's middle is at x = 50, y = 3/4 of the control height.
    n->runAction(BezierBy::create(1.f, {Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)}));
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 50.f, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 75.f, 1e-3);
}

}  // namespace
