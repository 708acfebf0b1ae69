// The activity level screen on the real screens: where it puts the bar, board and tray, how it
// starts a fresh or a resumed level, the lost level's way to the result (once, the snapshot gone),
// a winning move that never also loses, a level the season does not define, the back key and what
// leaving lets go of.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "GameScreenTestSupport.h"
#include "ScriptRunner.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameBoard.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityGameLayer.h"
#include "activity/ActivityOverDialog.h"
#include "activity/ActivityTouchBoard.h"
#include "activity/GameTopBaseDialog.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/Screens.h"
#include "board/Grid.h"
#include "data/GameData.h"
#include "dialogs/CollectDialog.h"
#include "dialogs/TipsDialog.h"
#include "engine/Armature.h"
#include "engine/ArmatureCache.h"
#include "engine/Director.h"
#include "engine/EventBus.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/kit/Files.h"
#include "ui/Base/DialogMgr.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

constexpr int64_t kInSeason = 1746878400;  // 2025-05-10

// Level 1 scores to 10 points (one square), level 2 to 5000; level 3 wants two gems of picture 4.
constexpr const char* kLevels = "1|1|10|;2|1|5000|;3|2|45,2|;";

// A snapshot text: the board from `code(row, col)` (tens picture, units kind; 0 empty) and the tray.
std::string snapshot(int level, int type, int score, const std::function<int(int, int)>& code,
                     const std::string& tray) {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const int v = code(r, c);
            board += (v > 0 ? std::to_string(v) : "00") + (r == 9 && c == 9 ? "" : ",");
        }
    return std::to_string(level) + ";" + std::to_string(type) + ";" +
           (type == 1 ? std::to_string(score) : "") + ";" + board + ";" + tray + ";,,";
}

// Every other square filled: no piece bigger than one square fits, and one square clears nothing.
int checker(int r, int c) {
    return (r + c) % 2 == 0 ? 31 : 0;
}

// A single square and two 3 x 3 blocks.
constexpr const char* kOneSingleTray = "0&2,17&4,17&5";

class ActivityScreenTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        screentest::GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        GameLayerData::getIntance()->setIsToturialGuided(true);
        registerGameDialogs();
        // No interstitial unless a case asks for one; its close is then reported by the case.
        CPlatformSetup::setAdsMode("instant");
        CPlatformSetup::standIn()->set("standin.ads_filled", "false");
        CPlatformSetup::standIn()->set("standin.ad_seconds", "100000");
        // Inside the season of 2025's second quarter (id 2), with levels of our own.
        eng::WallClock::pin(kInSeason);
        mgr()->loadConfig();
        ASSERT_EQ(mgr()->getCurActivityId(), 2);
        mgr()->initData(kLevels);
        for (const char* e : {GameEvents::kOver, GameEvents::kActivityGameOver, GameEvents::kActivitySuccess})
            GameNotify::observe(this, e, [this, e](eng::Ref*) { ++posts[e]; });
    }
    void TearDown() override {
        GameNotify::forgetAll(this);
        screentest::GameScreenTest::TearDown();
    }
    ActivityConfigMgr* mgr() { return ActivityConfigMgr::getInstance(); }
    ActivityGameData* play() { return ActivityGameData::getIntance(); }
    ActivityGameLayer* screen() { return dynamic_cast<ActivityGameLayer*>(sm()->getCurrentLayer()); }
    std::string storedSnapshot() {
        return eng::KeyValueStore::get().getStringForKey(mgr()->getCurActivityInfosKey(), "");
    }
    void resume(int level, const std::string& text) {
        if (level > 1)
            GameData::getInstance()->setCurActivityLevel(level);
        eng::KeyValueStore::get().setStringForKey(mgr()->getCurActivityInfosKey(), text);
        mgr()->loadActivityGameInfos();
    }
    // Drags the tray piece of `slot` so its head square lands on (row, col), as a finger does.
    bool place(int slot, int row, int col) {
        return dragTrayPiece(play()->getActivityTouchBoard(), slot, row, col);
    }
    std::string analytics() const {
        return kit::readFile(dataDir() + "/" + CPlatformStandIn::kAnalyticsFileName);
    }
    int squaresOnBoard() {
        int n = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) n += play()->getActivityGameBoard()->getGird(r, c) ? 1 : 0;
        return n;
    }
    std::map<std::string, int> posts;
};

TEST_F(ActivityScreenTest, TheLayoutKeepsTheBoardBetweenBarAndTrayOnEveryHeight) {
    const struct {
        float height;
        float barY, boardY, trayY;
    } cases[] = {
        // The parts need 1282 of height: below that nothing moves apart.
        {1280.f, 1095.f, 741.f, 207.f},
        {1200.f, 1015.f, 661.f, 207.f},
        // 278 more: a quarter of it above the tray, between the parts and below the bar's top.
        {1560.f, 1305.5f, 882.f, 276.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const ActivityGameLayer::Layout l = ActivityGameLayer::layoutFor(720.f, c.height);
        EXPECT_FLOAT_EQ(l.bar.x, 10.f);
        EXPECT_FLOAT_EQ(l.bar.y, c.barY);
        EXPECT_FLOAT_EQ(l.board.x, 360.f);
        EXPECT_FLOAT_EQ(l.board.y, c.boardY);
        EXPECT_FLOAT_EQ(l.tray.y, c.trayY);
    }
    // And the real screen puts its parts there once they have slid in.
    resume(2, snapshot(2, 1, 300, checker, kOneSingleTray));
    open("ActivityGameLayer");
    ASSERT_NE(screen(), nullptr);
    const ActivityGameLayer::Layout l = ActivityGameLayer::layoutFor(720.f, 1280.f);
    EXPECT_EQ(play()->getActivityGameBoard()->getPosition(), l.board);
    EXPECT_EQ(play()->getActivityTouchBoard()->getPosition(), l.tray);
    ASSERT_NE(play()->getGameTopBaseDialog(), nullptr);
    EXPECT_EQ(play()->getGameTopBaseDialog()->getPosition(), l.bar);
}

TEST_F(ActivityScreenTest, AResumedLevelKeepsItsScoreAndCountersAFreshOneResetsThem) {
    const struct {
        const char* what;
        bool resumed;
        int score;
        int revives;
        int squares;
    } cases[] = {{"resumed", true, 300, 1, 50}, {"fresh", false, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameData* data = GameData::getInstance();
        data->setUseReviveTimes(1);
        data->setCurGameMagnetUseTimes(2);
        data->setRotatePackShowTimes(3);
        if (c.resumed)
            resume(2, snapshot(2, 1, 300, checker, kOneSingleTray));
        else
            mgr()->setGameChallengeInfo(nullptr);
        open("ActivityGameLayer");
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(data->getGameMode(), GameMode::Activity);
        EXPECT_EQ(data->getCurScoreNum(), c.score);
        EXPECT_EQ(data->getUseReviveTimes(), c.revives);
        EXPECT_EQ(data->getCurGameMagnetUseTimes(), c.resumed ? 2 : 0);
        EXPECT_EQ(data->getRotatePackShowTimes(), c.resumed ? 3 : 0);
        EXPECT_EQ(squaresOnBoard(), c.squares);
        EXPECT_EQ(play()->getActivityGameLayer(), screen());
        ASSERT_NE(play()->getGameTopBaseDialog(), nullptr);
        EXPECT_EQ(play()->getGameTopBaseDialog()->getParent(), screen());
    }
}

TEST_F(ActivityScreenTest, ALostLevelDropsItsSnapshotAndShowsItsResultOnce) {
    const struct {
        const char* what;
        bool interstitial;
    } cases[] = {{"no interstitial", false}, {"after the interstitial", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        posts.clear();
        kit::writeFile(dataDir() + "/" + CPlatformStandIn::kAnalyticsFileName, "");
        CPlatformSetup::standIn()->set("standin.ads_filled", c.interstitial ? "true" : "false");
        resume(2, snapshot(2, 1, 300, checker, kOneSingleTray));
        open("ActivityGameLayer");
        ActivityGameLayer* level = screen();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(place(0, 0, 1));
        ASSERT_EQ(posts["over"], 1) << "nothing but one square fits and none is left";
        EXPECT_TRUE(level->getIsGameOver());
        EXPECT_FALSE(GameData::getInstance()->canOperate()) << "touches are locked";
        EXPECT_EQ(storedSnapshot(), "") << "a lost level is not resumed";
        // A second "over" while the sequence runs changes nothing.
        GameNotify::post(GameEvents::kOver);
        // The drop's move resolved 0.1 s in, within the 0.5 s the placement waited.
        advance(3.1);
        EXPECT_EQ(posts["activity_game_over"], 0) << "3.5 s, then 0.3 s, before the result";
        advance(0.6);
        EXPECT_NE(analytics().find("activity_level_fail\tgame_in_level\tgame_duration\t2\t"),
                  std::string::npos)
            << analytics();
        EXPECT_NE(analytics().find("activity_level_fail_1"), std::string::npos);
        if (c.interstitial) {
            EXPECT_EQ(posts["activity_game_over"], 0) << "the interstitial is on screen";
            EXPECT_NE(analytics().find("setGameInfo\tactivity\tgameover"), std::string::npos);
            // A close reported twice still gives one result.
            CPlatformCallbacks::reportInterstitialClosed();
            CPlatformCallbacks::reportInterstitialClosed();
            frames(2);
        } else {
            EXPECT_NE(analytics().find("ad_fullscreen_blank_not_ready"), std::string::npos);
        }
        advance(3.0);
        EXPECT_EQ(posts["activity_game_over"], 1);
        // The bar answers with the result: the current level, lost, with its restart.
        auto* result =
            dynamic_cast<ActivityOverDialog*>(DialogMgr::getInstance()->getDialog("activity_over"));
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->getIsSuccess());
        EXPECT_EQ(result->getShownLevel(), 2);
        EXPECT_EQ(GameData::getInstance()->getCurActivityLevel(0), 2) << "a loss keeps the level";
        EXPECT_EQ(storedSnapshot(), "");
    }
}

TEST_F(ActivityScreenTest, AWinningMoveNeverAlsoRunsTheFailureFlow) {
    // One square wins level 1 and leaves nothing that fits: the win is all there is.
    resume(1, snapshot(1, 1, 0, checker, kOneSingleTray));
    open("ActivityGameLayer");
    ASSERT_TRUE(place(0, 0, 1));
    EXPECT_GE(posts["activity_success"], 1);
    EXPECT_EQ(posts["over"], 0);
    // A stray "over" after the win is not a loss either.
    GameNotify::post(GameEvents::kOver);
    advance(6.0);
    ActivityGameLayer* level = screen();
    EXPECT_FALSE(level && level->getIsGameOver());
    EXPECT_EQ(posts["activity_game_over"], 0);
    EXPECT_EQ(GameData::getInstance()->getCurActivityLevel(0), 2);
    EXPECT_EQ(storedSnapshot(), "");
}

TEST_F(ActivityScreenTest, ALevelTheSeasonDoesNotDefineLeadsToTheLevelMap) {
    GameData::getInstance()->setCurActivityLevel(4);  // the levels end at 3
    open("ActivityGameLayer");
    advance(1.5);
    EXPECT_TRUE(logged("ActivityGameLayer: level 4 is not defined (the season has 3 levels)"));
    EXPECT_FALSE(director()->isEnding());
    EXPECT_EQ(sm()->getCurrentType(),
              SceneManager::hasScreenBuilder(SCENE_LEVEL_HOME) ? SCENE_LEVEL_HOME : SCENE_HOME);
    EXPECT_EQ(play()->getActivityGameLayer(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurActivityLevel(0), 4);
}

TEST_F(ActivityScreenTest, TheBackKeyGoesHomeAndKeepsTheLevelInProgress) {
    const struct {
        const char* what;
        int score;
        bool asks;
    } cases[] = {{"no points yet", 0, false}, {"points", 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = snapshot(2, 1, c.score, checker, kOneSingleTray);
        resume(2, text);
        open("ActivityGameLayer");
        ASSERT_NE(screen(), nullptr);
        screen()->onKeyPressed(eng::KeyCode::Back);
        advance(0.5);
        if (c.asks) {
            ASSERT_EQ(sm()->getCurrentType(), SCENE_ACTIVITY_GAME) << "points are not left without asking";
            auto* tips =
                dynamic_cast<TipsDialog*>(director()->getRunningScene()->getChildByName("dialog_tips"));
            ASSERT_NE(tips, nullptr);
            EXPECT_EQ(tips->getContent(), getLocalString("back_home_tip"));
            tips->onOkClick();
        }
        advance(1.5);
        EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
        EXPECT_EQ(storedSnapshot(), text);
        // What leaving lets go of.
        EXPECT_EQ(play()->getActivityGameLayer(), nullptr);
        EXPECT_EQ(play()->getActivityGameBoard(), nullptr);
        EXPECT_EQ(play()->getActivityTouchBoard(), nullptr);
        EXPECT_EQ(play()->getGameTopBaseDialog(), nullptr);
        EXPECT_EQ(GameData::getInstance()->getGameMode(), GameMode::Classic);
        GameNotify::post(GameEvents::kOver);  // nobody of the level is left to hear it
        EXPECT_EQ(storedSnapshot(), text);
    }
}

TEST_F(ActivityScreenTest, TheRotateGiftComesOutOfTheLevelsBoard) {
    // The chest's animation is loaded by the splash, which this screen's test skips.
    ASSERT_TRUE(eng::ArmatureCache::get().addArmatureFile("ani/collect/Treasure.ExportJson"));
    resume(2, snapshot(2, 1, 300, checker, kOneSingleTray));
    open("ActivityGameLayer");
    ASSERT_NE(screen(), nullptr);
    GameNotify::postInt(GameEvents::kShowRotatePackage, 2);
    auto* gift = dynamic_cast<CollectDialog*>(screen()->getChildByTag(CollectDialog::kTag));
    ASSERT_NE(gift, nullptr);
    ActivityGameBoard* board = play()->getActivityGameBoard();
    EXPECT_FLOAT_EQ(gift->getPositionY(), board->getPositionY() + board->getContentSize().height / 2 + 76.f);
    GameNotify::postInt(GameEvents::kShowRotatePackage, 3);
    EXPECT_EQ(gift, screen()->getChildByTag(CollectDialog::kTag)) << "one gift at a time";
    advance(1.2);  // the strip slides in, then the box leaves the board
    EXPECT_NE(gift->getChildByName("collect_box"), nullptr);
    advance(1.5);
    ASSERT_NE(gift->getTreasure(), nullptr);
    EXPECT_EQ(gift->getTreasure()->getCurrentMotion(), "Animation1") << "the box has reached the chest";
}

TEST_F(ActivityScreenTest, TheBotPlaysLevelAfterLevelThroughTheirResults) {
    // Two quick levels on an empty board: the first placement wins each.
    mgr()->initData("1|1|10|;2|1|10|;3|1|5000|;");
    mgr()->setGameChallengeInfo(nullptr);
    Autoplay bot(2);
    std::vector<std::string> results;
    bot.setGameEndHook([&results](const std::string& line) { results.push_back(line); });
    director()->getEventBus().setPostHook(
        [&bot](const std::string& name, eng::Ref*) { bot.onEventPosted(name); });
    open("ActivityGameLayer");
    for (int frame = 0; frame < 60 * 120 && !bot.isFinished(); ++frame) {
        bot.beforeFrame();
        frames(1);
    }
    director()->getEventBus().setPostHook(nullptr);
    ASSERT_TRUE(bot.isFinished());
    EXPECT_TRUE(bot.succeeded()) << bot.failure();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].rfind("autoplay: game 1: level 1 won, score ", 0), 0u) << results[0];
    EXPECT_EQ(results[1].rfind("autoplay: game 2: level 2 won, score ", 0), 0u) << results[1];
    EXPECT_EQ(GameData::getInstance()->getCurActivityLevel(0), 3);
    EXPECT_NE(ScriptRunner::findVisibleNode("activity_over"), nullptr) << "it stops at the last result";
}

}  // namespace
