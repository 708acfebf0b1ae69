// The piece catalogue checked square by square: every type in every direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "board/CellShapes.h"

namespace {

using CellShapes::Layout;
using Cells = std::set<std::pair<int, int>>;

Cells cellsOf(const Layout& l) {
    Cells s;
    for (int i = 0; i < l.count; ++i) s.insert({l.offs[i].dRow, l.offs[i].dCol});
    return s;
}

Cells normalised(const Cells& in) {
    int minR = 99, minC = 99;
    for (const auto& p : in) {
        minR = std::min(minR, p.first);
        minC = std::min(minC, p.second);
    }
    Cells out;
    for (const auto& p : in) out.insert({p.first - minR, p.second - minC});
    return out;
}

// Squares per type, as the catalogue lists them.
const int kCount[40] = {1, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 9, 4, 4,
                        4, 4, 4, 4, 4, 4, 6, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5};

class CatalogueTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CatalogueTest, LayoutHeadBoxAndTurn) {
    const int type = std::get<0>(GetParam());
    const int dir = std::get<1>(GetParam());
    const Layout l = CellShapes::layoutOf(type, dir);

    ASSERT_EQ(l.count, kCount[type]);
    EXPECT_EQ(l.offs[0].dRow, 0);
    EXPECT_EQ(l.offs[0].dCol, 0);
    EXPECT_EQ(static_cast<int>(cellsOf(l).size()), l.count) << "a square listed twice";

    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (int i = 0; i < l.count; ++i) {
        minR = std::min(minR, l.offs[i].dRow);
        maxR = std::max(maxR, l.offs[i].dRow);
        minC = std::min(minC, l.offs[i].dCol);
        maxC = std::max(maxC, l.offs[i].dCol);
    }
    // The piece's origin is the centre of the shape's box (type 6 sits 17 pixels higher).
    EXPECT_FLOAT_EQ(l.headX, -(minC + maxC) * 33.f);
    EXPECT_FLOAT_EQ(l.headY, -(minR + maxR) * 33.f + (type == 6 ? 17.f : 0.f));

    int height = maxR - minR + 1, width = maxC - minC + 1;
    if (type == 26 || type == 27 || type == 38)
        std::swap(height, width);
    EXPECT_EQ(l.colGirdsNum, height);
    EXPECT_EQ(l.rowGirdsNum, width);

    // Directions that the type ignores lay it out as direction 0; a half turn negates in order.
    const Layout base = CellShapes::layoutOf(type, 0);
    const CellShapes::DirKind kind = CellShapes::dirKindOf(type);
    if (kind == CellShapes::DirKind::Ignored || (kind == CellShapes::DirKind::HalfTurn && dir != 2)) {
        for (int i = 0; i < l.count; ++i) {
            EXPECT_EQ(l.offs[i].dRow, base.offs[i].dRow);
            EXPECT_EQ(l.offs[i].dCol, base.offs[i].dCol);
        }
    } else if (kind == CellShapes::DirKind::HalfTurn) {
        for (int i = 0; i < l.count; ++i) {
            EXPECT_EQ(l.offs[i].dRow, -base.offs[i].dRow);
            EXPECT_EQ(l.offs[i].dCol, -base.offs[i].dCol);
        }
    }

    // rotate gives the clockwise quarter turn of the shape around the head.
    int nt = 0, nd = 0;
    CellShapes::rotated(type, dir, nt, nd);
    Cells turned;
    for (int i = 0; i < l.count; ++i) turned.insert({-l.offs[i].dCol, l.offs[i].dRow});
    if (type == 0) {
        EXPECT_EQ(nt, 0);
        EXPECT_EQ(nd, dir);
    } else if (kind == CellShapes::DirKind::HalfTurn && (dir == 1 || dir == 3)) {
        // Directions 1 and 3 of a half-turn type stay 1 and 3 through the pair, laid out as 0; these
        // shapes look the same after half a turn, so the turn is right up to where the head sits.
        EXPECT_EQ(normalised(cellsOf(CellShapes::layoutOf(nt, nd))), normalised(turned))
            << "type " << type << " dir " << dir;
    } else {
        EXPECT_EQ(cellsOf(CellShapes::layoutOf(nt, nd)), turned) << "type " << type << " dir " << dir;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndDirection, CatalogueTest,
                         ::testing::Combine(::testing::Range(0, 40), ::testing::Range(0, 4)));

TEST(CatalogueCycles, RotateFollowsTheListedCycles) {
    // (type, direction) -> (type, direction) for the cases the catalogue calls out.
    const struct {
        int type, dir, newType, newDir;
    } cases[] = {
        {1, 1, 2, 1},   {1, 0, 2, 0},   {2, 0, 1, 2},   {2, 2, 1, 0},   {3, 0, 4, 0},   {6, 0, 3, 0},
        {9, 3, 9, 0},   {12, 0, 36, 2}, {36, 2, 12, 2}, {16, 1, 13, 1}, {27, 2, 26, 0}, {32, 1, 33, 1},
        {33, 1, 32, 1}, {35, 0, 34, 2}, {39, 2, 39, 3}, {0, 2, 0, 2},   {40, 1, 40, 1}, {-1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        int nt = 0, nd = 0;
        CellShapes::rotated(c.type, c.dir, nt, nd);
        EXPECT_EQ(nt, c.newType) << c.type << "/" << c.dir;
        EXPECT_EQ(nd, c.newDir) << c.type << "/" << c.dir;
    }
}

TEST(CatalogueCycles, DirectionCleanUpAndUnknownTypes) {
    for (int t : {1, 2, 7, 8, 10, 11, 12, 26, 27, 36}) {
        EXPECT_EQ(CellShapes::cleanDirection(t, 1), 0);
        EXPECT_EQ(CellShapes::cleanDirection(t, 3), 0);
        EXPECT_EQ(CellShapes::cleanDirection(t, 2), 2);
    }
    for (int t : {9, 17, 32, 33, 34, 35, 3}) EXPECT_EQ(CellShapes::cleanDirection(t, 3), 3);

    const Layout bad = CellShapes::layoutOf(40, 0);
    EXPECT_EQ(bad.count, 1);
    EXPECT_EQ(bad.colGirdsNum, 0);
    EXPECT_EQ(bad.rowGirdsNum, 0);
}

TEST(CatalogueCycles, TurnedOffsetsOfType3WithDirection3AreType4) {
    const Layout three = CellShapes::layoutOf(3, 0);
    Cells turned;
    for (int i = 0; i < three.count; ++i) {
        const CellShapes::Offset o = CellShapes::turnOffset(three.offs[i], 3);
        turned.insert({o.dRow, o.dCol});
    }
    EXPECT_EQ(turned, cellsOf(CellShapes::layoutOf(4, 0)));
    // Directions outside 1..3 leave an offset as it is.
    const CellShapes::Offset o = CellShapes::turnOffset({2, -1}, 7);
    EXPECT_EQ(o.dRow, 2);
    EXPECT_EQ(o.dCol, -1);
}

}  // namespace
