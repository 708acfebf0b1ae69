// The magnet on the real game screen: when the button is there and where, and a use through a finger
// whose saved game restores exactly.

#include <gtest/gtest.h>

#include <string>

#include "GameScreenTestSupport.h"
#include "board/GameBoard.h"
#include "board/Grid.h"
#include "board/MagnetButton.h"
#include "data/GameData.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game/NewGameTopLayer.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"

namespace {

using screentest::boardSection;
using screentest::GameScreenTest;
using screentest::savedGameText;

struct Unlock {
    int played;
    const char* remote;  // "Magnet_Unlock" as the platform answers it; "0" is unset
    bool shown;
    GameMode mode = GameMode::Classic;
};

class MagnetUnlockTest : public GameScreenTest, public testing::WithParamInterface<Unlock> {};

TEST_P(MagnetUnlockTest, TheButtonComesWithEnoughGamesPlayed) {
    CPlatformSetup::standIn()->set("Magnet_Unlock", GetParam().remote);
    GameLayerData::getIntance()->setIsToturialGuided(true);
    GameData::getInstance()->setGamePlayedTimes(GetParam().played);
    GameData::getInstance()->setGameMode(GetParam().mode);
    GameData::getInstance()->setChallengeKey("2025,12,23");
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    MagnetButton* button = gameLayer()->getMagnetButton();
    ASSERT_EQ(button != nullptr, GetParam().shown);
    if (!button)
        return;
    const GameLayer::Layout l = GameLayer::layoutFor(720, 1280);
    EXPECT_EQ(button->getParent(), gameLayer());
    EXPECT_EQ(button->getLocalZOrder(), 2);
    EXPECT_EQ(button->getPosition(), eng::Vec2(200.f, l.trayLine + 3.f));
    EXPECT_EQ(button->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Counts, MagnetUnlockTest,
                         testing::Values(Unlock{2, "3", false}, Unlock{3, "3", true}, Unlock{6, "7", false},
                                         Unlock{7, "7", true},
                                         // unset: the stand-in's default of 3
                                         Unlock{2, "0", false}, Unlock{3, "0", true},
                                         // the daily challenge never has one
                                         Unlock{9, "3", false, GameMode::DailyChallenge}));

class MagnetScreenTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        GameLayerData::getIntance()->setIsToturialGuided(true);
        GameData::getInstance()->setGamePlayedTimes(5);
        GameData::getInstance()->setCurMagnetNum(1);
    }
    // Stores the game, reads it back as the home screen's play does, and opens the game screen.
    void resume(const std::string& text) {
        eng::KeyValueStore::get().setStringForKey("gameInfo", text);
        GameLayerData::getIntance()->loadGameInfo();
        open("GameLayer");
        advance(1.0);
    }
    void pressMagnet() {
        MagnetButton* button = gameLayer()->getMagnetButton();
        ASSERT_NE(button, nullptr);
        const eng::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(3, at);
        frames(1);
        input.touchEnded(3, at);
    }
};

TEST_F(MagnetScreenTest, TheGameSavedAfterAMagnetRestoresExactly) {
    // Column 0 holds rows 2 and 5 and a star square of colour 5 on row 9; columns 1-9 hold rows 3
    // and 7, a star on (7, 4). The pull fills rows 0 and 1, they clear (the star flies to the
    // rotate button), and the pull after it brings column 0's top square down to (0, 0).
    const std::string before = boardSection([](int r, int c) {
        if (c == 0)
            return std::string(r == 2 || r == 5 ? "3&0" : r == 9 ? "5&1" : "0&0");
        if (r == 3)
            return std::string("2&0");
        if (r == 7)
            return std::string(c == 4 ? "4&1" : "4&0");
        return std::string("0&0");
    });
    const std::string tray = "0&2&'0,-1&-1,-1&-1,";
    resume(savedGameText(500, before, tray, "0&2"));
    ASSERT_NE(gameLayer(), nullptr);
    pressMagnet();
    advance(3.0);  // the pull, two rows cleared, the second pull, the star's flight
    const std::string after = savedGameText(
        500, boardSection([](int r, int c) { return std::string(r + c == 0 ? "5&1" : "0&0"); }), tray, "0&3");
    ASSERT_EQ(savedText(), after);
    EXPECT_EQ(GameData::getInstance()->getCurMagnetNum(), 0);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 500) << "the magnet scores nothing";

    // The next start restores that board and saves it back unchanged.
    GameLayerData::getIntance()->loadGameInfo();
    open("GameLayer");
    advance(1.0);
    ASSERT_NE(gameLayer(), nullptr);
    GameBoard* board = gameLayer()->getGameBoard();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(board->getGird(r, c) != nullptr, r + c == 0) << r << "," << c;
    ASSERT_NE(board->getGird(0, 0), nullptr);
    EXPECT_EQ(board->getGird(0, 0)->getFileNum(), 5);
    EXPECT_TRUE(board->getGird(0, 0)->getIsStarGrid());
    GameLayerData::getIntance()->saveGameInfo();
    EXPECT_EQ(savedText(), after);
}

TEST_F(MagnetScreenTest, TwoPiecesThatFitNowhereLightTheButtonAndShowTheTipOnce) {
    // Every other cell empty: the single square fits, the 2 x 2 block and the line of five do not.
    const std::string board =
        boardSection([](int r, int c) { return std::string((r + c) % 2 ? "3&0" : "0&0"); });
    resume(savedGameText(900, board, "9&5&'0'0'0'0,0&2&'0,12&3&'0'0'0'0'0,", "0&0"));
    ASSERT_NE(gameLayer(), nullptr);
    MagnetButton* button = gameLayer()->getMagnetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHighlighted());
    ASSERT_NE(button->getHighRiskTip(), nullptr);
    const eng::Vec2 away(360, 1200);
    director()->getInputDispatcher().touchBegan(3, away);
    director()->getInputDispatcher().touchEnded(3, away);
    EXPECT_EQ(button->getHighRiskTip(), nullptr) << "any touch takes the tip away";

    // Used, the magnet clears the board; with nothing left to give the light stays off.
    pressMagnet();
    advance(2.0);
    EXPECT_FALSE(button->isHighlighted());
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(gameLayer()->getGameBoard()->getGird(r, c), nullptr);
}

// The first node called `name` under `root`, depth first.
eng::Node* findNamed(eng::Node* root, const std::string& name) {
    if (!root || root->getName() == name)
        return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNamed(child, name))
            return found;
    return nullptr;
}

TEST_F(MagnetScreenTest, UsingTheMagnetClosesTheOpenPauseMenu) {
    resume(savedGameText(300, {{4, 4}, {8, 1}}));
    ASSERT_NE(gameLayer(), nullptr);
    NewGameTopLayer* bar = gameLayer()->getNewGameTopLayer();
    eng::Node* pause = findNamed(bar, "btn_pause");
    ASSERT_NE(pause, nullptr);
    const eng::Vec2 at = pause->convertToWorldSpace(
        eng::Vec2(pause->getContentSize().width / 2, pause->getContentSize().height / 2));
    eng::InputDispatcher& input = director()->getInputDispatcher();
    input.touchBegan(3, at);
    frames(1);
    input.touchEnded(3, at);
    advance(0.5);
    ASSERT_TRUE(bar->getIsMenuOpened());
    pressMagnet();
    advance(0.5);
    EXPECT_FALSE(bar->getIsMenuOpened());
    EXPECT_EQ(GameData::getInstance()->getCurMagnetNum(), 0) << "and the magnet was used";
    EXPECT_NE(gameLayer()->getGameBoard()->getGird(0, 4), nullptr) << "pulled down";
}

}  // namespace
