// The activity's progress bar on the generated pack: fill times, clamping, the cursor's travel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "activity/ProgressNode.h"
#include "data/GameConfig.h"
#include "dialogs/DialogPackFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/widgets/ScreenFit.h"

namespace {

// Fixture shared by the tests in this file, the window-fitting one included. GoogleTest builds a
// new fixture object for each test, so both counters start at zero and a check such as "finished
// is 1" counts the callbacks of that test alone.
class ProgressNodeTest : public dialogtest::PackTest {
protected:
    // A bar in the running scene, its creation callback counted.
    ProgressNode* enterBar() {
        // Both callbacks are set before addChild because the creation callback runs during entry;
        // set afterwards, it would miss the first build. The null check is an EXPECT since ASSERT
        // macros can't be used in a function that returns a value.
        ProgressNode* node = ProgressNode::create();
        EXPECT_NE(nullptr, node);
        node->setCreateCallback([this] { ++created; });
        node->setFinishCallback([this] { ++finished; });
        scene()->addChild(node);
        return node;
    }
    int created = 0;
    int finished = 0;
};

// The node is made by hand, not through enterBar, because the first checks need it outside the
// scene. There a value of 40 is dropped rather than kept for later: the getter still gives 0.
TEST_F(ProgressNodeTest, BuildsItsPartsOnEntryAndIgnoresValuesBefore) {
    ProgressNode* node = ProgressNode::create();
    ASSERT_NE(nullptr, node);
    node->setPercentage(40.f);  // no parts yet
    EXPECT_EQ(0.f, node->getPercentage());
    EXPECT_EQ(nullptr, node->getBar());
    // Setting 25 inside the callback shows that the bar and cursor already exist when it runs, as
    // the value would otherwise be dropped like the 40 above. The cursor then stands a quarter
    // along its travel: -237 + 0.25 * 474 = -118.5.
    node->setCreateCallback([this, node] {
        ++created;
        node->setPercentage(25.f);
    });
    scene()->addChild(node);
    EXPECT_EQ(1, created);
    ASSERT_NE(nullptr, node->getBar());
    ASSERT_NE(nullptr, node->getCursor());
    ASSERT_NE(nullptr, node->getParticle()) << "the cursor's sparks load from the pack";
    EXPECT_EQ(node->getCursor(), node->getParticle()->getParent());
    EXPECT_FLOAT_EQ(25.f, node->getBar()->getPercentage());
    EXPECT_FLOAT_EQ(ProgressNode::cursorXFor(25.f), node->getCursor()->getPositionX());
    // The fill is drawn at the bar's length, so the cursor's travel matches what is filled.
    EXPECT_NEAR(ProgressNode::kBarLength, node->getBar()->getBoundingBox().size.width, 0.5f);
    EXPECT_NEAR(ProgressNode::kFrameWidth, node->getFrame()->getContentSize().width, 0.01f);

    node->setParticleVisible(false);
    EXPECT_FALSE(node->getParticle()->isVisible());
    node->setParticleVisible(true);
    EXPECT_TRUE(node->getParticle()->isVisible());
}

// One animated fill: the start value, the target as passed in, the expected duration and the value
// the bar should end on. The duration follows the clamped distance at 100 % per 5 s, so 50 to -5
// is 50 % and 2.5 s, and 80 to 250 is 20 % and 1 s.
struct Fill {
    float from, to, seconds, end;
};

class ProgressFillTest : public ProgressNodeTest, public ::testing::WithParamInterface<Fill> {};

// A full bar takes 5 s; a value outside [0, 100] fills to the nearest end.
TEST_P(ProgressFillTest, TakesItsShareOfFiveSecondsThenReportsTheEnd) {
    const Fill f = GetParam();
    ProgressNode* node = enterBar();
    node->setPercentage(f.from);
    node->doProgressToPercentage(f.to);
    EXPECT_TRUE(node->getCursor()->isVisible());
    // Looks at the bar 0.1 s before its expected end. The fill from 30 to 30 has no running phase,
    // so it skips this block.
    if (f.seconds > 0.2f) {
        advance(f.seconds - 0.1f);
        EXPECT_EQ(0, finished) << "still filling";
        const float bar = node->getBar()->getPercentage();
        EXPECT_GT(std::fabs(bar - f.from), 0.f);
        // The cursor follows the bar while it fills (on its 0.01 s beat).
        EXPECT_NEAR(ProgressNode::cursorXFor(bar), node->getCursor()->getPositionX(), 474.f * 0.05f);
    }
    // Ends 0.1 s past the expected finish, so together with the check above the end is pinned to
    // within 0.1 s on either side. For the zero-length fill this is the whole wait, and it must
    // still report once.
    advance(0.2f);
    EXPECT_EQ(1, finished);
    EXPECT_FLOAT_EQ(f.end, node->getBar()->getPercentage());
    EXPECT_FLOAT_EQ(ProgressNode::cursorXFor(f.end), node->getCursor()->getPositionX());
    // The animated fill leaves the value of setPercentage alone.
    EXPECT_FLOAT_EQ(std::min(100.f, std::max(0.f, f.from)), node->getPercentage());
    // A further second would reveal a finish callback that repeats.
    advance(1.f);
    EXPECT_EQ(1, finished);
}

INSTANTIATE_TEST_SUITE_P(Durations, ProgressFillTest,
                         ::testing::Values(Fill{0, 100, 5.f, 100}, Fill{40, 60, 1.f, 60},
                                           Fill{60, 40, 1.f, 40}, Fill{30, 30, 0.f, 30},
                                           Fill{50, -5, 2.5f, 0}, Fill{80, 250, 1.f, 100}));

// The second fill starts from the bar's current 20 %, not from zero: 10 % of the way takes 0.5 s,
// well inside the 0.9 s allowed. The closing 5 s run past the moment when the first fill would
// have ended, so a leftover from it would raise the count to 2.
TEST_F(ProgressNodeTest, ANewFillReplacesTheRunningOne) {
    ProgressNode* node = enterBar();
    node->doProgressToPercentage(100.f);
    advance(1.f);  // about 20 %
    node->doProgressToPercentage(30.f);
    advance(0.9f);
    EXPECT_EQ(1, finished) << "the first fill was dropped, the second one ended";
    EXPECT_FLOAT_EQ(30.f, node->getBar()->getPercentage());
    advance(5.f);
    EXPECT_EQ(1, finished);
}

TEST_F(ProgressNodeTest, ClampsAndPlacesTheCursorAtTheBarsEnds) {
    struct Case {
        float given, stored, x;
    };
    ProgressNode* node = enterBar();
    // One node takes all the values in turn, and the order matters. -20 comes after 100 and 150
    // after 0, so an out-of-range value that was ignored instead of clamped would leave the
    // opposite end in place and fail.
    for (const Case& c :
         {Case{0, 0, -237}, Case{100, 100, 237}, Case{-20, 0, -237}, Case{150, 100, 237}, Case{50, 50, 0}}) {
        node->setPercentage(c.given);
        EXPECT_FLOAT_EQ(c.stored, node->getPercentage()) << c.given;
        EXPECT_FLOAT_EQ(c.stored, node->getBar()->getPercentage()) << c.given;
        EXPECT_FLOAT_EQ(c.x, node->getCursor()->getPositionX()) << c.given;
    }
}

TEST_F(ProgressNodeTest, LeavingDropsTheCursorBeatAndEnteringBuildsAnew) {
    ProgressNode* node = enterBar();
    // Holds a reference across removeFromParent, which drops the parent's own; without it the node
    // could be freed before it is inspected and added again.
    eng::RefPtr<ProgressNode> keep(node);
    node->doProgressToPercentage(100.f);
    advance(0.5f);
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("progress_cursor"));
    // About 4.5 s of the fill were left on leaving, so 6 s would be enough for it to finish if it
    // were still running.
    advance(6.f);
    EXPECT_EQ(0, finished) << "a bar that left the scene reports nothing";
    scene()->addChild(node);
    // The creation callback runs on each entry. The child count shows that the old parts were
    // replaced rather than added to, and the bar starts at 0 instead of the roughly 10 % it had
    // reached.
    EXPECT_EQ(2, created);
    EXPECT_EQ(3u, node->getChildren().size()) << "one frame, one bar, one cursor";
    EXPECT_FLOAT_EQ(0.f, node->getBar()->getPercentage());
}

}  // namespace

namespace {

// The fitting helpers in windows of three shapes: the design fitted to each (show-all, stretched one
// way to the window's proportions).
TEST_F(ProgressNodeTest, ScreenFitFollowsTheWindowsShape) {
    // Expected results for a 720 x 1280 design. A 360 x 780 window fits at scale 0.5 and shows 780
    // / 0.5 = 1560 design units of height, 280 extra. A 768 x 1024 window fits at 0.8 and shows
    // 768 / 0.8 = 960 units of width, hence 960 / 720.
    struct Case {
        float frameW, frameH;
        float widthScale, extraHeight;
    };
    for (const Case& c :
         {Case{720, 1280, 1.f, 0.f}, Case{360, 780, 1.f, 280.f}, Case{768, 1024, 960.f / 720.f, 0.f}}) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
        GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
        director()->setFrameSize(eng::Size(c.frameW, c.frameH));
        // The instance is dropped and made again after the frame size changes, so that no case
        // works with an instance made for the window before it.
        GameConfig::destroyInstance();
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        eng::Node* strip = eng::Node::create();
        // The starting scale of 0.5 shows that the helper replaces the horizontal scale instead of
        // multiplying it, and leaves the vertical one as it was.
        strip->setScale(0.5f);
        adjustNodeWidthByScale(strip);
        EXPECT_NEAR(c.widthScale, strip->getScaleX(), 1e-4);
        EXPECT_FLOAT_EQ(0.5f, strip->getScaleY());
        eng::Node* panel = eng::Node::create();
        panel->setContentSize(eng::Size(640.f, 900.f));
        adjustNodeHeight(panel);
        EXPECT_NEAR(900.f + c.extraHeight, panel->getContentSize().height, 1e-3);
        EXPECT_FLOAT_EQ(640.f, panel->getContentSize().width);
        eng::Node* bg = eng::Node::create();
        adjustNodeToFullScreen(bg);
        EXPECT_FLOAT_EQ(GameConfig::getInstance()->getBgScale(), bg->getScaleX());
        EXPECT_FLOAT_EQ(GameConfig::getInstance()->getBgScale(), bg->getScaleY());
    }
    // Nothing to fit: no fault.
    adjustNodeWidthByScale(nullptr);
    adjustNodeHeight(nullptr);
    adjustNodeToFullScreen(nullptr);
    // Leaves no instance fitted to the last window behind for later tests.
    GameConfig::destroyInstance();
}

}  // namespace
