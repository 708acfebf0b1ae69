/*
 * Designs levels as a pure function of theme, level number and draw configuration. planLevel draws
 * a start layout and guesses a goal, then has playLevel run whole bot games and scales the goal
 * until the share of wins is near the wanted one; further games on other seeds then test the
 * result. Every game starts from the plan's codes and changes only its own Position. The random
 * draws come from Rng streams with fixed seeds, so adding, dropping or reordering a draw changes
 * everything that follows it in that stream.
 */
#include "Level.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "activity/ActivityBotRule.h"
#include "board/BoardBits.h"
#include "board/CellShapes.h"

namespace activitygen {

namespace {

using BoardBits::Mask;

// Plain squares' colours: the jewel pictures "cells/v1/jewel_1.png" .. "jewel_7.png".
constexpr int kJewelColours = 7;

// SplitMix64: small, fast and the same on every machine.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // For n <= 0 this returns 0 without advancing the stream, so such a call leaves the later
    // draws as they were.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Keeps the top 53 bits and divides by 2^53, which a double holds exactly, so the result is at
    // least 0 and below 1.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

// Theme 0, level 5 gives 1005 before the multiplication. With levels below 1000 no two theme and
// level pairs share that number, and the salts in use are far smaller than the multiplier, so the
// seeds of different levels don't meet.
uint64_t levelSeed(int theme, int level, uint64_t salt) {
    return (static_cast<uint64_t>(theme + 1) * 1000 + static_cast<uint64_t>(level)) * 0x100000001B3ull + salt;
}

// A value that is no array gives an empty list, and entries that are no integers are left out, so
// the result can be shorter than the input.
std::vector<int> intList(const rapidjson::Value& v) {
    std::vector<int> out;
    if (v.IsArray())
        for (const auto& x : v.GetArray())
            if (x.IsInt())
                out.push_back(x.GetInt());
    return out;
}

// ---- the headless level ---------------------------------------------------------------------------
using Game = ActivityBotRule::Position;

// A default piece counts as used, so a tray slot can't be played before drawPiece has filled it.
struct Piece {
    BoardBits::Shape shape;
    int gemSquare = -1;  // index of the square that carries a gem
    int gemFile = 0;
    bool used = true;
};

// Changes g in place and returns the points; the bot calls it on copies to try a move and on the
// real game to make it.
int applyMove(Game& g, const Piece& p, int head) {
    return ActivityBotRule::apply(g, p.shape, head, p.gemSquare, p.gemFile);
}

int onBoard(const Game& g, int file) {
    int n = 0;
    for (int k = 0; k < 100; ++k) n += g.gem[k] == file ? 1 : 0;
    return n;
}

// The generator's draw: a group by the weights of the score's band, a type of the group.
Piece drawPiece(const DrawConfig& cfg, int score, Rng& rng, bool single) {
    int type = 0;
    const std::vector<int>* weights = nullptr;
    // The first band that holds the score wins, so the order of the rules matters where bands
    // overlap. A negative max leaves the band open at the top.
    for (const DrawRule& r : cfg.levels)
        if (score >= r.min && (r.max < 0 || score <= r.max)) {
            weights = &r.weights;
            break;
        }
    // Type 0 stands when no band matches, when the caller asks for a single, or when the weights
    // add up to 0.
    if (weights && !single) {
        int total = 0;
        for (size_t k = 0; k < weights->size() && k < cfg.groups.size(); ++k) total += (*weights)[k];
        int pick = rng.below(total);
        // Walks the weights until the pick falls below zero. With weights 2, 3, 5 and a pick of 4:
        // 4 - 2 = 2, then 2 - 3 = -1, so the second group is taken.
        for (size_t k = 0; k < weights->size() && k < cfg.groups.size() && total > 0; ++k) {
            pick -= (*weights)[k];
            if (pick < 0) {
                const std::vector<int>& grp = cfg.groups[k];
                type = grp[static_cast<size_t>(rng.below(static_cast<int>(grp.size())))];
                break;
            }
        }
    }
    const int dir = CellShapes::cleanDirection(type, rng.below(4));
    const CellShapes::Layout lay = CellShapes::layoutOf(type, dir);
    Piece p;
    p.shape = BoardBits::makeShape(lay.offs, lay.count, 0);
    p.used = false;
    return p;
}

// enoughAtStart runs parallel to targets: entry i tells whether the start layout alone holds
// enough gems for target i.
struct Goal {
    int type = 1;
    int targetScore = 0;  // 0: never reached (design games)
    std::vector<Target> targets;
    std::vector<bool> enoughAtStart;
};

// A score goal of 0 and a collection goal without targets both count as not won, so such a game
// runs until nothing fits or the cap is reached.
bool won(const Game& g, const Goal& goal) {
    if (goal.type == 1)
        return goal.targetScore > 0 && g.score >= goal.targetScore;
    for (const Target& t : goal.targets)
        if (g.collected[t.file] < t.count)
            return false;
    return !goal.targets.empty();
}

// The gem the next refill carries, or 0: the first goal still short counting the board's gems.
int supplyFile(const Game& g, const Goal& goal) {
    // The refills start carrying gems only for a goal the start layout did not cover. With a count
    // of 5, 2 collected and 2 on the board, 4 < 5 asks for one more; a third on the board would
    // stop the supply. The second loop then takes the first short target of the whole list.
    bool need = false;
    for (size_t i = 0; i < goal.targets.size(); ++i)
        if (!goal.enoughAtStart[i] &&
            g.collected[goal.targets[i].file] + onBoard(g, goal.targets[i].file) < goal.targets[i].count)
            need = true;
    if (!need)
        return 0;
    for (const Target& t : goal.targets)
        if (g.collected[t.file] + onBoard(g, t.file) < t.count)
            return t.file;
    return 0;
}

// What the bot thinks of a position: the shared rule, wanting what the goal still lacks.
long judge(const Game& before, const Game& after, int points, const Goal& goal) {
    // The wants come from the position before the move, so all moves tried in one turn are
    // measured against the same needs. A score goal passes an empty list.
    std::vector<ActivityBotRule::Want> wants;
    if (goal.type == 2)
        for (const Target& t : goal.targets) wants.push_back({t.file, t.count - before.collected[t.file]});
    return ActivityBotRule::judge(before, after, points, wants);
}

// Only sets squares and clears none, so g must be a fresh game. Code 34 is file 3, kind 4: four
// levels and no gem. Code 37 has kind 7: 7 - 4 = 3 levels and gem 3. Code 0 leaves the square
// empty.
void startGame(const int* codes, Game& g) {
    for (int k = 0; k < 100; ++k) {
        const int file = codes[k] / 10, kind = codes[k] % 10;
        if (file < 1 || kind < 1)
            continue;
        g.occ |= Mask(1) << k;
        g.levels[k] = static_cast<int8_t>(kind >= 5 ? kind - 4 : kind);
        g.gem[k] = static_cast<int8_t>(kind >= 5 ? file : 0);
    }
}

// Plays until the goal, no fit, or the piece cap. Returns the game as it ended.
Game play(const int* codes, const Goal& goal, const DrawConfig& cfg, uint64_t seed, int cap, bool* isWon) {
    Rng rng(seed);
    Game g;
    startGame(codes, g);
    Piece tray[3];
    int left = 0, pieces = 0;
    bool first = true;
    *isWon = false;
    while (pieces < cap) {
        if (left == 0) {
            // The first tray of a level carries no gem; later refills may carry one.
            const int file = first ? 0 : supplyFile(g, goal);
            const int slot = file ? rng.below(3) : -1;
            const Mask freeCells = ~g.occ & BoardBits::allCells();
            // If none of the three pieces fits, the whole tray is drawn once more with type 0
            // forced into the first slot; the gem keeps its file and slot. The first tray is kept
            // as drawn, whether it fits or not.
            for (int attempt = 0; attempt < 2; ++attempt) {
                bool anyFits = false;
                for (int s = 0; s < 3; ++s) {
                    tray[s] = drawPiece(cfg, g.score, rng, attempt == 1 && s == 0);
                    if (s == slot) {
                        tray[s].gemSquare = rng.below(tray[s].shape.count);
                        tray[s].gemFile = file;
                    }
                    anyFits = anyFits || BoardBits::fits(tray[s].shape, freeCells);
                }
                if (anyFits || first)
                    break;
            }
            left = 3;
            first = false;
        }
        int bestSlot = -1, bestHead = 0;
        long bestValue = 0;
        const Mask freeCells = ~g.occ & BoardBits::allCells();
        // Greedy search over each unused piece and each place it fits, one move deep. A later move
        // must be strictly better, so ties go to the lowest slot and then the lowest head index,
        // which keeps games repeatable.
        for (int s = 0; s < 3; ++s) {
            if (tray[s].used)
                continue;
            Mask heads = BoardBits::fits(tray[s].shape, freeCells);
            while (heads) {
                const int h = BoardBits::lowestIndex(heads);
                // Clears the lowest set bit, the one just read, so the loop ends after the last
                // head.
                heads &= heads - 1;
                Game trial = g;
                const int points = applyMove(trial, tray[s], h);
                const long value = judge(g, trial, points, goal);
                if (bestSlot < 0 || value > bestValue) {
                    bestSlot = s;
                    bestHead = h;
                    bestValue = value;
                }
            }
        }
        // No remaining piece fits anywhere: the game is over and isWon stays false.
        if (bestSlot < 0)
            break;
        applyMove(g, tray[bestSlot], bestHead);
        tray[bestSlot].used = true;
        --left;
        ++pieces;
        if (won(g, goal)) {
            *isWon = true;
            break;
        }
    }
    return g;
}

// ---- layouts ------------------------------------------------------------------------------------
using Cells = bool[100];

// Each row gets two gaps. With gap 3, row 1 also opens (3 + 5 + 1) % 10 = 9. At most five rows are
// made, so the second gap lies 5 to 9 columns on and can't fall on the first.
void patternFloor(Cells& on, double density, Rng& rng) {
    const int rows = std::clamp(static_cast<int>(density * 10 + 0.5), 1, 5);
    for (int r = 0; r < rows; ++r) {
        const int gap = rng.below(10);
        for (int c = 0; c < 10; ++c) on[r * 10 + c] = c != gap && c != (gap + 5 + r) % 10;
    }
}
// Columns 0, 3, 6, 9 or 1, 4, 7, depending on the shift. Density 0.30 gives 4.8, cut to a height
// of 4.
void patternPillars(Cells& on, double density, Rng& rng) {
    const int h = std::clamp(static_cast<int>(density * 16), 2, 8);
    const int shift = rng.below(2);
    for (int c = shift; c < 10; c += 3)
        for (int r = 0; r < h; ++r) on[r * 10 + c] = true;
}
// d is the distance to the nearest edge; about one square in five of the ring is left open at
// random.
void patternFrame(Cells& on, double density, Rng& rng) {
    const int ring = density > 0.3 ? 2 : 1;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const int d = std::min(std::min(r, 9 - r), std::min(c, 9 - c));
            on[r * 10 + c] = d < ring && rng.below(5) != 0;
        }
}
void patternChecker(Cells& on, double density, Rng& rng) {
    const int top = std::clamp(static_cast<int>(density * 14), 2, 8);
    const int phase = rng.below(2);
    for (int r = 0; r < top; ++r)
        for (int c = 0; c < 10; ++c) on[r * 10 + c] = ((r / 2 + c / 2 + phase) % 2) == 0;
}
void patternDiamond(Cells& on, double density, Rng&) {
    const int radius = std::clamp(static_cast<int>(density * 10), 2, 5);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const int d = std::abs(2 * r - 9) + std::abs(2 * c - 9);
            on[r * 10 + c] = d <= 2 * radius && d >= 2 * radius - 4;
        }
}

struct Pattern {
    const char* name;
    void (*make)(Cells&, double, Rng&);
};
// planLevel picks an entry with % 5, so that number has to follow the length of this table.
const Pattern kPatterns[] = {{"floor", patternFloor},
                             {"pillars", patternPillars},
                             {"frame", patternFrame},
                             {"checker", patternChecker},
                             {"diamond", patternDiamond}};

// No line of a start layout is full: lines clear only through placed squares, so a full one would
// stay for the whole level.
void openFullLines(Cells& on, Rng& rng) {
    // Both passes only remove squares, so opening a column can't fill a row that the first pass
    // has already dealt with.
    for (int r = 0; r < 10; ++r) {
        bool full = true;
        for (int c = 0; c < 10; ++c) full = full && on[r * 10 + c];
        if (full)
            on[r * 10 + rng.below(10)] = false;
    }
    for (int c = 0; c < 10; ++c) {
        bool full = true;
        for (int r = 0; r < 10; ++r) full = full && on[r * 10 + c];
        if (full)
            on[rng.below(10) * 10 + c] = false;
    }
}

// The step of a level in its ten: four rising levels, a breather, four more and a peak.
double stepOf(int level, const char** name) {
    // Indexed by the place in the ten: levels 5, 15, 25 take -0.6 and fall below their neighbours,
    // level 10 takes the full 1.6.
    static const double kRamp[] = {0.0, 0.25, 0.5, 0.75, -0.6, 0.6, 0.85, 1.1, 1.35, 1.6};
    const int pos = (level - 1) % 10;
    *name = pos == 4 ? "breather" : pos == 9 ? "peak" : "ramp";
    return kRamp[pos];
}

}  // namespace

bool parseDrawConfig(const std::string& json, DrawConfig& out, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // The order of the tests matters: RapidJSON's operator[] needs the member to exist, so
    // HasMember comes first.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("id_groups") || !doc.HasMember("levels") ||
        !doc["id_groups"].IsArray() || !doc["levels"].IsArray()) {
        error = "not a piece configuration";
        return false;
    }
    // From here on out is being filled, so its content counts only when the function returns true.
    out = DrawConfig();
    for (const auto& g : doc["id_groups"].GetArray()) out.groups.push_back(intList(g));
    for (const auto& r : doc["levels"].GetArray()) {
        if (!r.IsObject() || !r.HasMember("min") || !r.HasMember("max") || !r.HasMember("group_weights") ||
            !r["min"].IsInt() || !r["max"].IsInt()) {
            error = "a level rule lacks min, max or group_weights";
            return false;
        }
        DrawRule rule;
        rule.min = r["min"].GetInt();
        rule.max = r["max"].GetInt();
        rule.weights = intList(r["group_weights"]);
        out.levels.push_back(rule);
    }
    // drawPiece relies on this: it indexes into a group without testing for an empty one and
    // passes the type on to CellShapes.
    for (const auto& g : out.groups)
        if (g.empty() || std::any_of(g.begin(), g.end(), [](int t) { return !CellShapes::isValidType(t); })) {
            error = "a group is empty or names a type that is no piece";
            return false;
        }
    return true;
}

LevelPlan planLevel(int theme, int level, const DrawConfig& config) {
    LevelPlan plan;
    plan.level = level;
    Rng rng(levelSeed(theme, level, 7));
    const int tier = (level - 1) / 10;
    const int pos = (level - 1) % 10;
    // Each ten adds 1 and each theme 0.1. Level 5 of theme 0 would come to -0.6 and is held at 0.
    plan.difficulty = std::max(0.0, tier + stepOf(level, &plan.step) + theme * 0.1);
    const double d = plan.difficulty;
    // The first, fifth and eighth level of each ten are score levels, the others collect gems.
    plan.type = (level == 1 || pos == 0 || pos == 4 || pos == 7) && level != 2 ? 1 : 2;

    // The start layout.
    Cells on = {};
    const double density = std::min(0.45, 0.10 + 0.04 * d);
    const Pattern& pat = kPatterns[(theme + level) % 5];
    // The first level is the player's first look at the mode: an empty board and a score.
    plan.pattern = level > 1 ? pat.name : "empty";
    if (level > 1)
        pat.make(on, density, rng);
    openFullLines(on, rng);
    // At most 1 layer in the first three tens, 2 in the next three, then 3. The limit keeps a
    // plain square's kind at 1 to 4; from 5 on startGame would read it as a gem.
    const int maxIce = std::min(3, 1 + tier / 3);
    // Level 25 of theme 0 has d = 1.4, which makes the share negative; no draw is below that, so
    // the level gets no ice here.
    const double iceShare = tier >= 2 ? std::min(0.5, 0.08 * (d - 1.5)) : 0.0;
    for (int k = 0; k < 100; ++k) {
        if (!on[k])
            continue;
        // A plain square takes one of the seven jewel colours the pack draws (the eight pictures
        // are the gems'); one draw either way, so the levels' play is the same whatever the colours.
        const int colour = 1 + rng.below(kJewelColours);
        const int ice = rng.unit() < iceShare ? 1 + rng.below(maxIce) : 0;
        // Colour 3 with 2 layers of ice becomes 33.
        plan.codes[k] = colour * 10 + 1 + ice;
        plan.iceSquares += ice > 0 ? 1 : 0;
    }

    Goal goal;
    goal.type = plan.type;
    if (plan.type == 2) {
        int kinds = tier == 0 ? 1 : tier < 4 ? 2 : 3;
        if (pos == 4 || level == 2)
            kinds = std::max(1, kinds - 1);
        std::vector<int> files = {1, 2, 3, 4, 5, 6, 7, 8};
        // A partial shuffle: each step swaps a file from the untouched rest into place i, so the
        // kinds are distinct. The counts stay 0 until the goal is guessed below.
        for (int i = 0; i < kinds; ++i) {
            const int j = i + rng.below(static_cast<int>(files.size()) - i);
            std::swap(files[static_cast<size_t>(i)], files[static_cast<size_t>(j)]);
            plan.targets.push_back({files[static_cast<size_t>(i)], 0});
        }
        // Gems in the layout: on squares of the pattern, iced from the fourth ten on.
        std::vector<int> squares;
        for (int k = 0; k < 100; ++k)
            if (plan.codes[k])
                squares.push_back(k);
        const int perTarget = std::min(4, 1 + tier / 2);
        for (const Target& t : plan.targets)
            for (int n = 0; n < perTarget && !squares.empty(); ++n) {
                const int pick = rng.below(static_cast<int>(squares.size()));
                const int k = squares[static_cast<size_t>(pick)];
                // A used square leaves the list, so no later gem can overwrite this one.
                squares.erase(squares.begin() + pick);
                const int ice = tier >= 3 && rng.below(3) == 0 ? 1 + rng.below(maxIce) : 0;
                // Replaces the whole code, the jewel colour and any ice drawn earlier included.
                plan.codes[k] = t.file * 10 + 5 + ice;
                ++plan.gemSquares;
            }
    }
    plan.pieceCap = 400;

    // The goal. A first guess grows with the difficulty; design games (seeds of their own, played to
    // the goal or to the end) then move it until about the share of games the step wants wins it.
    const double want = std::clamp(0.92 - 0.065 * d, 0.3, 0.92);
    if (plan.type == 1) {
        // Rounded down to tens: d = 2.25 gives 1125, cut to 1120, so the first guess is 1920.
        plan.targetScore = 800 + static_cast<int>(500 * d) / 10 * 10;
    } else {
        // More kinds mean fewer gems of each. At d = 5 a single target starts at 12 to 14, three
        // targets at 7 to 9 each, as 12 / 1.7 is about 7.06.
        const double each = (4.0 + 1.6 * d) / (1.0 + 0.35 * (static_cast<double>(plan.targets.size()) - 1.0));
        for (Target& t : plan.targets) t.count = std::max(2, static_cast<int>(each + rng.below(3)));
    }
    plan.wantShare = want;
    // The same ten seeds serve every round, so the rounds differ only in the goal.
    for (int round = 0; round < 10; ++round) {
        int w = 0;
        for (int s = 0; s < kDesignGames; ++s)
            w += playLevel(plan, config, levelSeed(theme, level, 100 + s)) ? 1 : 0;
        const double share = static_cast<double>(w) / kDesignGames;
        plan.designShare = share;
        // A band of 0.1 either way ends the search. With want 0.66, 8 wins of 10 raise the goal by
        // a fifth, 7 wins keep it and 5 lower it.
        const double f = share > want + 0.1 ? 1.2 : share < want - 0.1 ? 0.8 : 1.0;
        if (f == 1.0)
            break;
        if (plan.type == 1) {
            plan.targetScore = std::max(100, static_cast<int>(plan.targetScore * f) / 10 * 10);
        } else {
            for (Target& t : plan.targets) {
                // The 0.99 makes raised counts round up, so small ones move too: 3 becomes 4.59,
                // cut to 4. Going down, 2.4 is cut to 2.
                const int c = static_cast<int>(t.count * f + (f > 1 ? 0.99 : 0.0));
                t.count = std::max(1, c == t.count ? t.count + (f > 1 ? 1 : -1) : c);
            }
        }
    }
    // The proof: check games on seeds of their own, played to the goal or to the end; a goal that
    // none of them reaches is lowered until one does.
    for (int round = 0; round < 6; ++round) {
        plan.checkWins = 0;
        plan.checkGames = kCheckGames;
        for (int s = 0; s < kCheckGames; ++s)
            plan.checkWins += playLevel(plan, config, levelSeed(theme, level, 900 + s + round * 50)) ? 1 : 0;
        if (plan.checkWins > 0)
            break;
        // Integer steps, in tens: 1250 becomes 937, then 930.
        if (plan.type == 1)
            plan.targetScore = std::max(100, plan.targetScore * 3 / 4 / 10 * 10);
        else
            for (Target& t : plan.targets) t.count = std::max(1, t.count * 3 / 4);
    }
    return plan;
}

bool playLevel(const LevelPlan& plan, const DrawConfig& config, uint64_t seed) {
    Goal goal;
    goal.type = plan.type;
    goal.targetScore = plan.targetScore;
    goal.targets = plan.targets;
    Game start;
    startGame(plan.codes, start);
    // Measured on the untouched start layout against the current counts, so it is worked out anew
    // for each game as planLevel moves the goal.
    for (const Target& t : plan.targets) goal.enoughAtStart.push_back(onBoard(start, t.file) >= t.count);
    bool isWon = false;
    play(plan.codes, goal, config, seed, plan.pieceCap > 0 ? plan.pieceCap : 400, &isWon);
    return isWon;
}

std::string levelRecord(const LevelPlan& plan) {
    std::string out = std::to_string(plan.level) + "|" + std::to_string(plan.type) + "|";
    if (plan.type == 1) {
        out += std::to_string(plan.targetScore);
    } else {
        for (size_t i = 0; i < plan.targets.size(); ++i) {
            if (i)
                out += ",";
            // A target is written as the code of an uncovered gem: 6 gems of file 3 become "35,6".
            out +=
                std::to_string(plan.targets[i].file * 10 + 5) + "," + std::to_string(plan.targets[i].count);
        }
    }
    out += "|";
    // Trailing empty squares are left out, so a reader has to take missing codes as 0. An empty
    // board leaves the last field blank, as in "1|1|800|;".
    int last = 99;
    while (last >= 0 && plan.codes[last] == 0) --last;
    for (int k = 0; k <= last; ++k) {
        if (k)
            out += ",";
        out += std::to_string(plan.codes[k]);
    }
    return out + ";\n";
}

}  // namespace activitygen
