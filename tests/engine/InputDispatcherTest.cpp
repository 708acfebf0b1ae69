/*
 * Feeds touches and keys straight into the dispatcher and compares the order in which listeners
 * hear them with a shared log. Scene listeners are asked from the topmost node down. The answer to
 * "began" decides who gets the later phases of that touch, while swallowing or stopping the event
 * decides who is asked at all. Some cases remove nodes in the middle of a touch to check that
 * their listeners go with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputListener.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "support/TestEnv.h"

namespace {

class InputDispatcherTest : public test::EngineTest {
protected:
    // A node with a listener that records every phase under `name`.
    eng::Node* listenerNode(const std::string& name, int z, bool claim, bool swallow,
                            eng::Node* parent = nullptr) {
        // Without a parent the node goes directly under the scene. "claim" is the answer to
        // "began"; "swallow" has an effect only together with a claim.
        eng::Node* n = eng::Node::create();
        (parent ? parent : scene())->addChild(n, z);
        auto* l = eng::TouchListener::create();
        l->setSwallowTouches(swallow);
        // The name is captured by value because the listener outlives this call. "began" is logged
        // before the answer, so a refusal shows in the log too.
        l->onTouchBegan = [this, name, claim](eng::Touch*, eng::InputEvent*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](eng::Touch*, eng::InputEvent*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](eng::Touch*, eng::InputEvent*) { log.push_back(name + ":ended"); };
        director()->getInputDispatcher().addTouchListener(l, n);
        return n;
    }
    // One full touch with a single id, which ties the three phases together. The recording
    // listeners do no hit test, so the coordinates do not matter.
    void tap(int id = 0) {
        auto& in = director()->getInputDispatcher();
        in.touchBegan(id, {10, 10});
        in.touchMoved(id, {12, 12});
        in.touchEnded(id, {12, 12});
    }
    std::vector<std::string> log;
};

// "high" claims and swallows, so "low" is not even asked and gets no later phase.
TEST_F(InputDispatcherTest, TopmostNodeHearsFirstAndSwallowStopsTheRest) {
    listenerNode("low", 1, true, false);
    listenerNode("high", 5, true, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"high:began", "high:moved", "high:ended"}));
}

// Asked in z order 5, 3, 1. "refuses" is set to swallow but returns false, so it blocks nobody and
// gets neither "moved" nor "ended".
TEST_F(InputDispatcherTest, NonSwallowingClaimsLetOthersHearAndAllGetTheirEnd) {
    listenerNode("low", 1, true, false);
    listenerNode("high", 5, true, false);
    listenerNode("refuses", 3, false, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"high:began", "refuses:began", "low:began", "high:moved",
                                             "low:moved", "high:ended", "low:ended"}));
}

// The parents' z decides first: front (2) lies above back (1), so its child at -5 is heard before
// the child at 100. Both refuse the touch, so neither can hide the other.
TEST_F(InputDispatcherTest, DrawOrderFollowsTheTreeNotJustLocalZ) {
    eng::Node* back = eng::Node::create();
    eng::Node* front = eng::Node::create();
    scene()->addChild(back, 1);
    scene()->addChild(front, 2);
    listenerNode("back_child_z100", 100, false, false, back);
    listenerNode("front_child_z-5", -5, false, false, front);
    director()->getInputDispatcher().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front_child_z-5:began", "back_child_z100:began"}));
}

TEST_F(InputDispatcherTest, StopPropagationEndsTheDispatch) {
    // At z 1000 the guard is asked before "screen". Stopping the event there keeps "screen" from
    // hearing "began", and without a claim it gets no later phase either.
    eng::Node* guard = eng::Node::create();
    scene()->addChild(guard, 1000);
    auto* l = eng::TouchListener::create();
    l->onTouchBegan = [](eng::Touch*, eng::InputEvent* e) {
        e->stopPropagation();
        return true;
    };
    director()->getInputDispatcher().addTouchListener(l, guard);
    listenerNode("screen", 1, true, false);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(InputDispatcherTest, ListenerOfARemovedNodeIsDroppedEvenMidTouch) {
    eng::Node* n = listenerNode("gone", 1, true, false);
    auto& in = director()->getInputDispatcher();
    in.touchBegan(0, {1, 1});
    // The removal falls between two phases of a claimed touch, so the "ended" that follows has no
    // receiver. The new tap then shows that the listener is gone for good.
    n->removeFromParent();
    in.touchEnded(0, {1, 1});
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"gone:began"}));
}

TEST_F(InputDispatcherTest, HandlerMayRemoveItsOwnNode) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    auto* l = eng::TouchListener::create();
    l->onTouchBegan = [n](eng::Touch*, eng::InputEvent*) {
        n->removeFromParent();
        return true;
    };
    director()->getInputDispatcher().addTouchListener(l, n);
    // Added later at the same z, so it lies above n and is heard first; it claims without
    // swallowing, which lets n's handler run. Its "moved" and "ended" must still arrive after n
    // has removed itself.
    listenerNode("other", 0, true, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"other:began", "other:moved", "other:ended"}));
}

TEST_F(InputDispatcherTest, FixedPrioritiesWrapTheSceneGraph) {
    auto& in = director()->getInputDispatcher();
    auto fixed = [&](const std::string& name, int prio) {
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [this, name](eng::Touch*, eng::InputEvent*) {
            log.push_back(name);
            return false;
        };
        in.addTouchListener(l, prio);
    };
    // Registered in the opposite order to the expected one, so the result can come only from the
    // priorities: negative before the scene's nodes, positive after them. All three refuse the
    // touch, so each gets its turn.
    fixed("after", 10);
    fixed("before", -10);
    listenerNode("node", 0, false, false);
    in.touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"before", "node:began", "after"}));
}

TEST_F(InputDispatcherTest, BackKeyReachesTheNewestListenerFirst) {
    auto& in = director()->getInputDispatcher();
    std::vector<std::string> keys;
    for (const char* name : {"screen", "dialog"}) {
        eng::Node* n = eng::Node::create();
        scene()->addChild(n);
        auto* k = eng::KeyListener::create();
        // A copy owned by the callback, which runs after the loop has ended.
        std::string who = name;
        k->onKeyPressed = [&keys, who](eng::KeyCode code, eng::InputEvent* e) {
            keys.push_back(who + (code == eng::KeyCode::Back ? ":back" : ":other"));
            if (who == "dialog")
                e->stopPropagation();
        };
        in.addKeyListener(k, n);
    }
    // "dialog" was added last, so it is asked first, and by stopping the event it keeps the key
    // from "screen".
    in.keyPressed(eng::KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"dialog:back"}));
    // Pins the number itself: a new enumerator that shifts Back would fail here.
    EXPECT_EQ(static_cast<int>(eng::KeyCode::Back), 6);
}

}  // namespace
