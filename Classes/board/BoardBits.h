#pragma once
// The board's occupancy as one 100-bit mask (bit row * 10 + col), and piece shapes as shift lists,
// so a placement scan tests every head cell of a shape at once: a head fits where the free mask,
// shifted back by each square's offset, is set for all squares. No allocation anywhere.

#include <cstdint>

#include "board/CellShapes.h"

namespace BoardBits {

using Mask = unsigned __int128;

constexpr int kSide = 10;
constexpr int kCells = kSide * kSide;

inline constexpr Mask allCells() {
    return (Mask(1) << kCells) - 1;
}
inline constexpr Mask bitAt(int row, int col) {
    return Mask(1) << (row * kSide + col);
}
inline bool test(Mask m, int row, int col) {
    return ((m >> (row * kSide + col)) & 1) != 0;
}
inline bool any(Mask m) {
    return m != 0;
}
// Index of the lowest set bit; m must not be 0.
int lowestIndex(Mask m);
int popCount(Mask m);

// One piece laid out and turned: each square's offset as a bit shift, and the head cells where every
// square stays on the board.
struct Shape {
    int count = 0;
    int shift[CellShapes::kMaxSquares] = {};
    Mask heads = 0;
};

// `turn` turns the offsets as CellShapes::turnOffset does (0 = as laid out).
Shape makeShape(const CellShapes::Offset* offs, int count, int turn);

// Head cells where the shape lands on free cells only.
inline Mask fits(const Shape& s, Mask freeCells) {
    Mask m = s.heads;
    for (int i = 0; i < s.count && m; ++i) {
        const int k = s.shift[i];
        m &= k >= 0 ? (freeCells >> k) : (freeCells << -k);
    }
    return m;
}

}  // namespace BoardBits
