// Pieces as nodes: building, directions, rotation with stars, copying and hit-testing.
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "engine/Random.h"

namespace {

using boardtest::BoardTest;
using CellTest = BoardTest;

// Keeps the squares in index order, so comparing two results checks the order as well as the
// shape.
std::vector<std::pair<int, int>> offsets(const Cell* c) {
    std::vector<std::pair<int, int>> out;
    for (const Pos& p : c->getGirdPosVec()) out.push_back({p.row, p.col});
    return out;
}

// Type 1 drops direction 1 to 0 when built. Its quarter turns then go (1, 0) to (2, 0) to (1, 2),
// and direction 2 negates the offsets, which moves the second square from row -1 to row 1.
TEST_F(CellTest, HalfTurnPieceIgnoresQuarterDirectionsAndRotatesThroughItsPair) {
    Cell* c = Cell::create(1, 2, ROTATE_DIRECTION_1, false);
    EXPECT_EQ(c->getRotateDirection(), ROTATE_DIRECTION_0);
    EXPECT_EQ(offsets(c), (std::vector<std::pair<int, int>>{{0, 0}, {-1, 0}}));  // H above X
    c->rotate();
    EXPECT_EQ(c->getType(), 2);
    EXPECT_EQ(c->getRotateDirection(), ROTATE_DIRECTION_0);
    c->rotate();
    EXPECT_EQ(c->getType(), 1);
    EXPECT_EQ(c->getRotateDirection(), ROTATE_DIRECTION_2);
    EXPECT_EQ(offsets(c), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));  // X above H
    EXPECT_EQ(c->getpreType(), 1);

    // Type 32 differs from type 1: it keeps direction 1 although it is laid out as direction 0, so
    // two turns through type 33 bring back (32, 1).
    Cell* z = Cell::create(32, 2, ROTATE_DIRECTION_1, false);
    EXPECT_EQ(offsets(z), offsets(Cell::create(32, 2, ROTATE_DIRECTION_0, false)));
    z->rotate();
    z->rotate();
    EXPECT_EQ(z->getType(), 32);
    EXPECT_EQ(z->getRotateDirection(), ROTATE_DIRECTION_1);
}

TEST_F(CellTest, QuarterTurnsWalkTheHeadRoundAndKeepTheStarOnItsIndex) {
    Cell* c = Cell::create(9, 4, ROTATE_DIRECTION_0, false);
    c->updateGridsStarStatus({false, true, false, false});
    // Head positions after each clockwise quarter turn of the 2 by 2 box, in pixels from its
    // centre. The head starts at (-33, 33), top left, so the fourth turn brings it back there.
    const std::vector<eng::Vec2> heads = {{33, 33}, {33, -33}, {-33, -33}, {-33, 33}};
    for (int turn = 0; turn < 4; ++turn) {
        c->rotate();
        EXPECT_EQ(c->getType(), 9);
        EXPECT_EQ(c->getHeadPosition(), heads[turn]) << "turn " << turn;
        EXPECT_EQ(c->getGridsStarStatus(), (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(static_cast<int>(c->getChildrenCount()), 4);
        EXPECT_EQ(c->getFileNum(), 4);
    }
    EXPECT_EQ(c->getRotateDirection(), ROTATE_DIRECTION_0);
    c->resetCell();
    EXPECT_EQ(c->getType(), 9);
}

TEST_F(CellTest, EveryTypeAndDirectionKeepsItsStarIndexThroughARotation) {
    for (int type = 0; type < 40; ++type) {
        for (int dir = 0; dir < 4; ++dir) {
            Cell* c = Cell::create(type, 2, static_cast<ROTATE_DIRECTION_TYPE>(dir), true);
            // The star goes on the last square, the index furthest from the head, so a rotation
            // that reorders the squares shows up for every type with more than one.
            std::vector<bool> stars(c->getGirdPosVec().size(), false);
            stars.back() = true;
            c->updateGridsStarStatus(stars);
            // Set before the turn, because the rotated piece must carry the unplaceable state over
            // to its squares.
            c->setIsPlaceaAvailable(false);
            c->rotate();
            EXPECT_EQ(c->getGridsStarStatus(), stars) << "type " << type << " dir " << dir;
            EXPECT_EQ(static_cast<int>(c->getChildrenCount()), c->getGirdCount());
            EXPECT_FALSE(c->getIsPlaceaAvailable());
            for (size_t i = 0; i < c->getGirdPosVec().size(); ++i) {
                const Pos& p = c->getGirdPosVec()[i];
                const Grid* g = c->getGridAt(i);
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->getShownPicture(), "cells/v1/jewel_disable.png")
                    << "the new squares look unplaceable";
                // Squares sit 66 pixels apart, counted from the head. For type 1 in direction 0
                // the head is at y = 33, so the square at row -1 is at -66 + 33 = -33.
                EXPECT_EQ(g->getPosition(), eng::Vec2(p.col * 66.f, p.row * 66.f) + c->getHeadPosition());
            }
        }
        GameCache::getInstance()->releaseAll();
    }
}

TEST_F(CellTest, NormalPieceHasAtMostOneStarAndNineInAHundredSquaresDrawOne) {
    int stars = 0;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        // Passing -1 leaves the colour to be drawn, and the drawn number has to be at least 1.
        Cell* single = Cell::create(0, -1, ROTATE_DIRECTION_0, true);
        stars += single->hasGridsCotainStar() ? 1 : 0;
        EXPECT_GE(single->getFileNum(), 1);
        Cell* big = Cell::create(17, -1, ROTATE_DIRECTION_0, true);
        int inBig = 0;
        for (bool s : big->getGridsStarStatus()) inBig += s ? 1 : 0;
        // Nine squares give many chances for a second star, so this piece tests the limit of one;
        // only the single squares count toward the rate.
        ASSERT_LE(inBig, 1);
        GameCache::getInstance()->releaseAll();
    }
    // With 3000 draws at 0.09 the standard deviation is about 0.005, so the tolerance of 0.02 is
    // nearly four of them.
    EXPECT_NEAR(stars / double(n), 0.09, 0.02);
}

TEST_F(CellTest, HeadCellTruncatesTowardZeroAndTouchRadiusFollowsScale) {
    Cell* c = Cell::create(0, 2, ROTATE_DIRECTION_0, false);
    // A single square has its head at the origin. -10 / 66 is about -0.15, which truncates to
    // column 0 where rounding down would give -1; 100 / 66 is about 1.5, which gives row 1.
    c->setPosition(-10, 100);
    EXPECT_EQ(c->getHeadPosOnGameBoard().col, 0);
    EXPECT_EQ(c->getHeadPosOnGameBoard().row, 1);

    c->setPosition(0, 0);
    c->setScale(0.5f);
    // At half scale the limit lies between 79 and 80 pixels from the piece, checked along both
    // axes.
    EXPECT_TRUE(c->isInTouch(eng::Vec2(79, 0)));
    EXPECT_FALSE(c->isInTouch(eng::Vec2(0, 80)));
}

TEST_F(CellTest, CoordsCarryTheSquaresAndTurnOnRequest) {
    Cell* c = Cell::create(3, 2, ROTATE_DIRECTION_0, false);
    const std::vector<Pos> plain = c->getCoodsByHeadCood(Pos(4, 4, 0));
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1].row, 5);
    EXPECT_EQ(plain[1].col, 4);
    // Pos carries the square's address as an integer, so a coordinate leads back to its Grid while
    // that Grid lives.
    EXPECT_EQ(plain[1].grid, reinterpret_cast<intptr_t>(c->getGridAt(1)));
    // Type 3 turned by direction 3 covers the cells of type 4. Sets are compared because the two
    // may list the same cells in a different order.
    const std::vector<Pos> turned = c->getCoodsByHeadCood(Pos(4, 4, 0), ROTATE_DIRECTION_3);
    Cell* four = Cell::create(4, 2, ROTATE_DIRECTION_0, false);
    std::set<std::pair<int, int>> a, b;
    for (const Pos& p : turned) a.insert({p.row, p.col});
    for (const Pos& p : four->getCoodsByHeadCood(Pos(4, 4, 0))) b.insert({p.row, p.col});
    EXPECT_EQ(a, b);
}

TEST_F(CellTest, CopyKeepsStarsPlaceAndOrderAndAnActivityTarget) {
    Cell* c = Cell::create(18, 5, ROTATE_DIRECTION_0, false);
    c->updateGridsStarStatus({false, false, true, false});
    c->setPosition(12, 34);
    c->setTag(2);
    c->setLocalZOrder(2);
    Cell* copy = c->copySelf();
    EXPECT_EQ(copy->getGridsStarStatus(), c->getGridsStarStatus());
    EXPECT_EQ(copy->getPosition(), c->getPosition());
    EXPECT_EQ(copy->getTag(), 2);
    EXPECT_EQ(copy->getLocalZOrder(), 2);
    EXPECT_EQ(copy->getFileNum(), 5);

    Cell* act = Cell::createActivityType(11, 3, 4, ROTATE_DIRECTION_0, true);
    // The target sits on a randomly chosen square, so the test asks for its index instead of
    // assuming one.
    const int k = act->getRandTargetIdex();
    ASSERT_GE(k, 0);
    EXPECT_TRUE(act->hasGridsCotainTarget());
    EXPECT_EQ(act->getGridsTargetStatus()[k], 4);
    Cell* actCopy = act->copySelf();
    // The copy turns into a normal piece but keeps target 4 on the same square, so the cell type
    // alone does not tell whether a piece carries a target.
    EXPECT_EQ(actCopy->getCellType(), CELL_TYPE_NORMAL);
    EXPECT_EQ(actCopy->getGridsTargetStatus()[k], 4);
}

}  // namespace
