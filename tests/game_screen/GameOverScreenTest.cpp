// The result screen on the fixed clock: the count-up, the new-best celebration, the buttons, the
// counters it advances and the rating prompt it may open.
#include <gtest/gtest.h>

#include <string>

#include "GameScreenTestSupport.h"
#include "app/AssetCatalogue.h"
#include "app/MainScene.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "game/GameLayer.h"
#include "game/NewGameOverLayer.h"
#include "home/RateDataMgr.h"
#include "home/RateLayer_Intercept.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "platform/GameCenterPlatform.h"
#include "ui/widgets/MySprite.h"

namespace {

using screentest::GameScreenTest;

// Fixture that puts the result screen over a real game. showResult() plays the part of the game's
// end, and the tests then move the fixed clock and look at labels, buttons, counters and logs at
// given moments. Each showResult() counts as one more finished game, so the order and number of
// calls matter to tests on the counters. A test that uses the screen after leaving it must hold
// its own reference.
class GameOverScreenTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        open("GameLayer");  // the game's sheets, as when a game ends
    }

    // The result screen over the game, as the game screen enters it.
    NewGameOverLayer* showResult(int score, bool newRecord = false) {
        // Score and new-best mark are set before the screen is entered, since entering starts the
        // count-up or the celebration that depend on them.
        GameData::getInstance()->setCurScoreNum(score);
        NewGameOverLayer* over = NewGameOverLayer::create();
        over->setName("dialog_over");
        over->setIsNewRecord(newRecord);
        sm()->enterNextSceneImmediately(SCENE_GAME_OVER, over);
        return over;
    }

    // A node's position is given in its parent's space, so the parent converts it. Press and
    // release come in the same frame and the button fires later, so the caller has to advance the
    // clock. A second finger number makes a second, separate tap.
    void tap(eng::Node* node, int finger = 4) {
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(finger, at);
        input.touchEnded(finger, at);
    }

    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }

    // The prompt is a child of the main scene, not of the result screen.
    RateLayer_Intercept* ratePrompt() const {
        return dynamic_cast<RateLayer_Intercept*>(sm()->getMainScene()->getChildByName("dialog_rate"));
    }
};

// One row of the count-up: the score, what each tick adds, the seconds between ticks and the ticks
// needed. ticks is the score over step, rounded up: 401 / 11 is 36.5, so 37.
struct CountCase {
    int score;
    int step;
    float interval;
    int ticks;
};

class CountUpTest : public GameOverScreenTest, public testing::WithParamInterface<CountCase> {};

// Checks just before and just after the last tick, then 1 s later. The last tick may add less than
// a full step: for 41 in steps of 2, twenty ticks show 40 and the 21st must stop at 41, not 42.
TEST_P(CountUpTest, CountsInTheTablesStepsAndStopsAtTheScore) {
    const CountCase c = GetParam();
    NewGameOverLayer* over = showResult(c.score);
    ASSERT_NE(over->getScoreLabel(), nullptr);
    EXPECT_EQ(over->getScoreStep(), c.step);
    EXPECT_EQ(over->getScoreLabel()->getString(), "0");
    const double end = c.interval * c.ticks;
    advance(end - 0.034);  // two frames short of the last tick
    EXPECT_LT(over->getScoreTicks(), c.ticks);
    // A score of 0 is shown from the start, so there is no moment at which the label is still
    // below it.
    if (c.score > 0) {
        EXPECT_LT(over->getShownScore(), c.score);
    }
    // Goes from 0.034 s before the computed end to 0.034 s after it, which leaves room for frame
    // rounding on both sides.
    advance(0.068);
    EXPECT_EQ(over->getScoreTicks(), c.ticks);
    EXPECT_EQ(over->getShownScore(), c.score);
    EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(c.score));
    advance(1.0);
    EXPECT_EQ(over->getScoreTicks(), c.ticks) << "the ticking stopped at the score";
}

// The rows sit on the edges of the step rule: 40 still counts by 1 and 41 by 2; 400 takes 40 ticks
// of 10, while 401 needs steps of 11. A score of 0 still makes one tick.
INSTANTIATE_TEST_SUITE_P(Table, CountUpTest,
                         testing::Values(CountCase{0, 1, 0.3f, 1}, CountCase{3, 1, 0.1f, 3},
                                         CountCase{7, 1, 0.04f, 7}, CountCase{15, 1, 0.02f, 15},
                                         CountCase{30, 1, 0.015f, 30}, CountCase{40, 1, 0.016f, 40},
                                         CountCase{41, 2, 0.016f, 21}, CountCase{400, 10, 0.016f, 40},
                                         CountCase{401, 11, 0.016f, 37}));

// Each check falls between two entrances: the button due is visible and the one after it is not
// yet. The order is home, rank, share, play, and the times in the comments count from the opening
// of the screen.
TEST_F(GameOverScreenTest, ButtonsComeInOneAfterAnotherOnceThePanelPops) {
    NewGameOverLayer* over = showResult(120);
    ASSERT_NE(over->getPanel(), nullptr);
    EXPECT_TRUE(over->getPanel()->isVisible());
    advance(0.1);
    EXPECT_LT(over->getPanel()->getScale(), 1.06f);
    EXPECT_GT(over->getPanel()->getScale(), 1.0f) << "the panel pops";
    ASSERT_NE(over->getHomeButton(), nullptr);
    ASSERT_NE(over->getPlayButton(), nullptr);
    EXPECT_FALSE(over->getHomeButton()->isVisible());
    advance(1.05);  // 1.15 s
    EXPECT_TRUE(over->getHomeButton()->isVisible());
    EXPECT_FALSE(over->getRankButton()->isVisible());
    advance(0.15);  // 1.3 s
    EXPECT_TRUE(over->getRankButton()->isVisible());
    EXPECT_FALSE(over->getShareButton()->isVisible());
    advance(0.15);  // 1.45 s
    EXPECT_TRUE(over->getShareButton()->isVisible());
    EXPECT_FALSE(over->getPlayButton()->isVisible());
    advance(0.4);  // 1.85 s
    EXPECT_TRUE(over->getPlayButton()->isVisible());
    advance(1.0);
    EXPECT_EQ(over->getHomeButton()->getScale(), 1.0f);
}

// While the celebration runs, the panel is hidden and has no content, so getScoreLabel() is null
// until about 2.1 s. The home button then comes about 1.1 s after the panel, not after the opening
// of the screen.
TEST_F(GameOverScreenTest, NewBestKeepsThePanelHiddenUntilTheCelebrationEnds) {
    NewGameOverLayer* over = showResult(9000, true);
    ASSERT_NE(over->getPanel(), nullptr);
    EXPECT_FALSE(over->getPanel()->isVisible());
    EXPECT_NE(over->getChildByName("new_best_celebration"), nullptr);
    advance(2.05);
    EXPECT_FALSE(over->getPanel()->isVisible());
    EXPECT_EQ(over->getScoreLabel(), nullptr) << "the panel's content comes with the panel";
    advance(0.1);
    EXPECT_TRUE(over->getPanel()->isVisible());
    EXPECT_EQ(over->getChildByName("new_best_celebration"), nullptr);
    EXPECT_EQ(over->getPanel()->getScale(), 1.0f) << "no pop after the celebration";
    advance(0.05);
    // Looked at again shortly after the panel appeared, because a pop would have moved the scale
    // away from 1 by now.
    EXPECT_EQ(over->getPanel()->getScale(), 1.0f);
    // The buttons' delays start with the panel.
    advance(0.9);  // 3.1 s
    EXPECT_FALSE(over->getHomeButton()->isVisible());
    advance(0.15);  // 3.25 s
    EXPECT_TRUE(over->getHomeButton()->isVisible());
}

// The revive score starts at 300 so that its return to 0 shows that a new game was begun.
TEST_F(GameOverScreenTest, PlayAgainPressedTwiceSwitchesOnceAndStartsANewGame) {
    GameData::getInstance()->setReviveBeforeScore(300);
    NewGameOverLayer* over = showResult(300);
    advance(2.2);
    ASSERT_TRUE(over->getPlayButton()->isVisible());
    // The switch takes the screen off the scene, yet the test still calls its handler and reads
    // its button, so it must be kept alive.
    eng::RefPtr<NewGameOverLayer> hold(over);
    // Two quick taps in one frame, before the first has fired.
    tap(over->getPlayButton(), 4);
    // Another finger, so this is a tap of its own and not more of the first one.
    tap(over->getPlayButton(), 5);
    advance(0.05);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_GAME);
    GameLayer* first = gameLayer();
    ASSERT_NE(first, nullptr);
    // Calls the handler directly, past the button's own guard against a second press, so the
    // screen itself has to refuse.
    over->onPlayAgainClicked();  // a late press reaching the handler once more
    advance(1.5);
    EXPECT_EQ(gameLayer(), first) << "one switch only";
    EXPECT_EQ(over->getPlayButton()->getCallbackActiveTimes(), 1);
    EXPECT_EQ(GameData::getInstance()->getReviveBeforeScore(), 0);
    EXPECT_EQ(over->getParent(), nullptr);
}

// The count starts at 1 and each result adds one: 2 sends nothing, 3 sends the event, 4 sends
// nothing again.
TEST_F(GameOverScreenTest, TheThirdGameSendsTheFanEventOnce) {
    GameData::getInstance()->setGamePlayedTimes(1);
    showResult(10);
    EXPECT_FALSE(logged("fan event"));
    showResult(10);
    EXPECT_EQ(GameData::getInstance()->getGamePlayedTimes(), 3);
    EXPECT_TRUE(logged("fan event"));
    // The event from the third game is still in the log and would be found again by the last
    // check.
    clearLog();
    showResult(10);
    EXPECT_EQ(GameData::getInstance()->getGamePlayedTimes(), 4);
    EXPECT_FALSE(logged("fan event"));
    // The count is kept in the store as well as in memory.
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("playTimes", 0), 4);
}

// The searched text runs from the call's name to the line end, so nothing may follow the message
// on that line.
TEST_F(GameOverScreenTest, ShareSendsTheScoreInTheLocalText) {
    NewGameOverLayer* over = showResult(120);
    over->onShareClicked();
    EXPECT_NE(analytics().find("doShareText\tI just scored 120 points in Corvanta! Can you beat me?\n"),
              std::string::npos)
        << analytics();
}

// The game scored 300 and the best is 4200; the submitted number has to be the best.
TEST_F(GameOverScreenTest, TheRankButtonSubmitsTheBestAndOpensItsBoard) {
    GameData::getInstance()->setBestScoreNum(4200);
    NewGameOverLayer* over = showResult(300);
    advance(1.5);
    over->onRankClicked();
    const std::string log = analytics();
    EXPECT_NE(log.find("submitScore\tcorvanta.classic\t4200\n"), std::string::npos) << log;
    EXPECT_NE(log.find("showLeaderboard\tcorvanta.classic\n"), std::string::npos) << log;
}

// The rank button leaves a callback waiting for the sign-in. Going home must drop it, or it would
// run later for a screen that is no longer there.
TEST_F(GameOverScreenTest, ASignInAskedForByTheRankButtonGoesWithTheScreen) {
    CPlatformSetup::standIn()->set("standin.game_service", "sign_in");
    NewGameOverLayer* over = showResult(300);
    advance(1.5);
    over->onRankClicked();
    ASSERT_NE(GameCenterPlatform::peekInstance(), nullptr);
    EXPECT_TRUE(GameCenterPlatform::peekInstance()->hasConnectedCallback()) << "waits for the sign-in";
    over->onHomeClicked();
    advance(1.0);
    EXPECT_FALSE(GameCenterPlatform::peekInstance()->hasConnectedCallback())
        << "a sign-in completing after the screen has gone opens no board";
}

// Only the first "%d" becomes the number. Other format signs, a later "%d" and a lone percent sign
// come out as they went in, which would not hold if the text were handed to a printf-style
// function.
TEST(ShareText, OnlyTheFirstNumberIsFilledAndNothingElseIsAFormat) {
    const struct {
        const char* text;
        const char* shared;
    } cases[] = {
        {"Play Corvanta!", "Play Corvanta!"},
        {"%s%n%x", "%s%n%x"},
        {"I scored %d! %s%n", "I scored 120! %s%n"},
        {"%d then %d", "120 then %d"},
        {"100%", "100%"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NewGameOverLayer::shareTextFor(c.text, 120), c.shared) << c.text;
}

// One row for the prompt: games played before this one, the best score, days won, whether the
// player has rated, and whether the prompt opens.
struct RateCase {
    int playedBefore;
    int best;
    int wonDays;
    bool rated;
    bool opens;
};

class GameOverRateTest : public GameOverScreenTest, public testing::WithParamInterface<RateCase> {};

TEST_P(GameOverRateTest, OpensThePromptWhenDue) {
    const RateCase c = GetParam();
    GameData* data = GameData::getInstance();
    data->setGamePlayedTimes(c.playedBefore);
    data->setBestScoreNum(c.best);
    // Won days are written straight into the manager's states; no calendar or day records are
    // needed for the count.
    for (int d = 1; d <= c.wonDays; ++d)
        DailyChallengeMgr::getInstance()->setChallengeState("2025,11," + std::to_string(d), 1);
    if (c.rated)
        RateDataMgr::getIntance()->rate();
    // The 1 is the game that showResult() is about to count. Five games before and two won days
    // give 5 + 1 + 2 = 8.
    const int m = c.playedBefore + 1 + c.wonDays;
    showResult(100);
    advance(1.0);
    EXPECT_EQ(ratePrompt(), nullptr) << "not before 1.1 s";
    advance(0.2);
    RateLayer_Intercept* rate = ratePrompt();
    EXPECT_EQ(rate != nullptr, c.opens) << "m = " << m;
    // An opened prompt stores the m at which it came up; when none opens, the stored number stays
    // 0.
    EXPECT_EQ(data->getShowRatePlayedTimes(), c.opens ? m : 0);
    if (rate) {
        EXPECT_EQ(rate->getLocalZOrder(), 101);
        EXPECT_EQ(RateDataMgr::getIntance()->getShowTimeToday(), 1);
    }
}

// m = 3 is due with a best of 5000, not with 4999, and one of the three may be a won day. 8 and 13
// are due whatever the best, 9 is not, and 1 is not even with 9000. The last two rows repeat due
// cases for a player who has rated, and nothing opens.
INSTANTIATE_TEST_SUITE_P(DueRules, GameOverRateTest,
                         testing::Values(RateCase{2, 5000, 0, false, true},
                                         RateCase{2, 4999, 0, false, false},
                                         RateCase{1, 5000, 1, false, true}, RateCase{7, 0, 0, false, true},
                                         RateCase{8, 0, 0, false, false}, RateCase{5, 0, 2, false, true},
                                         RateCase{12, 0, 0, false, true}, RateCase{0, 9000, 0, false, false},
                                         RateCase{2, 5000, 0, true, false}, RateCase{7, 0, 0, true, false}));

// Seven games before make m = 8, which is due, so only the day's limit, used up by the loop, can
// keep the prompt away.
TEST_F(GameOverScreenTest, FivePromptsTodayKeepTheDuePromptAway) {
    for (int i = 0; i < RateDataMgr::kMaxShowsPerDay; ++i) RateDataMgr::getIntance()->show();
    GameData::getInstance()->setGamePlayedTimes(7);
    showResult(100);
    advance(1.5);
    EXPECT_EQ(ratePrompt(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getShowRatePlayedTimes(), 0);
}

TEST_F(GameOverScreenTest, WithoutTheCupLightTheAppEnds) {
    // Removed after SetUp has opened the game, since that is what loads the sheets; taken out
    // earlier, the frames would come back.
    eng::SpriteFrameCache::get().removeSpriteFramesFromFile("plist/new_ui_1.plist");
    // The fault text is shared by the whole process. It is cleared here so that the one found
    // comes from this screen, and again at the end so that later tests do not see it.
    AssetCatalogue::clearFatal();
    showResult(100);
    EXPECT_TRUE(director()->isEnding());
    EXPECT_NE(AssetCatalogue::fatalFault().find("over/cup_light.png"), std::string::npos);
    AssetCatalogue::clearFatal();
}

// The lock is set beforehand to prove that entering releases it. The two counters each go up by
// one with the screen.
TEST_F(GameOverScreenTest, EnteringCountsTheGameAndFreesTheTouchLock) {
    GameData* data = GameData::getInstance();
    data->setIsDisableTouchState(true);
    const int overs = data->getGameOverTimes();
    NewGameOverLayer* over = showResult(100);
    EXPECT_TRUE(data->canOperate());
    EXPECT_EQ(data->getGameOverTimes(), overs + 1);
    EXPECT_EQ(data->getGamePlayedTimes(), 1);
    // Rotate_Gift_Unlock is 2 on the stand-in: the second game opens the gift.
    EXPECT_FALSE(data->getIsRotatePackOpen());
    // Keeps the screen alive while its own handler switches away from it.
    eng::RefPtr<NewGameOverLayer> hold(over);
    over->onHomeClicked();
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
    // The second result brings the played count to 2, the number at which the gift opens.
    showResult(100);
    EXPECT_TRUE(data->getIsRotatePackOpen());
}

}  // namespace
