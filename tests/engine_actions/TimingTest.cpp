/*
 * Pins down the frame on which actions step, finish and call back, on a clock of 60 frames a
 * second. mark() puts the director's frame count into a vector, and the tests compare it with the
 * frame worked out from the durations. Most of the cases turn on leftover time: when a part ends
 * inside a frame, the rest of that frame goes to the next part or round, so short parts do not
 * drift late. The remaining ones cover speed, easing, pausing and nodes outside the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

class TimingTest : public test::EngineTest {
protected:
    // Creates the node on first use, at the origin, and hands back the same one afterwards. The
    // scene owns it; node_ is a plain pointer to it.
    Node* node() {
        if (!node_) {
            node_ = Node::create();
            scene()->addChild(node_);
        }
        return node_;
    }
    // A callback that records the frame it ran on.
    CallFunc* mark(std::vector<unsigned long>* frames) {
        // Keeps a pointer to the vector, which must outlive the action. A new CallFunc comes from
        // each call, so one sequence can hold several marks.
        return CallFunc::create([this, frames] { frames->push_back(director()->getFrameCount()); });
    }
    unsigned long frame() { return director()->getFrameCount(); }

private:
    Node* node_ = nullptr;
};

TEST_F(TimingTest, FirstStepComesWithTheNextTick) {
    // 60 units in 1 s is 1 unit a frame, which makes x read as a count of the frames stepped.
    node()->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    EXPECT_EQ(node()->getPosition(), Vec2()) << "nothing happens inside runAction";
    frames(1);
    EXPECT_NEAR(node()->getPositionX(), 1.f, 1e-4) << "one frame of progress, not zero and not two";
}

struct DelayCase {
    float delay;
    unsigned long frame;  // the frame on which the callback runs
};

// TimingTest is a plain fixture, so the parameter support is mixed in through WithParamInterface.
class DelayThenCall : public TimingTest, public ::testing::WithParamInterface<DelayCase> {};

// Round delays land exactly on frame boundaries; float sums of 1/60 must not push them a frame late.
TEST_P(DelayThenCall, CallsOnTheFrameTheDelayHasPassed) {
    std::vector<unsigned long> at;
    node()->runAction(Sequence::create(DelayTime::create(GetParam().delay), mark(&at)));
    // Runs past the longest delay, 2 s, so the size check also catches a callback that fires
    // twice.
    advance(3.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayThenCall,
                         ::testing::Values(DelayCase{0.f, 1}, DelayCase{0.05f, 3}, DelayCase{0.1f, 6},
                                           DelayCase{0.15f, 9}, DelayCase{0.3f, 18}, DelayCase{0.5f, 30},
                                           DelayCase{1.f, 60}, DelayCase{0.02f, 2}, DelayCase{2.f, 120}));

TEST_F(TimingTest, DelayedCallAlsoOnTimeWhenStartedMidway) {
    advance(0.37);  // an odd clock value to start from
    // 0.37 s is 22.2 frames, not a whole number, so the start frame is read from the director and
    // the result compared as a difference.
    unsigned long start = frame();
    std::vector<unsigned long> at;
    node()->runAction(Sequence::create(DelayTime::create(0.1f), mark(&at)));
    advance(1.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0] - start, 6u);
}

// The outer schedule fires on frame 6. Both inner timers count 0.1 s, or 6 frames, from there, so
// they must meet on frame 12; counting the current tick would put one of them on 11.
TEST_F(TimingTest, ActionRunFromAScheduleKeepsStepWithANewSchedule) {
    std::vector<unsigned long> byAction, bySchedule;
    node()->scheduleOnce(
        [&](float) {
            // Both start counting on the tick after this one.
            node()->runAction(Sequence::create(DelayTime::create(0.1f), mark(&byAction)));
            node()->scheduleOnce([&](float) { bySchedule.push_back(frame()); }, 0.1f, "inner");
        },
        0.1f, "outer");
    advance(1.0);
    EXPECT_EQ(bySchedule, (std::vector<unsigned long>{12}));
    EXPECT_EQ(byAction, (std::vector<unsigned long>{12}));
}

TEST_F(TimingTest, LeftoverTimeCarriesIntoTheNextPart) {
    std::vector<unsigned long> at;
    node()->runAction(Sequence::create(MoveBy::create(0.025f, Vec2(10, 0)),
                                       MoveBy::create(0.025f, Vec2(10, 0)), mark(&at)));
    frames(2);  // 0.0333 s: the first move is done and the second has had 0.0083 s
    // 0.00833 s of 0.025 s is a third of the second move, 3.33 units on top of the first move's
    // 10.
    EXPECT_NEAR(node()->getPositionX(), 13.333f, 1e-2);
    frames(1);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], 3u) << "0.05 s of moves ends on frame 3";
    EXPECT_EQ(node()->getPosition(), Vec2(20, 0));
}

// 33.3 + 0.1 as a float rounds 1.5 us below the exact sum; the frame that ends the sequence
// must still end its last parts.
TEST_F(TimingTest, LongSequenceEndsEveryPartOnItsLastFrame) {
    int called = 0;
    node()->runAction(Sequence::create(DelayTime::create(33.3f), MoveTo::create(0.1f, Vec2(0.3f, 0.7f)),
                                       CallFunc::create([&] { ++called; })));
    // The director is ticked directly to get uneven steps. The first covers the delay and the
    // second is 2 us short of the move's 0.1 s, yet the rounded total counts as reached, so the
    // move must land on its exact target and the callback must run.
    director()->tick(33.3f);
    director()->tick(0.099998f);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node()->getPosition(), Vec2(0.3f, 0.7f));
    EXPECT_EQ(called, 1);
}

TEST_F(TimingTest, ZeroLengthPartsRunAtOnceInOrder) {
    std::vector<int> order;
    // v is copied because it is gone once push returns, while order is shared by reference so that
    // the calls land in one list.
    auto push = [&](int v) { return CallFunc::create([&order, v] { order.push_back(v); }); };
    node()->runAction(Sequence::create(push(1), Place::create(Vec2(5, 5)), push(2),
                                       MoveBy::create(0.f, Vec2(1, 0)), push(3), DelayTime::create(0.1f),
                                       push(4)));
    // One frame runs everything up to the delay: Place sets (5, 5), and the zero-length move adds
    // its whole offset at once, giving (6, 5).
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node()->getPosition(), Vec2(6, 5));
    advance(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TimingTest, PartsShorterThanAFrameAllRunInThatFrame) {
    std::vector<unsigned long> at;
    node()->runAction(Sequence::create(DelayTime::create(0.004f), mark(&at), DelayTime::create(0.004f),
                                       mark(&at), DelayTime::create(0.004f), mark(&at)));
    // The three delays add up to 0.012 s, less than one frame of 0.0167 s.
    frames(1);
    EXPECT_EQ(at, (std::vector<unsigned long>{1, 1, 1}));
}

TEST_F(TimingTest, RepeatCarriesLeftoverTimeAcrossRounds) {
    std::vector<unsigned long> at;
    // 0.025 s rounds: ten rounds are 0.25 s, which is frame 15; without carry-over each round
    // would take two whole frames and end on frame 20.
    node()->runAction(Sequence::create(
        Repeat::create(Sequence::create(DelayTime::create(0.025f), mark(&at)), 10), mark(&at)));
    advance(1.0);
    // Ten marks come from the rounds and one from the outer sequence, which follows in the same
    // frame as the tenth. Round 1 ends at 1.5 frames, so on frame 2, and round 2 at exactly 3.
    ASSERT_EQ(at.size(), 11u);
    EXPECT_EQ(at[9], 15u);
    EXPECT_EQ(at[10], 15u);
    EXPECT_EQ(at[0], 2u);
    EXPECT_EQ(at[1], 3u);
}

TEST_F(TimingTest, RepeatOfAnInstantRunsAllRoundsAtOnceAndZeroRoundsNone) {
    int three = 0, none = 0;
    node()->runAction(Repeat::create(CallFunc::create([&] { ++three; }), 3));
    // Zero rounds must still count as finished, or the action would stay on the node and the last
    // check would fail.
    node()->runAction(Repeat::create(CallFunc::create([&] { ++none; }), 0));
    frames(1);
    EXPECT_EQ(three, 3);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(TimingTest, RepeatForeverCarriesLeftoverTime) {
    std::vector<unsigned long> at;
    node()->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), mark(&at))));
    advance(1.0);
    EXPECT_EQ(at, (std::vector<unsigned long>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
}

TEST_F(TimingTest, RepeatForeverWithRoundsShorterThanAFrame) {
    int calls = 0;
    node()->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.005f), CallFunc::create([&] { ++calls; }))));
    advance(1.0);
    // 1 s / 0.005 s = 200 rounds. A frame holds 3.33 of them, so the calls come in threes with an
    // extra one whenever the leftovers fill a round: 3, 6, then 10 after three frames.
    EXPECT_EQ(calls, 200);
}

TEST_F(TimingTest, RepeatForeverOfAZeroLengthRoundRunsOncePerFrame) {
    int calls = 0;
    // Such a round uses up no time, so fitting rounds into the frame would never end; the limit is
    // one round a frame.
    node()->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(TimingTest, RepeatedMoveEndsExactlyEachRound) {
    node()->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(-10, 0)))));
    advance(0.1);
    EXPECT_EQ(node()->getPositionX(), 10.f);
    advance(0.1);
    EXPECT_EQ(node()->getPositionX(), 0.f);
    // Fifty more trips there and back, compared exactly, so a rounding error left by a round would
    // show.
    advance(10.0);
    EXPECT_EQ(node()->getPositionX(), 0.f) << "no drift after many rounds";
}

TEST_F(TimingTest, SpawnEndsWithItsLongestPart) {
    std::vector<unsigned long> at;
    node()->runAction(Sequence::create(
        Spawn::create(DelayTime::create(0.05f), MoveBy::create(0.1f, Vec2(6, 0))), mark(&at)));
    // The delay is over on frame 3, but the mark has to wait for the move, which ends on frame 6.
    advance(0.05);
    EXPECT_TRUE(at.empty());
    advance(0.05);
    EXPECT_EQ(at, (std::vector<unsigned long>{6}));
}

TEST_F(TimingTest, SpeedScalesTheClockOfItsInnerAction) {
    // At half speed 1 s gives the move 0.5 s, so x is 30. At double speed 0.25 s supplies the
    // other 0.5 s and the move ends.
    auto* speed = Speed::create(MoveBy::create(1.f, Vec2(60, 0)), 0.5f);
    node()->runAction(speed);
    advance(1.0);
    EXPECT_NEAR(node()->getPositionX(), 30.f, 1e-3);
    speed->setSpeed(2.f);
    advance(0.25);
    EXPECT_EQ(node()->getPositionX(), 60.f);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(TimingTest, SpeedNegativeHoldsTheAction) {
    // A negative speed is stored as 0, so the action stands still instead of running backwards.
    auto* speed = Speed::create(MoveBy::create(1.f, Vec2(60, 0)), -3.f);
    EXPECT_EQ(speed->getSpeed(), 0.f);
    node()->runAction(speed);
    advance(1.0);
    EXPECT_EQ(node()->getPositionX(), 0.f);
}

TEST_F(TimingTest, EasedDelayStillCallsOnTime) {
    std::vector<unsigned long> at;
    // Easing reshapes the progress inside the 0.1 s, not its length, so the mark still falls on
    // frame 6.
    node()->runAction(Sequence::create(EaseSineInOut::create(DelayTime::create(0.1f)), mark(&at)));
    advance(1.0);
    EXPECT_EQ(at, (std::vector<unsigned long>{6}));
}

TEST_F(TimingTest, PausedNodeHoldsItsActionsUntilResumed) {
    node()->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    advance(0.5);
    node()->pause();
    // The paused second must not count towards the move, which needs its remaining 0.5 s after the
    // resume.
    advance(1.0);
    EXPECT_NEAR(node()->getPositionX(), 30.f, 1e-3);
    node()->resume();
    advance(0.5);
    EXPECT_EQ(node()->getPositionX(), 60.f);
}

TEST_F(TimingTest, NodeOutsideTheSceneWaitsUntilItEnters) {
    RefPtr<Node> n(Node::create());  // kept alive outside the tree
    n->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    // Five times the move's length passes without progress; its full 0.1 s starts to count once
    // the node is in the scene.
    advance(0.5);
    EXPECT_EQ(n->getPosition(), Vec2());
    scene()->addChild(n.get());
    advance(0.1);
    EXPECT_EQ(n->getPosition(), Vec2(6, 0));
}

}  // namespace
