/*
 * Bit searches on the two 64-bit halves of a mask, and the turning of square offsets into shifts
 * and allowed head cells.
 */
#include "board/BoardBits.h"

#include <algorithm>

namespace BoardBits {

int lowestIndex(Mask m) {
    const auto lo = static_cast<uint64_t>(m);
    // The builtin is undefined for 0, hence the test. Bit 75 (row 7, col 5) leaves the low half
    // empty and gives 64 + 11.
    if (lo)
        return __builtin_ctzll(lo);
    return 64 + __builtin_ctzll(static_cast<uint64_t>(m >> 64));
}

int popCount(Mask m) {
    return __builtin_popcountll(static_cast<uint64_t>(m)) +
           __builtin_popcountll(static_cast<uint64_t>(m >> 64));
}

Shape makeShape(const CellShapes::Offset* offs, int count, int turn) {
    Shape s;
    s.count = std::min(count, CellShapes::kMaxSquares);
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (int i = 0; i < s.count; ++i) {
        const CellShapes::Offset o = CellShapes::turnOffset(offs[i], turn);
        s.shift[i] = o.dRow * kSide + o.dCol;
        minR = std::min(minR, o.dRow);
        maxR = std::max(maxR, o.dRow);
        minC = std::min(minC, o.dCol);
        maxC = std::max(maxC, o.dCol);
    }
    // Three squares in a row (columns 0 to 2) allow head columns 0 to 7, so 80 heads. Without this
    // limit a shift would run on into the next row.
    for (int r = -minR; r <= kSide - 1 - maxR; ++r)
        for (int c = -minC; c <= kSide - 1 - maxC; ++c) s.heads |= bitAt(r, c);
    return s;
}

}  // namespace BoardBits
