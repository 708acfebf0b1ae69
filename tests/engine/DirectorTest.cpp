/*
 * Steps the director by hand and checks what happens inside a tick: queued tasks run, scheduled
 * callbacks fire and unowned objects are released. The clock is fixed at 60 ticks a second, so the
 * cases can expect exact counts. A separate parameterised case checks how window pixels become
 * design points.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "support/TestEnv.h"

namespace {

class DirectorTest : public test::EngineTest {};

TEST_F(DirectorTest, TasksFromOtherThreadsRunOnTheMainThreadAtTheNextTick) {
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<int> ran{0};
    bool onMain = false;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            director()->runOnMainThread([&] {
                onMain = std::this_thread::get_id() == mainId;
                ++ran;
            });
    });
    worker.join();
    // The worker has been joined, so all 100 tasks are queued by now; zero shows that queuing runs
    // none of them on the calling thread.
    EXPECT_EQ(ran.load(), 0);
    frames(1);
    EXPECT_EQ(ran.load(), 100);
    EXPECT_TRUE(onMain);
}

TEST_F(DirectorTest, AdvanceStepsTheFixedClock) {
    advance(1.0);
    EXPECT_EQ(director()->getFrameCount(), 60u);
    EXPECT_NEAR(director()->getTime(), 1.0, 1e-6);
}

TEST_F(DirectorTest, StoppedAnimationFreezesGameTimeButStillRunsTasks) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    int ticks = 0, tasks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    director()->stopAnimation();
    director()->runOnMainThread([&] { ++tasks; });
    frames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(tasks, 1);
    director()->startAnimation();
    // Two frames give two ticks: the five that passed while stopped are not made up.
    frames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, UnretainedObjectsDieAtTheEndOfTheFrame) {
    eng::Node* loose = eng::Node::create();
    EXPECT_TRUE(eng::AutoreleasePool::get().contains(loose));
    frames(1);
    // By now loose may point to freed memory; the test uses it only as an address to look up.
    EXPECT_FALSE(eng::AutoreleasePool::get().contains(loose));
}

struct FrameCase {
    eng::Size frame;
    eng::Vec2 framePoint;  // origin top-left, frame pixels
    eng::Vec2 design;      // expected design point
};

class ShowAllMapping : public test::EngineTest, public ::testing::WithParamInterface<FrameCase> {};

// ShowAll takes the smaller scale and centres the picture. For a 720x640 frame it is min(720/720,
// 640/1280) = 0.5, so the picture is 360 wide with bars of 180 on each side. Frame point (180,
// 640) is then its bottom-left corner, design (0, 0), as y is also flipped.
TEST_P(ShowAllMapping, FramePixelsMapToDesignThroughTheLetterbox) {
    director()->setFrameSize(GetParam().frame);
    director()->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::ShowAll);
    eng::Vec2 d = director()->frameToDesign(GetParam().framePoint);
    EXPECT_NEAR(d.x, GetParam().design.x, 0.01);
    EXPECT_NEAR(d.y, GetParam().design.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShowAllMapping,
                         ::testing::Values(FrameCase{{360, 640}, {0, 640}, {0, 0}},  // exact fit, bottom-left
                                           FrameCase{{360, 640}, {180, 0}, {360, 1280}},  // top middle
                                           FrameCase{{720, 640}, {180, 640}, {0, 0}},  // bars left and right
                                           FrameCase{{360, 780}, {0, 710}, {0, 0}}));  // bars top and bottom

}  // namespace
