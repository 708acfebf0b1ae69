// What a game screen leaves behind and what it finds: the square pool let go when the screen goes,
// the home screen's label after a game left with the back key, tampered stored numbers, and a
// resumed game whose tray cannot move.

#include <gtest/gtest.h>

#include <string>

#include "Autoplay.h"
#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "home/HomeView.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"

namespace {

// The home screen's play button title, or a marker when the screen or its button is missing.
std::string playTitle(HomeView* home) {
    eng::ui::Button* play = home ? home->getPlayButton() : nullptr;
    return play ? play->getTitleText() : "<no play button>";
}

using screentest::boardSection;
using screentest::GameScreenTest;
using screentest::savedGameText;

class GameLifecycleTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (!IsSkipped())
            GameLayerData::getIntance()->setIsToturialGuided(true);
    }
    HomeView* home() const { return dynamic_cast<HomeView*>(sm()->getCurrentLayer()); }
    // One move the bot would make on the running game.
    bool playAMove() {
        const Autoplay::Choice c = Autoplay::choose();
        return c.slot >= 0 && placePiece(c.slot, c.row, c.col);
    }
};

TEST_F(GameLifecycleTest, LeavingTheGameLetsGoOfThePoolButNotOfSquaresStillShown) {
    open("GameLayer");
    advance(1.0);
    ASSERT_NE(gameLayer(), nullptr);
    ASSERT_TRUE(playAMove());
    GameCache* pool = GameCache::getInstance();
    EXPECT_FALSE(pool->getUsedGirds().empty()) << "the tray's pieces are pool squares";
    // A square another node still shows when the game goes.
    eng::RefPtr<eng::Node> keeper(eng::Node::create());
    Grid* kept = pool->getGrid(4, true, 0, CELL_TYPE_NORMAL, 1);
    ASSERT_NE(kept, nullptr);
    keeper->addChild(kept);
    gameLayer()->onKeyPressed(eng::KeyCode::Back);
    advance(1.5);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    EXPECT_TRUE(pool->getUsedGirds().empty());
    EXPECT_TRUE(pool->getIdleGirds().empty());
    // Still whole and still the keeper's (a freed square would show under the address sanitizer).
    EXPECT_EQ(kept->getParent(), keeper.get());
    EXPECT_EQ(kept->getFileNum(), 4);
    EXPECT_TRUE(kept->getIsStarGrid());
    // The next game fills the pool afresh.
    home()->onPlayClicked();
    advance(2.5);
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_FALSE(pool->getUsedGirds().empty());
}

TEST_F(GameLifecycleTest, HomeSaysContinueAfterTheBackKeyLeftAGameWithMoves) {
    open("HomeLayer");
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(playTitle(home()), "Play");
    home()->onPlayClicked();
    advance(2.5);
    ASSERT_NE(gameLayer(), nullptr);
    ASSERT_TRUE(playAMove());
    ASSERT_FALSE(savedText().empty());
    gameLayer()->onKeyPressed(eng::KeyCode::Back);
    advance(1.5);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(playTitle(home()), "Continue");
    // And the game it continues is the one left.
    const int score = GameData::getInstance()->getCurScoreNum();
    home()->onPlayClicked();
    advance(2.5);
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), score);
}

TEST_F(GameLifecycleTest, HomeSaysPlayOnceTheGameEnded) {
    eng::KeyValueStore::get().setStringForKey("gameInfo", savedGameText(80, {{2, 2}}, true));
    open("HomeLayer");
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(home()->getPlayButton()->getTitleText(), "Play") << "a text with the game-over mark";
}

TEST_F(GameLifecycleTest, ADamagedBoardIsNamedInTheLogAndHomeOffersANewGame) {
    eng::KeyValueStore::get().setStringForKey("gameInfo", "12;garbage;&&");
    GameLayerData::getIntance()->loadGameInfo();
    EXPECT_TRUE(logged("saved board holds 1 of 100 squares, the rest read as empty"));
    EXPECT_FALSE(GameLayerData::getIntance()->hasGameSaveStatus()) << "nothing to continue";
}

TEST_F(GameLifecycleTest, ATamperedScoreIsReadIntoRangeAndMovesNeverOverflowIt) {
    // Row 0 waits for its last square; the tray holds it.
    const std::string board = boardSection([](int r, int c) { return r == 0 && c < 9 ? "3&0" : "0&0"; });
    eng::KeyValueStore::get().setStringForKey("gameInfo",
                                              savedGameText(2147483647, board, "0&2&'0,-1&-1,-1&-1,", "0&0"));
    eng::KeyValueStore::get().setIntegerForKey("bestScoreNum", 2147483647);
    GameData::destroyInstance();
    GameLayerData::getIntance()->loadGameInfo();
    EXPECT_TRUE(logged("saved score 2147483647 is out of range"));
    EXPECT_EQ(GameLayerData::getIntance()->getSavedGameScore(), GameData::kMaxScore);
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), GameData::kMaxScore);
    open("GameLayer");
    advance(1.0);
    ASSERT_NE(gameLayer(), nullptr);
    ASSERT_TRUE(placePiece(0, 0, 9));
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), GameData::kMaxScore);
    EXPECT_EQ(GameData::getInstance()->getReviveBeforeScore(), GameData::kMaxScore);
    EXPECT_EQ(savedText().substr(0, savedText().find(';')), std::to_string(GameData::kMaxScore));
    EXPECT_EQ(gameLayer()->getGameBoard()->getGird(0, 0), nullptr) << "the row was cleared";
}

// A resumed game on a board with no room, whatever its tray section and rotate power-up held.
struct DeadResume {
    const char* tray;
    const char* rotate;
};

class DeadResumeTest : public GameLifecycleTest, public testing::WithParamInterface<DeadResume> {};

TEST_P(DeadResumeTest, TheTrayIsDealtAndTheGameEnds) {
    const std::string full = boardSection([](int, int) { return "3&0"; });
    eng::KeyValueStore::get().setStringForKey("gameInfo",
                                              savedGameText(400, full, GetParam().tray, GetParam().rotate));
    GameLayerData::getIntance()->loadGameInfo();
    CPlatformSetup::standIn()->set("standin.ads_filled", "false");  // the result follows at once
    int overs = 0;
    GameNotify::observe(this, GameEvents::kOver, [&overs](eng::Ref*) { ++overs; });
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    TouchBoard* tray = gameLayer()->getTouchBoard();
    int dealt = 0;
    for (Cell* c : tray->getNextCellsVec()) dealt += c != nullptr;
    EXPECT_GE(dealt, 1) << "a tray that can be shown and tested";
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(gameLayer()->getIsGameOver());
    const std::string rotate = GetParam().rotate;
    EXPECT_EQ(tray->getRotateButton()->getRotateNum(), rotate.empty() ? 0 : rotate[0] - '0');
    advance(5.0);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME_OVER);
    GameNotify::forgetAll(this);
}

INSTANTIATE_TEST_SUITE_P(Trays, DeadResumeTest,
                         testing::Values(DeadResume{"-1&-1,-1&-1,-1&-1,", "1&0"},
                                         DeadResume{"", "1&0"},  // no tray section at all
                                         DeadResume{"-1&-1,-1&-1,-1&-1,", "0&3"},
                                         DeadResume{"5&1&'0'0'0'0,-1&-1,-1&-1,", "2&0"}));

}  // namespace
