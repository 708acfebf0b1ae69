#pragma once
// The daily puzzle designer: start boards from patterns, a headless game of the board's rules, a
// bot that plays it, and the target chosen from the bot's games. Pure computation, deterministic.

#include <cstdint>
#include <string>
#include <vector>

namespace challengegen {

// The challenge generator's draw rules (the "levels" and "force" parts of its JSON file).
struct DrawRule {
    int min = 0;
    int max = -1;  // -1: no upper bound
    std::vector<int> weights;
};
struct DrawConfig {
    std::vector<std::vector<int>> groups;
    std::vector<DrawRule> levels;
    std::vector<DrawRule> forces;
};
// False (with the reason) when the text is not a usable configuration.
bool parseDrawConfig(const std::string& json, DrawConfig& out, std::string& error);

struct Board {
    int8_t colours[100] = {};
    int8_t levels[100] = {};  // 0 = empty, n = n - 1 layers of ice
};

struct DayPlan {
    int year = 0, month = 0, day = 0;
    Board board;
    int16_t target = 0;
    const char* pattern = "";
    int iceSquares = 0;
    int maxLevel = 0;
    int reached = 0;       // design games that reached the target
    int checkReached = 0;  // check games (other seeds) that reached it
};

constexpr int kDesignSeeds = 5;
constexpr int kCheckSeeds = 3;
constexpr int kPieceCap = 90;  // a bot game ends after this many pieces at the latest

int daysInMonth(int year, int month);
// 0 = Monday ... 6 = Sunday.
int weekday(int year, int month, int day);
// The start board of a day (pattern, colours, ice growing over the week).
Board designBoard(int year, int month, int day, const char** patternName, int* iceSquares, int* maxLevel);
// The score a bot game reaches on that board with that seed.
int playBot(const Board& board, const DrawConfig& config, uint64_t seed);
// The whole day: board, target and the reached figures.
DayPlan planDay(int year, int month, int day, const DrawConfig& config);
// The 208-byte record of a day.
void writeRecord(const DayPlan& plan, unsigned char* out);

}  // namespace challengegen
