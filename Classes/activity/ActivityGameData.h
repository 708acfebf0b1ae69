#pragma once
// The level being played in the activity: links to its board, tray, screen and top bar (not owning;
// set while a level screen exists), the activity's rotate uses ("activity_rotate_num") and a few
// values of the running play. It takes the snapshot of the level after every scored placement.
// One process-wide instance, main thread only.

#include <functional>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class ActivityGameBoard;
class ActivityTouchBoard;
class ActivityGameLayer;
class GameTopBaseDialog;

class ActivityGameData : public eng::Ref {
public:
    static constexpr const char* kRotateNumKey = "activity_rotate_num";

    static ActivityGameData* getIntance();
    static void destroyInstance();

    ActivityGameBoard* getActivityGameBoard() const { return activityGameBoard_; }
    void setActivityGameBoard(ActivityGameBoard* b) { activityGameBoard_ = b; }
    ActivityTouchBoard* getActivityTouchBoard() const { return activityTouchBoard_; }
    void setActivityTouchBoard(ActivityTouchBoard* t) { activityTouchBoard_ = t; }
    ActivityGameLayer* getActivityGameLayer() const { return activityGameLayer_; }
    void setActivityGameLayer(ActivityGameLayer* l) { activityGameLayer_ = l; }
    GameTopBaseDialog* getGameTopBaseDialog() const { return gameTopBaseDialog_; }
    void setGameTopBaseDialog(GameTopBaseDialog* d) { gameTopBaseDialog_ = d; }

    // How the level screen and its top bar report the end of the play to the snapshot: the screen's
    // game over and the bar's success. Set by them while they exist; unset reads as "not ended".
    void setPlayEndQueries(std::function<bool()> screenGameOver, std::function<bool()> barSuccess) {
        screenGameOver_ = std::move(screenGameOver);
        barSuccess_ = std::move(barSuccess);
    }

    bool getIsLoadingReplace() const { return isLoadingReplace_; }
    void setIsLoadingReplace(bool v) { isLoadingReplace_ = v; }
    int getSavedGameScore() const { return savedGameScore_; }
    void setSavedGameScore(int v) { savedGameScore_ = v; }
    bool getIsGameOver() const { return isGameOver_; }
    void setIsGameOver(bool v) { isGameOver_ = v; }
    int getRotateCurStep() const { return rotateCurStep_; }
    void setRotateCurStep(int v) { rotateCurStep_ = v; }
    int getRotateNum() const { return rotateNum_; }
    // Stores and writes through when it changes.
    void setRotateNum(int n);
    int getHistoryTime() const { return historyTime_; }
    void setHistoryTime(int v) { historyTime_ = v; }
    int getCleanLine() const { return cleanLine_; }
    void setCleanLine(int v) { cleanLine_ = v; }
    const eng::Vec2& getRotateBtnPos() const { return rotateBtnPos_; }
    void setRotateBtnPos(const eng::Vec2& v) { rotateBtnPos_ = v; }
    const eng::Vec2& getAniStartPos() const { return aniStartPos_; }
    void setAniStartPos(const eng::Vec2& v) { aniStartPos_ = v; }

    // A level in progress is saved.
    bool hasGameSaveStatus() const;
    // Takes the snapshot of the board and tray, or drops it once the level has ended. A current
    // level without a definition cannot be resumed, so it is dropped too, with a log line.
    void saveGameInfo();
    // The play clock starts now.
    void cleanGameInfo();

private:
    ActivityGameData();

    ActivityGameBoard* activityGameBoard_ = nullptr;
    ActivityTouchBoard* activityTouchBoard_ = nullptr;
    ActivityGameLayer* activityGameLayer_ = nullptr;
    GameTopBaseDialog* gameTopBaseDialog_ = nullptr;
    std::function<bool()> screenGameOver_;
    std::function<bool()> barSuccess_;
    bool isLoadingReplace_ = false;
    int savedGameScore_ = 0;
    bool isGameOver_ = false;
    int rotateCurStep_ = 0;
    int rotateNum_ = 0;
    int historyTime_ = 0;
    int cleanLine_ = 0;
    eng::Vec2 rotateBtnPos_;
    eng::Vec2 aniStartPos_;
};
