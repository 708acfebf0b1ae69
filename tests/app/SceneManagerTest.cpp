/*
 * Checks how the scene manager moves between screens: which switches happen at once and which go
 * through the timed loading steps, what goBack returns to, and what stays in the main scene after
 * a clear. Screens are stubs registered by the base fixture, so tests compare types and count
 * children instead of looking at real content. A typical test settles on a start screen, asks for
 * a switch, and then advances the clock past 0.46 s, the length of a loaded switch. The touch
 * tests send fingers through the input dispatcher and watch counters, listeners and events.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "app/GameEvents.h"
#include "data/GameData.h"

namespace {

using test::SceneManagerTestBase;

class SceneManagerTest : public SceneManagerTestBase {};

// One row of the switching table. The flag withLoading is what the caller asks for and direct is
// what must happen, so a row with both true shows a request for loading that the manager
// overrides.
struct SwitchCase {
    eSceneType from;
    eSceneType to;
    bool withLoading;
    bool direct;  // built before changeScene returns, without the visible loading view
    const char* why;
};

class SwitchingRule : public SceneManagerTestBase, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingRule, EntersDirectlyOrThroughTheLoadingView) {
    const SwitchCase& c = GetParam();
    // A row that starts from SCENE_NONE uses the manager just as SetUp leaves it.
    if (c.from != SCENE_NONE)
        settleOn(c.from);
    sm->changeScene(c.to, c.withLoading);
    // No time passes before these checks, so the new screen must already stand when changeScene
    // returns.
    if (c.direct) {
        EXPECT_EQ(sm->getCurrentType(), c.to) << c.why;
        EXPECT_FALSE(loadingViewShown()) << c.why;
        return;
    }
    if (c.withLoading) {
        EXPECT_TRUE(loadingViewShown()) << c.why;
        EXPECT_TRUE(sm->getLoadingView()->isVisible());
        // The old type stays current for as long as the loading steps run.
        EXPECT_EQ(sm->getCurrentType(), c.from == SCENE_NONE ? SCENE_NONE : c.from) << c.why;
        // 0.40 s falls between the end of the steps at 0.36 s and the switch at 0.46 s, so it
        // catches a switch that forgets the last 0.1 s.
        advance(0.40);
        EXPECT_NE(sm->getCurrentType(), c.to) << "the screen comes only after loading and 0.1 s";
        advance(0.6);
    }
    // Rows with the loading view get here after 1.0 s in total. The row without it gets here with
    // no time passed, so its switch must be complete on return.
    EXPECT_EQ(sm->getCurrentType(), c.to) << c.why;
    EXPECT_FALSE(loadingViewShown()) << "the switch clears the loading view with the old screen";
}

// The splash and the trophy hall switch directly both when entered and when left. The game-over
// screen is entered directly, but leaving it is direct only towards the game; towards home it
// loads.
INSTANTIATE_TEST_SUITE_P(
    Matrix, SwitchingRule,
    ::testing::Values(SwitchCase{SCENE_NONE, SCENE_SPLASH, true, true, "to the splash"},
                      SwitchCase{SCENE_SPLASH, SCENE_HOME, true, true, "away from the splash"},
                      SwitchCase{SCENE_SPLASH, SCENE_GAME, true, true, "away from the splash"},
                      SwitchCase{SCENE_HOME, SCENE_GAME, true, false, "home to game loads"},
                      SwitchCase{SCENE_GAME, SCENE_HOME, true, false, "game to home loads"},
                      SwitchCase{SCENE_HOME, SCENE_GAME_OVER, true, true, "to the game-over screen"},
                      SwitchCase{SCENE_GAME_OVER, SCENE_GAME, true, true, "replay from game over"},
                      SwitchCase{SCENE_GAME_OVER, SCENE_HOME, true, false, "game over to home loads"},
                      SwitchCase{SCENE_HOME, SCENE_CUP_DISPLAY, true, true, "to the trophy hall"},
                      SwitchCase{SCENE_CUP_DISPLAY, SCENE_CHALLENGE, true, true, "from the trophy hall"},
                      SwitchCase{SCENE_HOME, SCENE_CHALLENGE, false, false, "loading without the dots"},
                      SwitchCase{SCENE_HOME, SCENE_LEVEL_HOME, true, false, "level map loads"}));

TEST_F(SceneManagerTest, WithoutLoadingTheNewScreenIsBuiltBeforeChangeSceneReturns) {
    settleOn(SCENE_HOME);
    sm->gotoChallenge(false);
    EXPECT_EQ(sm->getCurrentType(), SCENE_CHALLENGE);
    // A count of one means the home screen went in the same call that brought the new one.
    EXPECT_EQ(screensShown(), 1);
    EXPECT_FALSE(sm->getLoadingView()->isVisible());
}

TEST_F(SceneManagerTest, UnknownNameSwitchesToNoScreen) {
    settleOn(SCENE_HOME);
    // A name that matches no screen still starts a full switch, with SCENE_NONE as its target, so
    // the old screen is removed and nothing takes its place.
    sm->replaceScene("NoSuchLayer");
    EXPECT_EQ(sm->getTargetType(), SCENE_NONE);
    // 0.45 s and then 0.47 s bracket the switch at 0.46 s.
    advance(0.45);
    EXPECT_EQ(sm->getCurrentType(), SCENE_HOME) << "0.36 s of steps, then 0.1 s";
    advance(0.02);
    EXPECT_EQ(sm->getCurrentType(), SCENE_NONE);
    EXPECT_EQ(screensShown(), 0);
    EXPECT_EQ(sm->getCurrentLayer(), nullptr);
    // Only the touch guard and the global touch node are left.
    EXPECT_EQ(sm->getMainScene()->getChildrenCount(), 2u);
}

TEST_F(SceneManagerTest, GoBackAfterStartUpGoesHomeAndThenAlternates) {
    sm->replaceScene("SplashLayer");
    EXPECT_EQ(sm->getPreviousType(), SCENE_NONE);
    // The previous type is SCENE_NONE here, so there is nothing to go back to and home is the
    // fallback.
    sm->goBack();  // from the splash: direct
    EXPECT_EQ(sm->getCurrentType(), SCENE_HOME);
    settleOn(SCENE_GAME);
    // Going back is itself a switch that records the screen it leaves. From the game it leads home
    // with the game as previous, so the next goBack leads to the game again.
    sm->goBack();
    advance(1.0);
    EXPECT_EQ(sm->getCurrentType(), SCENE_HOME);
    sm->goBack();
    advance(1.0);
    EXPECT_EQ(sm->getCurrentType(), SCENE_GAME);
}

TEST_F(SceneManagerTest, ImmediateEntriesWithANullLayerChangeNothing) {
    settleOn(SCENE_HOME);
    eSceneType prev = sm->getPreviousType();
    eng::Layer* layer = sm->getCurrentLayer();
    // A null layer must be refused before any state changes; otherwise the current type would name
    // a screen that does not exist.
    sm->enterNextSceneImmediately(SCENE_GAME_OVER, nullptr);
    sm->enterNextSingleSceneImmediately(SCENE_GAME_OVER, nullptr);
    EXPECT_EQ(sm->getCurrentType(), SCENE_HOME);
    EXPECT_EQ(sm->getPreviousType(), prev);
    EXPECT_EQ(sm->getTargetType(), SCENE_HOME);
    EXPECT_EQ(sm->getCurrentLayer(), layer);
}

TEST_F(SceneManagerTest, ImmediateEntryStacksAndSingleEntryReplaces) {
    settleOn(SCENE_GAME);
    // This entry leaves the old screen in place and adds the new one, so two stubs are counted.
    sm->enterNextSceneImmediately(SCENE_GAME_OVER, test::ScreenStub::create(SCENE_GAME_OVER));
    EXPECT_EQ(screensShown(), 2) << "the game-over screen sits over the game";
    EXPECT_EQ(sm->getCurrentType(), SCENE_GAME_OVER);
    EXPECT_EQ(sm->getPreviousType(), SCENE_GAME);
    // The single entry clears both stacked screens, not just the upper one, before it adds its
    // own.
    sm->enterNextSingleSceneImmediately(SCENE_CHALLENGE, test::ScreenStub::create(SCENE_CHALLENGE));
    EXPECT_EQ(screensShown(), 1);
    EXPECT_EQ(sm->getCurrentType(), SCENE_CHALLENGE);
}

TEST_F(SceneManagerTest, GlobalTouchNodeFollowsEveryEntryAndIsNeverDuplicated) {
    settleOn(SCENE_HOME);
    settleOn(SCENE_GAME);
    // The node has now been through two switches that clear the scene and one stacked entry that
    // does not, the two ways in which it could get lost or be added twice.
    sm->enterNextSceneImmediately(SCENE_GAME_OVER, test::ScreenStub::create(SCENE_GAME_OVER));
    eng::Node* node = sm->getGlobalTouchNode();
    ASSERT_NE(node, nullptr);
    int copies = 0;
    for (eng::Node* c : sm->getMainScene()->getChildren())
        if (c == node)
            ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(node->getLocalZOrder(), SceneManager::kGlobalTouchZOrder);
    // It still listens after all the clears.
    int stopLight = 0, touchBegin = 0, outTimer = 0;
    auto& bus = director()->getEventBus();
    // The handlers hold references to local counters, so they must be removed before the test
    // returns. The fixture pointer is the key that removes the three together.
    bus.addObserver(this, GameEvents::kStopLight, [&](eng::Ref*) { ++stopLight; });
    bus.addObserver(this, GameEvents::kTouchBegin, [&](eng::Ref*) { ++touchBegin; });
    bus.addObserver(this, GameEvents::kStartOutTimer, [&](eng::Ref*) { ++outTimer; });
    auto& in = director()->getInputDispatcher();
    in.touchBegan(0, {100, 100});
    EXPECT_TRUE(GameData::getInstance()->getIsGlobalTouching());
    in.touchEnded(0, {100, 100});
    EXPECT_FALSE(GameData::getInstance()->getIsGlobalTouching());
    EXPECT_EQ(stopLight, 1);
    EXPECT_EQ(touchBegin, 2) << "once from the touch guard, once from the global node";
    EXPECT_EQ(outTimer, 1);
    bus.removeAllObservers(this);
}

// The main scene counts both fingers, but the layer's listener hears only the first. When both are
// up the count must be back at zero, or the next touch would be taken for a second finger.
TEST_F(SceneManagerTest, SecondFingerReachesNoScreenAndTheCountRecovers) {
    settleOn(SCENE_HOME);
    int screenTouches = 0;
    auto* l = eng::TouchListener::create();
    l->onTouchBegan = [&](eng::Touch*, eng::InputEvent*) {
        ++screenTouches;
        return true;
    };
    director()->getInputDispatcher().addTouchListener(l, sm->getCurrentLayer());
    auto& in = director()->getInputDispatcher();
    in.touchBegan(0, {10, 10});
    in.touchBegan(1, {20, 20});  // second finger
    EXPECT_EQ(screenTouches, 1);
    EXPECT_EQ(sm->getMainScene()->getTouchCount(), 2);
    in.touchEnded(1, {20, 20});
    in.touchEnded(0, {10, 10});
    EXPECT_EQ(sm->getMainScene()->getTouchCount(), 0);
    in.touchBegan(2, {30, 30});
    EXPECT_EQ(screenTouches, 2) << "the next first finger works again";
    in.touchEnded(2, {30, 30});
}

TEST_F(SceneManagerTest, ClearingTheMainSceneKeepsTheTouchGuard) {
    settleOn(SCENE_HOME);
    MainScene* main = sm->getMainScene();
    eng::Node* guard = main->getTouchGuard();
    main->removeAllChildren();
    EXPECT_EQ(guard->getParent(), main);
    EXPECT_EQ(guard->getLocalZOrder(), MainScene::kTouchGuardZOrder);
    // Being a child again is not enough: the count of 1 shows that the guard still receives
    // touches after the clear.
    director()->getInputDispatcher().touchBegan(0, {1, 1});
    EXPECT_EQ(main->getTouchCount(), 1);
    director()->getInputDispatcher().touchEnded(0, {1, 1});
}

TEST_F(SceneManagerTest, CurrentLayerIsNullOnceTheLoadingViewRemovedItAndTheNewOneAfter) {
    settleOn(SCENE_HOME);
    ASSERT_NE(sm->getCurrentLayer(), nullptr);
    sm->gotoGame();
    // Between 0.15 s and 0.46 s there is no screen at all, so callers of getCurrentLayer must
    // expect null while a switch is loading.
    advance(0.2);  // the old screen went at 0.15 s
    EXPECT_EQ(sm->getCurrentLayer(), nullptr);
    advance(1.0);
    ASSERT_NE(sm->getCurrentLayer(), nullptr);
    // The cast holds because SetUp registered a factory that returns a ScreenStub for this type.
    EXPECT_EQ(static_cast<test::ScreenStub*>(sm->getCurrentLayer())->type, SCENE_GAME);
}

TEST_F(SceneManagerTest, LevelMapCreationConsumesTheActivitySpecialFlag) {
    bool seen = false;
    // This takes the place of the factory from SetUp, so that the flag can be read at the moment
    // the layer is built.
    SceneManager::registerScreen(SCENE_LEVEL_HOME, [&]() -> eng::Layer* {
        seen = SceneManager::getInstance()->getActivitySpecial();
        return test::ScreenStub::create(SCENE_LEVEL_HOME);
    });
    settleOn(SCENE_HOME);
    sm->setActivitySpecial(true);
    sm->gotoLevelHome(false);
    // The flag must still be set while the layer is created and cleared by the time gotoLevelHome
    // returns, so it serves one creation.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(sm->getActivitySpecial());
}

}  // namespace
