#pragma once
// How a bot plays an activity level: the headless rules of a placement (the squares land, the full
// rows and columns through a placed square clear, an iced square loses a layer per cleared line, a
// gem without ice is collected, the points) and the value of the position a placement leaves,
// which chases the gems the goal still wants. Pure arithmetic on the 100-bit board, so the level
// designer (tools/activitygen) and the app's --autoplay judge a move the same way.

#include <cstdint>
#include <vector>

#include "board/BoardBits.h"

namespace ActivityBotRule {

constexpr int kGemPictures = 9;  // gem pictures are 1 to 8; index 0 is unused

struct Position {
    BoardBits::Mask occ = 0;
    int8_t levels[BoardBits::kCells] = {};  // 0 empty, else 1 + layers of ice
    int8_t gem[BoardBits::kCells] = {};     // gem picture of a gem square, 0 for a plain one
    int score = 0;
    int collected[kGemPictures] = {};
};

// One gem the goal still wants `missing` more of.
struct Want {
    int file = 0;
    int missing = 0;
};

// Puts the shape's squares at head + shift (square `gemSquare` a gem of picture `gemFile`, or none
// for -1), resolves the placement and returns its points.
int apply(Position& p, const BoardBits::Shape& shape, int head, int gemSquare = -1, int gemFile = 0);
// Free-cell edges along rows and columns (the board's edge counts as occupied) and closed-in holes.
int roughness(BoardBits::Mask occ);
// The value of `after`, reached from `before` by a placement worth `points`: points and a smooth
// free space, and on a gem goal the wanted gems collected and the lines through wanted gems that
// are close to full.
long judge(const Position& before, const Position& after, int points, const std::vector<Want>& wants);

}  // namespace ActivityBotRule
