#pragma once
// The score bar at the top of the game screen: the running score rolling up to its value and the
// best score, drawn with the digit atlas. It keeps the store's current and best score up to date on
// every "score" (before the board saves the move) and posts "new_best" once per game when the score
// passes a best that stood when the game started.
//
// This is the bar without its pause menu: the menu (calendar, restart, sound, home), the daily
// challenge's target panel and the score milestones come with the score bar work.

#include "data/GameData.h"
#include "engine/Node.h"

namespace eng {
class Label;
}

class NewGameTopLayer : public eng::Node {
public:
    static NewGameTopLayer* create(const eng::Size& size);
    bool init() override;
    void initView();

    void onScoreUpdated(eng::Ref* points);
    void onGameOverNotified(eng::Ref*) { isGameOver = true; }
    void onGameReviveNotified(eng::Ref*) { isGameOver = false; }
    void onGameRestart(eng::Ref*);
    void onScoreUpdating(float);

    int getCurScoreNum() const { return curScoreNum; }
    int getCurBestScoreNum() const { return curBestScoreNum; }
    bool getIsGameOver() const { return isGameOver; }
    bool getIsNewRecord() const { return isNewRecord; }
    void setIsNewRecord(bool on) { isNewRecord = on; }
    int getScore() const { return score; }

    void onExit() override;

    NewGameTopLayer() = default;

protected:
    ~NewGameTopLayer() override;

private:
    int curScoreNum = 0;      // what the score label shows while it rolls
    int curBestScoreNum = 0;  // what the best label shows
    bool isGameOver = false;
    bool isNewRecord = false;
    int score = 0;  // the real running score
    int scoreStep = 0;
    int bestStep = 0;
    int bestAtStart = 0;
    GameMode gameMode = GameMode::Classic;
    eng::Label* scoreLabel = nullptr;
    eng::Label* bestLabel = nullptr;
};
