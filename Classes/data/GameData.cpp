/*
 * Holds the player's counters, scores, times and activity levels in memory and keeps the lasting
 * ones in the key-value store. init fills the fields from the store and then from the remote
 * settings; the setters write back under the same keys, so a key must match in both places. Which
 * activities exist is asked of a source installed through setActivitySource, before or after the
 * instance is created. The director must have its window size before the first getInstance,
 * because init reads it.
 */
#include "data/GameData.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "data/split.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/CPlatformDelegate.h"

namespace {

GameData* g_instance = nullptr;

// Built on first use and kept apart from the instance, so a source can be set before GameData
// exists and survives destroyInstance.
GameData::ActivitySource& activitySource() {
    static GameData::ActivitySource source;
    return source;
}

eng::KeyValueStore& store() {
    return eng::KeyValueStore::get();
}

// Decimal conversion as the stored texts use it: leading blanks skipped, anything after the digits
// ignored, non-numeric text 0, out-of-range values clamped.
int readDecimal(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    // Where long is wider than int these checks do the clamping; where both have the same width
    // strtol has already stopped at the limit.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// For the setters that write only a change.
template <class T>
bool changeField(T& field, T value) {
    // The result tells the caller whether a write to the store is due.
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

GameData* GameData::getInstance() {
    if (!g_instance) {
        // The pointer is set before init runs, so a source callback that asks for the instance
        // meanwhile gets this one and does not start a second.
        g_instance = new GameData();
        g_instance->init();
    }
    return g_instance;
}

void GameData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void GameData::setActivitySource(ActivitySource source) {
    activitySource() = std::move(source);
    // The levels read so far were read for the activities the old source knew.
    if (g_instance)
        g_instance->loadActivityLevels();
}

GameData::GameData() = default;

// The sum is taken in 64 bits, so two large scores cannot overflow before the cap is applied. A
// negative sum such as -5 + 3 gives 0.
int GameData::addScore(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    if (sum < 0)
        return 0;
    return sum > kMaxScore ? kMaxScore : static_cast<int>(sum);
}

// Values outside the range move to the nearer end: -4 in a range from 0 reads as 0. Only the value
// in memory is corrected here, the stored one stays, which is why the warning remembers pairs such
// as "playTimes=-4".
int GameData::saneRange(int value, int lo, int hi, const char* what) {
    if (value >= lo && value <= hi)
        return value;
    const int held = value < lo ? lo : hi;
    // Once per value: the same stored text is read again at every load.
    static std::set<std::string> warned;
    if (warned.insert(std::string(what) + "=" + std::to_string(value)).second)
        eng::logWarning("GameData: stored %s %d is out of range %d..%d, read as %d", what, value, lo, hi,
                        held);
    return held;
}

// Held to 0..kMaxScore like the result of addScore, and kept in memory only.
void GameData::setCurScoreNum(int score) {
    curScoreNum_ = score < 0 ? 0 : (score > kMaxScore ? kMaxScore : score);
}

void GameData::init() {
    // A tenth of the window's height: 128 for a window 1280 high.
    touchBoardMarginBottom_ = eng::Director::getInstance()->getWinSize().height * 0.1f;

    eng::KeyValueStore& kv = store();
    // Every stored number is held to a sane range: a damaged or tampered store must not carry a
    // value into arithmetic that overflows or into a loop that never ends.
    auto count = [&kv](const char* key) { return saneRange(kv.getIntegerForKey(key, 0), 0, kMaxCount, key); };
    auto score = [&kv](const char* key) { return saneRange(kv.getIntegerForKey(key, 0), 0, kMaxScore, key); };
    // Seconds since the epoch, or a duration in seconds: never negative.
    auto seconds = [&kv](const char* key) { return saneRange(kv.getIntegerForKey(key, 0), 0, INT_MAX, key); };
    gamePlayedTimes_ = count("playTimes");
    bestScoreNum_ = score("bestScoreNum");
    cellTypeNum_ = count("cellTypeNum");
    useReviveTimes_ = count("use_revive_times");
    reviveBeforeScore_ = score("revive_before_score");
    reviveLaterAddScore_ = score("revive_later_add_score");
    remainLowTypeNum_ = count("remain_low_type_num");
    // The default is true, so a store without this key counts as not yet asked.
    isFirstRate_ = kv.getBoolForKey("is_first_rate", true);
    showRatePlayedTimes_ = count("show_rate_play_times");
    isAlradyATT_ = kv.getBoolForKey("is_already_att", false);
    // A packed counter whose layout the ad-click limiter owns: read as stored.
    adsClickNum_ = kv.getIntegerForKey("ads_click_num", 0);
    curGameUsedTime_ = seconds("cur_game_used_time");
    curClassicFullTime_ = seconds("cur_classic_used_time");
    curChallengeFullTime_ = seconds("cur_challenge_used_time");
    lastRotatePackTime_ = seconds("last_rotate_pack_time");
    curGameSpinUseTimes_ = count("cur_spin_use_times");
    rotatePackShowTimes_ = count("rotate_pack_show_times");
    curMagnetNum_ = count("cur_magnet_num");
    curGameMagnetUseTimes_ = count("cur_magnet_use_times");
    curGameMagnetGetTimes_ = count("cur_magnet_get_times");

    // The second argument picks the element of the remote list.
    classicScoreLimit_ = CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 0);
    classicTimeLimit_ = CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 1);
    challengeScoreLimit_ = CPlatformDelegate::getRemoteIntValue("challenge_adi_cfg", 0);
    challengeTimeLimit_ = CPlatformDelegate::getRemoteIntValue("challenge_adi_cfg", 1);
    rotatePackUnlock_ = CPlatformDelegate::getRemoteIntValue("Rotate_Gift_Unlock");
    rotatePackCDTime_ = CPlatformDelegate::getRemoteIntValue("Rotate_Gift_CDTime");
    // Needs both the stored play count and the remote threshold, so it has to come after the two
    // reads: with a threshold of 5 the pack is open from the fifth game on.
    isRotatePackOpen_ = gamePlayedTimes_ >= rotatePackUnlock_;
    comboTable_ = parseRotatePackageTable(CPlatformDelegate::getRemoteStringValue("Rotate_Gift_cfg"));
    activityGuide_ = CPlatformDelegate::getRemoteBoolValue("activity_level_guide");

    loadActivityLevels();
}

// Reads the level of each activity the source lists, 1 where nothing is stored. The map is emptied
// first so that ids of an earlier source do not linger; without a source it stays empty.
void GameData::loadActivityLevels() {
    activityLevels_.clear();
    const ActivitySource& source = activitySource();
    if (!source.activityIds)
        return;
    for (int id : source.activityIds()) {
        // getActivityLevelKey takes its argument by non-const reference, so it gets a copy and not
        // the loop variable.
        int key = id;
        activityLevels_[id] = store().getIntegerForKey(getActivityLevelKey(key), 1);
    }
}

// ---- setters that write through ---------------------------------------------------------------

void GameData::setGamePlayedTimes(int times) {
    gamePlayedTimes_ = times;
    store().setIntegerForKey("playTimes", times);
}

// Outside Classic mode the call changes neither field nor store. The score is not compared with
// the old best, so the caller decides whether it is a record.
void GameData::setBestScoreNum(int score) {
    if (gameMode_ != GameMode::Classic)
        return;
    bestScoreNum_ = score;
    store().setIntegerForKey("bestScoreNum", score);
}

void GameData::setCellTypeNum(int index) {
    cellTypeNum_ = index;
    store().setIntegerForKey("cellTypeNum", index);
    // The event name counts from 1: index 2 reports "BS_3". It is sent on each call, also when the
    // index stays the same.
    char name[32];
    std::snprintf(name, sizeof name, "BS_%d", index + 1);
    CPlatformDelegate::doEventByName(name);
}

void GameData::setUseReviveTimes(int times) {
    useReviveTimes_ = times;
    store().setIntegerForKey("use_revive_times", times);
}

// During a daily challenge the new value lives in memory only, so the stored one from the other
// modes is not overwritten. setReviveLaterAddScore follows the same rule.
void GameData::setReviveBeforeScore(int score) {
    if (changeField(reviveBeforeScore_, score) && gameMode_ != GameMode::DailyChallenge)
        store().setIntegerForKey("revive_before_score", score);
}

void GameData::setReviveLaterAddScore(int score) {
    if (changeField(reviveLaterAddScore_, score) && gameMode_ != GameMode::DailyChallenge)
        store().setIntegerForKey("revive_later_add_score", score);
}

// From here to setCurGameMagnetGetTimes the setters skip the store when the value equals the
// field, which saves writes when they are called often with the same number.
void GameData::setRemainLowTypeNum(int num) {
    if (changeField(remainLowTypeNum_, num))
        store().setIntegerForKey("remain_low_type_num", num);
}

void GameData::setIsFirstRate(bool first) {
    if (changeField(isFirstRate_, first))
        store().setBoolForKey("is_first_rate", first);
}

void GameData::setShowRatePlayedTimes(int times) {
    if (changeField(showRatePlayedTimes_, times))
        store().setIntegerForKey("show_rate_play_times", times);
}

void GameData::setIsAlradyATT(bool shown) {
    if (changeField(isAlradyATT_, shown))
        store().setBoolForKey("is_already_att", shown);
}

void GameData::setAdsClickNum(int num) {
    if (changeField(adsClickNum_, num))
        store().setIntegerForKey("ads_click_num", num);
}

void GameData::setCurGameUsedTime(int seconds) {
    if (changeField(curGameUsedTime_, seconds))
        store().setIntegerForKey("cur_game_used_time", seconds);
}

void GameData::setCurClassicFullTime(int epochSeconds) {
    if (changeField(curClassicFullTime_, epochSeconds))
        store().setIntegerForKey("cur_classic_used_time", epochSeconds);
}

void GameData::setCurChallengeFullTime(int epochSeconds) {
    if (changeField(curChallengeFullTime_, epochSeconds))
        store().setIntegerForKey("cur_challenge_used_time", epochSeconds);
}

// Starts the waiting time that canShowPackage measures.
void GameData::setLastRotatePackTime(int epochSeconds) {
    if (changeField(lastRotatePackTime_, epochSeconds))
        store().setIntegerForKey("last_rotate_pack_time", epochSeconds);
}

void GameData::setCurGameSpinUseTimes(int times) {
    if (changeField(curGameSpinUseTimes_, times))
        store().setIntegerForKey("cur_spin_use_times", times);
}

void GameData::setRotatePackShowTimes(int times) {
    if (changeField(rotatePackShowTimes_, times))
        store().setIntegerForKey("rotate_pack_show_times", times);
}

void GameData::setCurMagnetNum(int num) {
    if (changeField(curMagnetNum_, num))
        store().setIntegerForKey("cur_magnet_num", num);
}

void GameData::setCurGameMagnetUseTimes(int times) {
    if (changeField(curGameMagnetUseTimes_, times))
        store().setIntegerForKey("cur_magnet_use_times", times);
}

void GameData::setCurGameMagnetGetTimes(int times) {
    if (changeField(curGameMagnetGetTimes_, times))
        store().setIntegerForKey("cur_magnet_get_times", times);
}

// ---- derived services ---------------------------------------------------------------------------

bool GameData::canOperate() const {
    return !isCellTouching_ && !isMySpriteTouching_ && !isRotateTouching_ && !isDisableTouchState_;
}

// With the last pack at 1000 and a waiting time of 300, the answer is false at 1299 and true from
// 1300. The difference is taken in 64 bits. A last time of 0, as in a new store, lies so far back
// that an ordinary waiting time has long passed.
bool GameData::canShowPackage() const {
    return eng::WallClock::now() - static_cast<int64_t>(lastRotatePackTime_) >= rotatePackCDTime_;
}

// Combos above the highest level earn what that level earns, while a gap in the table earns
// nothing. With levels 2 and 4 giving 1 and 3, combo 9 gives 3 and combo 3 gives 0. If a level is
// listed twice the first entry counts; an empty table gives 0.
int GameData::rotatePackageCount(int combo) const {
    int largest = 0;
    for (const auto& entry : comboTable_)
        if (entry.first > largest)
            largest = entry.first;
    const int level = combo < largest ? combo : largest;
    for (const auto& entry : comboTable_)
        if (entry.first == level)
            return entry.second;
    return 0;
}

// Turns "2,1|4,3" into the pairs (2,1) and (4,3), combo level first and rotations second, in the
// order of the text. An entry "5" becomes (5,0). rotatePackageCount searches the whole table, so
// the levels need not be sorted.
std::vector<std::pair<int, int>> GameData::parseRotatePackageTable(const std::string& text) {
    std::vector<std::pair<int, int>> table;
    for (const std::string& entry : split(text, "|")) {
        // An unset remote value or a stray "|" gives an empty entry: no combo level, not level 0.
        if (entry.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        const std::vector<std::string> numbers = split(entry, ",");
        // A level without its rotation count earns nothing.
        const int rotations = numbers.size() > 1 ? readDecimal(numbers[1]) : 0;
        table.emplace_back(readDecimal(numbers[0]), rotations);
    }
    return table;
}

std::vector<std::string> GameData::split(const std::string& text, const std::string& delimiter) {
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::split(text, delimiter);
}

// ---- activity levels ----------------------------------------------------------------------------

int GameData::getCurActivityLevel(int activityId) {
    if (activityLevels_.empty())
        loadActivityLevels();
    if (activityId < 1) {
        const ActivitySource& source = activitySource();
        activityId = source.currentActivityId ? source.currentActivityId() : 0;
        if (activityId < 1)
            return 1;
    }
    auto it = activityLevels_.find(activityId);
    return it == activityLevels_.end() ? 1 : it->second;
}

// Applies to the current activity only. Levels below 2 are dropped, since 1 is what a missing key
// already reads as, and an unchanged level is not written again.
void GameData::setCurActivityLevel(int level) {
    const ActivitySource& source = activitySource();
    int id = source.currentActivityId ? source.currentActivityId() : 0;
    if (level < 2 || id < 1)
        return;
    auto it = activityLevels_.find(id);
    if (it != activityLevels_.end() && it->second == level)
        return;
    // Adds the activity if the map did not have it yet, so getCurActivityLevel sees the new level
    // without a reload.
    activityLevels_[id] = level;
    store().setIntegerForKey(getActivityLevelKey(id), level);
}

// Activity 1 has a key without a number; activity 7 gets "activity_level_7". Loading and saving
// both take their key from here, so a change of the format would lose the levels already stored.
// The longest int still fits the 40 characters.
std::string GameData::getActivityLevelKey(int& activityId) const {
    if (activityId == 1)
        return "cur_activity_level";
    char key[40];
    std::snprintf(key, sizeof key, "activity_level_%d", activityId);
    return key;
}
