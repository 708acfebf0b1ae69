// The board's placement scans against straightforward scans written here, on random boards.
#include <gtest/gtest.h>

#include <random>

#include "BoardTestSupport.h"
#include "board/RotateButton.h"
#include "game/GameLayerData.h"

namespace {

using boardtest::BoardTest;

// Holds slow reference versions of the board's scans. They rely only on getGird and on the piece's
// own list of coordinates, so they spell out the expected results and the order in which positions
// are tried.
class GameBoardScanTest : public BoardTest {
protected:
    // The range is tested before the board is read, so a position off the board simply counts as
    // not empty.
    bool emptyAt(int r, int c) const { return r >= 0 && r < 10 && c >= 0 && c < 10 && !board->getGird(r, c); }
    bool fitsAll(const std::vector<Pos>& cells) const {
        // An empty list must not count as a fit, which the loop alone would report. The board's
        // own isBoardEmptyFor follows the same rule.
        if (cells.empty())
            return false;
        for (const Pos& p : cells)
            if (!emptyAt(p.row, p.col))
                return false;
        return true;
    }
    // Tries the piece as it stands, then directions 1 to 3 if rotation is allowed. The first call
    // already covers the unturned piece, so direction 0 is not tried again.
    bool refForCell(Cell* piece, int r, int c, bool withRotate) const {
        if (fitsAll(piece->getCoodsByHeadCood(Pos(r, c, 0))))
            return true;
        if (!withRotate)
            return false;
        for (int d = 1; d <= 3; ++d)
            if (fitsAll(piece->getCoodsByHeadCood(Pos(r, c, 0), static_cast<ROTATE_DIRECTION_TYPE>(d))))
                return true;
        return false;
    }
    bool refErratic(Cell* piece, bool withRotate) const {
        // The order of the heads does not matter here, because the answer is only whether some
        // position exists.
        for (int r = 9; r >= 0; --r)
            for (int c = 0; c < 10; ++c)
                if (emptyAt(r, c) && refForCell(piece, r, c, withRotate))
                    return true;
        return false;
    }
    // Has three outcomes: no fit gives false and leaves pos alone, one fit gives true with its
    // head in pos, and two or more give false with multiple set. In the last case pos holds the
    // second head, not the first.
    bool refSingle(Cell* piece, eng::Vec2& pos, bool& multiple) const {
        int found = 0;
        multiple = false;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                if (!emptyAt(r, c) || !refForCell(piece, r, c, false))
                    continue;
                pos = eng::Vec2(r, c);
                // The search stops at the second fit, since further ones could not change the
                // answer. The board must stop at the same place for pos to agree.
                if (++found == 2) {
                    multiple = true;
                    return false;
                }
            }
        return found == 1;
    }
    // Tries all four directions at one head before going on to the next head. A piece that fits
    // turned at (0, 0) and unturned at (0, 1) therefore gives (0, 0) with the turned direction.
    bool refFirstByRotate(Cell* piece, eng::Vec2& pos, int& dir) const {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                if (!emptyAt(r, c))
                    continue;
                for (int d = 0; d <= 3; ++d) {
                    const auto cells = d == 0 ? piece->getCoodsByHeadCood(Pos(r, c, 0))
                                              : piece->getCoodsByHeadCood(
                                                    Pos(r, c, 0), static_cast<ROTATE_DIRECTION_TYPE>(d));
                    if (fitsAll(cells)) {
                        pos = eng::Vec2(r, c);
                        dir = d;
                        return true;
                    }
                }
            }
        return false;
    }
    void randomBoard(std::mt19937& rng, double fill) {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                if (Grid* g = board->getGird(r, c)) {
                    // The slot is emptied before the square goes to the pool, so the board never
                    // refers to a square that the pool may hand out again.
                    board->setGird(r, c, nullptr);
                    GameCache::getInstance()->pushGrid(g);
                }
                // The draw is below 1 and never below 0, so a fill of 0 leaves the board empty.
                if (std::uniform_real_distribution<double>(0, 1)(rng) < fill)
                    put(r, c);
            }
    }
};

TEST_F(GameBoardScanTest, EveryScanKeepsTheResultsAndOrderOfAPlainScan) {
    // A fixed seed makes a failing round repeatable. The generator is passed by reference, so each
    // round continues the sequence instead of repeating the same board.
    std::mt19937 rng(2024);
    std::vector<Cell*> pieces;
    for (int t = 0; t < 40; ++t)
        for (int d = 0; d < 4; ++d) {
            pieces.push_back(Cell::create(t, 1, static_cast<ROTATE_DIRECTION_TYPE>(d), false));
            // The vector holds plain pointers and these pieces have no parent node, so the test
            // keeps its own reference until the release after the loops.
            pieces.back()->retain();
        }
    for (int round = 0; round < 24; ++round) {
        // Rounds 0 to 11 are crowded, from 0.55 up to 0.935, where few positions remain. Rounds 12
        // to 23 start with an empty board and rise to about 0.92.
        randomBoard(rng, round < 12 ? 0.55 + 0.035 * round : (round - 12) / 12.0);
        for (Cell* piece : pieces) {
            const std::string what = "type " + std::to_string(piece->getType()) + " dir " +
                                     std::to_string(piece->getRotateDirection()) + " round " +
                                     std::to_string(round);
            for (bool rot : {false, true}) {
                ASSERT_EQ(board->testCanPlay_erraticCell(piece, rot), refErratic(piece, rot)) << what;
            }
            // Heads run one step past each edge, from -1 to 10, to check that positions off the
            // board are refused and not read.
            for (int r = -1; r <= 10; ++r)
                for (int c = -1; c <= 10; ++c)
                    ASSERT_EQ(board->isBoardEmptyForCell(piece, Pos(r, c, 0), true),
                              refForCell(piece, r, c, true))
                        << what;

            eng::Vec2 pos(-1, -1), refPos(-1, -1);
            bool multiple = false, refMultiple = false;
            ASSERT_EQ(board->testGetSingleAvailablePosForCell(piece, pos, multiple),
                      refSingle(piece, refPos, refMultiple))
                << what;
            ASSERT_EQ(multiple, refMultiple) << what;
            if (multiple) {
                ASSERT_EQ(pos, refPos) << what;
            }

            ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0;
            int refDir = -1;
            // Both positions are reset so that a value left by the previous scan cannot pass for a
            // result. Position and direction are compared only when a fit was found.
            pos = refPos = eng::Vec2(-1, -1);
            const bool got = board->testGetFirstAvailablePosForCellByRotate(piece, pos, dir);
            ASSERT_EQ(got, refFirstByRotate(piece, refPos, refDir)) << what;
            if (got) {
                ASSERT_EQ(pos, refPos) << what;
                ASSERT_EQ(static_cast<int>(dir), refDir) << what;
            }
        }
    }
    for (Cell* p : pieces) p->release();
}

TEST_F(GameBoardScanTest, NineSquarePieceOnAnEmptyBoardStopsAtTheSecondHead) {
    Cell* big = Cell::create(17, 1, ROTATE_DIRECTION_0, false);
    eng::Vec2 pos;
    bool multiple = false;
    EXPECT_FALSE(board->testGetSingleAvailablePosForCell(big, pos, multiple));
    EXPECT_TRUE(multiple);
    // The head is the centre of the three-by-three piece, so the first fit is (1, 1) and the
    // second (1, 2). Vec2 carries the row in x and the column in y.
    EXPECT_EQ(pos, eng::Vec2(1, 2));

    // Exactly one room left: (8, 8) as the head.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (r < 7 || c < 7)
                put(r, c);
    EXPECT_TRUE(board->testGetSingleAvailablePosForCell(big, pos, multiple));
    EXPECT_FALSE(multiple);
    EXPECT_EQ(pos, eng::Vec2(8, 8));
    // Filling one corner of the room leaves no fit at all. The scan returns false again, but this
    // time with multiple false, which is how a caller tells none from several.
    put(9, 9);
    EXPECT_FALSE(board->testGetSingleAvailablePosForCell(big, pos, multiple));
    EXPECT_FALSE(multiple);
}

TEST_F(GameBoardScanTest, SimpleQueriesAndTheirEdges) {
    EXPECT_FALSE(board->isBoardEmptyFor({}));
    EXPECT_FALSE(board->isBoardEmptyFor({Pos(10, 0, 0)}));
    EXPECT_FALSE(board->isBoardEmptyFor({Pos(0, -1, 0)}));
    // A list may name squares far apart; here two opposite corners are both free.
    EXPECT_TRUE(board->isBoardEmptyFor({Pos(0, 0, 0), Pos(9, 9, 0)}));
    fillRowExcept(4, {});
    EXPECT_TRUE(board->canClearRow(4));
    EXPECT_FALSE(board->canClearRow(5));
    EXPECT_FALSE(board->canClearRow(10));
    EXPECT_FALSE(board->canClearCol(3));
    // A square can be cleared if its row is full, even though column 3 holds nothing else.
    // Removing that one square below makes both the square and the row fail.
    EXPECT_TRUE(board->canClearGird(4, 3));
    board->resetGirdsAndClearStones(4, 3);
    EXPECT_FALSE(board->canClearGird(4, 3));
    EXPECT_FALSE(board->canClearRow(4));
    EXPECT_FALSE(board->testCanPlayCell(nullptr, true));
}

TEST_F(GameBoardScanTest, RotationCountsOnlyWithARotationOrEnoughSteps) {
    // Only vertical room: column 9 free, every row blocked elsewhere.
    for (int r = 0; r < 10; ++r) fillRowExcept(r, {9});
    Cell* flat = trayPiece(0, 11);  // HXXX
    RotateButton* rb = touch->getRotateButton();
    const struct {
        int rotations, steps;
        bool fits;
    } cases[] = {{0, 0, false}, {0, 5, false}, {0, 6, true}, {1, 0, true}};
    for (const auto& c : cases) {
        rb->setRotateNum(c.rotations);
        rb->setCurSteps(c.steps);
        EXPECT_EQ(board->testCanPlayCell(flat, true), c.fits) << c.rotations << "/" << c.steps;
        // With rotation switched off, the stored rotations and steps must make no difference.
        EXPECT_FALSE(board->testCanPlayCell(flat, false));
        EXPECT_EQ(board->testHasLoactionToPlayCells(true), c.fits);
    }
    trayPiece(1, 10);  // the upright one fits as it is
    EXPECT_TRUE(board->testHasLoactionToPlayCells(false));
    // Only the flat piece is stuck so far. It counts as stuck although the last case left one
    // rotation, so this query judges pieces unturned.
    EXPECT_FALSE(board->testHasTwoDisabledCell());
    // Nine squares cannot fit into a column one wide, so this is the second stuck piece, while the
    // upright one still fits.
    trayPiece(2, 17);
    EXPECT_TRUE(board->testHasTwoDisabledCell());

    GameLayerData::getIntance()->setTouchBoard(nullptr);
    EXPECT_FALSE(board->testCanPlayCell(flat, false)) << "no tray, no answer but false";
}

}  // namespace
