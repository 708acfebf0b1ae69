/*
 * Drives the action manager through nodes in a live scene: a test attaches actions, moves the
 * fixed 1/60 s clock with frames(n) or advance(seconds), then reads back positions and action
 * counts. Shake is an action written by hand, and Mortal is a node that reports its destruction
 * through a counter. Several tests change the running actions from inside a callback, while the
 * manager is stepping them, so the order in which actions were added decides the expected numbers.
 * The others cover tags, pausing, ownership and reuse of an action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// How a custom timed action is written: derive from ActionInterval, remember the start state in
// startWithTarget, set the node from the progress in update, put things back in stop.
class Shake : public ActionInterval {
public:
    // autorelease() gives up the creator's reference, so a caller that needs the action after its
    // run must hold one itself, as RunningOneActionTwiceIsRefused does with a RefPtr.
    static Shake* create(float duration, float strengthX, float strengthY) {
        auto* s = new Shake();
        s->initWithDuration(duration);
        s->strengthX_ = strengthX;
        s->strengthY_ = strengthY;
        s->autorelease();
        return s;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read at the start of the run and not in create(), because the node may move between the
        // two, for example when the shake is a later part of a Sequence.
        rest_ = target->getPosition();
    }
    void update(float t) override {
        // Grows from nothing to full strength over the run.
        float dx = (Random::get().nextReal() * 2.f - 1.f) * strengthX_;
        float dy = (Random::get().nextReal() * 2.f - 1.f) * strengthY_;
        // The offset is added to rest_, not to the current position, so the jitter of successive
        // frames cannot add up. With nextReal() at 0.25 and strength 8, dx is -4, and at t = 0.5
        // the node sits 2 units left of rest.
        target_->setPosition(rest_ + Vec2(dx * t, dy * t));
    }
    // The node is put back before the base stop runs, so the reset does not depend on what that
    // leaves in target_. The null check covers an action that has no target.
    void stop() override {
        if (target_)
            target_->setPosition(rest_);
        ActionInterval::stop();
    }
    // Copies the settings but not rest_, which the clone takes from its own target when it starts.
    Shake* clone() const override { return create(duration_, strengthX_, strengthY_); }

private:
    // Holds a real position only once startWithTarget has run.
    Vec2 rest_;
    float strengthX_ = 0.f, strengthY_ = 0.f;
};

// Counts its own destruction so a test can see the node die at the right moment.
class Mortal : public Node {
public:
    // The counter is borrowed and written from the destructor, so it has to outlive the node.
    explicit Mortal(int* deaths) : deaths_(deaths) {}
    static Mortal* create(int* deaths) { return makeAutoreleased<Mortal>(deaths); }

protected:
    // Protected, so a test can neither delete the node nor put it on the stack; it has to die
    // through its reference count.
    ~Mortal() override { ++*deaths_; }

private:
    int* deaths_;
};

class ManagerTest : public test::EngineTest {
protected:
    // The start at (50, 50) is the base of the expected positions below. The scene keeps the node
    // alive, so the returned pointer holds while the node stays in the tree.
    Node* child() {
        Node* n = Node::create();
        n->setPosition(50, 50);
        scene()->addChild(n);
        return n;
    }
    // Its count covers the actions of all nodes, while the node's own getNumberOfRunningActions()
    // covers just that node.
    ActionManager& manager() { return director()->getActionManager(); }
};

TEST_F(ManagerTest, CustomShakeMovesWithinItsStrengthAndReturnsToRest) {
    Node* n = child();
    n->runAction(Shake::create(0.5f, 8.f, 4.f));
    bool moved = false;
    // 0.5 s is 30 frames, so the loop stops one short of the end; the 30th frame finishes the
    // action, and its stop() restores the position.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        Vec2 off = n->getPosition() - Vec2(50, 50);
        EXPECT_LE(std::fabs(off.x), 8.f);
        EXPECT_LE(std::fabs(off.y), 4.f);
        moved = moved || off != Vec2();
    }
    EXPECT_TRUE(moved);
    frames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), Vec2(50, 50));
}

TEST_F(ManagerTest, StoppedShakePutsTheNodeBack) {
    Node* n = child();
    // runAction returns the action it was given, which lets the tag be set in the same expression.
    n->runAction(Shake::create(1.f, 8.f, 8.f))->setTag(3);
    advance(0.5);
    n->stopActionByTag(3);
    EXPECT_EQ(n->getPosition(), Vec2(50, 50));
}

TEST_F(ManagerTest, CallbackMayRemoveItsOwnNode) {
    int deaths = 0;
    Mortal* n = Mortal::create(&deaths);
    scene()->addChild(n);
    int after = 0;
    n->runAction(Sequence::create(DelayTime::create(0.1f),
                                  CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                                  CallFunc::create([&] { ++after; })));
    advance(0.1);
    EXPECT_EQ(deaths, 1) << "the node dies with the frame, not inside its own callback";
    EXPECT_EQ(after, 0) << "removal with cleanup ends the sequence";
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    // Twelve more frames run with the node gone, so an entry left behind in the manager would be
    // stepped here.
    advance(0.2);
}

TEST_F(ManagerTest, RemoveSelfEndsTheNodeAndItsActions) {
    int deaths = 0;
    Mortal* n = Mortal::create(&deaths);
    scene()->addChild(n);
    // This fade still has 0.9 s to go when RemoveSelf runs, so a count of zero shows that removal
    // ended it too.
    n->runAction(FadeTo::create(1.f, 0));
    n->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), RemoveSelf::create()));
    advance(0.1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(ManagerTest, CallbackMayStopEveryActionOfItsNode) {
    Node* n = child();
    int later = 0;
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // Sits between two other actions, so the callback empties the list with one neighbour already
    // stepped in that frame and one still to come.
    n->runAction(Sequence::create(DelayTime::create(0.05f),
                                  CallFuncN::create([](Node* self) { self->stopAllActions(); }),
                                  CallFunc::create([&] { ++later; })));
    n->runAction(RotateBy::create(1.f, 90.f));
    advance(0.05);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    float x = n->getPositionX();
    advance(0.5);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(n->getPositionX(), x);
}

TEST_F(ManagerTest, CallbackMayRemoveAnotherNodeWithRunningActions) {
    int deaths = 0;
    Node* a = child();
    Mortal* b = Mortal::create(&deaths);
    scene()->addChild(b);
    // b's actions come after a's in the frame; removing b must not step them again.
    a->runAction(CallFunc::create([b] { b->removeFromParent(); }));
    b->runAction(MoveBy::create(1.f, Vec2(1, 0)));
    // The callback fires in the first frame; the second shows that nothing of b is left to step.
    frames(2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(ManagerTest, ActionsAddedDuringAStepStartNextFrame) {
    Node* n = child();
    n->runAction(CallFuncN::create([](Node* self) { self->runAction(MoveBy::create(1.f, Vec2(60, 0))); }));
    // Frame 1 runs just the callback, so x stays 50. Frame 2 is the move's first step, 60 units /
    // 60 frames = 1, giving 51.
    frames(1);
    EXPECT_EQ(n->getPositionX(), 50.f);
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 51.f, 1e-4);
}

TEST_F(ManagerTest, ActionsRestartedOnALaterNodeWithinTheFrameWaitForTheNextFrame) {
    Node* a = child();
    Node* b = child();
    // a's actions step before b's; in frame 3 a's callback replaces b's move.
    a->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([b] {
                                      // The stop must come first, since after runAction it would
                                      // take the new move away as well.
                                      b->stopAllActions();
                                      b->runAction(MoveBy::create(1.f, Vec2(0, 60)));
                                  })));
    b->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    advance(0.05);
    // Both moves cover 1 unit a frame. The old one ran in frames 1 and 2, reaching x = 52, and the
    // new one first steps in frame 4, reaching y = 51.
    EXPECT_NEAR(b->getPositionX(), 52.f, 1e-3) << "the old move had two frames";
    EXPECT_EQ(b->getPositionY(), 50.f) << "the new move was not stepped in the frame it was started";
    frames(1);
    EXPECT_NEAR(b->getPositionY(), 51.f, 1e-3);
}

TEST_F(ManagerTest, TagsFindAndStopActions) {
    Node* n = child();
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)))->setTag(7);
    n->runAction(RotateBy::create(1.f, 60.f))->setTag(7);
    n->runAction(FadeOut::create(1.f))->setTag(9);
    ASSERT_NE(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->getActionByTag(8), nullptr);
    n->stopActionByTag(7);  // the first only
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_NE(n->getActionByTag(7), nullptr);
    n->stopAllActionsByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // The move was stopped before a frame had passed, so x is still 50, while the fade with tag 9
    // runs to its end.
    advance(1.0);
    EXPECT_EQ(n->getPositionX(), 50.f);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(ManagerTest, StopByPointerAndCountsPerTarget) {
    Node* a = child();
    Node* b = child();
    Action* move = a->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    a->runAction(FadeOut::create(1.f));
    b->runAction(FadeOut::create(1.f));
    // No frame runs in this test, so the counts change through the stop calls alone: 3 in all,
    // then 2, and still 2 after the repeated stop.
    EXPECT_EQ(manager().getNumberOfRunningActions(), 3u);
    a->stopAction(move);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    a->stopAction(move);  // already gone: nothing happens
    EXPECT_EQ(manager().getNumberOfRunningActions(), 2u);
}

TEST_F(ManagerTest, PauseAndResumeArePerTarget) {
    Node* a = child();
    Node* b = child();
    a->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    b->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    advance(0.25);
    manager().pauseTarget(a);
    advance(0.25);
    // Fifteen frames at 1 unit each bring both to 65; b goes on to 80 while a is held. The 45
    // frames after the resume complete a's 60, and b ends earlier and stays at 110.
    EXPECT_NEAR(a->getPositionX(), 65.f, 1e-3);
    EXPECT_NEAR(b->getPositionX(), 80.f, 1e-3);
    manager().resumeTarget(a);
    advance(0.75);
    EXPECT_EQ(a->getPositionX(), 110.f);
    EXPECT_EQ(b->getPositionX(), 110.f);
}

TEST_F(ManagerTest, ActionRunOnAPausedNodeWaitsForResume) {
    Node* n = child();
    // The pause has to be remembered for a node the manager holds no actions for, and then apply
    // to an action added later.
    n->pause();  // no actions yet
    n->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    EXPECT_TRUE(manager().isTargetPaused(n));
    advance(1.0);
    EXPECT_EQ(n->getPositionX(), 50.f);
    n->resume();
    advance(0.5);
    EXPECT_EQ(n->getPositionX(), 60.f);
    EXPECT_FALSE(manager().isTargetPaused(n));
}

TEST_F(ManagerTest, NodeDestroyedOutsideTheTreeTakesItsActionsAlong) {
    {
        RefPtr<Node> n(Node::create());
        // This action never finishes by itself, so the zero count straight after the block, with
        // no frame between, must come from the node's destruction.
        n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        EXPECT_EQ(manager().getNumberOfRunningActions(), 1u);
        frames(1);
    }
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    frames(2);
}

TEST_F(ManagerTest, RunningOneActionTwiceIsRefused) {
    Node* a = child();
    Node* b = child();
    RefPtr<MoveBy> keep(MoveBy::create(0.5f, Vec2(10, 0)));  // outlives its first run
    MoveBy* move = keep.get();
    // The first call wins. The next two, on another node and on the same one, are refused, so a
    // moves by 10 once and b stays put.
    a->runAction(move);
    b->runAction(move);
    a->runAction(move);
    EXPECT_TRUE(logged("action is already running"));
    EXPECT_EQ(manager().getNumberOfRunningActions(), 1u);
    advance(0.5);
    EXPECT_EQ(a->getPosition(), Vec2(60, 50));
    EXPECT_EQ(b->getPosition(), Vec2(50, 50));
    b->runAction(move);  // finished, so free to run again
    advance(0.5);
    EXPECT_EQ(b->getPosition(), Vec2(60, 50));
}

TEST_F(ManagerTest, OneActionManyTimesThroughClones) {
    // Serves purely as a template and is never run itself. A running action belongs to one node,
    // so five nodes need five clones, each with its own progress.
    auto* pulse = Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.f));
    std::vector<Node*> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(child());
        nodes.back()->runAction(pulse->clone());
    }
    advance(0.1);
    for (Node* n : nodes) EXPECT_EQ(n->getScale(), 1.2f);
    advance(0.1);
    for (Node* n : nodes) EXPECT_EQ(n->getScale(), 1.f);
}

}  // namespace
