#pragma once
// Board position and the small shared board types.

#include <cstdint>

// A board position: row (0 = bottom), column (0 = left) and a third word that may carry the square
// that sits (or would sit) there. In a piece's own list row and column are offsets from the head.
struct Pos {
    int32_t row = 0;
    int32_t col = 0;
    intptr_t grid = 0;  // a Grid* when set, else 0

    Pos() = default;
    Pos(int32_t r, int32_t c, intptr_t g = 0) : row(r), col(c), grid(g) {}
    bool operator==(const Pos& o) const { return row == o.row && col == o.col && grid == o.grid; }
};

// A piece's direction, 0 to 3.
enum ROTATE_DIRECTION_TYPE : int {
    ROTATE_DIRECTION_0 = 0,
    ROTATE_DIRECTION_1 = 1,
    ROTATE_DIRECTION_2 = 2,
    ROTATE_DIRECTION_3 = 3,
};

// The kind of a square or of a piece.
enum CELL_TYPE : int {
    CELL_TYPE_NORMAL = 0,
    CELL_TYPE_GUIDE = 1,
    CELL_TYPE_ACTIVITY = 2,
};
