#pragma once
// The seasonal activity's configuration and progress: the activity list ("db/acticity.json"), the
// levels of the current activity ("db/ActivityConfig_<id>.txt"), the choice of the current activity
// by the device clock, its remaining-time queries, and the snapshot of the level in progress, one
// stored text per activity. One process-wide instance, main thread only.
//
// The formats are in docs/FORMATS.md ("Activity list", "Activity levels", "Activity snapshot").

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "activity/ActSpecialLevelInfo.h"
#include "activity/ActivityConfigInfo.h"

class ActivityConfigMgr {
public:
    static constexpr const char* kListFile = "db/acticity.json";
    static constexpr const char* kLevelFileFormat = "db/ActivityConfig_%d.txt";
    static constexpr const char* kScoreKey = "player_activity_score";
    static constexpr const char* kTargetKeyFormat = "player_activity_target_%d";
    // "<activity id>:<level>" of the level the two progress keys above belong to.
    static constexpr const char* kProgressOwnerKey = "player_activity_progress_of";
    // Target file numbers that have a gem picture, so the progress keys that can exist.
    static constexpr int kFirstTargetFile = 1;
    static constexpr int kLastTargetFile = 8;

    using LevelMap = std::map<int, ActivityConfigInfo>;
    using ActivityMap = std::map<int, ActSpecialLevelInfo>;

    static ActivityConfigMgr* getInstance();
    static void destroyInstance();

    // ---- loading -----------------------------------------------------------------------------
    // The splash's step: the activity list, the current activity's level file (the first file when
    // that one is missing), the snapshot, and the network time (logged only). A missing list or
    // level file leaves no activity or no levels; the load-finish callback runs only when a level
    // text was read, so a caller that must go on in every case checks getAllLevelNums() after.
    void loadConfig();
    // The start-up load with `done` as its finish: `done` runs once whether or not a level file
    // was there, so a screen waiting for it never stays (no levels is a state the screens show).
    void loadConfigThen(std::function<void()> done);
    void loadSpecialLevelConfig();
    // The activity list from a JSON text (replacing the list); false with a log line when it is
    // not a JSON object with an "activity" array.
    bool loadSpecialLevelConfigFromText(const std::string& json);
    // Parses a level-list text into the level map (replacing it) and runs the load-finish
    // callback; an empty text leaves the map empty and runs nothing.
    void initData(const std::string& text);
    void setLoadFinishCallback(std::function<void()> cb) { loadFinishCallback_ = std::move(cb); }
    // The level file the current activity reads.
    std::string getLevelFileName();

    // ---- the formats ----------------------------------------------------------------------------
    static LevelMap parseLevelList(const std::string& text);
    static ActivityMap parseActivityList(const std::string& json, bool* ok = nullptr);
    // Null for an empty text.
    static std::unique_ptr<ActivityConfigInfo> parseSnapshot(const std::string& text);
    // `levelType` chooses whether field 3 carries the score (1) or stays empty.
    static std::string encodeSnapshot(const ActivityConfigInfo& info, int levelType);
    // "2025-03-01;08:30:00" as local time without daylight saving; false for any other form and for
    // parts outside the calendar (years 1970 to 9999).
    static bool parseTimeText(const std::string& text, std::time_t& out);
    // {days, hours, minutes} as "3d4h", "5h7m" or "42m".
    static std::string formatRemainTime(const std::vector<int>& dhm);

    // ---- the levels --------------------------------------------------------------------------
    const ActivityConfigInfo* getActivityConfigInfo(int level) const;
    const LevelMap& getActivityInfoMap() const { return activityInfoMap_; }
    int getAllLevelNums() const { return static_cast<int>(activityInfoMap_.size()); }
    bool isMaxLevel(const int& level) const { return level >= getAllLevelNums(); }
    void clearActivityInfoMap() { activityInfoMap_.clear(); }

    // ---- the activities ----------------------------------------------------------------------
    const ActivityMap& getActSpecialLevelInfoMap() const { return actSpecialLevelInfoMap_; }
    const ActSpecialLevelInfo* getSpecialLevelInfo(const int& id) const;
    void clearActSpecialLevelMap() { actSpecialLevelInfoMap_.clear(); }
    bool isSpecialLevel(const int& id, const int& level) const;
    int getSpecialRewardId(const int& id, const int& level) const;
    // How many special levels are at or below `level`.
    int getSpecialRewardIdex(const int& id, const int& level) const;

    // ---- time ------------------------------------------------------------------------------------
    // The first activity of kind 1 that is announced now; once found it stays for the process.
    int getCurActivityId();
    // showTime <= now <= endTime.
    bool isActivityCanShow(const int& id) const;
    // startTime <= now <= endTime: its levels can be played.
    bool isAcititvityLastTime(const int& id) const;
    // {days, hours, minutes} until endTime while open, else {0, 0, 0}.
    std::vector<int> getActivityRemainTime(const int& id) const;
    // {days, hours, minutes} until startTime while announced and not yet open, else {0, 0, 0}.
    std::vector<int> getActivityRemainStartTime(const int& id) const;

    // ---- the snapshot ------------------------------------------------------------------------
    // "game_activity_infos" for activity 1, else "game_activity_infos_<id>" (with 0 when none).
    std::string getCurActivityInfosKey();
    void loadActivityGameInfos();
    void saveActivityGameInfos();
    // Copies `info` as the snapshot (null clears it) and saves at once.
    void setGameChallengeInfo(const ActivityConfigInfo* info);
    const ActivityConfigInfo* getActivitySaveGame() const { return activitySaveGame_.get(); }

    // ---- level progress ----------------------------------------------------------------------
    static std::string targetKey(int targetFileNum);
    // Makes the two progress keys belong to `level` of the current activity: when they were
    // written for another activity or level they are reset to 0 first.
    void claimLevelProgress(int level);
    // The keys' values of the level in progress.
    static int getStoredScore();
    static int getStoredTarget(int targetFileNum);

    // ---- analytics ---------------------------------------------------------------------------
    static void doActivityEvent(const std::string& name, int n);

private:
    ActivityConfigMgr() = default;
    // Now within [from, to] of the activity's times; false for an unknown id or unreadable time.
    bool inWindow(int id, const std::string ActSpecialLevelInfo::*from,
                  const std::string ActSpecialLevelInfo::*to) const;
    static std::vector<int> splitDuration(std::time_t seconds);

    std::function<void()> loadFinishCallback_;
    LevelMap activityInfoMap_;
    ActivityMap actSpecialLevelInfoMap_;
    int curActivityId_ = 0;
    std::unique_ptr<ActivityConfigInfo> activitySaveGame_;
};
