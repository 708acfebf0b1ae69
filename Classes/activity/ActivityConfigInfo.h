#pragma once
// One level of the current activity, and the same record as the snapshot of a level in progress.
// A level definition fills the goal and the start layout; a snapshot fills the board and the tray
// and copies the goal from the definition.

#include <vector>

struct ActivityConfigInfo {
    static constexpr int kScoreLevel = 1;
    static constexpr int kCollectLevel = 2;
    static constexpr int kTraySlots = 3;

    int level = 0;
    int levelType = 0;
    int targetScore = 0;  // score level: the score to reach
    int curScore = 0;     // snapshot of a score level: the score reached so far
    // Collection level: per target, the square code (tens = target file number) and the count.
    std::vector<int> mapTargetTypes;
    std::vector<int> mapTargetCounts;
    // Per board square, row-major (index = row * 10 + column, row 0 at the bottom).
    std::vector<int> boardFileNums;
    std::vector<int> boardActivityTypes;
    // Snapshot only: per tray slot the piece type and file number (-1 for an empty slot), and per
    // slot the target file number of each square of its piece (-1 for a square without target).
    std::vector<int> trayTypes;
    std::vector<int> trayFileNums;
    std::vector<std::vector<int>> trayTargets = std::vector<std::vector<int>>(kTraySlots);

    bool isScoreLevel() const { return levelType == kScoreLevel; }
    bool isCollectLevel() const { return levelType == kCollectLevel; }
    // The target file number of target i (its square code's tens part).
    int targetFileNum(size_t i) const { return i < mapTargetTypes.size() ? mapTargetTypes[i] / 10 : 0; }
};
