/*
 * Turns a date into a finished daily puzzle and packs it into a fixed record. planDay is the main
 * path: designBoard draws a pattern and lays colours and ice on it, playBot plays that board with
 * several seeds, and the sorted scores yield the target. The bot's pieces come from a DrawConfig,
 * which parseDrawConfig must have filled beforehand. Chance comes from Rng objects seeded by
 * daySeed, so adding, dropping or reordering a draw changes whatever is drawn after it. No
 * function keeps mutable shared state, which lets callers plan several days at once.
 */
#include "Puzzle.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>

#include "board/BoardBits.h"
#include "board/CellShapes.h"

namespace challengegen {

namespace {

using BoardBits::Mask;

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
    // Gives 0 to n - 1. For n of 0 or less it returns 0 without calling next(), so the sequence
    // does not advance.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

bool inRange(int v, int lo, int hi) {
    return v >= lo && (hi < 0 || v <= hi);
}

std::vector<int> intList(const rapidjson::Value& v) {
    std::vector<int> out;
    if (v.IsArray())
        for (const auto& x : v.GetArray())
            if (x.IsInt())
                out.push_back(x.GetInt());
    return out;
}

// Appends to out as it goes, so after a false return the rules before the malformed one are still
// in it.
bool readRules(const rapidjson::Value& arr, std::vector<DrawRule>& out) {
    if (!arr.IsArray())
        return false;
    for (const auto& r : arr.GetArray()) {
        if (!r.IsObject() || !r.HasMember("min") || !r.HasMember("max") || !r.HasMember("group_weights"))
            return false;
        DrawRule rule;
        rule.min = r["min"].GetInt();
        rule.max = r["max"].GetInt();
        rule.weights = intList(r["group_weights"]);
        out.push_back(rule);
    }
    return true;
}

// ---- the 5 x 7 letters the patterns spell (top row first) -----------------------------------------
struct Glyph {
    char letter;
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
};
constexpr int kGlyphCount = sizeof kGlyphs / sizeof kGlyphs[0];

using Cells = bool[10][10];  // [row from the bottom][column]

void patternSymmetric(Cells& on, Rng& rng) {
    // A random left half mirrored to the right, denser towards the bottom.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c) {
            const int chance = 52 - r * 4;
            if (rng.below(100) < chance)
                on[r][c] = on[r][9 - c] = true;
        }
}

void patternLetter(Cells& on, Rng& rng) {
    const Glyph& g = kGlyphs[rng.below(kGlyphCount)];
    // Starting at columns 1 to 4 and rows 1 or 2, the 5 x 7 letter ends at 8 at most, so the
    // board's edge stays free.
    const int col0 = 1 + rng.below(4), row0 = 1 + rng.below(2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (g.rows[y][x] == '#')
                on[row0 + 6 - y][col0 + x] = true;
}

void patternStairs(Cells& on, Rng& rng) {
    const bool left = rng.below(2) == 0;
    const int step = 1 + rng.below(2);
    for (int c = 0; c < 10; ++c) {
        // Step 1 gives pairs of columns with heights 1, 1, 2, 2 up to 5, 5. Step 2 climbs one per
        // column, and the cap of 9 keeps the tallest out of the top row.
        const int h = std::min(9, (left ? 9 - c : c) * step / 2 + 1);
        for (int r = 0; r < h; ++r) on[r][c] = true;
    }
}

void patternFrame(Cells& on, Rng& rng) {
    const int inset = rng.below(3);
    for (int k = inset; k < 10 - inset; ++k) {
        on[inset][k] = on[9 - inset][k] = true;
        on[k][inset] = on[k][9 - inset] = true;
    }
    if (rng.below(2) == 0)  // a second, inner ring
        for (int k = inset + 3; k < 7 - inset; ++k) {
            on[inset + 3][k] = on[6 - inset][k] = true;
            on[k][inset + 3] = on[k][6 - inset] = true;
        }
}

void patternDiamond(Cells& on, Rng& rng) {
    const int radius = 3 + rng.below(2);
    const bool hollow = rng.below(2) == 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // Twice the distance from the centre at 4.5, which keeps it whole. d is always even,
            // so radius 3 accepts up to 6 and radius 4 up to 8; a hollow diamond keeps the outer
            // two steps.
            const int d = std::abs(2 * r - 9) + std::abs(2 * c - 9);
            if (d <= 2 * radius + 1 && (!hollow || d >= 2 * radius - 2))
                on[r][c] = true;
        }
}

void patternCross(Cells& on, Rng& rng) {
    const int w = 1 + rng.below(2);
    for (int k = 0; k < 10; ++k)
        for (int t = 5 - w; t < 5 + w; ++t) on[k][t] = on[t][k] = true;
    // Open the centre so the cross is not one block.
    on[4][4] = on[5][5] = on[4][5] = on[5][4] = false;
}

struct PatternKind {
    const char* name;
    void (*draw)(Cells&, Rng&);
};
const PatternKind kPatterns[] = {{"symmetric", patternSymmetric}, {"letter", patternLetter},
                                 {"stairs", patternStairs},       {"frame", patternFrame},
                                 {"diamond", patternDiamond},     {"cross", patternCross}};
constexpr int kPatternCount = sizeof kPatterns / sizeof kPatterns[0];

// The date becomes one number, 2021-01-05 giving 20210105, spread by the multiplier with unsigned
// wraparound. The salt separates the streams of one day: the board's, the design games' (from 100)
// and the check games' (from 900).
uint64_t daySeed(int year, int month, int day, uint64_t salt) {
    return (static_cast<uint64_t>(year) * 10000 + month * 100 + day) * 0x100000001B3ull + salt;
}

// ---- the headless game ------------------------------------------------------------------------------
struct Game {
    // Bit row * 10 + column is set exactly when levels at that index is above 0; applyMove updates
    // both together.
    Mask occ = 0;
    int8_t levels[100] = {};  // 0 empty, else 1 + layers of ice
    int score = 0;
};

const Mask kRow0 = (Mask(1) << 10) - 1;
Mask rowMask(int r) {
    return kRow0 << (r * 10);
}
Mask colMask(int c) {
    Mask m = 0;
    for (int r = 0; r < 10; ++r) m |= BoardBits::bitAt(r, c);
    return m;
}
struct Lines {
    Mask rows[10], cols[10];
    Lines() {
        for (int k = 0; k < 10; ++k) {
            rows[k] = rowMask(k);
            cols[k] = colMask(k);
        }
    }
};
const Lines& lines() {
    // Built on first use. The language runs this initialiser once even when several planning
    // threads arrive together; afterwards it is only read.
    static const Lines l;
    return l;
}

int lineBonus(int n) {
    static const int kBonus[] = {0, 100, 300, 600, 1000, 1500};
    return n < 1 ? 0 : n > 5 ? 2100 : kBonus[n];
}

// Places the piece (squares at head + shift), clears the full lines as the board does (rows, then
// columns; an iced square loses one layer per cleared line it is in and stays) and scores the move.
int applyMove(Game& g, const BoardBits::Shape& s, int head) {
    // The squares must be free, because levels is overwritten with 1 and any ice there would be
    // lost. playBot takes its heads from BoardBits::fits on the free cells.
    for (int i = 0; i < s.count; ++i) {
        const int k = head + s.shift[i];
        g.occ |= Mask(1) << k;
        g.levels[k] = 1;
    }
    const Lines& L = lines();
    // All full lines are found before anything is cleared; otherwise emptying a row would break
    // the columns crossing it and they would not count. Ten rows and ten columns bound the list at
    // 20.
    Mask full[20];
    int n = 0;
    for (int r = 0; r < 10; ++r)
        if ((g.occ & L.rows[r]) == L.rows[r])
            full[n++] = L.rows[r];
    for (int c = 0; c < 10; ++c)
        if ((g.occ & L.cols[c]) == L.cols[c])
            full[n++] = L.cols[c];
    for (int i = 0; i < n; ++i) {
        // Masking with the current occ skips squares an earlier line already emptied. An iced
        // square where a full row and column cross is visited twice: level 3 drops to 1 and stays,
        // level 2 drops to 1 and is then removed.
        Mask m = full[i] & g.occ;
        while (m) {
            const int k = BoardBits::lowestIndex(m);
            m &= m - 1;
            if (g.levels[k] > 1) {
                --g.levels[k];
            } else {
                g.levels[k] = 0;
                g.occ &= ~(Mask(1) << k);
            }
        }
    }
    // Lines count even if ice keeps squares in them. Four squares completing two lines earn 40 +
    // 300 = 340.
    const int points = s.count * 10 + lineBonus(n);
    g.score += points;
    return points;
}

// How rough the free space is: occupied/empty changes along rows and columns (board edges count as
// occupied) and free cells closed in on all four sides.
int roughness(Mask occ) {
    const Mask all = BoardBits::allCells();
    // A shift by one carries column 9 into column 0 of the next row, and the reverse; these masks
    // cut such wrapped bits off.
    Mask notLeftCol = 0, notRightCol = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            if (c != 0)
                notLeftCol |= BoardBits::bitAt(r, c);
            if (c != 9)
                notRightCol |= BoardBits::bitAt(r, c);
        }
    const Mask freeCells = ~occ & all;
    // Neighbour occupied (or edge) for each direction.
    const Mask leftOcc = ((occ << 1) & notLeftCol) | ~notLeftCol;
    const Mask rightOcc = ((occ >> 1) & notRightCol) | ~notRightCol;
    const Mask downOcc = (occ << 10) | kRow0;
    const Mask upOcc = (occ >> 10) | rowMask(9);
    const int h = BoardBits::popCount(freeCells & leftOcc) + BoardBits::popCount(freeCells & rightOcc);
    const int v = BoardBits::popCount(freeCells & downOcc) + BoardBits::popCount(freeCells & upOcc);
    // A closed-in cell costs 2 + 2 for its sides plus 6, ten in all. An empty board gives 40, from
    // its edges alone.
    const int holes = BoardBits::popCount(freeCells & leftOcc & rightOcc & downOcc & upOcc);
    return h + v + holes * 6;
}

struct Piece {
    BoardBits::Shape shape;
    bool used = false;
};

// Chooses a rule, a group by weight, a type within it and a direction. A matching force rule wins
// over the levels rules, and in each list the first match counts. Without a match, or with weights
// adding up to 0, type 0 is used.
Piece drawPiece(const DrawConfig& cfg, int score, Rng& rng) {
    const std::vector<int>* weights = nullptr;
    for (const DrawRule& r : cfg.forces)
        if (inRange(score, r.min, r.max)) {
            weights = &r.weights;
            break;
        }
    if (!weights)
        for (const DrawRule& r : cfg.levels)
            if (inRange(score, r.min, r.max)) {
                weights = &r.weights;
                break;
            }
    int type = 0;
    if (weights) {
        int total = 0;
        // Weights pair with groups by position and surplus entries on either side are ignored. The
        // loop below needs the same bounds, or the pick would not match this total.
        for (size_t k = 0; k < weights->size() && k < cfg.groups.size(); ++k) total += (*weights)[k];
        if (total > 0) {
            int pick = rng.below(total);
            for (size_t k = 0; k < weights->size() && k < cfg.groups.size(); ++k) {
                // With weights 2, 3, 5 and a pick of 4: 4 - 2 = 2, then 2 - 3 = -1, so group 1 is
                // taken.
                pick -= (*weights)[k];
                if (pick < 0) {
                    const std::vector<int>& grp = cfg.groups[k];
                    type = grp[rng.below(static_cast<int>(grp.size()))];
                    break;
                }
            }
        }
    }
    const int dir = CellShapes::cleanDirection(type, rng.below(4));
    const CellShapes::Layout lay = CellShapes::layoutOf(type, dir);
    Piece p;
    p.shape = BoardBits::makeShape(lay.offs, lay.count, 0);
    return p;
}

}  // namespace

// Use out only after true: a failure past the reset leaves it partly filled, while text failing
// the first check leaves it untouched. "force" may be absent.
bool parseDrawConfig(const std::string& json, DrawConfig& out, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("id_groups") || !doc.HasMember("levels")) {
        error = "not a piece configuration";
        return false;
    }
    out = DrawConfig();
    for (const auto& g : doc["id_groups"].GetArray()) {
        std::vector<int> ids;
        for (int t : intList(g))
            if (CellShapes::isValidType(t))
                ids.push_back(t);
        // Invalid types are dropped, but a group left empty fails the whole text: drawPiece
        // indexes into it, and skipping it would shift the weights of the groups behind it.
        if (ids.empty()) {
            error = "an empty piece group";
            return false;
        }
        out.groups.push_back(ids);
    }
    if (!readRules(doc["levels"], out.levels) ||
        (doc.HasMember("force") && !readRules(doc["force"], out.forces))) {
        error = "a malformed score rule";
        return false;
    }
    return true;
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

int weekday(int year, int month, int day) {
    // Sakamoto's method gives 0 = Sunday; shifted so that Monday is 0.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count to the previous year, which puts the leap day at its end. For
    // 2021-01-01: 2020 + 505 - 20 + 5 + 0 + 1 = 2511, remainder 5, and (5 + 6) % 7 = 4, a Friday.
    const int y = month < 3 ? year - 1 : year;
    const int sunday0 = (y + y / 4 - y / 100 + y / 400 + t[month - 1] + day) % 7;
    return (sunday0 + 6) % 7;
}

Board designBoard(int year, int month, int day, const char** patternName, int* iceSquares, int* maxLevel) {
    Rng rng(daySeed(year, month, day, 0x51CE));
    Cells on = {};
    const PatternKind& kind = kPatterns[(rng.below(kPatternCount) + day) % kPatternCount];
    kind.draw(on, rng);
    // No line may be full at the start: open one square of each full row and column.
    for (int r = 0; r < 10; ++r) {
        // Columns follow the rows, and as squares are only removed, neither pass can fill a line
        // again. A full row 2 on the 5th opens column (6 + 5) % 10 = 1.
        bool full = true;
        for (int c = 0; c < 10; ++c) full &= on[r][c];
        if (full)
            on[r][(r * 3 + day) % 10] = false;
    }
    for (int c = 0; c < 10; ++c) {
        bool full = true;
        for (int r = 0; r < 10; ++r) full &= on[r][c];
        if (full)
            on[(c * 7 + day) % 10][c] = false;
    }
    Board b;
    const int colourA = 1 + rng.below(7), colourB = 1 + rng.below(7);
    std::vector<int> filled;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (on[r][c]) {
                const int k = r * 10 + c;
                b.colours[k] = static_cast<int8_t>(((r + c) % 2 == 0) ? colourA : colourB);
                b.levels[k] = 1;
                filled.push_back(k);
            }
    // Ice grows over the week: Monday a few thin squares, Sunday many thick ones. Level bytes stay
    // at 9 or below (one decimal digit in a saved game).
    const int wd = weekday(year, month, day);
    // Monday gives 2 or 3 and Sunday 8 or 9, the higher one when month + day is odd.
    const int top = std::min(9, 2 + wd + (month + day) % 2);
    int want = std::min(static_cast<int>(filled.size()), 2 + wd * 2);
    for (int i = 0; i < want; ++i) {
        // A partial shuffle: position i swaps with itself or a later one, so no square is iced
        // twice. want never exceeds the list's size, which keeps the range at 1 or more.
        const int j = i + rng.below(static_cast<int>(filled.size()) - i);
        std::swap(filled[i], filled[j]);
        const int k = filled[i];
        b.levels[k] = static_cast<int8_t>(2 + rng.below(top - 1));
    }
    if (patternName)
        *patternName = kind.name;
    if (iceSquares)
        *iceSquares = want;
    if (maxLevel)
        *maxLevel = top;
    return b;
}

int playBot(const Board& board, const DrawConfig& config, uint64_t seed) {
    Rng rng(seed);
    Game g;
    for (int k = 0; k < 100; ++k)
        if (board.levels[k] >= 1 && board.colours[k] >= 1) {
            g.occ |= Mask(1) << k;
            g.levels[k] = board.levels[k];
        }
    Piece tray[3];
    int left = 0, pieces = 0;
    while (pieces < kPieceCap) {
        if (left == 0) {
            // All three pieces are drawn at the score the tray starts with, so a newly reached
            // score rule takes effect with the next tray.
            for (Piece& p : tray) p = drawPiece(config, g.score, rng);
            left = 3;
        }
        // Greedy: the best placement of any tray piece by points and the roughness left behind.
        int bestSlot = -1, bestHead = 0;
        long bestValue = 0;
        const Mask freeCells = ~g.occ & BoardBits::allCells();
        for (int s = 0; s < 3; ++s) {
            if (tray[s].used)
                continue;
            Mask heads = BoardBits::fits(tray[s].shape, freeCells);
            while (heads) {
                const int h = BoardBits::lowestIndex(heads);
                heads &= heads - 1;
                Game trial = g;
                const int points = applyMove(trial, tray[s].shape, h);
                // Values can be negative: four squares without a line at roughness 50 give 160 -
                // 500 = -340. Hence the test on bestSlot for the first candidate. The strict
                // comparison keeps the earliest slot and lowest head on a tie.
                const long value = points * 4L - roughness(trial.occ) * 10L;
                if (bestSlot < 0 || value > bestValue) {
                    bestSlot = s;
                    bestHead = h;
                    bestValue = value;
                }
            }
        }
        if (bestSlot < 0)
            break;
        applyMove(g, tray[bestSlot].shape, bestHead);
        tray[bestSlot].used = true;
        --left;
        ++pieces;
    }
    return g.score;
}

DayPlan planDay(int year, int month, int day, const DrawConfig& config) {
    DayPlan plan;
    plan.year = year;
    plan.month = month;
    plan.day = day;
    plan.board = designBoard(year, month, day, &plan.pattern, &plan.iceSquares, &plan.maxLevel);
    std::vector<int> scores;
    for (int s = 0; s < kDesignSeeds; ++s)
        scores.push_back(playBot(plan.board, config, daySeed(year, month, day, 100 + s)));
    std::sort(scores.begin(), scores.end());
    // The target is the score three of the five design games reach: within reach, not a given.
    const int keep = kDesignSeeds - (kDesignSeeds * 3 + 4) / 5;  // index of the 3rd best of 5
    // keep is 5 - 19 / 5 = 2, so in ascending order the scores at 2, 3 and 4 reach the target.
    int target = scores[static_cast<size_t>(std::max(0, keep))];
    // The upper bound keeps the target within int16_t. A chosen score under 100 is raised to 100,
    // so reached is counted against the final target and need not be three.
    target = std::clamp(target / 10 * 10, 100, 32760);
    plan.target = static_cast<int16_t>(target);
    for (int v : scores) plan.reached += v >= target ? 1 : 0;
    for (int s = 0; s < kCheckSeeds; ++s)
        plan.checkReached +=
            playBot(plan.board, config, daySeed(year, month, day, 900 + s)) >= target ? 1 : 0;
    return plan;
}

// out must have room for 208 bytes. Year and month form one little-endian number, 202101 giving 75
// 15 03 00 in hex, and the shifts make that the same on any machine. Byte 205, between levels and
// target, stays 0.
void writeRecord(const DayPlan& plan, unsigned char* out) {
    std::memset(out, 0, 208);
    const uint32_t mn = static_cast<uint32_t>(plan.year * 100 + plan.month);
    out[0] = mn & 0xFF;
    out[1] = (mn >> 8) & 0xFF;
    out[2] = (mn >> 16) & 0xFF;
    out[3] = (mn >> 24) & 0xFF;
    out[4] = static_cast<unsigned char>(plan.day);
    std::memcpy(out + 5, plan.board.colours, 100);
    std::memcpy(out + 105, plan.board.levels, 100);
    const uint16_t t = static_cast<uint16_t>(plan.target);
    out[206] = t & 0xFF;
    out[207] = (t >> 8) & 0xFF;
}

}  // namespace challengegen
