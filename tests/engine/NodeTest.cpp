/*
 * Exercises the node tree: child order, ownership, enter and exit, removal with and without
 * cleanup, lookup, transforms, cascading colour and refused additions. Nodes come from `create()`
 * owned by the autorelease pool, and a parent adds its own hold, so the tests drain the pool or
 * retain a node to decide who keeps it alive. A probe node reports its enters, exits and death
 * through counters. Time passes only through the fixture's `frames` and `advance`.
 */
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/InputListener.h"
#include "engine/Node.h"
#include "support/TestEnv.h"

using eng::Node;

namespace {

class NodeTest : public test::EngineTest {};

// Counts its own destruction so tests can see exactly when it dies.
class Probe : public Node {
public:
    // `deaths` usually points at a local of the test, so the probe must be destroyed before that
    // test returns.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    static Probe* create(int* deaths) { return eng::makeAutoreleased<Probe>(deaths); }
    int entered = 0, exited = 0;
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
    void onExit() override {
        ++exited;
        Node::onExit();
    }

protected:
    // Being protected, it cannot be reached by a plain `delete` or a stack object in a test; the
    // probe dies through its reference count.
    ~Probe() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST_F(NodeTest, ChildrenDrawInZOrderThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // `a` and `c` share order 5, so arrival decides between them: the sorted result is b (-1), a
    // (5), c (5).
    parent->addChild(a, 5);
    parent->addChild(b, -1);
    parent->addChild(c, 5);
    parent->sortChildrenIfNeeded();
    ASSERT_EQ(parent->getChildren().size(), 3u);
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], a);
    EXPECT_EQ(parent->getChildren()[2], c);
    // Changing the order of a child already added must mark the parent for sorting again. The
    // result is now b (-1), c (0), a (5).
    c->setLocalZOrder(0);
    parent->sortChildrenIfNeeded();
    EXPECT_EQ(parent->getChildren()[1], c);
}

TEST_F(NodeTest, ParentKeepsChildAliveAndRemovalReleasesIt) {
    int deaths = 0;
    Node* parent = Node::create();
    // Needed because the drain below gives up the pool's hold on the parent too.
    parent->retain();
    parent->addChild(Probe::create(&deaths));
    // Drops the pool's hold on the probe, which leaves the parent as its only owner; removal then
    // destroys it at once.
    eng::AutoreleasePool::get().drain();
    EXPECT_EQ(deaths, 0);
    parent->removeAllChildren();
    EXPECT_EQ(deaths, 1);
    parent->release();
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    int deaths = 0;
    Probe* p = Probe::create(&deaths);
    Node* holder = Node::create();
    holder->addChild(p);
    // `holder` is not in the scene yet, so adding a child to it enters nothing; the probe enters
    // when its whole branch joins.
    EXPECT_EQ(p->entered, 0);
    scene()->addChild(holder);
    EXPECT_EQ(p->entered, 1);
    EXPECT_TRUE(p->isRunning());
    holder->removeFromParent();
    EXPECT_EQ(p->exited, 1);
    EXPECT_FALSE(p->isRunning());
    // Off the scene only the pool holds them: they go with its drain, while `deaths` still exists.
    eng::AutoreleasePool::get().drain();
    EXPECT_EQ(deaths, 1);
}

TEST_F(NodeTest, NodeRemovedInsideItsOwnScheduleLivesUntilTheCallbackReturns) {
    int deaths = 0;
    Probe* p = Probe::create(&deaths);
    scene()->addChild(p);
    bool touchedAfterRemoval = false;
    p->scheduleOnce(
        [&, p](float) {
            // The scene's hold goes here, inside the node's own callback. Reading the name
            // afterwards touches the node's memory, and `deaths` confirms that the destructor has
            // not run.
            p->removeFromParent();
            // Still alive here: the schedule keeps it for the duration of the call.
            touchedAfterRemoval = p->getName().empty() && deaths == 0;
        },
        0.1f, "self_remove");
    // The one-shot is due at 0.1 s, so 0.2 s leaves several frames after it for the node to be
    // released.
    advance(0.2);
    EXPECT_TRUE(touchedAfterRemoval);
    EXPECT_EQ(deaths, 1);
}

TEST_F(NodeTest, CleanupStopsSchedulesListenersAndObservers) {
    Node* n = Node::create();
    scene()->addChild(n);
    int ticks = 0, touches = 0, events = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    auto* listener = eng::TouchListener::create();
    listener->onTouchBegan = [&](eng::Touch*, eng::InputEvent*) {
        ++touches;
        // Returning true claims the touch, so it is ended below before the next one begins with
        // the same id.
        return true;
    };
    director()->getInputDispatcher().addTouchListener(listener, n);
    director()->getEventBus().addObserver(n, "ping", [&](eng::Ref*) { ++events; });
    frames(2);
    director()->getInputDispatcher().touchBegan(0, {1, 1});
    director()->getInputDispatcher().touchEnded(0, {1, 1});
    director()->getEventBus().post("ping");
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(events, 1);

    // Keeps the node alive past its removal, so the silent counters prove that cleanup worked and
    // not merely that the node was destroyed.
    n->retain();
    n->removeFromParent();
    frames(2);
    director()->getInputDispatcher().touchBegan(0, {1, 1});
    director()->getEventBus().post("ping");
    // All three counters must stay at their earlier values although two more frames, a touch and a
    // post have gone by.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(n->isScheduled("tick"));
    n->release();
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsSchedulesForLaterReentry) {
    Node* n = Node::create();
    // The node is out of the scene for three frames and is then added again, so the test needs its
    // own hold on it.
    n->retain();
    scene()->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    // With false the schedule is kept but paused. It resumes on re-entry without a new `schedule`
    // call, and the frames missed are not made up: 3 ticks, not 6.
    n->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(ticks, 0) << "a node out of the scene is paused";
    scene()->addChild(n);
    frames(3);
    EXPECT_EQ(ticks, 3);
    n->release();
}

TEST_F(NodeTest, PathLookupAndDescendantSearch) {
    Node* root = Node::create();
    Node* panel = Node::create();
    Node* button = Node::create();
    root->addChild(panel, 0, "panel");
    panel->addChild(button, 0, "btn_ok");
    EXPECT_EQ(root->getChildByPath("panel/btn_ok"), button);
    EXPECT_EQ(root->getChildByPath("panel/missing"), nullptr);
    // An empty path finds nothing; it does not mean the node itself.
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    // The button is a grandchild of `root`, so this search has to go deeper than the direct
    // children.
    EXPECT_EQ(root->findDescendant("btn_ok"), button);
}

TEST_F(NodeTest, TransformsMapBetweenSpaces) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);
    // The centre is the anchor point, so it lands on the child's position (10, 0). The parent
    // doubles that to (20, 0) and adds (100, 200), giving (120, 200).
    eng::Vec2 world = child->convertToWorldSpace({5, 5});  // the child's centre
    EXPECT_FLOAT_EQ(world.x, 120.f);
    EXPECT_FLOAT_EQ(world.y, 200.f);
    eng::Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5.f, 1e-4);
    EXPECT_NEAR(back.y, 5.f, 1e-4);

    child->setRotation(90.f);  // clockwise on screen: local +x points down
    // This point is 5 to the right of the anchor. Turned clockwise it is 5 below, at (10, -5) in
    // the parent, which maps to (120, 190).
    eng::Vec2 tip = child->convertToWorldSpace({10, 5});
    EXPECT_NEAR(tip.x, 120.f, 1e-3);
    EXPECT_NEAR(tip.y, 190.f, 1e-3);
    // The box is in the parent's space, so the parent's scale does not show: 10 - 5 = 5 for the
    // left edge and a width of 10, not 20.
    eng::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 5.f, 1e-3);
    EXPECT_NEAR(box.size.width, 10.f, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    // The child is still white, so the parent's colour comes through unchanged.
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(255, 0, 128));
}

TEST_F(NodeTest, AddingANodeTwiceOrToItselfIsRefusedWithALog) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    Node* c = Node::create();
    // `b` already belongs to `a`. The second add leaves the first parent in place and does not
    // move the node.
    c->addChild(b);
    a->addChild(a);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_TRUE(logged("already has a parent"));
}

}  // namespace
