/*
 * Checks the bot that plays the game by itself, first its choice of a move and then a whole game.
 * The choice tests load a prepared board, empty the tray, put known pieces into it and compare the
 * slot, cell and line count that come back. The whole-game test hands the bot each posted event
 * through the event bus hook and calls it before each frame, then compares its totals with those
 * gathered from the score events.
 */
#include <gtest/gtest.h>

#include "Autoplay.h"
#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/TouchBoard.h"
#include "board/generator/CellTypeMgr.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"

namespace {

using screentest::GameScreenTest;
using screentest::savedGameText;

class AutoplayChoiceTest : public GameScreenTest {
protected:
    // The order matters: the saved text must be in the store before loadGameInfo reads it, and the
    // game must be loaded before the layer opens on it. The slots are emptied last, so that only
    // pieces a test puts there can be chosen.
    void startWith(const std::vector<std::pair<int, int>>& cells) {
        GameLayerData::getIntance()->setIsToturialGuided(true);
        eng::KeyValueStore::get().setStringForKey("gameInfo", savedGameText(10, cells));
        GameLayerData::getIntance()->loadGameInfo();
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
        tray = gameLayer()->getTouchBoard();
        ASSERT_NE(tray, nullptr);
        for (int s = 0; s < 3; ++s) tray->removeCellAt(s);
    }
    void put(int slot, int type) { tray->setCellAt(slot, Cell::create(type, 2, ROTATE_DIRECTION_0, false)); }
    // Borrowed from the open game layer and null until startWith has run, so put needs startWith
    // first.
    TouchBoard* tray = nullptr;
};

TEST_F(AutoplayChoiceTest, PicksThePlacementThatClearsMostLines) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < 9; ++c) cells.push_back({3, c});  // row 3 lacks column 9
    startWith(cells);
    put(0, 0);
    put(2, 0);
    Autoplay::Choice c = Autoplay::choose();
    EXPECT_EQ(c.slot, 0) << "ties go to the lowest slot";
    EXPECT_EQ(c.row, 3);
    EXPECT_EQ(c.col, 9);
    EXPECT_EQ(c.lines, 1);
}

// The first free cell is (0, 2) when columns are scanned within a row; scanning rows within a
// column would have given (1, 0).
TEST_F(AutoplayChoiceTest, WithoutAClearTakesTheFirstCellInScanOrder) {
    startWith({{0, 0}, {0, 1}});
    put(1, 0);
    Autoplay::Choice c = Autoplay::choose();
    EXPECT_EQ(c.slot, 1);
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.col, 2);
    EXPECT_EQ(c.lines, 0);
}

TEST_F(AutoplayChoiceTest, NothingFitsOnAFullBoard) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (!(r == 5 && c == 5))
                cells.push_back({r, c});
    startWith(cells);
    put(0, 1);  // a two-square piece has no room in the one free cell
    EXPECT_EQ(Autoplay::choose().slot, -1);
    put(1, 0);
    Autoplay::Choice c = Autoplay::choose();
    EXPECT_EQ(c.slot, 1);
    // The count takes in every line that is full after the drop, not just the two through (5, 5):
    // nine rows and nine columns were full already, and the square adds row 5 and column 5.
    EXPECT_EQ(c.lines, 20);  // the last free cell completes every row and column
}

TEST_F(AutoplayChoiceTest, DropPointPutsTheHeadSquareOnTheChosenCell) {
    startWith({});
    put(0, 0);
    advance(1.0);  // the tray has slid in
    eng::Vec2 from, to;
    ASSERT_TRUE(trayPieceTouchPoint(0, from));
    ASSERT_TRUE(trayDropTouchPoint(0, 7, 2, to));
    EXPECT_FALSE(trayDropTouchPoint(1, 7, 2, to)) << "an empty slot has no drop";
    // Rows run from 0 to 9, so row 10 is off the board and has no drop point even for a filled
    // slot.
    EXPECT_FALSE(trayDropTouchPoint(0, 10, 2, to));
}

TEST_F(GameScreenTest, BotPlaysAWholeGameThroughTheTrayToTheResult) {
    CellTypeMgr::getInstance()->init("db/types_v1.json");
    GameLayerData::getIntance()->setIsToturialGuided(true);
    CPlatformSetup::standIn()->set("standin.ads_filled", "false");
    Autoplay bot;
    int scored = 0, scoreEvents = 0;
    // Set before the layer opens, so that the bot also hears the events posted while it opens.
    director()->getEventBus().setPostHook([&](const std::string& name, eng::Ref* payload) {
        bot.onEventPosted(name);
        if (name == GameEvents::kScore) {
            scored += GameNotify::intOf(payload);
            ++scoreEvents;
        }
    });
    open("GameLayer");
    // The limit of 72000 frames ends the loop if the bot never finishes. The bot acts before the
    // tick, so its input is there for that frame.
    for (int frame = 0; frame < 60 * 1200 && !bot.isFinished(); ++frame) {
        bot.beforeFrame();
        director()->tick(eng::Director::kFixedStep);
    }
    // The hook refers to local variables, so it is removed before the assertion below can leave
    // the test.
    director()->getEventBus().setPostHook(nullptr);
    ASSERT_TRUE(bot.isFinished());
    EXPECT_TRUE(bot.succeeded()) << bot.failure();
    EXPECT_GT(bot.getMoves(), 5);
    EXPECT_EQ(bot.getMoves(), scoreEvents) << "every drop the bot made was one move of the board";
    // Each score event carries the points of one move, so their sum is the final score.
    EXPECT_EQ(bot.getFinalScore(), scored);
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), scored);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME_OVER);
    EXPECT_EQ(bot.summary(), "autoplay: final score " + std::to_string(scored) + " after " +
                                 std::to_string(bot.getMoves()) + " moves");
}

TEST_F(AutoplayChoiceTest, SummaryLine) {
    Autoplay bot;
    EXPECT_EQ(bot.summary(), "autoplay: final score 0 after 0 moves");
}

}  // namespace
