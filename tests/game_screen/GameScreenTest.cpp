/*
 * Plays whole journeys through the real screens, from splash to game, result and home, on a clock
 * that moves when a test steps it. A typical case prepares the shared GameData, GameLayerData and
 * key-value store, opens a screen by name, then posts GameNotify events or calls a tap handler and
 * advances time before checking. Preparation has to precede open(), since a screen picks its saved
 * game, lesson and counters as it starts. Cases that set the tutorial flag do so to get an
 * ordinary game instead of the first-run lesson. The first two tests need no screen and check
 * plain layout and preload results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/ParticleSystem.h"
#include "engine/WallClock.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game/NewGameOverLayer.h"
#include "game/NewGameTopLayer.h"
#include "home/HomeView.h"
#include "platform/AdsClickLimiter.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/kit/Files.h"
#include "ui/Base/SplashLayer.h"

namespace {

using screentest::GameScreenTest;
using screentest::savedGameText;

// One window size with the positions expected for it, worked out by hand so that the test doesn't
// repeat the layout's own arithmetic.
struct LayoutCase {
    float w, h;
    float extra, barY, boardY, trayY, trayLine;
};

// The three rows are below, at and above the height where extra room starts. For 1560, extra is
// (1560 - 1282) / 4 = 69.5. The bar sits one gap lower than its fixed offset from the top, 1560 -
// 185 - 69.5 = 1305.5, the board two gaps lower, 1560 - 539 - 139 = 882, and the tray one gap
// higher, 207 + 69.5 = 276.5. At 1280 the difference is negative and extra stays 0.
TEST(GameLayerLayout, PlacesBarBoardAndTrayForTheWindowHeight) {
    const LayoutCase cases[] = {
        // 9:16 has no extra room; taller windows give a quarter of what lies above 1282 to each gap.
        {720, 1280, 0, 1095, 741, 207, 349.5f},
        {720, 1282, 0, 1097, 743, 207, 351.5f},
        {720, 1560, 69.5f, 1305.5f, 882, 276.5f, 455.75f},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.h);
        GameLayer::Layout l = GameLayer::layoutFor(c.w, c.h);
        EXPECT_FLOAT_EQ(l.extra, c.extra);
        EXPECT_FLOAT_EQ(l.barY, c.barY);
        EXPECT_FLOAT_EQ(l.board.x, c.w / 2);
        EXPECT_FLOAT_EQ(l.board.y, c.boardY);
        EXPECT_FLOAT_EQ(l.tray.y, c.trayY);
        EXPECT_FLOAT_EQ(l.trayLine, c.trayLine);
    }
}

// The argument tells whether the lesson was already done; false adds six entries, 43 + 6 = 49.
// Checking the first, one inner and the last path also pins the order, which a size alone would
// not.
TEST(SplashPreload, FirstRunLoadsTheTutorialGameSheetsToo) {
    EXPECT_EQ(SplashLayer::preloadList(true).size(), 43u);
    const ResList first = SplashLayer::preloadList(false);
    ASSERT_EQ(first.size(), 49u);
    EXPECT_EQ(first.front().path, "audio/newGame.mp3");
    EXPECT_EQ(first[31].path, "img/num_score_add.png");
    EXPECT_EQ(first.back().path, "ani/rotate_add/Starslight.ExportJson");
}

TEST_F(GameScreenTest, FirstLaunchGoesFromTheSplashStraightIntoAGame) {
    open("SplashLayer");
    // open() has already stepped 1.5 s, enough for at most 45 of the 50 steps, so the splash is
    // still the current layer here.
    auto* splash = dynamic_cast<SplashLayer*>(sm()->getCurrentLayer());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getTotalSteps(), 50);  // 49 entries and the data step
    advance(3.0);                            // one entry per 1/30 s
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getClassicCellType(), "types_v1");
    // The game is the first-run lesson: its first prepared board, its piece in the middle slot, and
    // nothing marked as done.
    EXPECT_FALSE(GameLayerData::getIntance()->getIsToturialGuided());
    EXPECT_NE(gameLayer()->getGameBoard()->getChildByName("skipBtn"), nullptr);
    const std::vector<Cell*>& tray = gameLayer()->getTouchBoard()->getNextCellsVec();
    ASSERT_EQ(tray.size(), 3u);
    EXPECT_EQ(tray[0], nullptr);
    ASSERT_NE(tray[1], nullptr);
    EXPECT_EQ(tray[1]->getType(), 8);
    EXPECT_EQ(tray[2], nullptr);
}

// With the lesson done, the splash leads home instead of into a game. The saved text must be in
// the store before the splash opens, because the launch reads it on the way to Play. Cell (5, 5)
// is the control: it was not in the text and has to stay empty.
TEST_F(GameScreenTest, LaterLaunchGoesHomeAndResumesTheSavedGameFromPlay) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    eng::KeyValueStore::get().setStringForKey("gameInfo", savedGameText(250, {{0, 0}, {4, 7}}));
    open("SplashLayer");
    advance(3.0);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    auto* home = dynamic_cast<HomeView*>(sm()->getCurrentLayer());
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(GameLayerData::getIntance()->getIsLoadingReplace()) << "read and cleared by the home screen";
    home->onPlayClicked();
    home->onPlayClicked();  // a second tap switches nothing more
    advance(1.5);
    ASSERT_NE(gameLayer(), nullptr);
    GameBoard* board = gameLayer()->getGameBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->getGird(0, 0), nullptr);
    EXPECT_NE(board->getGird(4, 7), nullptr);
    EXPECT_EQ(board->getGird(5, 5), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 250);
    EXPECT_EQ(gameLayer()->getNewGameTopLayer()->getScore(), 250);
}

// Each counter that a former game could leave behind gets a nonzero value first, so a zero
// afterwards proves that entering the screen reset it. The last two checks hold the shared
// GameLayerData to the live layer and board, not to those of an earlier screen.
TEST_F(GameScreenTest, NewGameResetsThePerGameCounters) {
    GameData* data = GameData::getInstance();
    data->setUseReviveTimes(2);
    data->setReviveBeforeScore(900);
    data->setCurGameMagnetUseTimes(3);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_EQ(data->getUseReviveTimes(), 0);
    EXPECT_EQ(data->getReviveBeforeScore(), 0);
    EXPECT_EQ(data->getCurGameMagnetUseTimes(), 0);
    EXPECT_EQ(data->getCurScoreNum(), 0);
    EXPECT_EQ(GameLayerData::getIntance()->getGameLayer(), gameLayer());
    EXPECT_EQ(GameLayerData::getIntance()->getGameBoard(), gameLayer()->getGameBoard());
}

TEST_F(GameScreenTest, ScoreBarKeepsTheStoreCurrentAndAnnouncesANewBestOnce) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    GameData::getInstance()->setGameMode(GameMode::Classic);
    GameData::getInstance()->setBestScoreNum(100);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    int newBest = 0;
    GameNotify::observe(this, GameEvents::kNewBest, [&](eng::Ref*) { ++newBest; });
    // The number posted is the points gained, not the new total: 60, then 60 + 61 = 121, then 121
    // + 30 = 151.
    GameNotify::postInt(GameEvents::kScore, 60);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 60);
    EXPECT_EQ(newBest, 0);
    GameNotify::postInt(GameEvents::kScore, 61);  // 121 passes the best of 100
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 121);
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 121);
    GameNotify::postInt(GameEvents::kScore, 30);
    EXPECT_EQ(newBest, 1);
    EXPECT_TRUE(gameLayer()->getNewGameTopLayer()->getIsNewRecord());
    advance(3.0);  // the display rolls up by one a tick: 151 ticks
    EXPECT_EQ(gameLayer()->getNewGameTopLayer()->getCurScoreNum(), 151);
    // The observer captures a local counter by reference, so it has to be dropped before the
    // function returns; a later post would write to a dead variable.
    GameNotify::forgetAll(this);
}

TEST_F(GameScreenTest, TheNewBestCrownEndsInTheLevelUpBurstAndGoes) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    // Counts the particle systems directly under the game layer. The count is compared with a
    // baseline taken before the event, so effects that were already there don't matter.
    const auto bursts = [this] {
        int n = 0;
        for (eng::Node* child : gameLayer()->getChildren())
            n += dynamic_cast<eng::ParticleSystem*>(child) != nullptr;
        return n;
    };
    const size_t before = gameLayer()->getChildren().size();
    const int burstsBefore = bursts();
    GameNotify::post(GameEvents::kNewBest);
    ASSERT_EQ(gameLayer()->getChildren().size(), before + 1) << "the crown's container";
    advance(2.0);
    EXPECT_EQ(bursts(), burstsBefore) << "not before the light has turned";
    advance(0.4);  // the light's turn ends at 2.3 s
    EXPECT_EQ(bursts(), burstsBefore + 1);
    advance(3.5);
    EXPECT_EQ(gameLayer()->getChildren().size(), before) << "container and burst are gone";
}

// No best is stored here, so 500 becomes the best silently. The announcement needs an earlier best
// to beat, unlike the case above that starts from 100.
TEST_F(GameScreenTest, FirstGameNeverAnnouncesANewBest) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    int newBest = 0;
    GameNotify::observe(this, GameEvents::kNewBest, [&](eng::Ref*) { ++newBest; });
    GameNotify::postInt(GameEvents::kScore, 500);
    EXPECT_EQ(newBest, 0);
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 500);
    GameNotify::forgetAll(this);
}

// Follows the save through the end of a game: marked at once, kept while the board is still shown,
// and emptied by the time the result appears. A played count of 1 also shows that the doubled
// report was counted once.
TEST_F(GameScreenTest, GameOverSavesTheMarkThenShowsTheResultAndClearsTheSave) {
    CPlatformSetup::standIn()->set("standin.ads_filled", "false");  // no interstitial in between
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    GameNotify::postInt(GameEvents::kScore, 340);
    GameNotify::post(GameEvents::kOver);
    GameNotify::post(GameEvents::kOver);  // a second report while the first is handled is ignored
    EXPECT_TRUE(gameLayer()->getIsGameOver());
    EXPECT_TRUE(GameLayerData::getIntance()->getIsGameOver());
    const std::string marked = savedText();
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.substr(0, 4), "340;");
    EXPECT_FALSE(GameLayerData::getIntance()->hasGameSaveStatus()) << "a restart from here starts anew";
    advance(3.0);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);  // the grey board shows for 3.5 s first
    advance(1.0);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_GAME_OVER);
    auto* over = dynamic_cast<NewGameOverLayer*>(sm()->getCurrentLayer());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getName(), "dialog_over");
    EXPECT_EQ(savedText(), "");
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 340);
    EXPECT_EQ(GameData::getInstance()->getGamePlayedTimes(), 1);
    // The second tap and the parent check below use the layer after it has left the scene. Without
    // this reference it could already be destroyed by then.
    eng::RefPtr<NewGameOverLayer> hold(over);  // the switch removes it at once
    over->onPlayAgainClicked();
    over->onPlayAgainClicked();
    EXPECT_EQ(over->getParent(), nullptr);
    advance(1.5);
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_FALSE(gameLayer()->getIsGameOver());
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 0);
}

TEST_F(GameScreenTest, ResultWaitsForTheInterstitialToClose) {
    CPlatformSetup::standIn()->set("standin.ad_seconds", "0.2");
    // Interstitials ready, but no rewarded video yet: the game ends without a revive offer.
    CPlatformSetup::standIn()->set("standin.ads", "slow");
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    GameNotify::post(GameEvents::kOver);
    // Longer than the 3.5 s of grey board, so without an ad the result would already be up; still
    // being on the game screen means the ad holds it back.
    advance(4.0);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME) << "the interstitial is on screen";
    // The stand-in reports the close from its own thread; the bridge hands it to the main thread.
    for (int i = 0; i < 400 && sm()->getCurrentType() != SCENE_GAME_OVER; ++i) {
        // The ad closes in real time, which stepping the game clock doesn't pass, so the loop
        // sleeps as well as advances. Its 400 rounds of 5 ms bound the sleeping to about 2 s if
        // the close never comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        advance(0.05);
    }
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME_OVER);
    EXPECT_TRUE(gameLayer() == nullptr);
}

TEST_F(GameScreenTest, BackKeyWithoutADialogGoesHome) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    gameLayer()->onKeyPressed(eng::KeyCode::Back);
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
}

TEST_F(GameScreenTest, BackKeyIsIgnoredOnceTheGameIsOver) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    GameNotify::post(GameEvents::kOver);
    gameLayer()->onKeyPressed(eng::KeyCode::Back);
    // Kept well under 3.5 s, so that the result screen is not due yet and can't be what changes
    // the scene.
    advance(0.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
}

TEST_F(GameScreenTest, DayCounterAdvancesOncePerCalendarDay) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("GameLayer");
    // A second entry on the same day must leave the counter at 1.
    open("GameLayer");
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("total_anthor_day", 0), 1);
    eng::WallClock::advanceBy(24 * 3600);
    open("GameLayer");
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("total_anthor_day", 0), 2);
}

TEST_F(GameScreenTest, TheScreenInstallsTheClickLimiterWithTheDaysCounts) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    // Ten banner clicks today already: the banner goes off as the screen starts.
    const std::tm t = eng::WallClock::localTime();
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // The counts are packed into one number: day of the year times 1000000, banner clicks times
    // 10000, and rewarded clicks in the last digits. On day 41 this stores 41100009, and one more
    // rewarded click makes it 41100010.
    store.setIntegerForKey(AdsClickLimiter::kCountKey, t.tm_yday * 1000000 + 10 * 10000 + 0 * 100 + 9);
    store.setStringForKey(AdsClickLimiter::kDateKey, std::to_string(t.tm_year + 1900) + "," +
                                                         std::to_string(t.tm_mon + 1) + "," +
                                                         std::to_string(t.tm_mday));
    // Drops the shared object after the store is filled, so the screen starts with a new one.
    GameData::destroyInstance();
    open("GameLayer");
    const std::string log = dataDir() + "/analytics.log";
    EXPECT_NE(kit::readFile(log).find("forbidBannerAds"), std::string::npos);
    EXPECT_EQ(kit::readFile(log).find("forbidFullAds"), std::string::npos);
    // The platform reports the tenth rewarded click of the day.
    CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AdsClicked, "reward");
    // The report is handled on the main thread, so a frame has to run before its effects can be
    // read.
    frames(1);
    EXPECT_NE(kit::readFile(log).find("doEventByName\tad_reward_complete"), std::string::npos);
    EXPECT_NE(kit::readFile(log).find("forbidRewardAds"), std::string::npos);
    EXPECT_EQ(store.getIntegerForKey(AdsClickLimiter::kCountKey, 0), t.tm_yday * 1000000 + 10 * 10000 + 10);
}

// The state gathers one bit per request made, 1 after the banner and 1 + 2 + 4 = 7 at the end.
// Counting the 1.5 s inside open(), the first entry lasts 6 s, past the banner but short of a
// second request at 10 s. The second entry lasts 12.5 s, enough for the two that are missing but
// not for three, so the banner can't have been asked for again.
TEST_F(GameScreenTest, AdsAreRequestedOnceEachFiveSecondsApartAcrossEntries) {
    GameLayerData::getIntance()->setIsToturialGuided(true);
    GameData::getInstance()->setPreAdsState(0);
    open("GameLayer");
    advance(4.5);  // the banner is due 5 s after the entry
    EXPECT_EQ(GameData::getInstance()->getPreAdsState(), 1);
    open("GameLayer");  // leaving cancels the rest; the next entry goes on with what is missing
    advance(11.0);
    EXPECT_EQ(GameData::getInstance()->getPreAdsState(), 7);
}

}  // namespace
