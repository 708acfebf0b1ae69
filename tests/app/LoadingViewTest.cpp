/*
 * Checks the loading cover that hides a change of screen: its dot animation, the timing of its
 * steps, and the asset lists it picks for each screen. Some tests drive the view directly through
 * enter or enterImmediately, others go through the scene manager's changeScene and watch the
 * screens underneath. Time moves only through advance, so a check can sit just before or just
 * after a step. The steps play out while the view is in the main scene, which is why tests that
 * call enter themselves also add the view there. The game mode is shared state that decides which
 * list a game screen gets.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/InputListener.h"

namespace {

class LoadingViewTest : public test::SceneManagerTestBase {
protected:
    // The game mode lives in a singleton that outlasts the test, so it is put back here, where it
    // also happens after a failed assertion.
    void TearDown() override {
        GameData::getInstance()->setGameMode(GameMode::Classic);
        SceneManagerTestBase::TearDown();
    }
};

TEST_F(LoadingViewTest, DotsLightLeftToRightOnePerTenthThenGoDark) {
    LoadingView* view = sm->getLoadingView();
    sm->getMainScene()->addChild(view, SceneManager::kLoadingZOrder);
    view->doLoadAnim();
    std::vector<int> seen;
    // Seven beats cover one full cycle of six and the start of the next: the index climbs to 5,
    // returns to 0 for the dark state, then begins again at 1.
    for (int i = 0; i < 7; ++i) {
        advance(0.1);
        seen.push_back(view->getPointIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(LoadingViewTest, SwitchToNoScreenCallsBackAfterTheStepsAndTheHideDelay) {
    LoadingView* view = sm->getLoadingView();
    int calls = 0;
    // Starts at an impossible time, so a callback that doesn't run can't pass the timing check.
    double at = -1;
    view->enter(SCENE_NONE, [&](eng::Ref* sender) {
        ++calls;
        at = director()->getTime();
        EXPECT_EQ(sender, view);
    });
    sm->getMainScene()->addChild(view, SceneManager::kLoadingZOrder);
    advance(1.0);
    EXPECT_EQ(calls, 1);
    // The callback runs on a frame, so it may come up to one sixtieth of a second away from the
    // nominal 0.46 s.
    EXPECT_NEAR(at, 0.46, 1.0 / 60 + 1e-6);
}

TEST_F(LoadingViewTest, OldScreenGoesAtFifteenHundredthsButNonLayersStay) {
    settleOn(SCENE_HOME);
    eng::Node* plain = eng::Node::create();
    sm->getMainScene()->addChild(plain);
    sm->changeScene(SCENE_GAME, true);
    // 0.14 s and then 0.16 s bracket the removal at 0.15 s.
    advance(0.14);
    EXPECT_EQ(screensShown(), 1);
    advance(0.02);
    EXPECT_EQ(screensShown(), 0);
    EXPECT_EQ(plain->getParent(), sm->getMainScene()) << "only layers are removed";
    EXPECT_EQ(sm->getLoadingView()->getParent(), sm->getMainScene());
}

TEST_F(LoadingViewTest, TheBackKeyNeverReachesTheScreenUnderTheCover) {
    settleOn(SCENE_HOME);
    int backs = 0;
    auto listenOn = [&backs](eng::Node* screen) {
        auto* listener = eng::KeyListener::create();
        listener->onKeyPressed = [&backs](eng::KeyCode code, eng::InputEvent*) {
            backs += code == eng::KeyCode::Back;
        };
        eng::Director::getInstance()->getInputDispatcher().addKeyListener(listener, screen);
    };
    // The release matters as much as the press: each call is then a complete key stroke and the
    // next one counts as a new press.
    auto pressBack = [] {
        auto& input = eng::Director::getInstance()->getInputDispatcher();
        input.keyPressed(eng::KeyCode::Back);
        input.keyReleased(eng::KeyCode::Back);
    };
    listenOn(sm->getCurrentLayer());
    pressBack();
    ASSERT_EQ(backs, 1);

    sm->changeScene(SCENE_GAME, true);
    // 0.05 s is well before the old screen's removal at 0.15 s, so its listener still exists and
    // silence can only come from the cover.
    advance(0.05);
    ASSERT_EQ(screensShown(), 1) << "the old screen is still there, covered";
    pressBack();
    EXPECT_EQ(backs, 1) << "a back key under the cover would act on a screen that is leaving";

    advance(1.0);
    ASSERT_EQ(sm->getCurrentType(), SCENE_GAME);
    // The new screen is another node and needs its own listener. The count rising by exactly one
    // also shows that the old screen's listener is gone.
    listenOn(sm->getCurrentLayer());
    pressBack();
    EXPECT_EQ(backs, 2) << "the new screen hears it again";
}

TEST_F(LoadingViewTest, ClassicGameInChallengeModeLoadsTheChallengeList) {
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    LoadingView* view = sm->getLoadingView();
    // The game mode is read on entry: the same request for SCENE_GAME gives a different type once
    // the mode changes, on the same view.
    view->enterImmediately(SCENE_GAME, nullptr);
    EXPECT_EQ(view->getSceneType(), SCENE_CHALLENGE_GAME);
    GameData::getInstance()->setGameMode(GameMode::Classic);
    view->enterImmediately(SCENE_GAME, nullptr);
    EXPECT_EQ(view->getSceneType(), SCENE_GAME);
}

TEST_F(LoadingViewTest, AssetListsAndUnloadOrders) {
    EXPECT_EQ(LoadingView::listFor(SCENE_HOME).size(), 1u);
    EXPECT_EQ(LoadingView::listFor(SCENE_GAME).size(), 11u);
    EXPECT_EQ(LoadingView::listFor(SCENE_CHALLENGE_GAME).size(), 14u);
    EXPECT_EQ(LoadingView::listFor(SCENE_CHALLENGE).size(), 9u);
    EXPECT_EQ(LoadingView::listFor(SCENE_LEVEL_HOME).size(), 6u);
    EXPECT_EQ(LoadingView::listFor(SCENE_ACTIVITY_GAME).size(), 12u);
    EXPECT_TRUE(LoadingView::listFor(SCENE_NONE).empty());
    EXPECT_EQ(LoadingView::listFor(SCENE_ACTIVITY_GAME)[0].path, "plist/level_start_end.plist");
    // The comparison includes the order, so rearranging an unload list fails here too. Neither
    // list contains the number it was asked for, and 6 gives an empty one.
    EXPECT_EQ(LoadingView::unloadOrderFor(9), (std::vector<int>{3, 8, 2, 5, 4}));
    EXPECT_EQ(LoadingView::unloadOrderFor(4), (std::vector<int>{2, 8, 5, 3, 9}));
    EXPECT_TRUE(LoadingView::unloadOrderFor(6).empty());
    EXPECT_EQ(LoadingView::sharedDialogPictures().size(), 5u);
}

TEST_F(LoadingViewTest, ANewSwitchCancelsTheStepsOfAnOlderOne) {
    LoadingView* view = sm->getLoadingView();
    int oldCalls = 0, newCalls = 0;
    sm->getMainScene()->addChild(view, SceneManager::kLoadingZOrder);
    view->enter(SCENE_NONE, [&](eng::Ref*) { ++oldCalls; });
    // 0.2 s is short of the 0.46 s a switch needs, so the first callback is still pending when the
    // second enter arrives. The next full second would cover both if the older steps had survived.
    advance(0.2);
    view->enter(SCENE_NONE, [&](eng::Ref*) { ++newCalls; });
    advance(1.0);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
}

}  // namespace
