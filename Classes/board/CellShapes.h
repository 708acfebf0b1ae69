#pragma once
// The catalogue of the 40 piece shapes: squares as offsets from the head square, the head's place in
// the piece, the box numbers and what a clockwise turn gives. Pure data and arithmetic, so the board
// scans and the tests can use it without building any node.

#include "board/Pos.h"

namespace CellShapes {

constexpr int kTypeCount = 40;
constexpr int kMaxSquares = 9;
constexpr int kPitch = 66;

struct Offset {
    int dRow = 0;
    int dCol = 0;
};

// One piece type laid out for one direction.
struct Layout {
    int count = 1;             // squares, head first
    Offset offs[kMaxSquares];  // offs[0] is the head (0, 0)
    float headX = 0.f;         // head square's position in the piece, pixels
    float headY = 0.f;
    int colGirdsNum = 0;  // box height in squares (three types exchange it with the width)
    int rowGirdsNum = 0;  // box width in squares
};

enum class DirKind { Ignored, HalfTurn, QuarterTurns };

bool isValidType(int type);
DirKind dirKindOf(int type);
// Types whose layout only knows directions 0 and 2 see 1 and 3 as 0 (the piece's own clean-up).
int cleanDirection(int type, int dir);
// Layout of `type` in direction `dir`; a type outside 0..39 gives the head square alone and box
// numbers 0.
Layout layoutOf(int type, int dir);
// What `rotate` makes of (type, dir): the clockwise quarter turn as another (type, dir). Type 0 and
// unknown types stay as they are.
void rotated(int type, int dir, int& newType, int& newDir);
// An offset turned as the board's turned placement test turns it: 1 counter-clockwise quarter,
// 2 half, 3 clockwise quarter; other values leave it.
Offset turnOffset(const Offset& o, int dir);

}  // namespace CellShapes
