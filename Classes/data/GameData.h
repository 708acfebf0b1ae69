#pragma once
// The player's long-lived numbers and the run-time switches several screens share. Persistent
// values live in a field, loaded once at creation, and under a fixed key of the store, written
// through the moment they change. Readers always use the field.
//
// The activity configuration is a later module than this one; it tells GameData which activities
// have levels and which one is current through setActivitySource, so this file needs none of it.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The kind of game being played, as the player store and the saved texts number it.
enum class GameMode : int {
    Classic = 0,         // the endless classic game
    DailyChallenge = 1,  // a day's prescribed board and target score
    Activity = 2,        // a level of the seasonal event
};

class GameData {
public:
    // Stored numbers are read into these ranges (a tampered store gets a log line and the nearest
    // bound): scores stay far enough below the int limit that a whole game of moves cannot reach it.
    static constexpr int kMaxScore = 999999999;
    // Counts of rotations, magnets, games and the like.
    static constexpr int kMaxCount = 1000000;
    // a + b for scores and score increments, held to 0..kMaxScore without overflowing.
    static int addScore(int a, int b);
    // value held to lo..hi; a value outside gets one warning naming `what`.
    static int saneRange(int value, int lo, int hi, const char* what);

    static GameData* getInstance();

    // What the activity configuration knows: ids of the activities with special levels, and the
    // current activity id (0 when there is none). Without a source there are no activities.
    struct ActivitySource {
        std::function<std::vector<int>()> activityIds;
        std::function<int()> currentActivityId;
    };
    static void setActivitySource(ActivitySource source);

    virtual ~GameData() = default;

    // ---- per-launch and layout values ----------------------------------------------------------
    virtual int getGamePlayedTimes() const { return gamePlayedTimes_; }
    virtual void setGamePlayedTimes(int times);
    virtual int getCellVersion() const { return cellVersion_; }
    virtual float getGameBoardWidth() const { return gameBoardWidth_; }
    virtual float getGameBoardHeight() const { return gameBoardHeight_; }
    virtual float getTouchBoardMarginBottom() const { return touchBoardMarginBottom_; }
    virtual void setTouchBoardMarginBottom(float margin) { touchBoardMarginBottom_ = margin; }
    virtual int getNextCellsNum() const { return nextCellsNum_; }
    virtual int getCurScoreNum() const { return curScoreNum_; }
    // Held to 0..kMaxScore.
    virtual void setCurScoreNum(int score);
    virtual int getGameOverTimes() const { return gameOverTimes_; }
    virtual void setGameOverTimes(int times) { gameOverTimes_ = times; }
    virtual int getBestScoreNum() const { return bestScoreNum_; }
    // Only a classic game (mode 0) sets a best score; other modes change nothing.
    virtual void setBestScoreNum(int score);
    virtual int getCellTypeNum() const { return cellTypeNum_; }
    // Also sends the analytics event "BS_<index + 1>".
    virtual void setCellTypeNum(int index);
    virtual const std::vector<int>& getcellStyleNumVec() const { return cellStyleNumVec_; }

    // ---- revive and piece-generation bookkeeping -----------------------------------------------
    virtual int getUseReviveTimes() const { return useReviveTimes_; }
    // Always written, even when unchanged.
    virtual void setUseReviveTimes(int times);
    virtual int getReviveBeforeScore() const { return reviveBeforeScore_; }
    // Not stored while a daily challenge runs (mode 1).
    virtual void setReviveBeforeScore(int score);
    virtual int getReviveLaterAddScore() const { return reviveLaterAddScore_; }
    virtual void setReviveLaterAddScore(int score);
    virtual int getRemainLowTypeNum() const { return remainLowTypeNum_; }
    virtual void setRemainLowTypeNum(int num);

    // ---- rating prompt -------------------------------------------------------------------------
    virtual bool getIsFirstRate() const { return isFirstRate_; }
    virtual void setIsFirstRate(bool first);
    virtual int getShowRatePlayedTimes() const { return showRatePlayedTimes_; }
    virtual void setShowRatePlayedTimes(int times);

    // ---- touch locks (run-time only) ------------------------------------------------------------
    virtual void setIsCellTouching(bool on) { isCellTouching_ = on; }
    virtual void setIsMySpriteTouching(bool on) { isMySpriteTouching_ = on; }
    virtual void setIsRotateTouching(bool on) { isRotateTouching_ = on; }
    virtual void setIsDisableTouchState(bool on) { isDisableTouchState_ = on; }
    // A finger is down somewhere on the screen; not one of the locks canOperate looks at.
    virtual bool getIsGlobalTouching() const { return isGlobalTouching_; }
    virtual void setIsGlobalTouching(bool on) { isGlobalTouching_ = on; }
    // True when no piece, picture button, power-up button or disabled state holds the touch.
    virtual bool canOperate() const;
    // A quit or restart confirmation is pending.
    virtual bool getIsWaitQuiting() const { return isWaitQuiting_; }
    virtual void setIsWaitQuiting(bool on) { isWaitQuiting_ = on; }

    // ---- ads and platform state ----------------------------------------------------------------
    // A rewarded video was ready at a revive offer in this game.
    virtual bool getHasLoadVedioAds() const { return hasLoadVedioAds_; }
    virtual void setHasLoadVedioAds(bool on) { hasLoadVedioAds_ = on; }
    virtual bool getIsAlradyATT() const { return isAlradyATT_; }
    virtual void setIsAlradyATT(bool shown);
    // Bit 0 banner, bit 1 full-screen ad, bit 2 rewarded video: requests started in this process.
    virtual int getPreAdsState() const { return preAdsState_; }
    virtual void setPreAdsState(int state) { preAdsState_ = state; }
    // Packed click counter; its layout belongs to the ad-click limiter.
    virtual int getAdsClickNum() const { return adsClickNum_; }
    virtual void setAdsClickNum(int num);

    // ---- time values (seconds) -----------------------------------------------------------------
    virtual int getCurGameUsedTime() const { return curGameUsedTime_; }
    virtual void setCurGameUsedTime(int seconds);
    virtual int getCurClassicFullTime() const { return curClassicFullTime_; }
    virtual void setCurClassicFullTime(int epochSeconds);
    virtual int getCurChallengeFullTime() const { return curChallengeFullTime_; }
    virtual void setCurChallengeFullTime(int epochSeconds);

    // ---- mode and challenge --------------------------------------------------------------------
    // Run-time only.
    virtual GameMode getGameMode() const { return gameMode_; }
    virtual void setGameMode(GameMode mode) { gameMode_ = mode; }
    bool isGameMode(GameMode mode) const { return getGameMode() == mode; }
    virtual const std::string& getChallengeKey() const { return challengeKey_; }
    virtual void setChallengeKey(const std::string& key) { challengeKey_ = key; }
    virtual bool getChallengeFinish() const { return challengeFinish_; }
    virtual void setChallengeFinish(bool finished) { challengeFinish_ = finished; }
    virtual int getClassicScoreLimit() const { return classicScoreLimit_; }
    virtual int getClassicTimeLimit() const { return classicTimeLimit_; }
    virtual int getChallengeScoreLimit() const { return challengeScoreLimit_; }
    virtual int getChallengeTimeLimit() const { return challengeTimeLimit_; }
    // The remote "Types_cfg" name recorded at start-up.
    virtual const std::string& getClassicCellType() const { return classicCellType_; }
    virtual void setClassicCellType(const std::string& name) { classicCellType_ = name; }

    // ---- rotate gift ---------------------------------------------------------------------------
    virtual bool getIsRotatePackOpen() const { return isRotatePackOpen_; }
    virtual void setIsRotatePackOpen(bool open) { isRotatePackOpen_ = open; }
    virtual int getLastRotatePackTime() const { return lastRotatePackTime_; }
    virtual void setLastRotatePackTime(int epochSeconds);
    virtual int getRotatePackCDTime() const { return rotatePackCDTime_; }
    virtual int getRotatePackUnlock() const { return rotatePackUnlock_; }
    virtual int getCurGameSpinUseTimes() const { return curGameSpinUseTimes_; }
    virtual void setCurGameSpinUseTimes(int times);
    virtual int getRotatePackShowTimes() const { return rotatePackShowTimes_; }
    virtual void setRotatePackShowTimes(int times);
    // True when the cool-down has passed since the last rotate gift.
    virtual bool canShowPackage() const;
    // Rotations a combo earns: combos above the largest level earn that level's rotations, combos
    // between levels nothing.
    virtual int rotatePackageCount(int combo) const;
    // (combo level, rotations) in configured order.
    virtual const std::vector<std::pair<int, int>>& getRotatePackageTable() const { return comboTable_; }

    // ---- magnet --------------------------------------------------------------------------------
    virtual int getCurMagnetNum() const { return curMagnetNum_; }
    virtual void setCurMagnetNum(int num);
    virtual int getCurGameMagnetUseTimes() const { return curGameMagnetUseTimes_; }
    virtual void setCurGameMagnetUseTimes(int times);
    virtual int getCurGameMagnetGetTimes() const { return curGameMagnetGetTimes_; }
    virtual void setCurGameMagnetGetTimes(int times);

    // ---- activity ------------------------------------------------------------------------------
    virtual bool getActivityGuide() const { return activityGuide_; }
    // Level of an activity (id < 1: the current activity); 1 when unknown.
    virtual int getCurActivityLevel(int activityId);
    // Stores a level (≥ 2) for the current activity.
    virtual void setCurActivityLevel(int level);
    // "cur_activity_level" for activity 1, "activity_level_<id>" otherwise.
    virtual std::string getActivityLevelKey(int& activityId) const;

    // Pieces between delimiters, empty pieces kept; an empty text gives one empty piece.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiter);
    // Parses the combo table text "level,rotations|level,rotations|...".
    static std::vector<std::pair<int, int>> parseRotatePackageTable(const std::string& text);

    // Tests and tools: drops the instance so the next getInstance() reads store and remote again.
    static void destroyInstance();

protected:
    GameData();
    void init();
    void loadActivityLevels();

private:
    int gamePlayedTimes_ = 0;
    int cellVersion_ = 1;
    float gameBoardWidth_ = 658.f;
    float gameBoardHeight_ = 658.f;
    float touchBoardMarginBottom_ = 0.f;
    int nextCellsNum_ = 3;
    int curScoreNum_ = 0;
    int gameOverTimes_ = 0;
    int bestScoreNum_ = 0;
    int cellTypeNum_ = 0;
    std::vector<int> cellStyleNumVec_{7};

    int useReviveTimes_ = 0;
    int reviveBeforeScore_ = 0;
    int reviveLaterAddScore_ = 0;
    int remainLowTypeNum_ = 0;

    bool isFirstRate_ = true;
    int showRatePlayedTimes_ = 0;

    bool isCellTouching_ = false;
    bool isMySpriteTouching_ = false;
    bool isRotateTouching_ = false;
    bool isDisableTouchState_ = false;
    bool isGlobalTouching_ = false;
    bool isWaitQuiting_ = false;

    bool hasLoadVedioAds_ = false;
    bool isAlradyATT_ = false;
    int preAdsState_ = 0;
    int adsClickNum_ = 0;

    int curGameUsedTime_ = 0;
    int curClassicFullTime_ = 0;
    int curChallengeFullTime_ = 0;

    GameMode gameMode_ = GameMode::Classic;
    std::string challengeKey_;
    bool challengeFinish_ = false;
    int classicScoreLimit_ = 0;
    int classicTimeLimit_ = 0;
    int challengeScoreLimit_ = 0;
    int challengeTimeLimit_ = 0;
    std::string classicCellType_;

    bool isRotatePackOpen_ = false;
    int lastRotatePackTime_ = 0;
    int rotatePackCDTime_ = 0;
    int rotatePackUnlock_ = 0;
    std::vector<std::pair<int, int>> comboTable_;
    int curGameSpinUseTimes_ = 0;
    int rotatePackShowTimes_ = 0;

    int curMagnetNum_ = 0;
    int curGameMagnetUseTimes_ = 0;
    int curGameMagnetGetTimes_ = 0;

    bool activityGuide_ = false;
    std::map<int, int> activityLevels_;
};
