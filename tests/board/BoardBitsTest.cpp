// The bit-parallel placement test against a plain per-head scan on random boards.
#include <gtest/gtest.h>

#include <random>

#include "board/BoardBits.h"
#include "board/CellShapes.h"

namespace {

// Gives the reference answer one head at a time: it turns each offset, adds it to the head cell,
// and stops at the first square off the board or on an occupied cell. The bounds come first in the
// condition, so occ is never read outside 0..9.
bool plainFits(const bool occ[10][10], const CellShapes::Layout& l, int turn, int r, int c) {
    for (int i = 0; i < l.count; ++i) {
        const CellShapes::Offset o = CellShapes::turnOffset(l.offs[i], turn);
        const int rr = r + o.dRow, cc = c + o.dCol;
        if (rr < 0 || rr > 9 || cc < 0 || cc > 9 || occ[rr][cc])
            return false;
    }
    return true;
}

TEST(BoardBits, FitsMatchesAPlainScanOnRandomBoards) {
    // The fixed seed makes a failing round fail again with the same board.
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        const double fill = (round % 20) / 20.0;  // 0 % to 95 %
        bool occ[10][10];
        BoardBits::Mask m = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                occ[r][c] = std::uniform_real_distribution<double>(0, 1)(rng) < fill;
                if (occ[r][c])
                    m |= BoardBits::bitAt(r, c);
            }
        // The complement can also set bits beyond the 100 cells; the AND keeps free to cells of
        // the board.
        const BoardBits::Mask free = ~m & BoardBits::allCells();
        for (int type = 0; type < 40; ++type) {
            for (int dir = 0; dir < 4; ++dir) {
                const CellShapes::Layout l = CellShapes::layoutOf(type, dir);
                for (int turn = 0; turn < 4; ++turn) {
                    // One mask answers for all 100 heads, so it is computed once per turn and then
                    // compared cell by cell.
                    const BoardBits::Mask fit =
                        BoardBits::fits(BoardBits::makeShape(l.offs, l.count, turn), free);
                    for (int r = 0; r < 10; ++r)
                        for (int c = 0; c < 10; ++c)
                            ASSERT_EQ(BoardBits::test(fit, r, c), plainFits(occ, l, turn, r, c))
                                << "type " << type << " dir " << dir << " turn " << turn << " head " << r
                                << "," << c << " round " << round;
                }
            }
        }
    }
}

TEST(BoardBits, LowestIndexAndCountAcrossTheWordBoundary) {
    EXPECT_EQ(BoardBits::lowestIndex(BoardBits::bitAt(9, 9)), 99);
    // Index is row * 10 + column: (6, 4) is 64 and (9, 0) is 90, so both lie past the first 64
    // indices and the lower must win.
    EXPECT_EQ(BoardBits::lowestIndex(BoardBits::bitAt(6, 4) | BoardBits::bitAt(9, 0)), 64);
    EXPECT_EQ(BoardBits::popCount(BoardBits::allCells()), 100);
    EXPECT_FALSE(BoardBits::any(BoardBits::allCells() & ~BoardBits::allCells()));
}

}  // namespace
