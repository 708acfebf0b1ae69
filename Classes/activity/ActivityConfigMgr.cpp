/*
 * Loads the list of timed activities and the levels of the current one, keeps the level in
 * progress as a text in the key-value store, and answers queries about times, levels and rewards.
 * loadConfig() drives it, and the list has to come first, because the level file name, the
 * snapshot key and the progress owner are all built from getCurActivityId(), which searches that
 * list. The parse and encode functions are static and work on their arguments alone. GameData and
 * the instance call each other: GameData asks for the activity ids through two lambdas, and the
 * instance asks GameData for the current level.
 */
#include "activity/ActivityConfigMgr.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "data/GameData.h"
#include "data/split.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GameCenterPlatform.h"

namespace {

// Created by the first getInstance() and freed only by destroyInstance(); no lock guards it.
ActivityConfigMgr* gInstance = nullptr;

constexpr int kBoardSquares = 100;

// A decimal number as the level and snapshot texts hold it: leading white space skipped, an
// optional sign, the digits, anything after them ignored; no digits read as 0. Held to int.
int readInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // The sign is kept apart and applied after the digits, so one overflow cap serves both
    // directions.
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // The cap is one above INT_MAX so that "-2147483648" still reads exactly; without a minus
        // sign the final clamp brings it down to INT_MAX. Capping at every digit also keeps v * 10
        // far inside long long, however long the digit run is.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// True for an empty text as well, since all_of over nothing is true; the callers use it to
// recognise blank fields and blank records.
bool onlySpace(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// A missing member, a text, a fraction or a number too large for int all give 0, so the caller
// cannot tell them from a real 0.
int intMember(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::string textMember(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

// Only the integer elements of an array member.
std::vector<int> intListMember(const rapidjson::Value& obj, const char* key) {
    std::vector<int> out;
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsArray())
        return out;
    // A dropped element leaves no gap: [5, "x", 15] gives {5, 15}. Later elements move down an
    // index, which matters for rewardLevel and rewardId because they are paired by index.
    for (const auto& v : it->value.GetArray())
        if (v.IsInt())
            out.push_back(v.GetInt());
    return out;
}

// The board lists of a layout or snapshot field: code c gives c / 10 and c % 10.
void readBoardCodes(const std::string& field, ActivityConfigInfo& info, const char* what, int level) {
    // The codes are appended, so info must arrive with empty board lists. A blank field adds
    // nothing at all, instead of one square with code 0, and a field with fewer than 100 codes
    // gives equally short lists.
    std::vector<std::string> codes = split(field, ",");
    if (codes.size() == 1 && onlySpace(codes[0]))
        return;
    if (codes.size() > static_cast<size_t>(kBoardSquares)) {
        eng::logWarning("ActivityConfigMgr: %s of level %d has %zu squares, the first %d are kept", what,
                        level, codes.size(), kBoardSquares);
        codes.resize(kBoardSquares);
    }
    for (const std::string& c : codes) {
        // Code 12 gives file number 1 and activity type 2; code 5 gives 0 and 5. encodeSnapshot()
        // writes the two digits back side by side.
        const int code = readInt(c);
        info.boardFileNums.push_back(code / 10);
        info.boardActivityTypes.push_back(code % 10);
    }
}

std::string joinInts(const std::vector<int>& values, const char* sep) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += sep;
        out += std::to_string(values[i]);
    }
    return out;
}

// The player data store keeps each activity's current level; this is what it asks about them.
void wireActivitySource() {
    // Both lambdas fetch the instance at call time and capture nothing, so no pointer to a deleted
    // instance can stay behind in them. The first lists the ids in ascending order, as the map
    // holds them.
    GameData::setActivitySource({[] {
                                     std::vector<int> ids;
                                     for (const auto& a :
                                          ActivityConfigMgr::getInstance()->getActSpecialLevelInfoMap())
                                         ids.push_back(a.first);
                                     return ids;
                                 },
                                 [] { return ActivityConfigMgr::getInstance()->getCurActivityId(); }});
}

}  // namespace

ActivityConfigMgr* ActivityConfigMgr::getInstance() {
    if (!gInstance) {
        // gInstance is set before the source is wired, so a lambda called during the wiring finds
        // this instance and does not start a second one.
        gInstance = new ActivityConfigMgr();
        wireActivitySource();
    }
    return gInstance;
}

void ActivityConfigMgr::destroyInstance() {
    // The source is taken away before the delete: a lambda called later would go through
    // getInstance() and quietly create a new instance with an empty list.
    if (gInstance)
        GameData::setActivitySource({});
    delete gInstance;
    gInstance = nullptr;
}

// ---- loading -----------------------------------------------------------------------------------

void ActivityConfigMgr::loadConfig() {
    loadSpecialLevelConfig();
    // The store's level cache was filled from the list as it was before; this reads it again.
    wireActivitySource();
    // Building the name also picks the current activity, because getLevelFileName() calls
    // getCurActivityId(). The list must therefore be loaded by now.
    const std::string file = getLevelFileName();
    const std::string text = eng::FileUtils::get().getString(file);
    if (text.empty())
        eng::logWarning("ActivityConfigMgr: %s is missing or empty, no activity levels", file.c_str());
    initData(text);
    const int id = getCurActivityId();
    // With no current activity the progress keys keep their values and their owner. Otherwise they
    // are claimed before any play, so that the stored score and targets belong to the level
    // GameData calls current.
    if (id > 0)
        claimLevelProgress(GameData::getInstance()->getCurActivityLevel(0));
    loadActivityGameInfos();
    eng::logInfo("ActivityConfigMgr: %zu activities, current %d, %d levels from %s%s",
                 actSpecialLevelInfoMap_.size(), id, getAllLevelNums(), file.c_str(),
                 activitySaveGame_ ? ", a level in progress" : "");
    GameCenterPlatform::getInstance()->getNetworkTime([](const std::string& t) {
        eng::logTrace("GameCenterPlatform::getInstance()->getNetworkTime:%s", t.c_str());
    });
}

void ActivityConfigMgr::loadConfigThen(std::function<void()> done) {
    // The callback captures these locals by reference. That works because loadConfig() runs it
    // synchronously inside initData(), and because it is cleared again before this method returns.
    // Any callback set earlier is replaced and not restored.
    bool ran = false;
    setLoadFinishCallback([&ran, &done] {
        ran = true;
        if (done)
            done();
    });
    loadConfig();
    setLoadFinishCallback(nullptr);
    // An empty or missing level file makes initData() return without running the callback, so done
    // runs here instead. When a text was read, done has already run from within initData(), which
    // comes before the progress claim and the snapshot load.
    if (!ran && done)
        done();
}

void ActivityConfigMgr::loadSpecialLevelConfig() {
    // Cleared before the file check, so a missing list file also removes the activities of an
    // earlier load.
    actSpecialLevelInfoMap_.clear();
    eng::FileUtils& files = eng::FileUtils::get();
    if (!files.isFileExist(kListFile)) {
        eng::logWarning("ActivityConfigMgr: %s does not exist, there is no activity", kListFile);
        return;
    }
    loadSpecialLevelConfigFromText(files.getString(kListFile));
}

bool ActivityConfigMgr::loadSpecialLevelConfigFromText(const std::string& json) {
    bool ok = false;
    // The list is replaced on failure too: parseActivityList() then returns an empty map, and no
    // older entries survive.
    actSpecialLevelInfoMap_ = parseActivityList(json, &ok);
    return ok;
}

ActivityConfigMgr::ActivityMap ActivityConfigMgr::parseActivityList(const std::string& json, bool* ok) {
    ActivityMap out;
    // Failure is set first, so the early returns below need no code of their own for it; only
    // reaching the end sets true. Skipped entries do not count as failure.
    if (ok)
        *ok = false;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        eng::logWarning("ActivityConfigMgr: %s does not parse (%s at offset %zu), there is no activity",
                        kListFile, rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return out;
    }
    // Member lookups are for objects only: a document that is a number or an array has none.
    const rapidjson::Value* list = nullptr;
    if (doc.IsObject()) {
        const auto it = doc.FindMember("activity");
        if (it != doc.MemberEnd() && it->value.IsArray())
            list = &it->value;
    }
    if (!list) {
        eng::logWarning("ActivityConfigMgr: %s has no \"activity\" array, there is no activity", kListFile);
        return out;
    }
    size_t skipped = 0;
    for (const auto& a : list->GetArray()) {
        if (!a.IsObject()) {
            ++skipped;
            continue;
        }
        ActSpecialLevelInfo info;
        info.id = intMember(a, "id");
        info.actType = intMember(a, "actType");
        info.timeType = intMember(a, "timeType");
        info.showTime = textMember(a, "showTime");
        info.startTime = textMember(a, "startTime");
        info.endTime = textMember(a, "endTime");
        info.rewardLevel = intListMember(a, "rewardLevel");
        info.rewardId = intListMember(a, "rewardId");
        // Only a check for the log; t is thrown away. The entry stays in the list with its texts,
        // its levels and rewards can still be looked up, and inWindow() parses the times again at
        // each query.
        std::time_t t = 0;
        if (!parseTimeText(info.showTime, t) || !parseTimeText(info.startTime, t) ||
            !parseTimeText(info.endTime, t))
            eng::logWarning(
                "ActivityConfigMgr: activity %d has a time that is not \"y-m-d;h:m:s\", it never shows",
                info.id);
        // The first entry of an id stays.
        out.emplace(info.id, std::move(info));
    }
    if (skipped)
        eng::logWarning("ActivityConfigMgr: %zu entries of \"activity\" are no objects and were skipped",
                        skipped);
    if (ok)
        *ok = true;
    return out;
}

std::string ActivityConfigMgr::getLevelFileName() {
    char name[64];
    // With no current activity the id is 0, so file 0 is tried and then file 1. Levels can
    // therefore be loaded although no activity is running. The fallback name is returned
    // unchecked; loadConfig() notices a missing file by its empty text.
    std::snprintf(name, sizeof name, kLevelFileFormat, getCurActivityId());
    if (eng::FileUtils::get().isFileExist(name))
        return name;
    std::snprintf(name, sizeof name, kLevelFileFormat, 1);
    return name;
}

void ActivityConfigMgr::initData(const std::string& text) {
    // The old levels go even when the new text is empty, and pointers handed out by
    // getActivityConfigInfo() end with them. The callback runs after the map is filled, so it can
    // already query the new levels; it also runs when the text held no usable record.
    activityInfoMap_.clear();
    if (text.empty())
        return;
    activityInfoMap_ = parseLevelList(text);
    if (loadFinishCallback_)
        loadFinishCallback_();
}

ActivityConfigMgr::LevelMap ActivityConfigMgr::parseLevelList(const std::string& text) {
    LevelMap out;
    size_t shortRecords = 0, oddTargets = 0;
    // A record looks like "3|2|10,5,20,8|0,12,...": level 3, a collection level, five of target
    // code 10 and eight of code 20, then the start layout. A line break after the ';' does no
    // harm, because readInt() skips white space before the level number.
    for (const std::string& record : split(text, ";")) {
        if (onlySpace(record))
            continue;  // the end of the file, or an empty record
        const std::vector<std::string> f = split(record, "|");
        if (f.size() < 4) {
            ++shortRecords;
            continue;
        }
        // A level type other than 1 or 2 is kept with its layout but gets no goal.
        ActivityConfigInfo info;
        info.level = readInt(f[0]);
        info.levelType = readInt(f[1]);
        if (info.levelType == ActivityConfigInfo::kScoreLevel) {
            info.targetScore = readInt(f[2]);
        } else if (info.levelType == ActivityConfigInfo::kCollectLevel) {
            const std::vector<std::string> pairs = split(f[2], ",");
            // A code without its count is no target: both lists keep the paired length.
            if (pairs.size() % 2 != 0)
                ++oddTargets;
            // The bound i + 1 keeps the count's index inside the list: "10,5,20" yields the pair
            // 10 and 5, and the final 20 is left out.
            for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
                info.mapTargetTypes.push_back(readInt(pairs[i]));
                info.mapTargetCounts.push_back(readInt(pairs[i + 1]));
            }
        }
        readBoardCodes(f[3], info, "the start layout", info.level);
        out[info.level] = std::move(info);  // a later record of a level replaces the earlier
    }
    if (shortRecords)
        eng::logWarning("ActivityConfigMgr: %zu level records have fewer than four fields and were skipped",
                        shortRecords);
    if (oddTargets)
        eng::logWarning(
            "ActivityConfigMgr: %zu collection levels end in a target code without a count, "
            "which is ignored",
            oddTargets);
    // The level files close every record with ';': text after the last one is a record cut short,
    // most likely a file that was not written to its end. It is still read as far as it goes.
    const size_t lastEnd = text.rfind(';');
    if (!onlySpace(lastEnd == std::string::npos ? text : text.substr(lastEnd + 1)))
        eng::logWarning(
            "ActivityConfigMgr: the level list ends inside a record (no closing ';'); "
            "the file may be cut short, %zu levels read",
            out.size());
    return out;
}

// ---- the snapshot ------------------------------------------------------------------------------

std::unique_ptr<ActivityConfigInfo> ActivityConfigMgr::parseSnapshot(const std::string& text) {
    if (text.empty())
        return nullptr;
    // The fields are level, type, score, board, tray and tray targets, as in
    // "4;1;350;0,12;3&1,-1&-1,5&2;1&-1,,". Each is read only if present, so a shorter text leaves
    // the remaining members at their defaults. The goal is not part of the text; it has to come
    // from the level definition.
    const std::vector<std::string> f = split(text, ";");
    auto info = std::make_unique<ActivityConfigInfo>();
    info->level = readInt(f[0]);
    info->levelType = f.size() > 1 ? readInt(f[1]) : 0;
    if (info->levelType == ActivityConfigInfo::kScoreLevel && f.size() > 2)
        info->curScore = readInt(f[2]);
    if (f.size() > 3)
        readBoardCodes(f[3], *info, "the saved board", info->level);
    if (f.size() > 4) {
        std::vector<std::string> slots = split(f[4], ",");
        // An empty tray field means no slots were saved; without this test it would become one
        // slot of type 0.
        if (!(slots.size() == 1 && slots[0].empty())) {
            if (slots.size() > static_cast<size_t>(ActivityConfigInfo::kTraySlots)) {
                eng::logWarning("ActivityConfigMgr: the saved tray has %zu slots, the first %d are kept",
                                slots.size(), ActivityConfigInfo::kTraySlots);
                slots.resize(ActivityConfigInfo::kTraySlots);
            }
            for (const std::string& s : slots) {
                const std::vector<std::string> parts = split(s, "&");
                info->trayTypes.push_back(readInt(parts[0]));
                info->trayFileNums.push_back(parts.size() > 1 ? readInt(parts[1]) : -1);
            }
        }
    }
    if (f.size() > 5) {
        const std::vector<std::string> groups = split(f[5], ",");
        for (size_t s = 0; s < groups.size() && s < static_cast<size_t>(ActivityConfigInfo::kTraySlots);
             ++s) {
            // An empty group still uses up its index, so the next group lands in its own slot:
            // ",1&2" fills slot 1 and leaves slot 0 empty. The loop bound matches the three lists
            // that trayTargets is created with.
            if (groups[s].empty())
                continue;
            const std::vector<std::string> marks = split(groups[s], "&");
            // No piece has more than nine squares.
            for (size_t k = 0; k < marks.size() && k < 9; ++k)
                info->trayTargets[s].push_back(readInt(marks[k]));
        }
    }
    return info;
}

std::string ActivityConfigMgr::encodeSnapshot(const ActivityConfigInfo& info, int levelType) {
    char head[64];
    // Score level 4 at 350 points starts "4;1;350;", collection level 7 starts "7;2;;". The score
    // field stays in place though empty, because parseSnapshot() finds the board by position. Any
    // type other than 1 is written as 2.
    if (levelType == ActivityConfigInfo::kScoreLevel)
        std::snprintf(head, sizeof head, "%d;%d;%d;", info.level, 1, info.curScore);
    else
        std::snprintf(head, sizeof head, "%d;%d;%s;", info.level, 2, "");
    std::string out = head;
    // The shorter list sets the count, so both indexes are valid even if the lists differ in
    // length.
    const size_t squares = std::min(info.boardFileNums.size(), info.boardActivityTypes.size());
    for (size_t i = 0; i < squares; ++i) {
        if (i)
            out += ",";
        char e[32];
        // The inverse of readBoardCodes(): 1 and 2 give "12", 0 and 5 give "05", which reads back
        // as 5. This only works while the activity type is a single digit from 0 to 9.
        std::snprintf(e, sizeof e, "%d%d", info.boardFileNums[i], info.boardActivityTypes[i]);
        out += e;
    }
    out += ";";
    for (size_t i = 0; i < info.trayTypes.size(); ++i) {
        if (i)
            out += ",";
        char e[32];
        std::snprintf(e, sizeof e, "%d&%d", info.trayTypes[i],
                      i < info.trayFileNums.size() ? info.trayFileNums[i] : -1);
        out += e;
    }
    out += ";";
    // All three groups are written, empty ones too, since a group's position is its slot number. A
    // tray with targets only in slot 0 ends in "1&2,,".
    for (int s = 0; s < ActivityConfigInfo::kTraySlots; ++s) {
        if (s)
            out += ",";
        if (static_cast<size_t>(s) < info.trayTargets.size())
            out += joinInts(info.trayTargets[s], "&");
    }
    return out;
}

std::string ActivityConfigMgr::getCurActivityInfosKey() {
    const int id = getCurActivityId();
    if (id == 1)
        return "game_activity_infos";
    return "game_activity_infos_" + std::to_string(id);
}

void ActivityConfigMgr::loadActivityGameInfos() {
    activitySaveGame_ =
        parseSnapshot(eng::KeyValueStore::get().getStringForKey(getCurActivityInfosKey(), ""));
    if (!activitySaveGame_)
        return;
    // A snapshot of another level than the current one (the level moved on and the app stopped
    // before the snapshot was dropped) cannot be resumed: that level is already over.
    const int level = GameData::getInstance()->getCurActivityLevel(0);
    if (activitySaveGame_->level != level) {
        eng::logWarning("ActivityConfigMgr: the saved level %d is not the current level %d, it is dropped",
                        activitySaveGame_->level, level);
        // This also writes an empty text under the activity's key, so the next start finds no
        // snapshot.
        setGameChallengeInfo(nullptr);
    }
}

void ActivityConfigMgr::saveActivityGameInfos() {
    // Stays empty when there is no snapshot; storing that is how a snapshot is deleted, as
    // parseSnapshot() returns null for it.
    std::string text;
    if (activitySaveGame_) {
        // Field 2 and 3 follow the current level's definition; without one the record's own type.
        const ActivityConfigInfo* def =
            getActivityConfigInfo(GameData::getInstance()->getCurActivityLevel(0));
        text = encodeSnapshot(*activitySaveGame_, def ? def->levelType : activitySaveGame_->levelType);
    }
    eng::logTrace("saveGameChallengeInfos:\n%s", text.c_str());
    eng::KeyValueStore::get().setStringForKey(getCurActivityInfosKey(), text);
}

void ActivityConfigMgr::setGameChallengeInfo(const ActivityConfigInfo* info) {
    // Passing back the pointer from getActivitySaveGame() just saves that record again, without a
    // copy. With null or another record the old one is freed, so pointers obtained earlier must
    // not be used afterwards.
    if (!info)
        activitySaveGame_.reset();
    else if (info != activitySaveGame_.get())
        activitySaveGame_ = std::make_unique<ActivityConfigInfo>(*info);
    saveActivityGameInfos();
}

// ---- the levels and activities -------------------------------------------------------------------

const ActivityConfigInfo* ActivityConfigMgr::getActivityConfigInfo(int level) const {
    // The result points into the map, so it is valid only until the levels are loaded again or
    // cleared.
    auto it = activityInfoMap_.find(level);
    return it == activityInfoMap_.end() ? nullptr : &it->second;
}

const ActSpecialLevelInfo* ActivityConfigMgr::getSpecialLevelInfo(const int& id) const {
    auto it = actSpecialLevelInfoMap_.find(id);
    return it == actSpecialLevelInfoMap_.end() ? nullptr : &it->second;
}

bool ActivityConfigMgr::isSpecialLevel(const int& id, const int& level) const {
    const ActSpecialLevelInfo* a = getSpecialLevelInfo(id);
    return a && std::find(a->rewardLevel.begin(), a->rewardLevel.end(), level) != a->rewardLevel.end();
}

int ActivityConfigMgr::getSpecialRewardId(const int& id, const int& level) const {
    const ActSpecialLevelInfo* a = getSpecialLevelInfo(id);
    if (!a)
        return 0;
    // The first match decides. With rewardLevel {5, 10} and rewardId {101}, level 5 gives 101 and
    // level 10 gives 0, the same answer as for a level without a reward.
    for (size_t i = 0; i < a->rewardLevel.size(); ++i)
        if (a->rewardLevel[i] == level)
            return i < a->rewardId.size() ? a->rewardId[i] : 0;
    return 0;
}

int ActivityConfigMgr::getSpecialRewardIdex(const int& id, const int& level) const {
    const ActSpecialLevelInfo* a = getSpecialLevelInfo(id);
    if (!a)
        return 0;
    // Stops at the first special level above the given one, so it relies on the ascending order,
    // which the parser does not establish. With {5, 10, 15}, level 4 gives 0, level 5 gives 1,
    // level 12 gives 2 and level 20 gives 3.
    for (size_t i = 0; i < a->rewardLevel.size(); ++i)
        if (a->rewardLevel[i] > level)
            return static_cast<int>(i);
    return static_cast<int>(a->rewardLevel.size());
}

// ---- time ----------------------------------------------------------------------------------------

bool ActivityConfigMgr::parseTimeText(const std::string& text, std::time_t& out) {
    const std::vector<std::string> dt = split(text, ";");
    if (dt.size() != 2)
        return false;
    const std::vector<std::string> d = split(dt[0], "-");
    const std::vector<std::string> t = split(dt[1], ":");
    if (d.size() != 3 || t.size() != 3)
        return false;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 2025-03 becomes 125 and 2. The bounds
    // below are in these units: 70 is 1970 and 8099 is 9999.
    tm.tm_year = readInt(d[0]) - 1900;
    tm.tm_mon = readInt(d[1]) - 1;
    tm.tm_mday = readInt(d[2]);
    tm.tm_hour = readInt(t[0]);
    tm.tm_min = readInt(t[1]);
    tm.tm_sec = readInt(t[2]);
    // Zero tells mktime to read the text as standard time. While daylight saving is in force,
    // "08:30:00" is thus the moment the local clock shows 09:30.
    tm.tm_isdst = 0;
    // A moment no calendar has (month 13, year 68111010) is no time: the remaining-time figures
    // would not fit their numbers.
    if (tm.tm_year < 70 || tm.tm_year > 8099 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 ||
        tm.tm_sec < 0 || tm.tm_sec > 60)
        return false;
    const std::time_t v = std::mktime(&tm);
    // mktime reports failure as -1. out is written only after this check, so the caller's value is
    // untouched whenever false is returned.
    if (v == static_cast<std::time_t>(-1))
        return false;
    out = v;
    return true;
}

std::string ActivityConfigMgr::formatRemainTime(const std::vector<int>& dhm) {
    // Missing entries count as 0, so a short or empty list is accepted. Only the two largest units
    // are shown: {3, 4, 5} gives "3d4h", and anything under a minute gives "0m".
    const int d = dhm.size() > 0 ? dhm[0] : 0, h = dhm.size() > 1 ? dhm[1] : 0,
              m = dhm.size() > 2 ? dhm[2] : 0;
    char buf[48];
    if (d >= 1)
        std::snprintf(buf, sizeof buf, "%dd%dh", d, h);
    else if (h >= 1)
        std::snprintf(buf, sizeof buf, "%dh%dm", h, m);
    else
        std::snprintf(buf, sizeof buf, "%dm", m);
    return buf;
}

bool ActivityConfigMgr::inWindow(int id, const std::string ActSpecialLevelInfo::*from,
                                 const std::string ActSpecialLevelInfo::*to) const {
    const ActSpecialLevelInfo* a = getSpecialLevelInfo(id);
    std::time_t lo = 0, hi = 0;
    // The member pointers choose which two time texts bound the window, so one test serves the
    // announced, open and not-yet-open queries. The null check must stay first, because the parse
    // calls dereference a.
    if (!a || !parseTimeText(a->*from, lo) || !parseTimeText(a->*to, hi))
        return false;
    const std::time_t now = static_cast<std::time_t>(eng::WallClock::now());
    return lo <= now && now <= hi;
}

int ActivityConfigMgr::getCurActivityId() {
    if (curActivityId_ > 0)
        return curActivityId_;
    // The map is walked in id order, so if activities 3 and 5 are both announced, 3 wins. As long
    // as nothing is found, each call searches again, so an activity can still become current later
    // in the session. The test starts at showTime, so the current activity may not be playable
    // yet.
    for (const auto& a : actSpecialLevelInfoMap_)
        if (a.second.actType == 1 && isActivityCanShow(a.first)) {
            curActivityId_ = a.first;
            eng::logTrace("ActivityConfigMgr: activity %d is current", curActivityId_);
            return curActivityId_;
        }
    return 0;
}

bool ActivityConfigMgr::isActivityCanShow(const int& id) const {
    return inWindow(id, &ActSpecialLevelInfo::showTime, &ActSpecialLevelInfo::endTime);
}

bool ActivityConfigMgr::isAcititvityLastTime(const int& id) const {
    return inWindow(id, &ActSpecialLevelInfo::startTime, &ActSpecialLevelInfo::endTime);
}

std::vector<int> ActivityConfigMgr::splitDuration(std::time_t d) {
    // Whole units only, the seconds are dropped: 273900 seconds give {3, 4, 5}. Fewer than 60
    // seconds give {0, 0, 0}, which callers cannot tell from an activity outside its window.
    return {static_cast<int>(d / 86400), static_cast<int>((d % 86400) / 3600),
            static_cast<int>(((d % 86400) % 3600) / 60)};
}

std::vector<int> ActivityConfigMgr::getActivityRemainTime(const int& id) const {
    std::time_t end = 0;
    // The window test comes first and is false for an unknown id, which is what makes the
    // unchecked getSpecialLevelInfo(id)-> after it valid.
    if (!isAcititvityLastTime(id) || !parseTimeText(getSpecialLevelInfo(id)->endTime, end))
        return {0, 0, 0};
    // The clock is read a second time here. Should the end pass in between, a difference of -1
    // still gives {0, 0, 0}, as integer division truncates toward zero.
    return splitDuration(end - static_cast<std::time_t>(eng::WallClock::now()));
}

std::vector<int> ActivityConfigMgr::getActivityRemainStartTime(const int& id) const {
    std::time_t start = 0;
    // The window ends at startTime, so this counts down only before opening. At the start moment
    // itself both this window and the playable one are true, and the result is {0, 0, 0}.
    if (!inWindow(id, &ActSpecialLevelInfo::showTime, &ActSpecialLevelInfo::startTime) ||
        !parseTimeText(getSpecialLevelInfo(id)->startTime, start))
        return {0, 0, 0};
    return splitDuration(start - static_cast<std::time_t>(eng::WallClock::now()));
}

// ---- level progress ------------------------------------------------------------------------------

std::string ActivityConfigMgr::targetKey(int targetFileNum) {
    char key[48];
    std::snprintf(key, sizeof key, kTargetKeyFormat, targetFileNum);
    return key;
}

int ActivityConfigMgr::getStoredScore() {
    // The key names no level: the value belongs to whichever level claimLevelProgress() was last
    // called for.
    return eng::KeyValueStore::get().getIntegerForKey(kScoreKey, 0);
}

int ActivityConfigMgr::getStoredTarget(int targetFileNum) {
    return eng::KeyValueStore::get().getIntegerForKey(targetKey(targetFileNum), 0);
}

void ActivityConfigMgr::claimLevelProgress(int level) {
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // Level 7 of activity 2 is "2:7". An equal stored owner means the same level goes on, and its
    // score and targets are kept.
    const std::string owner = std::to_string(getCurActivityId()) + ":" + std::to_string(level);
    const std::string was = store.getStringForKey(kProgressOwnerKey, "");
    if (was == owner)
        return;
    // The keys are shared by every activity and level; what another one left is not this one's.
    bool reset = false;
    // Only values that differ from 0 are written, so reset tells whether anything was really lost
    // and the log stays quiet for a fresh start.
    if (store.getIntegerForKey(kScoreKey, 0) != 0) {
        store.setIntegerForKey(kScoreKey, 0);
        reset = true;
    }
    for (int t = kFirstTargetFile; t <= kLastTargetFile; ++t)
        if (store.getIntegerForKey(targetKey(t), 0) != 0) {
            store.setIntegerForKey(targetKey(t), 0);
            reset = true;
        }
    if (reset)
        eng::logInfo("ActivityConfigMgr: the level progress of %s was reset for %s",
                     was.empty() ? "an unknown level" : was.c_str(), owner.c_str());
    // Written last: if the app stops during the reset, the old owner is still stored and the next
    // claim does the reset again.
    store.setStringForKey(kProgressOwnerKey, owner);
}

void ActivityConfigMgr::doActivityEvent(const std::string& name, int n) {
    // The number becomes part of the event name: "level" with 5 is sent as "level_5".
    CPlatformDelegate::doEventByName(name + "_" + std::to_string(n));
}
