// Board states: game over and revive, start layouts, the preview, hints and the idle light.
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/ClippingNode.h"
#include "engine/Sprite.h"
#include "game/GameLayerData.h"

namespace {

using boardtest::BoardTest;
using GameBoardStateTest = BoardTest;

// Tells greyed squares by their "mStoneDisableCover" child, which setDisableStatus adds to a
// square. The cover is counted as soon as it exists, even while it is still fading in, so the
// number follows how many squares the grey-out has reached, not how dark they look.
int greyed(GameBoard* board) {
    int n = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (Grid* g = board->getGird(r, c))
                n += g->getChildByName("mStoneDisableCover") ? 1 : 0;
    return n;
}

// Fills from (0, 0) along row 0, then row 1 and so on: n = 30 gives rows 0 to 2, n = 80 rows 0 to
// 7. The placing is passed in as a function because BoardTest::put is protected, so a free
// function can't call it. n must stay within the 100 cells.
void fillFirst(BoardTest* t, int n, const std::function<void(int, int)>& put) {
    for (int k = 0; k < n; ++k) put(k / 10, k % 10);
}

TEST_F(GameBoardStateTest, GameOverGreysTheBoardOverOneAndAHalfSeconds) {
    for (int c = 0; c < 10; ++c) put(2, c);
    GameNotify::post(GameEvents::kOver);
    EXPECT_TRUE(board->getIsGameOver());
    advance(0.7);
    const int half = greyed(board);
    // At 0.7 s of 1.5 s an even spread would have greyed 10 x 0.7 / 1.5, about 4.7 squares. The
    // bounds accept 3 to 7, so the test proves a gradual grey-out without fixing its exact steps.
    EXPECT_GT(half, 2);
    EXPECT_LT(half, 8);
    advance(0.9);
    EXPECT_EQ(greyed(board), 10);
    // The list holds squares still waiting for their cover, so it has to be empty once 1.6 s have
    // passed. If the second notice started the grey-out again, it would fill up once more.
    EXPECT_TRUE(board->getDisableGirds().empty());
    GameNotify::post(GameEvents::kOver);  // a second notice changes nothing
    EXPECT_TRUE(board->getDisableGirds().empty());
}

TEST_F(GameBoardStateTest, ReviveStopsTheGreyOutHalfWay) {
    for (int r = 0; r < 10; ++r) put(r, 0);
    GameNotify::post(GameEvents::kOver);
    advance(0.5);
    // Guards the test's meaning: the revive must come after the grey-out has started, or the zero
    // count at the end would prove nothing.
    ASSERT_GT(greyed(board), 0);
    GameNotify::post(GameEvents::kRevive);
    EXPECT_FALSE(board->getIsGameOver());
    EXPECT_TRUE(board->getDisableGirds().empty());
    // Two seconds outlast the whole 1.5 s grey-out, so a step left scheduled by mistake would have
    // run before the count.
    advance(2.0);
    EXPECT_EQ(greyed(board), 0);
}

// The pair is the number of squares laid and the number the revive must take away.
class ReviveQuotaTest : public BoardTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ReviveQuotaTest, ClearsAtMostFortyFiveMakingRoomForTheTray) {
    const int squares = GetParam().first, removed = GetParam().second;
    fillFirst(this, squares, [this](int r, int c) { put(r, c, true); });
    trayPiece(0, 9);
    // Type 17 is the nine-square piece of the catalogue, the hardest of the two to place. Slot 1
    // stays empty, so the revive also has to cope with a gap in the tray.
    trayPiece(2, 17);
    record(GameEvents::kNextCells);
    GameNotify::post(GameEvents::kRevive);  // not over yet: ignored
    EXPECT_EQ(squaresOnBoard(), squares);
    GameNotify::post(GameEvents::kOver);
    GameNotify::post(GameEvents::kRevive);
    EXPECT_EQ(squaresOnBoard(), squares - removed);
    // Recording began before the ignored revive, so a count of one also shows that the early
    // notice posted nothing.
    EXPECT_EQ(postedAs(GameEvents::kNextCells).size(), 1u);
    // The shared game data must point at the same piece as the tray after a revive.
    EXPECT_EQ(GameLayerData::getIntance()->getNextCellsVec()[2], touch->getNextCellsVec()[2]);
    EXPECT_TRUE(board->testCanPlayCell(touch->getNextCellsVec()[2], false))
        << "room was made for the big piece";
    // The board's cells are free at once, as the count above shows, but the nodes get a second to
    // leave. Counting Grid children then catches a square that was dropped from the cells and
    // still hangs on the board.
    advance(1.0);
    int onBoardNodes = 0;
    for (eng::Node* n : board->getChildren()) onBoardNodes += dynamic_cast<Grid*>(n) ? 1 : 0;
    EXPECT_EQ(onBoardNodes, squares - removed) << "revived squares leave the board";
}

// 30 squares lie under the limit and all go; 80 leaves 35 and a full board of 100 leaves 55.
INSTANTIATE_TEST_SUITE_P(Quotas, ReviveQuotaTest,
                         ::testing::Values(std::make_pair(30, 30), std::make_pair(80, 45),
                                           std::make_pair(100, 45)));

class StartLayoutTest : public BoardTest {
protected:
    // A board takes its start layout when it is created, so the fixture's own board is too early
    // for these tests. Set the game mode, challenge or saved squares first, then call this. The
    // scene keeps the new board alive.
    GameBoard* fresh() {
        GameBoard* b = GameBoard::create(eng::Size(660, 660), "img/board/board.png");
        b->setPosition(330, 330);
        scene()->addChild(b);
        return b;
    }
};

TEST_F(StartLayoutTest, ChallengeLayoutToleratesShortLists) {
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    GameData::getInstance()->setChallengeKey("2026,12,23");
    ChallengeInfo info;
    info.dateKey = "2026,12,23";
    // The three lists are cut to different lengths on purpose: 50 levels, 40 colours and 5 stars
    // for 100 cells. Entry k belongs to cell (k / 10, k % 10).
    info.levels.assign(50, 1);
    info.levels[3] = 3;
    info.colours.assign(40, 2);
    info.colours[7] = 0;
    info.stars.assign(5, 1);
    DailyChallengeMgr::getInstance()->addChallengeInfo(info);
    GameBoard* b = fresh();
    int n = 0;
    for (int k = 0; k < 100; ++k) n += b->getGird(k / 10, k % 10) ? 1 : 0;
    // Cells from 40 on have no colour and stay empty, and colour 0 at entry 7 means no square
    // either: 40 - 1 = 39.
    EXPECT_EQ(n, 39);
    // Level 3 stands for two layers of ice, the same coding as activity code 3 in GridTest.
    EXPECT_EQ(b->getGird(0, 3)->getRetainTimes(), 2);
    EXPECT_TRUE(b->getGird(0, 4)->getIsStarGrid());
    // The star list ends at entry 4, so a cell beyond its end gets a plain square.
    EXPECT_FALSE(b->getGird(0, 5)->getIsStarGrid());
    EXPECT_EQ(b->getGird(0, 7), nullptr);
    EXPECT_TRUE(logged("short square lists"));

    // No challenge was added under this key, so the board must start empty instead of keeping the
    // earlier layout.
    GameData::getInstance()->setChallengeKey("2026,12,24");
    GameBoard* none = fresh();
    EXPECT_EQ(none->getOccupancy(), BoardBits::Mask(0));
}

TEST_F(StartLayoutTest, SavedGameComesBackWithItsScoreAndStars) {
    GameLayerData* saved = GameLayerData::getIntance();
    saved->setSavedSquare(0, 0, 3, false);
    saved->setSavedSquare(9, 9, 5, true);
    // A colour of -1 means an empty cell, and the star flag beside it must not bring a square into
    // being.
    saved->setSavedSquare(4, 4, -1, true);
    saved->setSavedGameScore(420);
    GameBoard* b = fresh();
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 420);
    EXPECT_EQ(b->getGird(0, 0)->getFileNum(), 3);
    EXPECT_TRUE(b->getGird(9, 9)->getIsStarGrid());
    EXPECT_EQ(b->getGird(4, 4), nullptr);
    // A restored game shows its background straight away; the sweep in the next test belongs to a
    // new game.
    EXPECT_TRUE(b->getBgSquare(5, 5)->isVisible());
}

TEST_F(StartLayoutTest, NewGameBackgroundSweepsFromBottomLeftToTopRight) {
    GameBoard* b = fresh();
    EXPECT_FALSE(b->getBgSquare(0, 0)->isVisible());
    advance(2 * eng::Director::kFixedStep);  // the first step is due at 0.018 s
    EXPECT_TRUE(b->getBgSquare(0, 0)->isVisible());
    EXPECT_FALSE(b->getBgSquare(1, 1)->isVisible());
    advance(0.3);
    // The squares tried have r + c of 0, 2, 9 and 18, so they are reached in that order on the way
    // from corner to corner.
    EXPECT_TRUE(b->getBgSquare(5, 4)->isVisible());
    EXPECT_FALSE(b->getBgSquare(9, 9)->isVisible());
    advance(0.2);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) ASSERT_TRUE(b->getBgSquare(r, c)->isVisible()) << r << "," << c;
}

TEST_F(GameBoardStateTest, PreviewRecoloursTheLineItWouldFillAndPutsItBack) {
    fillRowExcept(2, {8, 9});
    Cell* piece = Cell::create(2, 6, ROTATE_DIRECTION_0, false);  // XH
    board->addChild(piece, 5);
    // Subtracting the head's offset puts the head square, not the piece's origin, on the cell. The
    // piece is a child of the board, so both positions share the same coordinates. With the head
    // on column 9 the second square covers column 8, and the two gaps of row 2 are filled.
    piece->setPosition(GameBoard::getPositionByRowCol(2, 9) - piece->getHeadPosition());
    board->tempoPlaceCell(piece);
    ASSERT_NE(board->getShadowCell(), nullptr);
    EXPECT_EQ(board->getShadowCell()->getOpacity(), 100);
    EXPECT_TRUE(board->getIsShadowFillLine());
    EXPECT_EQ(board->getGird(2, 0)->getTempoFileNum(), 6);

    piece->setPosition(GameBoard::getPositionByRowCol(5, 9) - piece->getHeadPosition());
    board->tempoPlaceCell(piece);
    EXPECT_FALSE(board->getIsShadowFillLine());
    // The row was laid in colour 1 and shown in the piece's colour 6; moving the preview away must
    // restore the 1.
    EXPECT_EQ(board->getGird(2, 0)->getTempoFileNum(), 1);
    EXPECT_EQ(board->getShadowCell()->getHeadPosOnGameBoard().row, 5);

    piece->setPosition(GameBoard::getPositionByRowCol(2, 0) - piece->getHeadPosition());
    board->tempoPlaceCell(piece);  // occupied: the preview goes
    EXPECT_EQ(board->getShadowCell(), nullptr);
}

TEST_F(GameBoardStateTest, HintSquaresBlinkAndGoBackToThePool) {
    board->addGuideCell({Pos(0, 0, 0), Pos(1, 1, 0), Pos(2, 2, 0)});
    ASSERT_EQ(board->getGuideGirds().size(), 3u);
    Grid* g = board->getGuideGirds()[1];
    EXPECT_EQ(g->getCellType(), CELL_TYPE_GUIDE);
    EXPECT_EQ(g->getPosition(), GameBoard::getPositionByRowCol(1, 1));
    EXPECT_EQ(board->getOccupancy(), BoardBits::Mask(0)) << "hints are not board squares";
    advance(1.5);
    EXPECT_GT(g->getOpacity(), 200);
    // A new hint replaces the one before: one square is listed afterwards, not four.
    board->addGuideCell({Pos(5, 5, 0)});
    EXPECT_EQ(board->getGuideGirds().size(), 1u);
    board->cleanGuideCell();
    EXPECT_TRUE(board->getGuideGirds().empty());
    // The first hint made three squares. They went back, one was taken out again for the second
    // hint, and cleaning returned it: 2 + 1 = 3. A fourth would mean the pool had not been reused.
    EXPECT_EQ(GameCache::getInstance()->getIdleGirds().size(), 3u);
}

TEST_F(GameBoardStateTest, IdleLightHandsItsCopiesBackOnce) {
    for (int c = 0; c < 5; ++c) put(0, c, c == 0);
    advance(5.1);
    ASSERT_NE(board->getLightClipNode(), nullptr);
    // The light shines through copies of the squares, one per square, which form the stencil of
    // the clipping node. They come from the pool and have to be returned to it.
    EXPECT_EQ(board->getLightGirds().size(), 5u);
    EXPECT_EQ(board->getLightClipNode()->getStencil()->getChildrenCount(), 5u);

    GameNotify::post(GameEvents::kStopLight);
    advance(2.1);  // the sweep ends and the stop takes effect there
    EXPECT_EQ(board->getLightClipNode(), nullptr);
    EXPECT_TRUE(board->getLightGirds().empty());
    const auto& idle = GameCache::getInstance()->getIdleGirds();
    EXPECT_EQ(idle.size(), 5u);
    // A set drops repeats, so equal sizes prove that no copy was pushed twice. A square listed
    // twice as idle could be handed out to two owners.
    EXPECT_EQ(std::set<Grid*>(idle.begin(), idle.end()).size(), idle.size());

    GameNotify::post(GameEvents::kOver);
    advance(6.0);  // the idle timer comes due but lights nothing on a finished game
    EXPECT_EQ(board->getLightClipNode(), nullptr) << "no light on a finished game";
}

TEST_F(GameBoardStateTest, ALineClearedDuringALightPassLeavesTheLightWithTheSquaresThatStay) {
    fillRowExcept(0, {9});
    put(5, 5);
    advance(5.1);
    ASSERT_NE(board->getLightClipNode(), nullptr);
    // Nine squares in row 0 and the one at (5, 5). The square dropped later gets no copy in this
    // pass.
    ASSERT_EQ(board->getLightGirds().size(), 10u);
    advance(0.5);  // mid-pass
    ASSERT_TRUE(drop(0, 0, 9)) << "the single square completes row 0";
    advance(0.2);
    // Clearing row 0 takes nine of the ten copies out of both the list and the stencil while the
    // pass is still running.
    EXPECT_EQ(board->getLightGirds().size(), 1u) << "only the square at (5, 5) is left to shine on";
    EXPECT_EQ(board->getLightClipNode()->getStencil()->getChildrenCount(), 1u);
    const auto& idle = GameCache::getInstance()->getIdleGirds();
    EXPECT_EQ(std::set<Grid*>(idle.begin(), idle.end()).size(), idle.size()) << "each copy went back once";
}

}  // namespace
