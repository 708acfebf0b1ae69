/*
 * Checks a dialog's life under DialogMgr, from being shown and tracked to being closed, forgotten
 * or destroyed, and which names DialogFactory accepts and builds. ProbeDialog counts the "get" and
 * "out" endings, clicks and back keys that reach it. In dialog_tips each of the two animations
 * lasts 20 frames, and getClosing is true while either plays, so tests step frames by hand to
 * reach a chosen moment. Factory registrations and the quit flag outlive a test, so the fixtures
 * put them back.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui_base/FrameworkFixture.h"

namespace {

using test::ProbeDialog;

class DialogMgrTest : public test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        for (const char* name : {"dialog_quit", "dialog_tips"}) {
            // The builders capture this test and count in `built`. TearDown must therefore
            // unregister them, or the static registry would later call into a destroyed fixture.
            DialogFactory::registerDialog(name, [this, name]() {
                ++built;
                return ProbeDialog::create("ignored");  // the factory names it
            });
        }
    }
    void TearDown() override {
        DialogFactory::unregisterDialog("dialog_quit");
        DialogFactory::unregisterDialog("dialog_tips");
        // The flag lives in a singleton; left set, it would make show by name refuse ordinary
        // dialogs in later tests.
        GameData::getInstance()->setIsWaitQuiting(false);
        FrameworkTest::TearDown();
    }
    int built = 0;
};

TEST_F(DialogMgrTest, ShowAddsAtTheDialogOrderAndPlaysGetWhileClosing) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    ASSERT_NE(d, nullptr);
    d->show();
    EXPECT_EQ(scene(), d->getParent());
    EXPECT_EQ(DialogMgr::kDialogZOrder, d->getLocalZOrder());
    EXPECT_TRUE(d->getClosing());
    EXPECT_TRUE(logged("BasicDialog::show: dialog_tips"));
    EXPECT_TRUE(logged("DialogMgr::show  1"));
    // Frame 19 is the last one with the flag set and frame 20 clears it, so "get" ending a frame
    // early or late fails here.
    frames(19);
    EXPECT_TRUE(d->getClosing());
    EXPECT_EQ(0, d->gets);
    frames(1);
    EXPECT_FALSE(d->getClosing());
    EXPECT_EQ(1, d->gets);
    EXPECT_TRUE(mgr()->isTracked(d));
}

TEST_F(DialogMgrTest, ShowByNameReturnsTheTrackedDialogInsteadOfASecondCopy) {
    BasicDialog* first = mgr()->show("dialog_tips");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("dialog_tips", first->getName());
    BasicDialog* again = mgr()->show("dialog_tips");
    EXPECT_EQ(first, again);
    // The second show was answered from the tracked dialog; asking the factory again would make
    // this 2.
    EXPECT_EQ(1, built);
    EXPECT_EQ(1u, mgr()->getTrackedCount());
    EXPECT_EQ(nullptr, mgr()->show("dialog_unknown"));
    EXPECT_EQ(nullptr, mgr()->show("dialog_revive"));  // no builder registered here
}

TEST_F(DialogMgrTest, OnlyTheQuitDialogOpensByNameWhileAConfirmationIsPending) {
    GameData::getInstance()->setIsWaitQuiting(true);
    EXPECT_EQ(nullptr, mgr()->show("dialog_tips"));
    // The refusal comes before the factory is asked, so no dialog is built just to be thrown away.
    EXPECT_EQ(0, built);
    EXPECT_NE(nullptr, mgr()->show("dialog_quit"));
}

// Showing a dialog that is already up must leave it working: "get" runs to its end, its buttons
// answer and it closes with "out". (Taking it out of the scene and in again used to stop its
// timeline, so the closing flag stayed set and close() always returned false.)
struct ShowAgainCase {
    const char* name;
    int framesBefore;  // between the first show and the next ones
    int extraShows;
};
// gtest finds this overload by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const ShowAgainCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ShowAgainTest : public DialogMgrTest, public ::testing::WithParamInterface<ShowAgainCase> {};

TEST_P(ShowAgainTest, LeavesTheOpenDialogWorking) {
    const ShowAgainCase& c = GetParam();
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    eng::RefPtr<ProbeDialog> hold(d);
    d->show();
    // Counted after the first show has built the view, so any growth comes from the repeated
    // shows.
    const size_t children = d->getChildrenCount();
    frames(c.framesBefore);
    for (int k = 0; k < c.extraShows; ++k) d->show();
    EXPECT_EQ(scene(), d->getParent());
    EXPECT_EQ(children, d->getChildrenCount()) << "the view is not built twice";
    EXPECT_TRUE(mgr()->isTracked(d));
    EXPECT_EQ(1u, mgr()->getTrackedCount());
    // "get" must end once in all cases: DuringGet runs 25 frames in total and OnceOpen 40, yet
    // each counts one ending.
    frames(20);
    EXPECT_EQ(1, d->gets);
    EXPECT_FALSE(d->getClosing());

    eng::Node* btn = d->getNodeByPath("_root/btn_close");
    ASSERT_NE(nullptr, btn);
    // getPosition is in the parent's space, so the parent has to do the conversion.
    const eng::Vec2 at = btn->getParent()->convertToWorldSpace(btn->getPosition());
    director()->getInputDispatcher().touchBegan(0, at);
    director()->getInputDispatcher().touchEnded(0, at);
    ASSERT_EQ(1u, d->clicked.size()) << "its buttons still hear touches";
    EXPECT_EQ("btn_close", d->clicked[0]);

    // True here needs both a tracked dialog and a cleared closing flag.
    EXPECT_TRUE(d->close());
    frames(20);
    EXPECT_EQ(1, d->outs);
    EXPECT_EQ(nullptr, d->getParent());
    EXPECT_EQ(0u, mgr()->getTrackedCount());
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits or underscores. AtOnce shows the dialog twice with no frame in between.
INSTANTIATE_TEST_SUITE_P(Moments, ShowAgainTest,
                         ::testing::Values(ShowAgainCase{"DuringGet", 5, 1}, ShowAgainCase{"OnceOpen", 20, 1},
                                           ShowAgainCase{"ThreeTimes", 20, 3}, ShowAgainCase{"AtOnce", 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DialogMgrTest, ShowingAgainBringsTheDialogBackOnTop) {
    ProbeDialog* a = ProbeDialog::create("dialog_tips");
    ProbeDialog* b = ProbeDialog::create("dialog_rate");
    a->show();
    b->show();
    frames(20);
    a->show();
    EXPECT_TRUE(mgr()->isTracked(a));
    // The manager tracks the dialog shown last; b is forgotten, though it was not closed.
    EXPECT_FALSE(mgr()->isTracked(b));
    // Both dialogs have the same z order, so the later arrival is drawn on top. Showing a again
    // must give it a new arrival number.
    EXPECT_GT(a->getOrderOfArrival(), b->getOrderOfArrival()) << "drawn over b";
    EXPECT_TRUE(a->close());
}

TEST_F(DialogMgrTest, ADialogShownFromAnotherParentMovesWithItsTimelineAndView) {
    eng::Node* holder = eng::Node::create();
    scene()->addChild(holder);
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    eng::RefPtr<ProbeDialog> hold(d);
    holder->addChild(d);  // entered: its view is built
    // Entering the holder has already built the view, so the move into the scene must keep this
    // count.
    const size_t children = d->getChildrenCount();
    d->show();
    EXPECT_EQ(scene(), d->getParent());
    EXPECT_EQ(children, d->getChildrenCount());
    frames(20);
    // "get" has to reach its end after the change of parent; if the timeline were lost on the way,
    // the closing flag would stay set and close would fail.
    EXPECT_EQ(1, d->gets);
    EXPECT_TRUE(d->close());
    frames(20);
    EXPECT_EQ(1, d->outs);
    EXPECT_EQ(nullptr, d->getParent());
}

TEST_F(DialogMgrTest, ShowingForgetsTheEarlierDialog) {
    ProbeDialog* a = ProbeDialog::create("dialog_tips");
    ProbeDialog* b = ProbeDialog::create("dialog_rate");
    a->show();
    b->show();
    EXPECT_FALSE(mgr()->isTracked(a));
    EXPECT_FALSE(a->close());  // not tracked any more
    // Forgetting is not removing: a stays in the scene, but the manager no longer closes it.
    EXPECT_EQ(scene(), a->getParent());
}

TEST_F(DialogMgrTest, CloseDuringOutReturnsFalseAndStartsNothingElse) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    eng::RefPtr<ProbeDialog> hold(d);
    d->show();
    frames(20);
    EXPECT_TRUE(d->close());
    EXPECT_TRUE(d->getClosing());
    frames(10);
    EXPECT_FALSE(d->close());
    // "get" ends at frame 20, and ten frames of "out" lead to 30. A restart by the second close
    // would show a lower number.
    EXPECT_FLOAT_EQ(30.f, d->getTimeline()->getCurrentFrame());  // "out" was not restarted
    frames(10);
    EXPECT_EQ(1, d->outs);
    EXPECT_EQ(nullptr, d->getParent());
    EXPECT_EQ(0u, mgr()->getTrackedCount());
    EXPECT_TRUE(logged("BasicLayer::onOutAnimalFinish:dialog_tips"));
}

TEST_F(DialogMgrTest, ClosingAtOnceKeepsTheDialogAliveThroughOnOutAnimalFinish) {
    // refsSeen stays -1 unless the hook runs, so the later check for at least 1 also proves that
    // it ran.
    int refsSeen = -1, destroyed = 0;
    // No RefPtr is taken here, unlike in the tests around it: an extra reference would hide a
    // dialog freed too early.
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->outSink = &refsSeen;
    d->destroyed = &destroyed;
    d->setHasCloseAnim(false);
    d->show();
    frames(20);  // "get" done; the pool drained: only the scene and the manager hold it now
    EXPECT_TRUE(d->close());
    // Removal from the scene and the manager dropped both owners before the hook ran.
    EXPECT_GE(refsSeen, 1);
    EXPECT_EQ(0u, mgr()->getTrackedCount());
    // A dialog that left the scene lives to the end of the frame (its caller may still be running
    // in it), then goes.
    EXPECT_EQ(0, destroyed);
    // The end of this frame drops the last reference. d must not be used from here on, which is
    // why `destroyed` lives in the test.
    frames(1);
    EXPECT_EQ(1, destroyed);
}

TEST_F(DialogMgrTest, BackKeyOverProtectedDialogsIsSwallowed) {
    for (const char* name : {"dialog_revive", "dialog_over"}) {
        ProbeDialog* d = ProbeDialog::create(name);
        d->show();
        frames(20);
        // True means the key press was dealt with, even though the dialog stays open.
        EXPECT_TRUE(mgr()->closeTop()) << name;
        // 30 frames are more than the 20 that "out" takes in dialog_tips, so a close begun by
        // mistake would have time to show.
        frames(30);
        EXPECT_EQ(scene(), d->getParent()) << name;
        EXPECT_FALSE(d->getClosing()) << name;
        EXPECT_EQ(0, d->outs) << name;
    }
}

TEST_F(DialogMgrTest, BackKeyClosesAnOrdinaryTopDialog) {
    EXPECT_FALSE(mgr()->closeTop());  // nothing tracked
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    // Closing takes the dialog out of the scene, and its counters are read after that.
    eng::RefPtr<ProbeDialog> hold(d);
    d->setKeyboardEnabled(true);
    d->show();
    frames(20);
    director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
    director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);  // held: heard once
    EXPECT_EQ(1, d->backs);
    EXPECT_TRUE(d->backHandled);
    frames(20);
    EXPECT_EQ(1, d->outs);
}

TEST_F(DialogMgrTest, NamelessOrNestedTopDialogIsNotClosedByTheBackKey) {
    ProbeDialog* nameless = ProbeDialog::create("");
    nameless->show();
    // False although a dialog is up: without a name closeTop does not close it.
    EXPECT_FALSE(mgr()->closeTop());
    ProbeDialog* nested = ProbeDialog::create("dialog_tips");
    mgr()->show(nested);
    // Keeps the dialog alive through the removal, so it is leaving the scene, not being destroyed,
    // that makes the manager forget it.
    nested->retain();
    nested->removeFromParentAndCleanup(false);
    EXPECT_FALSE(mgr()->isTracked(nested));  // leaving the scene made the manager forget it
    nested->release();
}

TEST_F(DialogMgrTest, ADialogRemovedByAScreenSwitchIsForgotten) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->show();
    frames(20);
    scene()->removeAllChildren();  // what a screen switch does to the scene
    frames(2);                     // the dialog is freed
    EXPECT_EQ(0u, mgr()->getTrackedCount());
    EXPECT_FALSE(mgr()->closeTop());
    // Looking up by name must not return the freed dialog; d itself is no longer valid here.
    EXPECT_EQ(nullptr, mgr()->getDialog("dialog_tips"));
    EXPECT_NE(nullptr, mgr()->show("dialog_tips"));  // builds a fresh one
}

TEST_F(DialogMgrTest, ANewRunningSceneStartsAnEmptyList) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->show();
    director()->replaceScene(eng::Scene::create());
    // The switch needs a frame to take effect before the manager is asked about the new scene.
    frames(1);
    EXPECT_EQ(nullptr, mgr()->getDialog("dialog_tips"));
    EXPECT_FALSE(mgr()->closeTop());
}

TEST_F(DialogMgrTest, ClearForgetsWithoutTouching) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->show();
    mgr()->clear();
    EXPECT_EQ(0u, mgr()->getTrackedCount());
    // clear empties the manager's list and leaves the dialog where it is in the scene.
    EXPECT_EQ(scene(), d->getParent());
}

TEST_F(DialogMgrTest, DestroyRemovesTrackedDialogs) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->show();
    // destroyInstance takes the dialog out of the scene and could drop its last reference; this
    // one keeps d readable for the check.
    d->retain();
    DialogMgr::destroyInstance();
    EXPECT_EQ(nullptr, d->getParent());
    d->release();
}

// Resets the static registry before and after each test. That also clears the names already logged
// as missing, without which a name asked for in one test would log nothing in the next.
class DialogFactoryTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DialogFactory::reset();
    }
    void TearDown() override {
        DialogFactory::reset();
        EngineTest::TearDown();
    }
    int linesWith(const std::string& fragment) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the fragment twice still counts once.
        for (const std::string& line : logLines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(DialogFactoryTest, AcceptsOnlyTheFactoryNames) {
    for (const char* name : {"dialog_quit", "dialog_tips", "challenge_over", "cup_display",
                             "collection_display", "dialog_rotate", "dialog_restart"})
        EXPECT_TRUE(DialogFactory::isFactoryName(name)) << name;
    // A name outside the factory's own list is refused even with a working builder, and nothing is
    // stored for it.
    EXPECT_FALSE(DialogFactory::registerDialog("dialog_over", [] { return BasicDialog::create(); }));
    EXPECT_FALSE(DialogFactory::hasDialog("dialog_over"));
    EXPECT_EQ(nullptr, DialogFactory::getDialogByName("dialog_over"));
    EXPECT_EQ(nullptr, DialogFactory::getDialogByName("cup_display"));  // nothing registered
}

TEST_F(DialogFactoryTest, AMissingBuilderIsLoggedOncePerName) {
    // The two names take turns, so a factory that remembered just the last missing name would log
    // each of them three times.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(nullptr, DialogFactory::getDialogByName("dialog_rotate"));
        EXPECT_EQ(nullptr, DialogFactory::getDialogByName("cup_display"));
    }
    EXPECT_EQ(1, linesWith("no dialog registered for \"dialog_rotate\""));
    EXPECT_EQ(1, linesWith("no dialog registered for \"cup_display\""));
}

TEST_F(DialogFactoryTest, BuildsTheRegisteredDialogUnderItsName) {
    ASSERT_TRUE(DialogFactory::registerDialog("dialog_rotate", [] { return BasicDialog::create(); }));
    EXPECT_TRUE(DialogFactory::hasDialog("dialog_rotate"));
    // The dialog is never added to a scene, so the test holds its own reference.
    eng::RefPtr<BasicDialog> d(DialogFactory::getDialogByName("dialog_rotate"));
    ASSERT_NE(nullptr, d.get());
    // The builder sets no name; the factory gives the dialog the one it was asked for.
    EXPECT_EQ("dialog_rotate", d->getName());
    DialogFactory::unregisterDialog("dialog_rotate");
    EXPECT_FALSE(DialogFactory::hasDialog("dialog_rotate"));
}

}  // namespace
