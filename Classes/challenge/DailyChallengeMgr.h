#pragma once
// The daily challenge data: the puzzles of the days read from "db/DailyChallenge.bin", which day is
// today, the won days ("challenge_states"), the interrupted game of each day
// ("game_challenge_infos"), the month cups ("achievement_info") with their exchange with the game
// service, and the challenge analytics. One process-wide instance, main thread only.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "challenge/AchievementInfo.h"
#include "challenge/ChallengeInfo.h"

class DailyChallengeMgr {
public:
    // The data file's record size and its fields' offsets.
    static constexpr int kRecordSize = 208;
    static constexpr int kFirstMonth = 202101;  // first month of the calendar and of the cups
    static constexpr int kLastCupMonth = 203012;
    static constexpr const char* kDataFile = "db/DailyChallenge.bin";
    static constexpr const char* kStatesKey = "challenge_states";
    static constexpr const char* kGamesKey = "game_challenge_infos";
    static constexpr const char* kAchievementKey = "achievement_info";

    using MonthMap = std::map<int, ChallengeInfo>;  // day of month -> record
    using Calendar = std::map<int, MonthMap>;       // month number -> days

    static DailyChallengeMgr* getInstance();
    static void destroyInstance();
    virtual ~DailyChallengeMgr();

    // ---- dates -------------------------------------------------------------------------------
    // "%d,%d,%d" without zero padding.
    static std::string makeDateKey(int year, int month, int day);
    // (month number, day) of a date key; (0, 0) for a text that is not three numbers.
    static std::pair<int, int> getDateKey(const std::string& dateKey);
    static std::pair<int, int> getDateKey(int year, int month, int day);
    static int getDaysInMonth(int year, int month);

    // ---- loading -----------------------------------------------------------------------------
    // The splash's data step: the data file, the stored cups and saved games, the network date
    // (logged only). The load-finish callback runs at the end of the file step in every case, so a
    // missing or empty file never holds the splash.
    void loadConfig();
    // Reads the data file into the calendar (replacing it), clamps today and fills month gaps.
    void initData(const std::string& path);
    // The same over the file's bytes.
    void initDataFromBytes(const std::vector<unsigned char>& bytes);
    void setLoadFinishCallback(std::function<void()> cb) { loadFinishCallback_ = std::move(cb); }
    const std::function<void()>& getLoadFinishCallback() const { return loadFinishCallback_; }

    int getTodayYear() const { return todayYear_; }
    int getTodayMonth() const { return todayMonth_; }
    int getTodayDay() const { return todayDay_; }
    std::string getTodayKey() const { return makeDateKey(todayYear_, todayMonth_, todayDay_); }
    // Sets today and selects its month (the device date at construction).
    void setToday(int year, int month, int day);

    virtual int getSelYear() const { return selYear_; }
    virtual void setSelYear(int year) { selYear_ = year; }
    virtual int getSelMonth() const { return selMonth_; }
    virtual void setSelMonth(int month) { selMonth_ = month; }

    // ---- puzzles -----------------------------------------------------------------------------
    const ChallengeInfo* getTodayChallengeInfo() const;
    // The puzzle of a date key ("2021,3,15"), or null when the calendar has no such day.
    const ChallengeInfo* getChallengeInfo(const std::string& dateKey) const;
    // Puts a puzzle into the calendar under its date key (a key that is no date is ignored).
    void addChallengeInfo(const ChallengeInfo& info);
    std::vector<const ChallengeInfo*> getMonthChallengeInfos(int year, int month) const;
    std::vector<const ChallengeInfo*> getCurrentMonthChallengeInfos(bool reset);
    std::vector<const ChallengeInfo*> getPreviousMonthChallengeInfos(bool move);
    std::vector<const ChallengeInfo*> getNextMonthChallengeInfos(bool move);
    // Previous, selected and next month, without moving the selection.
    std::vector<std::vector<const ChallengeInfo*>> getMonthChallengeInfosVec() const;
    Calendar getAllMonthChallengeInfosVec() const { return calendar_; }

    // ---- day states --------------------------------------------------------------------------
    int getChallengeState(const std::string& dateKey) const;
    void setChallengeState(const std::string& dateKey, int state);
    int getFinishChallengeCount() const;
    // Days with any state but 0 (won or played), over all months.
    int getPlayedChallengeCount() const;
    // The "challenge_states" text of the current states, and its reader.
    std::string buildChallengeStatesText() const;
    static std::map<std::string, int> parseChallengeStates(const std::string& text);

    // ---- saved games -------------------------------------------------------------------------
    // The saved game of that day, or null.
    const ChallengeInfo* getGameChallengeInfo(const std::string& dateKey) const;
    // Stores a copy of the record (or removes the day's game when it is null) and rewrites
    // "game_challenge_infos".
    void setGameChallengeInfo(const std::string& dateKey, const ChallengeInfo* record);
    void saveGameChallengeInfos() const;
    void loadGameChallengeInfos();
    // One saved game as its "game_challenge_infos" entry; a level above 9 is written as 9.
    static std::string encodeGameChallengeInfo(const ChallengeInfo& info);
    static std::map<std::string, ChallengeInfo> parseGameChallengeInfos(const std::string& text);

    // ---- cups --------------------------------------------------------------------------------
    std::map<int, AchievementInfo> getAchievementInfos() const { return cups_; }
    void loadAchievementInfos();
    void loadRemoteAchievementInfos();
    // Applies a cup list in the "achievement_info" form (stored or from the service).
    void applyAchievementInfos(const std::string& text);
    std::string buildAchievementInfosText() const;
    bool unlockAchievement(int year, int month);
    bool unlockAchievement();
    void showStoreAchievent() const;
    // The game-service identifier of a month's cup, or empty outside the table.
    static std::string achievementIdOf(int monthNumber);
    // The month number of an identifier, or 0.
    static int monthOfAchievementId(const std::string& identifier);

    // ---- analytics ---------------------------------------------------------------------------
    // Sends "<name>_<yyyy>_<mm>_<dd>"; a key without three parts falls back to the player's
    // current challenge key.
    void doChallengeEvent(const std::string& name, const std::string& dateKey) const;

protected:
    DailyChallengeMgr();

private:
    void loadChallengeStates();
    void buildCupTable();
    void clampToday(int lastYear, int lastMonth, int lastDay);
    void fillMonthGaps();
    static void shiftMonth(int& year, int& month, int delta);

    Calendar calendar_;
    int todayYear_ = 1970, todayMonth_ = 1, todayDay_ = 1;
    int selYear_ = 1970, selMonth_ = 1;
    std::map<std::string, int> states_;
    std::map<std::string, ChallengeInfo> savedGames_;
    std::map<int, AchievementInfo> cups_;
    std::function<void()> loadFinishCallback_;
};
