// A move from the drop to its resolution: which lines go, in what order, and the points.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "BoardTestSupport.h"
#include "app/GameEvents.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "game/GameLayerData.h"

namespace {

using boardtest::BoardTest;

// Fixture for moves with an occupied tray. A refill posts a refresh of its own, so keeping one
// piece in the tray lets tests count exact events. The five names recorded here are the ones later
// read back through posted and postedAs.
class GameBoardMoveTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        trayPiece(0, 0);  // a tray that is not empty is not refilled
        for (const char* e : {GameEvents::kScore, GameEvents::kRefreshCell, GameEvents::kOver,
                              GameEvents::kCleanLine, GameEvents::kPlayJewelblastEffect})
            record(e);
    }
    // Returns the posted value only if exactly one score event was recorded. A move that scores
    // twice therefore fails with -1, just like one that never scores.
    int scorePosted() const {
        const auto s = postedAs(GameEvents::kScore);
        return s.size() == 1 ? s[0].value : -1;
    }
    // Looks through the direct children of the running scene. The banner's tag is the number of
    // lines cleared, so the board and the tray are skipped in case their own tags happen to match.
    eng::Node* bannerWithTag(int tag) {
        for (eng::Node* n : director()->getRunningScene()->getChildren())
            if (n->getTag() == tag && n != board && n != touch)
                return n;
        return nullptr;
    }
};

// From one to six lines the bonus is 50 * n * (n + 1), so three lines give 600 and six give 2100.
// Above six it stays at 2100, and zero or a negative count gives 0.
TEST(GameBoardBonus, LineBonusTable) {
    const int expected[][2] = {{-1, 0},   {0, 0},    {1, 100},  {2, 300},  {3, 600},
                               {4, 1000}, {5, 1500}, {6, 2100}, {7, 2100}, {20, 2100}};
    for (const auto& e : expected) EXPECT_EQ(GameBoard::getScoreAddToClearLines(e[0]), e[1]) << e[0];
}

TEST_F(GameBoardMoveTest, RowAndColumnCrossingScoreOnceEachAndClearTheCrossingOnce) {
    // Nine squares in row 3 and nine in column 5, both lacking (3, 5). The dropped square
    // completes the two lines together, which makes 19 squares and not 20.
    fillRowExcept(3, {5});
    fillColExcept(5, {3});
    ASSERT_TRUE(drop(0, 3, 5));
    EXPECT_TRUE(postedAs(GameEvents::kScore).empty()) << "resolved only 0.1 s after the drop";
    advance(1.0);

    // 300 for two lines plus 10 for the one dropped square.
    EXPECT_EQ(scorePosted(), 300 + 10);
    EXPECT_EQ(squaresOnBoard(), 0);
    const auto blasts = postedAs(GameEvents::kPlayJewelblastEffect);
    // The payload of a blast event is the square that sent it. Nineteen events from nineteen
    // different senders rule out both a missed square and one that blasts twice at the crossing.
    std::set<const void*> senders;
    for (const auto& b : blasts) senders.insert(b.payload);
    EXPECT_EQ(blasts.size(), 19u);
    EXPECT_EQ(senders.size(), 19u) << "every square blasts once, the crossing too";
    EXPECT_EQ(GameCache::getInstance()->getIdleGirds().size(), 19u);
    EXPECT_NE(bannerWithTag(2), nullptr) << "two lines show the banner";
    EXPECT_EQ(postedAs(GameEvents::kCleanLine).size(), 1u);
    EXPECT_TRUE(postedAs(GameEvents::kOver).empty());
}

TEST_F(GameBoardMoveTest, SixLinesAtOnceScoreTheTopBonus) {
    // Rows 3 to 5 and columns 3 to 5 each lack the same three-by-three block in the middle. The
    // nine-square piece with its head on the centre (4, 4) fills that block and completes six
    // lines in one move.
    for (int i = 3; i <= 5; ++i) {
        fillRowExcept(i, {3, 4, 5});
        fillColExcept(i, {3, 4, 5});
    }
    ASSERT_TRUE(drop(17, 4, 4));
    advance(1.0);
    // Nine dropped squares at 10 points each, plus the top bonus of 2100.
    EXPECT_EQ(scorePosted(), 90 + 2100);
    EXPECT_NE(bannerWithTag(6), nullptr);
}

TEST_F(GameBoardMoveTest, MoveWithoutLinesRefreshesThenScoresItsSquares) {
    ASSERT_TRUE(drop(9, 5, 5));
    // Long enough to pass the 0.1 s between a drop and its resolution. The board refresh must be
    // posted before the score, and the four squares bring 4 * 10 points with no line bonus.
    advance(0.2);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].name, GameEvents::kRefreshCell);
    EXPECT_EQ(posted[1].name, GameEvents::kScore);
    EXPECT_EQ(posted[1].value, 40);
    EXPECT_EQ(squaresOnBoard(), 4);
    EXPECT_EQ(board->getGird(5, 6)->getPosition(), GameBoard::getPositionByRowCol(5, 6));
    EXPECT_TRUE(GameData::getInstance()->canOperate());
}

TEST_F(GameBoardMoveTest, RefusedDropsChangeNothing) {
    put(5, 5);
    EXPECT_FALSE(drop(0, 5, 5)) << "occupied";
    // Type 11 is a flat four with its head at the left end, so from column 8 it would need columns
    // 8 to 11.
    EXPECT_FALSE(drop(11, 2, 8)) << "runs off the right edge";
    // Built by hand because drop takes a row and a column, while this case needs a point left of
    // the board's edge.
    Cell* far = Cell::create(0, 1, ROTATE_DIRECTION_0, false);
    board->addChild(far);
    far->setPosition(-50, 100);
    EXPECT_FALSE(board->addCell(far)) << "outside the board";
    advance(0.5);
    EXPECT_EQ(squaresOnBoard(), 1);
    // A refused drop must not start the delayed resolution either, which is why time is advanced
    // before the event list is checked.
    EXPECT_TRUE(posted.empty());
}

TEST_F(GameBoardMoveTest, SquareWithAnExtraHitKeepsItsRow) {
    // Row 0 gets eight plain squares, one square at column 7 that needs an extra hit, and a gap at
    // column 0 for the drop.
    fillRowExcept(0, {0, 7});
    Grid* iced = put(0, 7, false, 1);
    ASSERT_TRUE(drop(0, 0, 0));
    advance(1.0);
    // The hit uses up the extra layer and leaves the same square standing, now with a retain count
    // of 0. The line still scores in full, 10 + 100, although one of its squares stays.
    EXPECT_EQ(board->getGird(0, 7), iced);
    EXPECT_EQ(iced->getRetainTimes(), 0);
    EXPECT_EQ(squaresOnBoard(), 1);
    EXPECT_FALSE(board->canClearRow(0));
    EXPECT_EQ(scorePosted(), 10 + 100);
}

TEST_F(GameBoardMoveTest, LineClearsOutwardFromTheDropThreeHundredthsApart) {
    fillRowExcept(0, {5});
    // Blast events identify a square only by its address, so the column of each one is noted
    // before the move clears the row.
    std::map<const void*, int> colOf;
    for (int c = 0; c < 10; ++c)
        if (Grid* g = board->getGird(0, c))
            colOf[g] = c;
    ASSERT_TRUE(drop(0, 0, 5));
    // The dropped square exists only after the drop, and it must be looked up before time
    // advances, because the resolution takes it off the board.
    colOf[board->getGird(0, 5)] = 5;
    advance(1.0);

    std::map<int, double> at;
    for (const auto& b : postedAs(GameEvents::kPlayJewelblastEffect)) at[colOf.at(b.payload)] = b.time;
    // Ten entries mean that each column sent a blast. An unknown sender would already have made
    // colOf.at throw.
    ASSERT_EQ(at.size(), 10u);
    const double frame = eng::Director::kFixedStep;
    for (int c = 0; c < 10; ++c) {
        // With the drop at column 5, column 4 is due 0.03 s later and column 0 is due 0.15 s
        // later. Events fire on whole frames, so a difference of one frame is accepted.
        const double expected = 0.03 * std::abs(c - 5);
        EXPECT_NEAR(at[c] - at[5], expected, frame + 1e-6) << "column " << c;
    }
    // The tolerance above could hide a small swap between neighbours, so the outward order is also
    // checked directly on both sides.
    EXPECT_LT(at[4], at[3]);
    EXPECT_LT(at[6], at[7]);
}

TEST_F(GameBoardMoveTest, ScansDuringTheGapDoNotMoveTheDropsCells) {
    fillRowExcept(0, {5});
    ASSERT_TRUE(drop(0, 0, 5));
    // The drop's coordinates must survive until the delayed resolution reads them. Both scans try
    // other positions for tray pieces and must leave these untouched.
    const std::vector<Pos> placed = board->getPlaceCoods();
    board->testHasLoactionToPlayCells(true);
    board->testCanPlayCell(touch->getNextCellsVec()[0], true);
    EXPECT_EQ(board->getPlaceCoods(), placed);
    // A preview in the gap moves placeCoods, yet the drop's row is what gets resolved.
    Cell* other = Cell::create(0, 1, ROTATE_DIRECTION_0, false);
    board->addChild(other);
    other->setPosition(GameBoard::getPositionByRowCol(8, 8));
    board->tempoPlaceCell(other);
    advance(1.0);
    // One square and one line, 10 + 100. The preview at (8, 8) adds no points and leaves no square
    // behind.
    EXPECT_EQ(scorePosted(), 110);
    EXPECT_EQ(squaresOnBoard(), 0);
}

// Stars cleared by the move count toward a rotation in that move's game-over test.
class StarsInGameOverTest : public GameBoardMoveTest,
                            public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

// Column 9 is the only line the drop completes, since row 5 still has its gap at column 5. Once
// the column is empty the flat four fits there if it can be turned, so the result depends on
// whether a rotation is available.
TEST_P(StarsInGameOverTest, JustClearedStarsCount) {
    const int stars = std::get<0>(GetParam());
    const int steps = std::get<1>(GetParam());
    const bool over = std::get<2>(GetParam());
    // One free square per row away from column 9, so a flat four fits nowhere unturned; column 9
    // full but for (5, 9), where the move drops a single square.
    for (int r = 0; r < 10; ++r) fillRowExcept(r, {r % 9, 9});
    for (int r = 0; r < 10; ++r)
        if (r != 5)
            put(r, 9, r < 1 + stars && r >= 1);
    trayPiece(0, 11);
    touch->getRotateButton()->setCurSteps(steps);
    ASSERT_TRUE(drop(0, 5, 9));
    advance(0.2);
    EXPECT_EQ(board->getStarGirdsNum(), stars);
    EXPECT_EQ(postedAs(GameEvents::kOver).size(), over ? 1u : 0u);
}

// Six steps make a rotation. Four steps and two stars reach it, four steps and one star stop at
// five, six steps need no star, and with nothing collected the game ends.
INSTANTIATE_TEST_SUITE_P(StepsAndStars, StarsInGameOverTest,
                         ::testing::Values(std::make_tuple(2, 4, false), std::make_tuple(1, 4, true),
                                           std::make_tuple(0, 6, false), std::make_tuple(0, 0, true)));

}  // namespace

namespace {

using boardtest::BoardTest;

// Leaves the tray empty, unlike the fixture above, so that a move here can trigger a refill.
class MoveSideEffectsTest : public BoardTest {};

TEST_F(MoveSideEffectsTest, GameOverTestSeesTheRefilledTray) {
    record(GameEvents::kOver);
    record(GameEvents::kRefreshCell);
    // No two squares of the free diagonal share an edge, so a piece with two squares side by side
    // fits nowhere. The game goes on only if the game-over test looks at the new pieces, after the
    // refill.
    for (int r = 0; r < 10; ++r) fillRowExcept(r, {r});  // a free diagonal, no line to clear
    board->resetGirdsAndClearStones(0, 1);
    ASSERT_TRUE(drop(0, 0, 1));
    advance(0.2);
    int pieces = 0;
    // An empty slot is a null entry in the vector, so the entries have to be counted one by one.
    for (Cell* c : touch->getNextCellsVec()) pieces += c ? 1 : 0;
    EXPECT_EQ(pieces, 3);
    EXPECT_TRUE(postedAs(GameEvents::kOver).empty()) << "the new single square fits";
    EXPECT_EQ(postedAs(GameEvents::kRefreshCell).size(), 2u) << "the board's and the tray's";
}

TEST_F(MoveSideEffectsTest, TutorialMovesScoreNothingAndTheThirdFinishesIt) {
    GameLayerData* layerData = GameLayerData::getIntance();
    layerData->setIsToturialGuided(false);
    trayPiece(0, 0);
    record(GameEvents::kScore);
    record(GameEvents::kToturialFinish);
    // Each step's piece on its own cell: three in a row on (4, 5), three in a column on (4, 4),
    // the turned corner on (5, 4). Elsewhere the lesson refuses it, even where it fits.
    const struct { int type, row, col; } moves[] = {{8, 4, 5}, {7, 4, 4}, {4, 5, 4}};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        // One row higher the piece would fit on the free board, so this refusal can come only from
        // the lesson. It must not use up the step either, since the right drop follows at once.
        EXPECT_FALSE(drop(moves[step].type, moves[step].row + 1, moves[step].col));
        ASSERT_TRUE(drop(moves[step].type, moves[step].row, moves[step].col));
        advance(0.2);
        // No prepared board here: the placed squares are let go so the next step's cells are free.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) board->resetGirdsAndClearStones(r, c);
    }
    // The step index runs 0, 1, 2 and stays at 2, because the third move ends the lesson instead
    // of opening a fourth step.
    EXPECT_EQ(layerData->getTutorialStep(), 2);
    EXPECT_TRUE(layerData->getIsToturialGuided());
    EXPECT_EQ(postedAs(GameEvents::kToturialFinish).size(), 1u);
    EXPECT_TRUE(postedAs(GameEvents::kScore).empty());
}

TEST_F(MoveSideEffectsTest, EveryScoredMoveRewritesTheSavedGame) {
    trayPiece(0, 9);
    touch->getRotateButton()->setRotateNum(1);
    touch->getRotateButton()->setCurSteps(4);
    GameData::getInstance()->setCurScoreNum(120);
    ASSERT_TRUE(drop(0, 0, 0));
    advance(0.2);
    const std::string text = eng::KeyValueStore::get().getStringForKey("gameInfo", "");
    // The saved score is the 120 set above, without the 10 points of this drop.
    const std::string board0 = "120;2&0,";  // the dropped square, colour 2
    EXPECT_EQ(text.substr(0, board0.size()), board0);
    // The first slot holds the type 9 piece and the two empty slots are written as -1&-1. The last
    // field carries the one rotation and the four steps set above.
    const std::string tail = ";9&3&'0'0'0'0,-1&-1,-1&-1,;0;1&4";
    // Without this check a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
