#pragma once
// The score bar at the top of the game screen (700 x 155): the running score rolling up to its
// value and, in a classic game, the best score; in a daily challenge the day's target instead. It
// keeps the store's current and best score up to date on every "score" (before the board saves the
// move), posts "new_best" once per game when the score passes a best that stood when the game
// started, marks a daily challenge finished when its target is reached and logs the score
// milestones.
//
// It also holds the pause menu: the pause switch ("btn_pause") slides the challenge-calendar button
// ("btn_challenge") and the panels out and three items in: restart ("btn_restart", asks with
// "dialog_restart"), sound ("btn_sound", music and effects together) and home ("btn_home", asks
// with "dialog_tips" once there are points). Leaving or restarting goes through the interstitial
// pacing (InterstitialPacing). "close_menu" (a power-up button was used) closes the menu.
//
// The game screen places it as an ordinary child; it is not shown through the dialog manager.

#include <vector>

#include "data/GameData.h"
#include "engine/Geometry.h"
#include "ui/Base/BasicDialog.h"

namespace eng {
class Label;
}
class MySprite;
class SelectSwitcher;

class NewGameTopLayer : public BasicDialog {
public:
    static NewGameTopLayer* create(const eng::Size& size);
    bool init() override;
    void initView() override;
    void initViewNormal();
    void initViewChallenge();
    void onExit() override;

    void onScoreUpdated(eng::Ref* points);
    void onGameOverNotified(eng::Ref*) { isGameOver = true; }
    void onGameReviveNotified(eng::Ref*) { isGameOver = false; }
    void onGameRestart(eng::Ref*);
    void onChallengeFinishNotified(eng::Ref*);
    void onCloseMenu(eng::Ref*);
    void onPauseCallback(eng::Ref* sender);
    void onClickRestart(eng::Ref* sender);
    void onClickHome(eng::Ref* sender);
    void onChallengeCallback(eng::Ref* sender);
    void onScoreUpdating(float);
    // Logs "point" for every milestone between the store's current score and the running score.
    void recordScorePhase();

    int getCurScoreNum() const { return curScoreNum; }
    void setCurScoreNum(int n) { curScoreNum = n; }
    int getCurBestScoreNum() const { return curBestScoreNum; }
    void setCurBestScoreNum(int n) { curBestScoreNum = n; }
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool on) { isGameOver = on; }
    bool getIsMenuOpened() const { return isMenuOpened; }
    void setIsMenuOpened(bool on) { isMenuOpened = on; }
    bool getIsNewRecord() const { return isNewRecord; }
    void setIsNewRecord(bool on) { isNewRecord = on; }
    int getDstScoreNum() const { return dstScoreNum; }
    void setDstScoreNum(int n) { dstScoreNum = n; }
    int getScore() const { return score; }
    int getScoreStep() const { return scoreStep; }
    // The challenge's result in percent of its target, as worked out when it ended (0 % for a
    // target of 0 or less).
    float getChallengePercent() const { return challengePercent; }

    // The percent of `target` that `score` reached; 0 for a target of 0 or less.
    static float percentOf(int score, int target);

    // The interface, for tests and the game screen.
    SelectSwitcher* getPauseSwitch() const { return pauseSwitch; }
    MySprite* getPauseButton() const { return challengePauseButton; }
    MySprite* getChallengeButton() const { return challengeButton; }
    MySprite* getRestartItem() const { return restartItem; }
    SelectSwitcher* getSoundItem() const { return soundItem; }
    MySprite* getHomeItem() const { return homeItem; }
    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Label* getBestLabel() const { return bestLabel; }

    NewGameTopLayer() = default;

protected:
    ~NewGameTopLayer() override;

private:
    // The parts that slide out while the menu is open, and the menu items, with their positions.
    struct Moving {
        eng::Node* node = nullptr;
        eng::Vec2 home;
    };
    eng::Node* buildPanel(const char* frame, const eng::Vec2& at, float scale);
    eng::Label* buildNumber(eng::Node* panel, const eng::Vec2& at, float scale, int value);
    MySprite* buildMenuItem(MySprite* item, const char* name, const eng::Vec2& at);
    void openMenu();
    void closeMenu();
    bool challengeCalendarExists();
    void showChallengeResult(bool finished);

    int curScoreNum = 0;      // what the score label shows while it rolls
    int curBestScoreNum = 0;  // what the best label shows
    bool isGameOver = false;
    bool isMenuOpened = false;
    bool isNewRecord = false;
    int dstScoreNum = -1;  // the daily challenge's target; -1 in a classic game
    int score = 0;         // the real running score
    int scoreStep = 0;
    int bestStep = 0;
    int bestAtStart = 0;
    GameMode gameMode = GameMode::Classic;
    float challengePercent = 0.f;
    bool toldNoCalendar = false;  // the missing calendar screen is logged once per bar

    eng::Node* background = nullptr;
    SelectSwitcher* pauseSwitch = nullptr;
    MySprite* challengePauseButton = nullptr;
    eng::Node* scorePanel = nullptr;
    eng::Node* bestPanel = nullptr;  // the target panel in a daily challenge
    eng::Label* scoreLabel = nullptr;
    eng::Label* bestLabel = nullptr;
    MySprite* challengeButton = nullptr;
    eng::Node* menuHolder = nullptr;  // the menu items, drawn at the menu's scale
    MySprite* restartItem = nullptr;
    SelectSwitcher* soundItem = nullptr;
    MySprite* homeItem = nullptr;
    std::vector<Moving> slidingParts;
    std::vector<Moving> menuItems;
};
