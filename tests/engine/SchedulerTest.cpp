/*
 * Checks on which frame scheduled callbacks run, how often, and what happens when schedules are
 * changed or paused. Each test puts a node into the running scene, since schedules of a node
 * outside it stay paused, and then steps a clock of 60 frames per second. Expected values are
 * therefore frame numbers, or times that are multiples of 1/60 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "support/TestEnv.h"

namespace {

class SchedulerTest : public test::EngineTest {};

TEST_F(SchedulerTest, ShortIntervalsCatchUpAndFinishOnTime) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    std::vector<double> calls;
    // Twenty calls 0.018 s apart end at 0.36 s. At 0.35 s, frame 21, only 19 are due; frame 22
    // brings the twentieth. If each call were rounded up to a whole frame, the run would finish
    // much later.
    n->schedule([&](float) { calls.push_back(director()->getTime()); }, 0.018f, 20, 0.f, "fast");
    advance(0.35);
    EXPECT_LT(calls.size(), 20u);
    advance(1.0 / 60);  // 0.3667 s: the first frame at or after 0.36 s
    ASSERT_EQ(calls.size(), 20u);
    EXPECT_NEAR(calls.back(), 22.0 / 60, 1e-6);
    EXPECT_FALSE(n->isScheduled("fast"));
}

TEST_F(SchedulerTest, IntervalShorterThanAFrameFiresSeveralTimesPerFrame) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    std::vector<float> deltas;
    // Calls fall due at 5, 10 and 15 ms in the first frame, and the remainder carries over, so the
    // tenth is due at 50 ms, on frame 3.
    n->schedule([&](float dt) { deltas.push_back(dt); }, 0.005f, 10, 0.f, "tiny");
    frames(1);  // 16.7 ms: three intervals are due
    EXPECT_EQ(deltas.size(), 3u);
    frames(2);  // 50 ms in all: all ten
    EXPECT_EQ(deltas.size(), 10u);
    // Each catch-up call is passed the interval, not the length of the frame.
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 0.005f);
}

struct OnceCase {
    float delay;
    int frame;  // the frame on which the one-shot runs
};

// Takes the parameter interface and not `TestWithParam`, which would bring in `testing::Test` a
// second time beside the engine fixture.
class OnceTiming : public test::EngineTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OnceTiming, OneShotRunsOnTheFrameItIsDue) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    unsigned long ranAt = 0;
    n->scheduleOnce([&](float) { ranAt = director()->getFrameCount(); }, GetParam().delay, "once");
    advance(2.0);
    EXPECT_EQ(ranAt, static_cast<unsigned long>(GetParam().frame));
}

// A delay runs on the first frame at or after it: 0.46 s * 60 = 27.6, so frame 28. A zero delay
// still waits for frame 1.
INSTANTIATE_TEST_SUITE_P(Delays, OnceTiming,
                         ::testing::Values(OnceCase{0.f, 1}, OnceCase{0.1f, 6}, OnceCase{0.15f, 9},
                                           OnceCase{0.46f, 28}, OnceCase{1.f, 60}));

TEST_F(SchedulerTest, DelayThenIntervalAndRepeatCount) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    std::vector<unsigned long> frames;
    // The count is the total number of calls, not the extra ones. The first comes after 0.1 s
    // (frame 6) and the others follow every 0.5 s, 30 frames apart.
    n->schedule([&](float) { frames.push_back(director()->getFrameCount()); }, 0.5f, 3, 0.1f, "rep");
    advance(3.0);
    EXPECT_EQ(frames, (std::vector<unsigned long>{6, 36, 66}));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    int first = 0, second = 0;
    n->schedule(
        [&](float) {
            ++first;
            // The callback removes the schedule it is running from, so its closure must survive
            // until it returns; `n`, `first` and `second` are still used after this line.
            n->unschedule("a");
            n->schedule([&](float) { ++second; }, "b");
        },
        "a");
    frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2) << "the new schedule starts with the next frame";
}

TEST_F(SchedulerTest, RescheduleUnderTheSameKeyReplaces) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    int a = 0, b = 0;
    n->schedule([&](float) { ++a; }, "k");
    // The second call takes over key "k" before any frame has run, so the first callback is never
    // called.
    n->schedule([&](float) { ++b; }, "k");
    frames(2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST_F(SchedulerTest, PausedNodeStopsItsSchedulesUntilResumed) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.1f, "t");
    advance(0.5);
    EXPECT_EQ(ticks, 5);
    n->pause();
    advance(0.5);
    EXPECT_EQ(ticks, 5);
    n->resume();
    // Time spent paused is not caught up: another 0.5 s adds 5 ticks, not 10.
    advance(0.5);
    EXPECT_EQ(ticks, 10);
}

}  // namespace
