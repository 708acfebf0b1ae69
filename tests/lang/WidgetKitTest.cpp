// The widget kit: the picture button's click rules, the switch, the two-layer bar's directions, the
// two actions and the helpers.

#include <cmath>

#include "LangTestSupport.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/InputDispatcher.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "ui/widgets/CircleBy.h"
#include "ui/widgets/MySprite.h"
#include "ui/widgets/SelectSwitcher.h"
#include "ui/widgets/ShakeAction.h"
#include "ui/widgets/UiHelpers.h"
#include "ui/widgets/vokUIProgressBar.h"

namespace test {
namespace {

// Counts the click sounds since the audio history was last reset, which the fixture does before
// each test. A test can therefore compare with plain totals.
int clickSounds() {
    int n = 0;
    for (const auto& e : eng::AudioEngine::get().effectHistory())
        if (e.path == "audio/click.mp3")
            ++n;
    return n;
}

// Registers a frame backed by an opaque white texture of its own, w * h * 4 bytes of 255. The
// frame covers the whole texture, so a sprite made from it measures exactly w x h, and tests can
// recognise a picture by its size.
void addFrame(const std::string& name, int w, int h) {
    eng::Texture2D* tex = eng::Texture2D::createWithPixels(
        w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255), name);
    eng::SpriteFrameCache::get().addSpriteFrame(
        eng::SpriteFrame::create(tex, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))), name);
}

// Sets up one button on a scene and drives it through the real input dispatcher. Clicks are
// counted in the callback, and time moves only through advance, so delays can be checked exactly.
class MySpriteTest : public LangTest {
protected:
    void SetUp() override {
        LangTest::SetUp();
        // GameData holds the touch lock that buttons consult. It is dropped before and after each
        // test, so a lock still held at the end of one test can't silence the buttons of the next.
        GameData::destroyInstance();
        eng::AudioEngine::get().reset();
    }
    void TearDown() override {
        GameData::destroyInstance();
        LangTest::TearDown();
    }
    // A 100 x 50 button centred at (200, 200): x 150..250, y 175..225.
    MySprite* button(EClickEffect effect = CLICK_EFFECT_SCALE) {
        MySprite* b = MySprite::createEmpty(
            eng::Size(100, 50),
            [this](eng::Ref*) {
                ++clicks;
                // Notes how many sounds had been played when the callback ran, which is how a test
                // can tell whether the sound came before or after it.
                soundsAtClick = clickSounds();
            },
            effect);
        b->setPosition(200, 200);
        scene()->addChild(b);
        return b;
    }
    eng::InputDispatcher& input() { return director()->getInputDispatcher(); }
    // Holds the touch for 0.1 s, then lets another 0.1 s pass after the release. The second wait
    // is needed because the scale effects click a moment after the touch ends, so clicks can be
    // checked straight after a tap.
    void tap(const eng::Vec2& p, int id = 1) {
        input().touchBegan(id, p);
        advance(0.1);
        input().touchEnded(id, p);
        advance(0.1);
    }
    int clicks = 0;
    // Stays at -1 until a click happens, so "no callback yet" differs from "callback ran before
    // any sound".
    int soundsAtClick = -1;
};

// Follows one press through its stages: touch down takes the lock, release frees it at once, and
// the callback and then the sound follow after the short delay.
TEST_F(MySpriteTest, ATapClicksThenPlaysTheClickSound) {
    button();
    input().touchBegan(1, eng::Vec2(200, 200));
    EXPECT_FALSE(GameData::getInstance()->canOperate()) << "the press holds the touch lock";
    advance(0.1);
    input().touchEnded(1, eng::Vec2(200, 200));
    EXPECT_EQ(clicks, 0) << "the scale effects click 0.01 s after the release";
    EXPECT_TRUE(GameData::getInstance()->canOperate());
    // 0.05 s is well past the 0.01 s delay, so both the callback and its sound have run by the
    // next checks.
    advance(0.05);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(soundsAtClick, 0) << "the sound comes after the callback";
    EXPECT_EQ(clickSounds(), 1);
}

// Leaving the button is final for that touch. The last two paths end inside it again, at y 200 and
// y 210 of 175 to 225, and still must not click.
TEST_F(MySpriteTest, TouchesThatLeaveDoNotClick) {
    struct Path {
        const char* name;
        std::vector<eng::Vec2> moves;
        eng::Vec2 end;
    } paths[] = {
        {"EndsOutside", {}, eng::Vec2(400, 200)},
        {"LeavesAndComesBack", {eng::Vec2(300, 200), eng::Vec2(200, 200)}, eng::Vec2(200, 200)},
        {"DragsOffTheTop", {eng::Vec2(200, 240)}, eng::Vec2(200, 210)},
    };
    MySprite* b = button();
    int id = 1;
    for (const Path& p : paths) {
        input().touchBegan(id, eng::Vec2(200, 200));
        for (const eng::Vec2& m : p.moves) input().touchMoved(id, m);
        input().touchEnded(id, p.end);
        // Waits past the delay of the click, so a click that was wrongly scheduled would show up
        // in the count.
        advance(0.2);
        EXPECT_EQ(clicks, 0) << p.name;
        EXPECT_FALSE(b->isTouchStarted()) << p.name << ": the press is over";
        EXPECT_FLOAT_EQ(b->getScaleX(), 1.f) << p.name << ": the picture is restored";
        // Each path and the closing tap use a fresh touch id, so no state of an earlier touch can
        // be mistaken for theirs.
        ++id;
    }
    tap(eng::Vec2(200, 200), id);
    EXPECT_EQ(clicks, 1) << "the button still works afterwards";
}

TEST_F(MySpriteTest, OnceOnlyClicksOnce) {
    MySprite* b = button();
    b->setIsOnlyOnceClick(true);
    tap(eng::Vec2(200, 200), 1);
    tap(eng::Vec2(200, 200), 2);
    EXPECT_EQ(clicks, 1);
    // The counter reports one run although two taps arrived, so the refused tap is not counted
    // either.
    EXPECT_EQ(b->getCallbackActiveTimes(), 1);
}

// In this mode the press itself schedules the callback. The checks at 0.04 s and 0.06 s enclose
// the 0.05 s delay, and the release afterwards must add nothing.
TEST_F(MySpriteTest, CalledBeginFiresOnTouchDown) {
    MySprite* b = button();
    b->setCalledBegin();
    input().touchBegan(1, eng::Vec2(200, 200));
    advance(0.04);
    EXPECT_EQ(clicks, 0);
    advance(0.02);
    EXPECT_EQ(clicks, 1) << "0.05 s after the touch went down";
    input().touchEnded(1, eng::Vec2(200, 200));
    advance(0.1);
    EXPECT_EQ(clicks, 1) << "the release does nothing";
    // A click fired by touch down does not raise this counter, unlike the released click of the
    // once-only test above.
    EXPECT_EQ(b->getCallbackActiveTimes(), 0);
}

TEST_F(MySpriteTest, ScaledTouchAreaReachesHalfTheSizeBeyondEachEdge) {
    // No press feedback: a shrink would move the edges of the area (it lies in the button's space).
    MySprite* b = button(CLICK_EFFECT_NONE);
    b->setTouchAreaSizeScale(2.f);
    // The doubled area keeps the centre (200, 200), so it spans x 100 to 300 and y 150 to 250. The
    // probes below lie one unit inside and one unit outside each of those edges.
    EXPECT_EQ(b->getTouchAreaSize(), eng::Size(200, 100));
    struct Probe {
        eng::Vec2 p;
        bool clicks;
    } probes[] = {{eng::Vec2(101, 200), true},  {eng::Vec2(299, 200), true}, {eng::Vec2(200, 151), true},
                  {eng::Vec2(200, 249), true},  {eng::Vec2(99, 200), false}, {eng::Vec2(301, 200), false},
                  {eng::Vec2(200, 149), false}, {eng::Vec2(200, 251), false}};
    int id = 1;
    for (const Probe& pr : probes) {
        // The count runs on through the loop, so each probe is judged by its own difference.
        const int before = clicks;
        tap(pr.p, id++);
        EXPECT_EQ(clicks - before, pr.clicks ? 1 : 0) << pr.p.x << "," << pr.p.y;
    }
}

// Covers two effects in turn: the grey one changes the colour and clicks without delay, the other
// shrinks the button and is then cancelled. No time is advanced in the grey half, which proves
// that nothing there waits for a frame.
TEST_F(MySpriteTest, PressFeedbackByEffect) {
    MySprite* grey = button(CLICK_EFFECT_GREY);
    input().touchBegan(1, eng::Vec2(200, 200));
    EXPECT_EQ(grey->getColor(), eng::Color3B(166, 166, 166));
    input().touchEnded(1, eng::Vec2(200, 200));
    EXPECT_EQ(grey->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(clicks, 1) << "the grey effect clicks at once";
    // Both buttons would sit at the same place, so the first has to go before the second is
    // touched.
    grey->removeFromParent();

    MySprite* shrink = button(CLICK_EFFECT_SCALE2);
    shrink->setScale(0.8f);
    input().touchBegan(2, eng::Vec2(200, 200));
    advance(0.1);
    // The shrink is relative to the button's own scale: 0.8 * 0.95 = 0.76. The cancel must bring
    // back 0.8, not 1.
    EXPECT_NEAR(shrink->getScaleX(), 0.8f * 0.95f, 1e-4);
    input().touchCancelled(2, eng::Vec2(200, 200));
    EXPECT_FLOAT_EQ(shrink->getScaleX(), 0.8f);
    // A cancelled touch has to free the lock just as a release does, or every button would stay
    // dead afterwards.
    EXPECT_TRUE(GameData::getInstance()->canOperate());
    advance(0.1);
    // The single click is still the one from the grey button.
    EXPECT_EQ(clicks, 1) << "a cancelled touch does not click";
}

// Tries three separate reasons to ignore a touch: hidden, locked by a held piece, and disabled.
// Each is lifted before the next is tried, and the last tap proves that none of them lingers.
TEST_F(MySpriteTest, HiddenOrLockedButtonsIgnoreTouches) {
    MySprite* b = button();
    b->setVisible(false);
    EXPECT_FALSE(b->isEnabled());
    b->setVisible(true);
    GameData::getInstance()->setIsCellTouching(true);
    tap(eng::Vec2(200, 200), 1);
    EXPECT_EQ(clicks, 0) << "a piece in the hand locks the buttons";
    GameData::getInstance()->setIsCellTouching(false);
    b->setEnabled(false);
    tap(eng::Vec2(200, 200), 2);
    EXPECT_EQ(clicks, 0);
    b->setEnabled(true);
    tap(eng::Vec2(200, 200), 3);
    EXPECT_EQ(clicks, 1);
}

// A button that does not swallow touches can sit in a scrolling list, so a long enough move must
// count as a drag and not as a click. The touch stays within y 175 to 225 throughout, so it is the
// distance of 15 that ends it, not the edge.
TEST_F(MySpriteTest, NonSwallowingButtonGivesWayToADrag) {
    MySprite* b = button();
    b->setIsSwallowTouch(false);
    input().touchBegan(1, eng::Vec2(200, 190));
    input().touchMoved(1, eng::Vec2(200, 205));  // 15 up, still inside
    input().touchEnded(1, eng::Vec2(200, 205));
    advance(0.1);
    EXPECT_EQ(clicks, 0) << "a vertical drag of more than 10 gives the touch up";
    // Now movement along x is what counts as a drag. The same move has an x distance of 0, so the
    // touch survives and clicks.
    b->setIsSwallowVertical(false);
    input().touchBegan(2, eng::Vec2(200, 190));
    input().touchMoved(2, eng::Vec2(200, 205));
    input().touchEnded(2, eng::Vec2(200, 205));
    advance(0.1);
    EXPECT_EQ(clicks, 1) << "watching x, the same move is no drag";
}

TEST_F(MySpriteTest, LeavingTheScreenDropsTheListener) {
    MySprite* b = button();
    // Removing the button drops the scene's reference. This extra one keeps it alive while off the
    // scene, and it is given back once the scene holds the button again.
    b->retain();
    b->removeFromParent();
    tap(eng::Vec2(200, 200), 1);
    EXPECT_EQ(clicks, 0);
    scene()->addChild(b);
    b->release();
    tap(eng::Vec2(200, 200), 2);
    EXPECT_EQ(clicks, 1) << "back on screen, it listens again";
}

// The switch asks its check function for the state and stores no decision of its own. The pictures
// have different widths, 40 for on and 30 for off, so the content size reveals which one is shown.
TEST_F(MySpriteTest, SwitchShowsWhatItsCheckSays) {
    addFrame("on.png", 40, 20);
    addFrame("off.png", 30, 20);
    addFrame("back.png", 60, 60);
    bool on = false;
    SelectSwitcher* s = SelectSwitcher::create(
        "on.png", "off.png", [&on](SelectSwitcher*) { return on; }, [](eng::Ref*) {});
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->getIsSelected());
    EXPECT_EQ(s->getContentSize().width, 30.f);
    on = true;
    // Changing what the check would answer has no effect until the view is told to update.
    EXPECT_FALSE(s->getIsSelected()) << "it never flips by itself";
    s->updateSelectView();
    EXPECT_TRUE(s->getIsSelected());
    EXPECT_EQ(s->getContentSize().width, 40.f);

    // With a third picture in front, the first becomes a fixed background and the on or off
    // picture is a child named "SelectSign". The check answers true at this moment, so the sign
    // starts 40 wide, centred on the 60 x 60 background.
    SelectSwitcher* sign = SelectSwitcher::create(
        "back.png", "on.png", "off.png", [&on](SelectSwitcher*) { return on; }, [](eng::Ref*) {});
    auto* signSprite = dynamic_cast<eng::Sprite*>(sign->getChildByName("SelectSign"));
    ASSERT_NE(signSprite, nullptr);
    EXPECT_EQ(signSprite->getContentSize().width, 40.f);
    EXPECT_EQ(signSprite->getPosition(), eng::Vec2(30, 30));
    on = false;
    sign->updateSignSelectView();
    EXPECT_EQ(signSprite->getContentSize().width, 30.f);
    // Updating swaps the picture of the existing child; a new child for each update would pile up.
    EXPECT_EQ(sign->getChildrenCount(), 1u) << "the sign is made once";
}

// One row of the table: the rate names the axis along which the bar grows, the midpoint the end
// from which it grows.
struct Direction {
    eProgressDirection d;
    eng::Vec2 rate, midpoint;
    eng::Rect halfShown;  // the fill's shown part at 50 %, unit coordinates (y up)
};

// Runs the same checks once for each direction listed at the end of the table below.
class ProgressBarTest : public LangTest, public ::testing::WithParamInterface<Direction> {};

TEST_P(ProgressBarTest, DirectionSetsRateAndMidpointOfBothLayers) {
    addFrame("fill.png", 100, 20);
    addFrame("back.png", 100, 20);
    vokUIProgressBar* bar = vokUIProgressBar::create("fill.png", "back.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), eng::Size(100, 20));
    EXPECT_EQ(bar->getBack()->getLocalZOrder(), 0);
    EXPECT_EQ(bar->getFill()->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(bar->getBack()->getPercentage(), 100.f);
    // The percentage is set before the direction, so the test also shows that changing the
    // direction does not reset it.
    bar->setPercentage(50);
    const Direction& d = GetParam();
    bar->setDirection(d.d);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f) << "the fill keeps its percentage";
    // Both layers must get the same settings.
    for (eng::ProgressTimer* p : {bar->getFill(), bar->getBack()}) {
        EXPECT_EQ(p->getBarChangeRate(), d.rate);
        EXPECT_EQ(p->getMidpoint(), d.midpoint);
        EXPECT_EQ(p->getType(), eng::ProgressTimer::Type::Bar);
    }
    EXPECT_EQ(bar->getFill()->getBarUnitRect(), d.halfShown);
    // The back layer stays at 100 %, so it covers the full unit square in every direction.
    EXPECT_EQ(bar->getBack()->getBarUnitRect(), eng::Rect(0, 0, 1, 1));
    bar->setProgressColor(eng::Color3B(10, 200, 30));
    EXPECT_EQ(bar->getFill()->getColor(), eng::Color3B(10, 200, 30));
}

// At 50 %, a midpoint of 0 keeps the lower or left half and a midpoint of 1 the upper or right
// half. PROGRESS_BOTTOM_TO_TOP, for instance, has midpoint y 1 and shows y 0.5 to 1, so rely on
// these values and not on the names.
INSTANTIATE_TEST_SUITE_P(
    Four, ProgressBarTest,
    ::testing::Values(
        Direction{PROGRESS_LEFT_TO_RIGHT, eng::Vec2(1, 0), eng::Vec2(0, 0), eng::Rect(0, 0, 0.5f, 1)},
        Direction{PROGRESS_RIGHT_TO_LEFT, eng::Vec2(1, 0), eng::Vec2(1, 0), eng::Rect(0.5f, 0, 0.5f, 1)},
        Direction{PROGRESS_BOTTOM_TO_TOP, eng::Vec2(0, 1), eng::Vec2(0, 1), eng::Rect(0, 0.5f, 1, 0.5f)},
        Direction{PROGRESS_TOP_TO_BOTTOM, eng::Vec2(0, 1), eng::Vec2(0, 0), eng::Rect(0, 0, 1, 0.5f)}));

class ActionsTest : public LangTest {};

TEST_F(ActionsTest, ShakeStartsAndEndsWhereTheNodeWas) {
    // A fixed seed gives the same offsets on every run, so the bounds below are not tested against
    // changing luck.
    eng::Random::get().seed(7);
    eng::Node* n = eng::Node::create();
    n->setPosition(100, 50);
    scene()->addChild(n);
    n->runAction(ShakeAction::create(0.5f, 5.f));
    float maxOff = 0.f;
    // 29 frames of 1/60 s make about 0.48 s, so the 0.5 s action is still running at every check.
    // The 0.1 s after the loop carries it past its end.
    for (int i = 0; i < 29; ++i) {
        advance(1.0 / 60);
        maxOff = std::max(maxOff, std::fabs(n->getPositionX() - 100.f));
        EXPECT_LE(std::fabs(n->getPositionX() - 100.f), 5.f);
        EXPECT_LE(std::fabs(n->getPositionY() - 50.f), 5.f);
    }
    // The upper bounds alone would also hold for a node that never moved.
    EXPECT_GT(maxOff, 0.f) << "it does shake";
    advance(0.1);
    EXPECT_EQ(n->getPosition(), eng::Vec2(100, 50));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Stopped early, it still puts the node back.
    n->runAction(ShakeAction::createWithStrength(1.f, 8.f, 0.f));
    advance(0.3);
    n->stopAllActions();
    EXPECT_EQ(n->getPosition(), eng::Vec2(100, 50));
}

// Angle 0 lies above the centre, at (100, 150) for centre (100, 100) and radius 50. A quarter turn
// leads to (150, 100) and a half turn to (100, 50), which shows both the direction and the speed.
TEST_F(ActionsTest, CircleStepsClockwiseFromAbove) {
    eng::Node* n = eng::Node::create();
    scene()->addChild(n);
    // A quarter turn per 15 frames: one turn in 1 s at 60 frames a second.
    n->runAction(CircleBy::create(1.f, eng::Vec2(100, 100), 50.f, 0.f));
    advance(15.0 / 60);
    EXPECT_NEAR(n->getPositionX(), 150.f, 0.5f) << "a quarter turn clockwise from the top is the right";
    EXPECT_NEAR(n->getPositionY(), 100.f, 0.5f);
    advance(15.0 / 60);
    EXPECT_NEAR(n->getPositionX(), 100.f, 0.5f);
    EXPECT_NEAR(n->getPositionY(), 50.f, 0.5f);
}

TEST_F(ActionsTest, HelpersPlaceAndPulse) {
    eng::Node* n = eng::Node::create();
    n->setContentSize(eng::Size(200, 100));
    // The fractions apply to the node's content size: 0.25 * 200 and 0.5 * 100 are both 50.
    // Without a node, as below, the centre is taken from the window size.
    EXPECT_EQ(perVec(0.25f, 0.5f, n), eng::Vec2(50, 50));
    EXPECT_EQ(perVecCenter(n), eng::Vec2(100, 50));
    const eng::Size win = director()->getWinSize();
    EXPECT_EQ(perVecCenter(), eng::Vec2(win.width / 2, win.height / 2));

    addFrame("pic.png", 12, 8);
    EXPECT_EQ(create_sprite("pic.png")->getContentSize(), eng::Size(12, 8));
    // An empty name still yields a sprite, one of zero size, so the result can be used without a
    // null check.
    EXPECT_EQ(create_sprite("")->getContentSize(), eng::Size(0, 0));
    // The list of names is shared by the process, so it is emptied before its exact content is
    // compared. Only the call with true adds to it.
    vokSpriteNames().clear();
    eng::Sprite* tracked = vok_CreateSprite("pic.png", true);
    EXPECT_EQ(tracked->getName(), "pic.png");
    vok_CreateSprite("pic.png", false);
    EXPECT_EQ(vokSpriteNames(), std::vector<std::string>{"pic.png"});

    scene()->addChild(n);
    // The cycle is a 0.5 s pause, then 0.25 s up to 1.2 and 0.25 s back. The checks fall at 0.5 s,
    // 0.75 s and 1.0 s, on the turning points.
    n->runAction(getBreathAni(0.5f, 0.25f, 1.2f));
    advance(0.5);
    EXPECT_FLOAT_EQ(n->getScale(), 1.f);
    advance(0.25);
    EXPECT_NEAR(n->getScale(), 1.2f, 1e-4);
    advance(0.25);
    EXPECT_NEAR(n->getScale(), 1.f, 1e-4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "forever";

    n->setVisible(false);
    n->runAction(getVisibleCallFunc());
    advance(0.02);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionsTest, LightSweepRunsInsideAClipOfTheStencil) {
    addFrame("stencil.png", 200, 100);
    addFrame("sweep.png", 40, 50);
    eng::Node* n = eng::Node::create();
    n->setContentSize(eng::Size(200, 100));
    scene()->addChild(n);
    createSlashOnNode(n, "stencil.png", "sweep.png", 0.5f, 0.1f, true, 1.f, 0.2f);
    createSlashOnNode(n, "stencil.png", "sweep.png", 0.5f, 0.1f, true, 1.f, 0.2f);
    // The clip is found by its fixed name, so the second call can take the first one away instead
    // of stacking another sweep on the node.
    ASSERT_EQ(n->getChildrenCount(), 1u) << "a second sweep replaces the first";
    auto* clip = dynamic_cast<eng::ClippingNode*>(n->getChildByName("slash_node"));
    ASSERT_NE(clip, nullptr);
    // Parts of the stencil whose alpha is not above this threshold are cut away, so the light
    // follows the picture's shape and not its rectangle.
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(clip->getStencil()->getPosition(), eng::Vec2(100, 50));
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    eng::Node* light = clip->getChildren()[0];
    // The sweep picture is 50 high and the node 100, hence a scale of 2. It waits at x -100, left
    // of the node.
    EXPECT_FLOAT_EQ(light->getScale(), 2.f) << "scaled to the node's height";
    EXPECT_EQ(light->getPosition(), eng::Vec2(-100, 50));
    EXPECT_EQ(light->getOpacity(), 0);
    // The pauses, 0.4 s in all, plus the 0.5 s sweep bring the light just to the end of its first
    // pass. The end is x 140: the picture's unscaled width of 40 plus half the node's 200.
    advance(0.2 + 0.1 + 0.1 + 0.5);
    EXPECT_NEAR(light->getPositionX(), 40 + 100, 0.5f)
        << "across to the sweep's width past the node's middle";
}

}  // namespace
}  // namespace test
