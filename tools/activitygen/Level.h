#pragma once
// The activity level designer: start layouts from patterns with ice and gems, a headless game of
// the activity board's rules (lines through placed squares clear, ice takes a layer per line, gems
// are collected, the tray hands out one gem per refill while a goal still lacks them), a bot that
// plays it chasing the goal, and goals chosen from the bot's games. Pure computation, deterministic.

#include <cstdint>
#include <string>
#include <vector>

namespace activitygen {

// The activity generator's draw rules (the "levels" part of its JSON file).
struct DrawRule {
    int min = 0;
    int max = -1;
    std::vector<int> weights;
};
struct DrawConfig {
    std::vector<std::vector<int>> groups;
    std::vector<DrawRule> levels;
};
bool parseDrawConfig(const std::string& json, DrawConfig& out, std::string& error);

struct Target {
    int file = 0;   // gem picture number 1..8
    int count = 0;  // gems to collect
};

struct LevelPlan {
    int level = 0;
    int type = 1;  // 1 score, 2 collection
    int targetScore = 0;
    std::vector<Target> targets;
    int codes[100] = {};  // square codes of the start layout (tens = picture, units = kind)
    const char* pattern = "";
    const char* step = "";  // "ramp", "breather" or "peak"
    double difficulty = 0;
    int iceSquares = 0;
    int gemSquares = 0;
    int pieceCap = 0;
    double wantShare = 0;    // the share of games the step aims at
    double designShare = 0;  // what the design games won at the final goal
    int checkWins = 0;       // check games (their own seeds) that won
    int checkGames = 0;
};

constexpr int kLevels = 80;
constexpr int kThemes = 4;  // one design per quarter of the year
constexpr int kDesignGames = 10;
constexpr int kCheckGames = 12;

// The whole level: layout, goal from the design games, and the check games' win share.
LevelPlan planLevel(int theme, int level, const DrawConfig& config);
// One bot game of a level; true when it reaches the goal.
bool playLevel(const LevelPlan& plan, const DrawConfig& config, uint64_t seed);
// The record of a level in the level file.
std::string levelRecord(const LevelPlan& plan);

}  // namespace activitygen
