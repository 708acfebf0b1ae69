#pragma once
// One day's puzzle, or one day's interrupted game.

#include <cstdint>
#include <string>
#include <vector>

struct ChallengeInfo {
    std::string dateKey = "1970,01,01";
    int32_t score = 0;  // target score of a puzzle; score reached in a saved game
    // Per board square, index row * 10 + column. Lists read from outside may be shorter than 100;
    // missing squares are empty.
    std::vector<int8_t> levels;   // 0 = empty, else retain level + 1
    std::vector<int8_t> colours;  // picture number, 0 = empty
    std::vector<int8_t> stars;    // 1 where the square carries a star
    std::vector<int32_t> trayTypes;
    std::vector<int32_t> trayColours;
    std::vector<std::vector<bool>> trayStars;
    std::vector<std::vector<int32_t>> spareLists;
    int32_t transferType = -1;
    int32_t rotateSteps = 0;
    int32_t rotateCount = 0;
};
