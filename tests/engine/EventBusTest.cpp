/*
 * Posts named events on a bus of the fixture's own and records who hears them and in what order.
 * The harder cases change the observer list from inside a callback, where a removal counts at once
 * but an addition waits for the next post. Callbacks capture locals by reference, so the posts
 * stay inside the test that registered them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventBus.h"
#include "engine/Node.h"
#include "support/TestEnv.h"

namespace {

class EventBusTest : public test::EngineTest {
protected:
    eng::EventBus bus;
    // Only their addresses are used; the values are never read.
    int a = 0, b = 0, c = 0;  // distinct observer identities
};

TEST_F(EventBusTest, DeliversToEveryObserverOfTheName) {
    std::vector<std::string> heard;
    bus.addObserver(&a, "score", [&](eng::Ref*) { heard.push_back("a"); });
    bus.addObserver(&b, "score", [&](eng::Ref*) { heard.push_back("b"); });
    bus.addObserver(&c, "over", [&](eng::Ref*) { heard.push_back("c"); });
    bus.post("score");
    bus.post("nobody_listens");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

// The pair of observer and name is the key. Both callbacks do the same, so the case does not
// settle which of the two is kept.
TEST_F(EventBusTest, SameObserverAndNameRegisteredTwiceHearsOnce) {
    int calls = 0;
    bus.addObserver(&a, "x", [&](eng::Ref*) { ++calls; });
    bus.addObserver(&a, "x", [&](eng::Ref*) { ++calls; });
    bus.post("x");
    EXPECT_EQ(calls, 1);
}

TEST_F(EventBusTest, UnregisteringDuringAPostIsSafeAndTakesEffectAtOnce) {
    int bCalls = 0;
    bus.addObserver(&a, "x", [&](eng::Ref*) { bus.removeAllObservers(&b); });
    bus.addObserver(&b, "x", [&](eng::Ref*) { ++bCalls; });
    bus.post("x");
    EXPECT_EQ(bCalls, 0) << "b was unregistered before its turn";
    EXPECT_FALSE(bus.hasObserver(&b, "x"));
}

TEST_F(EventBusTest, ObserverRegisteredDuringAPostHearsTheNextOne) {
    int late = 0;
    bus.addObserver(&a, "x", [&](eng::Ref*) {
        // Keeps the second post from registering b again. The first post adds b and leaves late at
        // 0; the second reaches it once.
        if (!bus.hasObserver(&b, "x"))
            bus.addObserver(&b, "x", [&](eng::Ref*) { ++late; });
    });
    bus.post("x");
    EXPECT_EQ(late, 0);
    bus.post("x");
    EXPECT_EQ(late, 1);
}

TEST_F(EventBusTest, ObserverMayRemoveItselfAndPostNested) {
    std::vector<std::string> order;
    bus.addObserver(&a, "outer", [&](eng::Ref*) {
        order.push_back("outer");
        // The callback goes on using its captures after removing itself, so the bus must keep a
        // running callback alive until it returns. The second "outer" then finds no observer,
        // which leaves two entries.
        bus.removeObserver(&a, "outer");
        bus.post("inner");
    });
    bus.addObserver(&b, "inner", [&](eng::Ref*) { order.push_back("inner"); });
    bus.post("outer");
    bus.post("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(EventBusTest, PayloadIsRetainedForThePostOnly) {
    eng::Node* payload = eng::Node::create();
    payload->retain();
    unsigned during = 0;
    // Reads the count in the middle of the post, the only moment when the bus's extra reference
    // can be seen.
    bus.addObserver(&a, "x", [&](eng::Ref* p) { during = p->getReferenceCount(); });
    unsigned before = payload->getReferenceCount();
    bus.post("x", payload);
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(payload->getReferenceCount(), before);
    payload->release();
}

TEST_F(EventBusTest, PostHookSeesEveryPostInOrder) {
    std::vector<std::string> trace;
    bus.setPostHook([&](const std::string& name, eng::Ref*) { trace.push_back(name); });
    bus.addObserver(&a, "first", [&](eng::Ref*) { bus.post("nested"); });
    bus.post("first");
    bus.post("unobserved");
    // "first" stands before "nested", so the hook runs ahead of the observers, and it also hears a
    // name without any.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "nested", "unobserved"}));
}

}  // namespace
