/*
 * Holds the daily puzzles, the state of each day, the interrupted games and the monthly cups in
 * one shared instance. The constructor takes today from the device clock, reads the day states and
 * builds the cup table; loadConfig then reads the puzzle file, the stored cup list and the saved
 * games. Days are addressed by a text key "year,month,day" in the states and saved games, and by a
 * month number (year * 100 + month) plus day in the calendar. Day states and saved games are
 * written back whole when they are set, the cup list after an answer from the service. Stored and
 * downloaded cup lists pass through the same parser, and an unlocked cup marks its whole month as
 * won.
 */
#include "challenge/DailyChallengeMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "data/split.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GameCenterPlatform.h"

namespace {

// Owned here: made by the first getInstance and deleted by destroyInstance. Pointers to puzzles or
// saved games obtained from it end with it.
DailyChallengeMgr* gInstance = nullptr;

// Both separators are used for writing and for splitting the cup list, so changing either makes
// lists already stored unreadable.
constexpr const char* kEntrySep = "\xE2\x95\x8F";  // ╏
constexpr const char* kFieldSep = "\xE2\x94\x83";  // ┃
constexpr const char* kNoDefine = "no define";

// A whole decimal number, or false.
bool toInt(const std::string& text, int& out) {
    // strtol would read empty text as 0 with its end pointer on the terminator, so the empty case
    // is refused separately.
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "12a" stops at the "a" and fails. On failure out keeps its
    // old value.
    if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Damaged text reads as 0, so callers cannot tell it from a real 0.
int atoiSafe(const std::string& text) {
    int v = 0;
    return toInt(text, v) ? v : 0;
}

// Turns 202103 into "2021-03".
std::string monthText(int monthNumber) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", monthNumber / 100, monthNumber % 100);
    return buf;
}

// Joining the bytes by shifts works on any byte order and alignment. They are widened to unsigned
// first, so the top byte is not shifted into a sign bit.
int32_t readLe32(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The last cast restores the sign: the bytes FF FF give -1.
int16_t readLe16(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

DailyChallengeMgr* DailyChallengeMgr::getInstance() {
    if (!gInstance)
        gInstance = new DailyChallengeMgr();
    return gInstance;
}

void DailyChallengeMgr::destroyInstance() {
    delete gInstance;
    // Cleared so that the next getInstance builds a fresh manager and does not return the deleted
    // one.
    gInstance = nullptr;
}

DailyChallengeMgr::DailyChallengeMgr() {
    const std::tm t = eng::WallClock::localTime();
    // std::tm counts years from 1900 and months from 0.
    setToday(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    // The states have to be read before any cup list is applied, because setChallengeState writes
    // the whole map back and would otherwise replace the stored days with a nearly empty text.
    loadChallengeStates();
    buildCupTable();
}

DailyChallengeMgr::~DailyChallengeMgr() {
    // A late answer would call getInstance and so build a new manager after this one was
    // destroyed.
    GameCenterPlatform::clearAchievementInfosCallback();
}

// ---- dates -----------------------------------------------------------------------------------------

std::string DailyChallengeMgr::makeDateKey(int year, int month, int day) {
    // Numbers are written without padding, as in "2021,3,5". States and saved games compare keys
    // as text, so "2021,03,05" would be a different day to them.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", year, month, day);
    return buf;
}

// Malformed text gives {0, 0}, which matches no calendar month. Only the form is checked:
// "2021,13,40" still gives {202113, 40}, and the lookup then finds nothing.
std::pair<int, int> DailyChallengeMgr::getDateKey(const std::string& dateKey) {
    const std::vector<std::string> parts = split(dateKey, ",");
    int y = 0, m = 0, d = 0;
    if (parts.size() != 3 || !toInt(parts[0], y) || !toInt(parts[1], m) || !toInt(parts[2], d))
        return {0, 0};
    return getDateKey(y, m, d);
}

std::pair<int, int> DailyChallengeMgr::getDateKey(int year, int month, int day) {
    return {year * 100 + month, day};
}

// Returns 0 for a month outside 1 to 12. February has 29 days in 2024 and 2000 but 28 in 2100.
int DailyChallengeMgr::getDaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

// The selected month moves along with today, so clampToday also resets the selection.
void DailyChallengeMgr::setToday(int year, int month, int day) {
    todayYear_ = year;
    todayMonth_ = month;
    todayDay_ = day;
    selYear_ = year;
    selMonth_ = month;
}

// Takes steps of either sign. January 2021 with -1 becomes month 0, then December 2020.
void DailyChallengeMgr::shiftMonth(int& year, int& month, int delta) {
    month += delta;
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
}

// ---- loading ---------------------------------------------------------------------------------------

void DailyChallengeMgr::loadConfig() {
    initData(kDataFile);
    loadAchievementInfos();
    loadGameChallengeInfos();
    // The network time is only logged; today still comes from the device clock and the puzzle
    // file.
    GameCenterPlatform::getInstance()->getNetworkTime([](const std::string& t) {
        eng::logTrace("GameCenterPlatform::getInstance()->getNetworkTime:%s", t.c_str());
    });
}

void DailyChallengeMgr::initData(const std::string& path) {
    const std::vector<unsigned char> bytes = eng::FileUtils::get().getData(path);
    if (bytes.empty())
        eng::logWarning("DailyChallengeMgr: %s is missing or empty, the calendar stays empty", path.c_str());
    // Runs for empty data too, so that the finish callback is still reached.
    initDataFromBytes(bytes);
}

void DailyChallengeMgr::initDataFromBytes(const std::vector<unsigned char>& bytes) {
    // Each record holds the month number in bytes 0 to 3, the day in byte 4, a hundred colours
    // from byte 5, a hundred levels from byte 105 and the score in bytes 206 and 207. kRecordSize
    // therefore has to be at least 208. The old calendar is dropped first, which ends every
    // pointer handed out from it.
    calendar_.clear();
    const size_t count = bytes.size() / kRecordSize;
    if (bytes.size() % kRecordSize != 0)
        eng::logWarning("DailyChallengeMgr: the data ends in a short record of %zu bytes, which is ignored",
                        bytes.size() % kRecordSize);
    int lastYear = 0, lastMonth = 0, lastDay = 0;
    size_t skipped = 0, deepIce = 0;
    for (size_t r = 0; r < count; ++r) {
        const unsigned char* p = bytes.data() + r * kRecordSize;
        const int monthNumber = readLe32(p);
        const int day = p[4];
        const int year = monthNumber / 100, month = monthNumber % 100;
        // Checked before anything is stored, so a date such as 30 February never becomes a
        // calendar day.
        if (month < 1 || month > 12 || day < 1 || day > getDaysInMonth(year, month)) {
            ++skipped;
            continue;
        }
        ChallengeInfo info;
        info.dateKey = makeDateKey(year, month, day);
        info.colours.assign(p + 5, p + 105);
        info.levels.assign(p + 105, p + 205);
        // A saved game keeps a level in one decimal digit: deeper ice than 9 layers cannot come back
        // after an interruption, so it never enters the calendar.
        for (size_t k = 0; k < info.levels.size(); ++k)
            if (p[105 + k] > 9) {
                info.levels[k] = 9;
                ++deepIce;
            }
        info.stars.assign(100, 0);
        info.score = readLe16(p + 206);
        // A second record for the same date replaces the first.
        calendar_[monthNumber][day] = std::move(info);
        // The year is the largest seen, while month and day come from the last accepted record.
        // Together they name the last day of the file when its records run in date order.
        lastYear = std::max(lastYear, year);
        lastMonth = month;
        lastDay = day;
    }
    if (skipped)
        eng::logWarning("DailyChallengeMgr: %zu records with no such date were skipped", skipped);
    if (deepIce)
        eng::logWarning("DailyChallengeMgr: %zu squares with a level above 9 were read as 9", deepIce);
    if (!calendar_.empty()) {
        // Clamping comes first because fillMonthGaps fills up to today's month. With an empty
        // calendar neither runs and today stays on the clock's date.
        clampToday(lastYear, lastMonth, lastDay);
        fillMonthGaps();
    }
    eng::logInfo("DailyChallengeMgr: %zu days read, today is %s", count - skipped, getTodayKey().c_str());
    // Runs in every case: the splash waits for it, and an empty calendar is a playable state.
    if (loadFinishCallback_)
        loadFinishCallback_();
}

void DailyChallengeMgr::clampToday(int lastYear, int lastMonth, int lastDay) {
    if (lastYear < 101)
        return;
    // Pulls today back to the last day with a puzzle and never moves it forward. With a clock at
    // 10 May 2026 and a last record of 31 December 2025, today becomes 31 December 2025; if the
    // last record is 8 May 2026, only the day drops to 8.
    int y = todayYear_, m = todayMonth_, d = todayDay_;
    if (lastYear < y) {
        y = lastYear;
        m = lastMonth;
        d = lastDay;
    } else if (lastYear == y) {
        if (lastMonth < m) {
            m = lastMonth;
            d = lastDay;
        } else if (lastMonth == m) {
            d = std::min(d, lastDay);
        }
    }
    // The last record's day in the largest year may not exist there (29 February).
    setToday(y, m, std::min(d, getDaysInMonth(y, m)));
}

// Gives each month from kFirstMonth to today's that has no record at all a full set of days with
// just their date keys. A month with even one record is left as it is.
void DailyChallengeMgr::fillMonthGaps() {
    const int todayMonthNumber = todayYear_ * 100 + todayMonth_;
    int y = kFirstMonth / 100, m = kFirstMonth % 100;
    // Month numbers compare in date order, since the month part stays below 100.
    while (y * 100 + m <= todayMonthNumber) {
        const int mn = y * 100 + m;
        if (calendar_.find(mn) == calendar_.end()) {
            MonthMap& days = calendar_[mn];
            for (int d = 1; d <= getDaysInMonth(y, m); ++d) days[d].dateKey = makeDateKey(y, m, d);
        }
        shiftMonth(y, m, 1);
    }
}

// ---- puzzles ---------------------------------------------------------------------------------------

const ChallengeInfo* DailyChallengeMgr::getTodayChallengeInfo() const {
    return getChallengeInfo(getTodayKey());
}

// Returns null for a malformed key or a day without an entry. The pointer leads into calendar_, so
// it must not be kept across a new initDataFromBytes.
const ChallengeInfo* DailyChallengeMgr::getChallengeInfo(const std::string& dateKey) const {
    const std::pair<int, int> k = getDateKey(dateKey);
    auto m = calendar_.find(k.first);
    if (m == calendar_.end())
        return nullptr;
    auto d = m->second.find(k.second);
    return d == m->second.end() ? nullptr : &d->second;
}

// Adds the day or replaces the existing one; a key that does not parse is dropped.
void DailyChallengeMgr::addChallengeInfo(const ChallengeInfo& info) {
    const std::pair<int, int> k = getDateKey(info.dateKey);
    if (k.first == 0)
        return;
    calendar_[k.first][k.second] = info;
}

// The pointers lead into calendar_ and last no longer than its entries. An unknown month gives an
// empty list.
std::vector<const ChallengeInfo*> DailyChallengeMgr::getMonthChallengeInfos(int year, int month) const {
    std::vector<const ChallengeInfo*> out;
    auto it = calendar_.find(year * 100 + month);
    if (it != calendar_.end())
        for (const auto& d : it->second) out.push_back(&d.second);
    return out;
}

std::vector<const ChallengeInfo*> DailyChallengeMgr::getCurrentMonthChallengeInfos(bool reset) {
    // With reset the selection returns to today's month first; without it the month last selected
    // is used.
    if (reset) {
        setSelYear(todayYear_);
        setSelMonth(todayMonth_);
    }
    return getMonthChallengeInfos(getSelYear(), getSelMonth());
}

// With move false this only looks at the neighbouring month and leaves the selection alone.
std::vector<const ChallengeInfo*> DailyChallengeMgr::getPreviousMonthChallengeInfos(bool move) {
    int y = getSelYear(), m = getSelMonth();
    shiftMonth(y, m, -1);
    if (move) {
        setSelYear(y);
        setSelMonth(m);
    }
    return getMonthChallengeInfos(y, m);
}

std::vector<const ChallengeInfo*> DailyChallengeMgr::getNextMonthChallengeInfos(bool move) {
    int y = getSelYear(), m = getSelMonth();
    shiftMonth(y, m, 1);
    if (move) {
        setSelYear(y);
        setSelMonth(m);
    }
    return getMonthChallengeInfos(y, m);
}

// Gives three lists in the order previous, selected, next, without moving the selection. A month
// with no entry gives an empty list, so the positions stay fixed.
std::vector<std::vector<const ChallengeInfo*>> DailyChallengeMgr::getMonthChallengeInfosVec() const {
    int py = getSelYear(), pm = getSelMonth(), ny = getSelYear(), nm = getSelMonth();
    shiftMonth(py, pm, -1);
    shiftMonth(ny, nm, 1);
    return {getMonthChallengeInfos(py, pm), getMonthChallengeInfos(getSelYear(), getSelMonth()),
            getMonthChallengeInfos(ny, nm)};
}

// ---- day states ------------------------------------------------------------------------------------

int DailyChallengeMgr::getChallengeState(const std::string& dateKey) const {
    // A day without an entry counts as state 0.
    auto it = states_.find(dateKey);
    return it == states_.end() ? 0 : it->second;
}

void DailyChallengeMgr::setChallengeState(const std::string& dateKey, int state) {
    // An unchanged state returns before the write, which keeps applyAchievementInfos cheap when it
    // marks a month that is already won.
    if (getChallengeState(dateKey) == state)
        return;
    // State 0 is kept as the absence of an entry, so the map and the stored text hold only days
    // with a state.
    if (state == 0)
        states_.erase(dateKey);
    else
        states_[dateKey] = state;
    eng::KeyValueStore::get().setStringForKey(kStatesKey, buildChallengeStatesText());
}

// Only state 1 counts as won here; getPlayedChallengeCount takes any state other than 0.
int DailyChallengeMgr::getFinishChallengeCount() const {
    return static_cast<int>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return s.second == 1; }));
}

int DailyChallengeMgr::getPlayedChallengeCount() const {
    return static_cast<int>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return s.second != 0; }));
}

// Writes entries such as "2021,3,5&1" joined by "|". The date key contains commas, so neither
// separator can be one.
std::string DailyChallengeMgr::buildChallengeStatesText() const {
    std::string text;
    for (const auto& s : states_) {
        if (s.second == 0)
            continue;
        if (!text.empty())
            text += "|";
        text += s.first + "&" + std::to_string(s.second);
    }
    return text;
}

std::map<std::string, int> DailyChallengeMgr::parseChallengeStates(const std::string& text) {
    std::map<std::string, int> out;
    for (const std::string& part : split(text, "|")) {
        const std::vector<std::string> kv = split(part, "&");
        // Damaged entries are skipped one by one, so the rest of the text still loads. For a
        // repeated day the last entry counts, and a 0 there removes the earlier one.
        if (kv.size() != 2)
            continue;
        const int v = atoiSafe(kv[1]);
        if (v == 0)
            out.erase(kv[0]);
        else
            out[kv[0]] = v;
    }
    return out;
}

void DailyChallengeMgr::loadChallengeStates() {
    states_ = parseChallengeStates(eng::KeyValueStore::get().getStringForKey(kStatesKey, ""));
}

// ---- saved games -----------------------------------------------------------------------------------

const ChallengeInfo* DailyChallengeMgr::getGameChallengeInfo(const std::string& dateKey) const {
    // Null means no interrupted game for that day. The pointer ends when the day's record is
    // erased or the games are loaded again.
    auto it = savedGames_.find(dateKey);
    return it == savedGames_.end() ? nullptr : &it->second;
}

void DailyChallengeMgr::setGameChallengeInfo(const std::string& dateKey, const ChallengeInfo* record) {
    if (record) {
        auto it = savedGames_.find(dateKey);
        // The caller may pass the stored record itself; then there is nothing to copy and only the
        // saving remains.
        if (it == savedGames_.end() || &it->second != record)
            savedGames_[dateKey] = *record;
    } else {
        savedGames_.erase(dateKey);
    }
    // Both saving and erasing end here, so the stored text follows the map.
    saveGameChallengeInfos();
}

std::string DailyChallengeMgr::encodeGameChallengeInfo(const ChallengeInfo& info) {
    // Reads 0 past the end of a list, so a record with only a date key is written as a hundred
    // empty squares.
    auto at = [](const std::vector<int8_t>& v, int k) { return k < static_cast<int>(v.size()) ? v[k] : 0; };
    std::string squares;
    for (int k = 0; k < 100; ++k) {
        const int colour = std::max(0, static_cast<int>(at(info.colours, k)));
        // The level must stay one digit because the reader takes it off with % 10. Colour 3, level
        // 2 with a star becomes "32&1", and colour 12, level 0 without one becomes "120&0".
        const int level = std::clamp(static_cast<int>(at(info.levels, k)), 0, 9);
        if (k)
            squares += ",";
        squares +=
            std::to_string(colour) + std::to_string(level) + "&" + (at(info.stars, k) == 1 ? "1" : "0");
    }
    std::string tray;
    for (size_t m = 0; m < info.trayTypes.size(); ++m) {
        if (m)
            tray += ",";
        // A slot without a colour is written with -1. Type 5, colour 2 with stars on and off
        // becomes "5&2&'1'0".
        const int colour = m < info.trayColours.size() ? info.trayColours[m] : -1;
        tray += std::to_string(info.trayTypes[m]) + "&" + std::to_string(colour) + "&";
        if (m < info.trayStars.size())
            for (bool s : info.trayStars[m]) tray += s ? "'1" : "'0";
    }
    // The doubled semicolon leaves the fifth section empty, which keeps the last three numbers
    // where the reader looks for them.
    return info.dateKey + ";" + std::to_string(info.score) + ";" + squares + ";" + tray + ";;" +
           std::to_string(info.transferType) + ";" + std::to_string(info.rotateSteps) + ";" +
           std::to_string(info.rotateCount);
}

std::map<std::string, ChallengeInfo> DailyChallengeMgr::parseGameChallengeInfos(const std::string& text) {
    std::map<std::string, ChallengeInfo> out;
    for (const std::string& entry : split(text, "|")) {
        if (entry.empty())
            continue;
        const std::vector<std::string> sec = split(entry, ";");
        // The writer produces eight sections; an entry with fewer is skipped, and the others still
        // load.
        if (sec.size() < 8)
            continue;
        ChallengeInfo info;
        info.dateKey = sec[0];
        info.score = atoiSafe(sec[1]);
        // All hundred squares start at 0, so a short list leaves the rest empty, and squares past
        // the hundredth are ignored.
        info.levels.assign(100, 0);
        info.colours.assign(100, 0);
        info.stars.assign(100, 0);
        const std::vector<std::string> squares = split(sec[2], ",");
        for (size_t k = 0; k < squares.size() && k < 100; ++k) {
            const std::vector<std::string> p = split(squares[k], "&");
            const int n = std::max(0, atoiSafe(p[0]));
            // "32&1" gives n = 32, hence colour 3 and level 2. The cap of 127 keeps a large number
            // within the signed byte.
            info.colours[k] = static_cast<int8_t>(std::min(n / 10, 127));
            info.levels[k] = static_cast<int8_t>(n % 10);
            info.stars[k] = p.size() >= 2 && p[1] == "1" ? 1 : 0;
        }
        if (!sec[3].empty())
            for (const std::string& slot : split(sec[3], ",")) {
                const std::vector<std::string> p = split(slot, "&");
                if (p.size() < 2)
                    continue;
                info.trayTypes.push_back(atoiSafe(p[0]));
                info.trayColours.push_back(atoiSafe(p[1]));
                std::vector<bool> stars;
                // Each flag is led by an apostrophe, so splitting yields an empty first piece,
                // which is passed over.
                if (p.size() >= 3)
                    for (const std::string& f : split(p[2], "'"))
                        if (!f.empty())
                            stars.push_back(f == "1");
                info.trayStars.push_back(stars);
            }
        // Lists are parted by commas and their numbers by colons: "7:8,9" reads as {7, 8} and {9}.
        if (!sec[4].empty())
            for (const std::string& list : split(sec[4], ",")) {
                std::vector<int32_t> ints;
                for (const std::string& v : split(list, ":"))
                    if (!v.empty())
                        ints.push_back(atoiSafe(v));
                info.spareLists.push_back(ints);
            }
        info.transferType = atoiSafe(sec[5]);
        info.rotateSteps = atoiSafe(sec[6]);
        info.rotateCount = atoiSafe(sec[7]);
        out[info.dateKey] = std::move(info);
    }
    return out;
}

void DailyChallengeMgr::saveGameChallengeInfos() const {
    // The text is always built from the whole map; with no saved games an empty text replaces the
    // old one.
    std::string text;
    for (const auto& g : savedGames_) {
        if (!text.empty())
            text += "|";
        text += encodeGameChallengeInfo(g.second);
    }
    eng::KeyValueStore::get().setStringForKey(kGamesKey, text);
}

void DailyChallengeMgr::loadGameChallengeInfos() {
    savedGames_ = parseGameChallengeInfos(eng::KeyValueStore::get().getStringForKey(kGamesKey, ""));
}

// ---- cups ------------------------------------------------------------------------------------------

std::string DailyChallengeMgr::achievementIdOf(int monthNumber) {
    // 202103 gives the prefix followed by "202103". A month outside kFirstMonth to kLastCupMonth
    // gives an empty text, which callers take as no cup.
    const int y = monthNumber / 100, m = monthNumber % 100;
    if (m < 1 || m > 12 || monthNumber < kFirstMonth || monthNumber > kLastCupMonth)
        return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "corvanta.cup.%04d%02d", y, m);
    return buf;
}

int DailyChallengeMgr::monthOfAchievementId(const std::string& identifier) {
    static const std::string kPrefix = "corvanta.cup.";
    if (identifier.size() != kPrefix.size() + 6 || identifier.compare(0, kPrefix.size(), kPrefix) != 0)
        return 0;
    int mn = 0;
    if (!toInt(identifier.substr(kPrefix.size()), mn))
        return 0;
    // Building the identifier again and comparing rejects months without a cup, as well as a sign
    // or leading space that toInt would accept.
    return achievementIdOf(mn) == identifier ? mn : 0;
}

// Every month in the cup range gets an entry with placeholder texts and values, so the trophy hall
// has cups to show before any list has arrived.
void DailyChallengeMgr::buildCupTable() {
    cups_.clear();
    for (int y = kFirstMonth / 100, m = kFirstMonth % 100; y * 100 + m <= kLastCupMonth;
         shiftMonth(y, m, 1)) {
        AchievementInfo cup;
        cup.identifier = achievementIdOf(y * 100 + m);
        cup.name = kNoDefine;
        cup.description = kNoDefine;
        cup.value1 = -1;
        cup.value2 = -1;
        cup.month = monthText(y * 100 + m);
        cups_[y * 100 + m] = cup;
    }
}

void DailyChallengeMgr::applyAchievementInfos(const std::string& text) {
    for (const std::string& entry : split(text, kEntrySep)) {
        const std::vector<std::string> f = split(entry, kFieldSep);
        // Short entries and unknown identifiers are skipped, and cups the text does not mention
        // keep their present entry.
        if (f.size() < 6)
            continue;
        const int mn = monthOfAchievementId(f[0]);
        if (mn == 0)
            continue;
        AchievementInfo cup;
        cup.identifier = f[0];
        cup.name = f[1];
        cup.description = f[2];
        cup.value1 = atoiSafe(f[3]);
        cup.value2 = atoiSafe(f[4]);
        cup.state = atoiSafe(f[5]);
        // State 0 means unlocked; any other value leaves the cup locked. Text that is not a number
        // also reads as 0.
        cup.unlocked = cup.state == 0;
        cup.month = monthText(mn);
        cups_[mn] = cup;
        // A cup stands for a complete month, so all its days become won: 28 of them for February
        // 2021. Days already in state 1 cause no write.
        if (cup.unlocked)
            for (int d = 1; d <= getDaysInMonth(mn / 100, mn % 100); ++d)
                setChallengeState(makeDateKey(mn / 100, mn % 100, d), 1);
    }
}

// Writes the six fields in the order applyAchievementInfos reads them, so the two have to change
// together.
std::string DailyChallengeMgr::buildAchievementInfosText() const {
    std::string text;
    for (const auto& c : cups_) {
        const AchievementInfo& a = c.second;
        const std::string entry = a.identifier + kFieldSep + a.name + kFieldSep + a.description + kFieldSep +
                                  std::to_string(a.value1) + kFieldSep + std::to_string(a.value2) +
                                  kFieldSep + std::to_string(a.state);
        text += (text.empty() ? "" : kEntrySep) + entry;
    }
    return text;
}

void DailyChallengeMgr::loadAchievementInfos() {
    // With nothing stored, no entry passes the field check and the table from the constructor
    // stays.
    applyAchievementInfos(eng::KeyValueStore::get().getStringForKey(kAchievementKey, ""));
}

void DailyChallengeMgr::loadRemoteAchievementInfos() {
    CPlatformDelegate::doEventByName("achievement_download");
    // The manager is looked up when the answer comes; its destruction clears this slot.
    GameCenterPlatform::getInstance()->getAchievementInfos([](const std::string& text) {
        DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
        // The table is updated before the notice goes out, because observers such as the trophy
        // hall read it at once. The full table is stored afterwards, including cups the answer
        // left out.
        mgr->applyAchievementInfos(text);
        GameNotify::post(GameEvents::kUpdateAchievementInfos);
        eng::KeyValueStore::get().setStringForKey(kAchievementKey, mgr->buildAchievementInfosText());
    });
}

// Returns true only when an unlock request goes to the service. A cup already at state 0 returns
// false, so repeated calls send nothing more.
bool DailyChallengeMgr::unlockAchievement(int year, int month) {
    const int mn = year * 100 + month;
    auto it = cups_.find(mn);
    if (it != cups_.end()) {
        if (it->second.state == 0) {
            eng::logTrace("already unlock lockAchievement %d", mn);
            return false;
        }
        // Marked in memory before the request, without waiting for an answer.
        it->second.state = 0;
        it->second.unlocked = true;
    }
    // A month outside the cup range has no identifier and ends here without an event or request.
    const std::string id = achievementIdOf(mn);
    if (id.empty())
        return false;
    CPlatformDelegate::doEventByName("achievement_upload");
    GameCenterPlatform::getInstance()->unlockAchievement(id);
    return true;
}

bool DailyChallengeMgr::unlockAchievement() {
    return unlockAchievement(getSelYear(), getSelMonth());
}

void DailyChallengeMgr::showStoreAchievent() const {
    GameCenterPlatform::getInstance()->showAchievements();
}

// ---- analytics -------------------------------------------------------------------------------------

void DailyChallengeMgr::doChallengeEvent(const std::string& name, const std::string& dateKey) const {
    std::vector<std::string> parts = split(dateKey, ",");
    // A key that does not have three parts is replaced by the current one from GameData; if that
    // does not fit either, no event is sent.
    if (parts.size() != 3)
        parts = split(GameData::getInstance()->getChallengeKey(), ",");
    if (parts.size() != 3)
        return;
    char buf[128];
    // The date is padded here, unlike in the key: "2021,3,5" adds "_2021_03_05" to the name.
    std::snprintf(buf, sizeof buf, "%s_%04d_%02d_%02d", name.c_str(), atoiSafe(parts[0]), atoiSafe(parts[1]),
                  atoiSafe(parts[2]));
    CPlatformDelegate::doEventByName(buf);
}
