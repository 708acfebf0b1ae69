/*
 * Plays one placement on a 100-bit board and puts a number on the position it leaves. apply
 * changes the caller's Position in place and returns the points; judge compares that result with a
 * copy taken before the call, so the caller has to keep one. The row, column and edge masks come
 * from one table that is built on first use and only read afterwards.
 */
#include "activity/ActivityBotRule.h"

#include <algorithm>

namespace ActivityBotRule {

namespace {

using BoardBits::Mask;

const Mask kRow0 = (Mask(1) << 10) - 1;

Mask rowMask(int r) {
    return kRow0 << (r * 10);
}

struct Lines {
    Mask rows[10], cols[10];
    Mask notLeftCol = 0, notRightCol = 0;
    Lines() {
        for (int k = 0; k < 10; ++k) {
            rows[k] = rowMask(k);
            cols[k] = 0;
            for (int r = 0; r < 10; ++r) cols[k] |= BoardBits::bitAt(r, k);
        }
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                if (c != 0)
                    notLeftCol |= BoardBits::bitAt(r, c);
                if (c != 9)
                    notRightCol |= BoardBits::bitAt(r, c);
            }
    }
};

const Lines& lines() {
    static const Lines l;
    return l;
}

int lineBonus(int n) {
    static const int kBonus[] = {0, 100, 300, 600, 1000, 1500};
    return n < 1 ? 0 : n > 5 ? 2100 : kBonus[n];
}

}  // namespace

int apply(Position& g, const BoardBits::Shape& s, int head, int gemSquare, int gemFile) {
    int rowsHit[10] = {}, colsHit[10] = {};
    for (int i = 0; i < s.count; ++i) {
        const int k = head + s.shift[i];
        g.occ |= Mask(1) << k;
        g.levels[k] = 1;
        g.gem[k] = static_cast<int8_t>(i == gemSquare ? gemFile : 0);
        rowsHit[k / 10] = 1;
        colsHit[k % 10] = 1;
    }
    const Lines& L = lines();
    // Full lines are gathered before anything is cleared; clearing a row at once would open a gap
    // in a full column that crosses it.
    Mask full[20];
    int n = 0;
    for (int r = 0; r < 10; ++r)
        if (rowsHit[r] && (g.occ & L.rows[r]) == L.rows[r])
            full[n++] = L.rows[r];
    for (int c = 0; c < 10; ++c)
        if (colsHit[c] && (g.occ & L.cols[c]) == L.cols[c])
            full[n++] = L.cols[c];
    // A crossing of two full lines is visited twice: level 3 ends at 1 and stays, level 2 drops to
    // 1 and then clears. A plain square leaves g.occ on the first visit, so the second skips it.
    for (int i = 0; i < n; ++i) {
        Mask m = full[i] & g.occ;
        while (m) {
            const int k = BoardBits::lowestIndex(m);
            m &= m - 1;
            if (g.levels[k] > 1) {
                --g.levels[k];
                continue;
            }
            if (g.gem[k] > 0 && g.gem[k] < kGemPictures)
                ++g.collected[g.gem[k]];
            g.levels[k] = 0;
            g.gem[k] = 0;
            g.occ &= ~(Mask(1) << k);
        }
    }
    const int points = s.count * 10 + lineBonus(n);
    g.score += points;
    return points;
}

int roughness(Mask occ) {
    const Lines& L = lines();
    const Mask freeCells = ~occ & BoardBits::allCells();
    // The shift lays each square's left neighbour over it. Column 0 would receive column 9 of the
    // row below, so it is masked out and then set as occupied, like a wall.
    const Mask leftOcc = ((occ << 1) & L.notLeftCol) | ~L.notLeftCol;
    const Mask rightOcc = ((occ >> 1) & L.notRightCol) | ~L.notRightCol;
    const Mask downOcc = (occ << 10) | kRow0;
    const Mask upOcc = (occ >> 10) | rowMask(9);
    const int h = BoardBits::popCount(freeCells & leftOcc) + BoardBits::popCount(freeCells & rightOcc);
    const int v = BoardBits::popCount(freeCells & downOcc) + BoardBits::popCount(freeCells & upOcc);
    // A free cell closed on four sides adds 2 + 2 + 6 = 10, which costs 100 in judge.
    const int holes = BoardBits::popCount(freeCells & leftOcc & rightOcc & downOcc & upOcc);
    return h + v + holes * 6;
}

long judge(const Position& before, const Position& after, int points, const std::vector<Want>& wants) {
    long value = points * 4L - roughness(after.occ) * 10L;
    const Lines& L = lines();
    for (const Want& w : wants) {
        if (w.missing <= 0 || w.file < 1 || w.file >= kGemPictures)
            continue;
        const int got = std::min(w.missing, after.collected[w.file] - before.collected[w.file]);
        value += got * 900L;
        Mask gems = 0;
        for (int k = 0; k < BoardBits::kCells; ++k)
            if (after.gem[k] == w.file)
                gems |= Mask(1) << k;
        for (int r = 0; r < 10; ++r) {
            if (gems & L.rows[r]) {
                const int f = BoardBits::popCount(after.occ & L.rows[r]);
                // Squaring favours nearly full lines: 9 filled squares add 243, 5 add only 75.
                value += f * f * 3L;
            }
            if (gems & L.cols[r]) {
                const int f = BoardBits::popCount(after.occ & L.cols[r]);
                value += f * f * 3L;
            }
        }
    }
    return value;
}

}  // namespace ActivityBotRule
