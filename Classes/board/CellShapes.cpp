/*
 * Holds the piece shapes as a constant table and derives layouts and turns from it by arithmetic.
 * layoutOf copies a table row, applies the quarter turns its direction kind allows and measures
 * the box; rotated expresses a clockwise turn as another type and direction. Rows grow upwards and
 * columns to the right, which makes (row, col) to (-col, row) a clockwise turn. turnOffset counts
 * its quarter turns the other way round from layoutOf, so the two direction numbers must not be
 * mixed.
 */
#include "board/CellShapes.h"

#include <algorithm>

namespace CellShapes {
namespace {

// hx and hy are pixels at a pitch of 66. Type 1 has its head at y 33 and its other square one row
// below, at 33 - 66 = -33, so the two lie evenly about the piece's origin.
struct Def {
    int count;
    Offset offs[kMaxSquares - 1];  // after the head
    float hx, hy;
    DirKind kind;
    int rotateTo;
    bool swap02;  // the turn exchanges directions 0 and 2
};

// Ignored shapes other than type 0 turn by changing type (3, 4, 5, 6, then 3 again). HalfTurn
// shapes come in pairs and need the direction as well. QuarterTurns shapes keep their type and
// turn through the direction alone.
constexpr DirKind I = DirKind::Ignored;
constexpr DirKind H = DirKind::HalfTurn;
constexpr DirKind Q = DirKind::QuarterTurns;

// Direction 0 of every type, offsets in list order after the head.
// clang-format off
const Def kDefs[kTypeCount] = {
    /* 0 */ {1, {}, 0, 0, I, 0, false},
    /* 1 */ {2, {{-1, 0}}, 0, 33, H, 2, false},
    /* 2 */ {2, {{0, -1}}, 33, 0, H, 1, true},
    /* 3 */ {3, {{1, 0}, {0, 1}}, -33, -33, I, 4, false},
    /* 4 */ {3, {{0, 1}, {-1, 0}}, -33, 33, I, 5, false},
    /* 5 */ {3, {{-1, 0}, {0, -1}}, 33, 33, I, 6, false},
    /* 6 */ {3, {{0, -1}, {1, 0}}, 33, -16, I, 3, false},
    /* 7 */ {3, {{1, 0}, {-1, 0}}, 0, 0, H, 8, false},
    /* 8 */ {3, {{0, 1}, {0, -1}}, 0, 0, H, 7, true},
    /* 9 */ {4, {{0, 1}, {-1, 1}, {-1, 0}}, -33, 33, Q, 9, false},
    /* 10 */ {4, {{1, 0}, {2, 0}, {3, 0}}, 0, -99, H, 11, false},
    /* 11 */ {4, {{0, 1}, {0, 2}, {0, 3}}, -99, 0, H, 10, true},
    /* 12 */ {5, {{0, -1}, {0, -2}, {0, -3}, {0, -4}}, 132, 0, H, 36, true},
    /* 13 */ {5, {{0, 1}, {0, 2}, {-1, 2}, {-2, 2}}, -66, 66, I, 14, false},
    /* 14 */ {5, {{-1, 0}, {-2, 0}, {-2, -1}, {-2, -2}}, 66, 66, I, 15, false},
    /* 15 */ {5, {{0, -1}, {0, -2}, {1, -2}, {2, -2}}, 66, -66, I, 16, false},
    /* 16 */ {5, {{1, 0}, {2, 0}, {2, 1}, {2, 2}}, -66, -66, I, 13, false},
    /* 17 */ {9, {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}}, 0, 0, Q, 17, false},
    /* 18 */ {4, {{-1, 0}, {-1, 1}, {-1, 2}}, -66, 33, I, 19, false},
    /* 19 */ {4, {{0, -1}, {-1, -1}, {-2, -1}}, 33, 66, I, 20, false},
    /* 20 */ {4, {{1, 0}, {1, -1}, {1, -2}}, 66, -33, I, 21, false},
    /* 21 */ {4, {{0, 1}, {1, 1}, {2, 1}}, -33, -66, I, 18, false},
    /* 22 */ {4, {{-1, 0}, {-1, -1}, {-1, -2}}, 66, 33, I, 23, false},
    /* 23 */ {4, {{0, -1}, {1, -1}, {2, -1}}, 33, -66, I, 24, false},
    /* 24 */ {4, {{1, 0}, {1, 1}, {1, 2}}, -66, -33, I, 25, false},
    /* 25 */ {4, {{0, 1}, {-1, 1}, {-2, 1}}, -33, 66, I, 22, false},
    /* 26 */ {6, {{0, -1}, {1, -1}, {2, -1}, {2, 0}, {1, 0}}, 33, -66, H, 27, false},
    /* 27 */ {6, {{1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, -66, -33, H, 26, true},
    /* 28 */ {4, {{-1, -1}, {-1, 0}, {-1, 1}}, 0, 33, I, 29, false},
    /* 29 */ {4, {{1, -1}, {0, -1}, {-1, -1}}, 33, 0, I, 30, false},
    /* 30 */ {4, {{1, 1}, {1, 0}, {1, -1}}, 0, -33, I, 31, false},
    /* 31 */ {4, {{-1, 1}, {0, 1}, {1, 1}}, -33, 0, I, 28, false},
    /* 32 */ {4, {{-1, 0}, {-1, 1}, {-2, 1}}, -33, 66, H, 33, false},
    /* 33 */ {4, {{0, -1}, {-1, -1}, {-1, -2}}, 66, 33, H, 32, true},
    /* 34 */ {4, {{1, 0}, {1, 1}, {2, 1}}, -33, -66, H, 35, false},
    /* 35 */ {4, {{0, 1}, {-1, 1}, {-1, 2}}, -66, 33, H, 34, true},
    /* 36 */ {5, {{-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}}, 0, 132, H, 12, false},
    /* 37 */ {5, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, 0, 0, Q, 37, false},
    /* 38 */ {5, {{0, -1}, {1, -1}, {1, 1}, {0, 1}}, 0, -33, Q, 38, false},
    /* 39 */ {5, {{0, -1}, {1, 0}, {2, 0}, {0, 1}}, 0, -66, Q, 39, false},
};
// clang-format on

// These three are lifted by their width rather than their height while dragged.
bool exchangesBoxNumbers(int type) {
    return type == 26 || type == 27 || type == 38;
}

}  // namespace

bool isValidType(int type) {
    return type >= 0 && type < kTypeCount;
}

DirKind dirKindOf(int type) {
    return isValidType(type) ? kDefs[type].kind : DirKind::Ignored;
}

int cleanDirection(int type, int dir) {
    switch (type) {
        case 1:
        case 2:
        case 7:
        case 8:
        case 10:
        case 11:
        case 12:
        case 26:
        case 27:
        case 36:
            return (dir == 1 || dir == 3) ? 0 : dir;
        default:
            return dir;
    }
}

Layout layoutOf(int type, int dir) {
    Layout l;
    l.offs[0] = {0, 0};
    if (!isValidType(type))
        return l;
    const Def& d = kDefs[type];
    l.count = d.count;
    l.headX = d.hx;
    l.headY = d.hy;
    for (int i = 1; i < d.count; ++i) l.offs[i] = d.offs[i - 1];

    int turns = 0;  // clockwise quarter turns from direction 0
    // A direction the kind does not know leaves turns at 0, so the piece is laid out as direction
    // 0 rather than rejected.
    if (d.kind == DirKind::QuarterTurns && dir >= 1 && dir <= 3)
        turns = dir;
    if (d.kind == DirKind::HalfTurn && dir == 2)
        turns = 2;
    for (int t = 0; t < turns; ++t) {
        // The braces build a new Offset from the old values before assigning, so neither value is
        // lost. (1, 0), the square above the head, becomes (0, 1), the square to its right.
        for (int i = 0; i < l.count; ++i) l.offs[i] = {-l.offs[i].dCol, l.offs[i].dRow};
        // The head's place turns with the squares: type 1's (0, 33) becomes (33, 0), which is type
        // 2's.
        const float x = l.headX;
        l.headX = l.headY;
        l.headY = -x;
    }
    // Turning a head at x or y 0 leaves -0; keep plain zeros so positions compare equal.
    if (l.headX == 0.f)
        l.headX = 0.f;
    if (l.headY == 0.f)
        l.headY = 0.f;

    // Starting from 0 is exact, since the head at (0, 0) belongs to every layout. Type 10 spans
    // rows 0 to 3 and one column, giving 4 and 1.
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (int i = 0; i < l.count; ++i) {
        minR = std::min(minR, l.offs[i].dRow);
        maxR = std::max(maxR, l.offs[i].dRow);
        minC = std::min(minC, l.offs[i].dCol);
        maxC = std::max(maxC, l.offs[i].dCol);
    }
    l.colGirdsNum = maxR - minR + 1;
    l.rowGirdsNum = maxC - minC + 1;
    // Type 26 is three rows by two columns, so after the exchange it reports 2 and 3.
    if (exchangesBoxNumbers(type))
        std::swap(l.colGirdsNum, l.rowGirdsNum);
    return l;
}

void rotated(int type, int dir, int& newType, int& newDir) {
    newType = type;
    newDir = dir;
    if (!isValidType(type) || type == 0)
        return;
    const Def& d = kDefs[type];
    newType = d.rotateTo;
    if (d.kind == DirKind::QuarterTurns) {
        newDir = (dir + 1) % 4;
    } else if (d.swap02) {
        // Without the exchange a pair would repeat too early. From type 1 direction 0 the steps
        // are (2, 0), (1, 2), (2, 2) and (1, 0), so it takes four turns, not two, to restore the
        // piece.
        if (dir == 0)
            newDir = 2;
        else if (dir == 2)
            newDir = 0;
    }
}

Offset turnOffset(const Offset& o, int dir) {
    switch (dir) {
        case 1:
            // The opposite of a layoutOf step: (1, 0) goes to (0, -1), left of the head, where
            // layoutOf gives (0, 1). Case 3 is the one that matches a single layoutOf turn.
            return {o.dCol, -o.dRow};
        case 2:
            return {-o.dRow, -o.dCol};
        case 3:
            return {-o.dCol, o.dRow};
        default:
            return o;
    }
}

}  // namespace CellShapes
