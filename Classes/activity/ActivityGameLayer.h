#pragma once
// The screen on which one activity level is played. It works as the classic game screen (the same
// backdrop, ad pacing, day counter, star and full-reward flights, rotate gift strip, screen shake
// and back key, all from GameScreenParts) but builds the activity board, the activity tray and the level's
// top bar (the score bar for a score level, the collection bar otherwise), plays in game mode 2, and has no
// tutorial and no revive: a game over saves (which drops the snapshot), waits 3.5 s, reports the failure and
// 0.3 s later (after an interstitial when one is ready) posts "activity_game_over", which the bar
// answers with the result dialog. A win is the bar's business; once the bar reports success, "over"
// is ignored, so a winning move never also runs the failure flow.
//
// A current level the season does not define (a level file with fewer levels than the player has
// reached) cannot be played: the screen logs a warning and goes to the level map instead.
//
// It registers itself, its board, tray and bar in ActivityGameData while it is on the scene, and
// answers the snapshot's "has the play ended" questions (its game over, the bar's success).

#include <functional>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "ui/Base/BasicLayer.h"

class ActivityGameBoard;
class ActivityTouchBoard;
class GameTopBaseDialog;
namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng

class ActivityGameLayer : public BasicLayer {
public:
    static ActivityGameLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initData() override;
    void initView() override;
    void onkeyBack() override;
    void loadAds();
    // Ends the lost level: the fail analytics, then 0.3 s later the result (after an interstitial
    // when `showInterstitial` and one is ready).
    void gameOver(bool showInterstitial);
    // A star flies from `start` (world space) to the tray's rotate button.
    void doStarFlyAni(const eng::Vec2& start);

    ActivityGameBoard* getActivityGameBoard() const { return activityGameBoard; }
    void setActivityGameBoard(ActivityGameBoard* b) { activityGameBoard = b; }
    ActivityTouchBoard* getActivityTouchBoard() const { return activityTouchBoard; }
    void setActivityTouchBoard(ActivityTouchBoard* t) { activityTouchBoard = t; }
    GameTopBaseDialog* getGameTopBaseDialog() const { return gameTopBaseDialog; }
    void setGameTopBaseDialog(GameTopBaseDialog* d) { gameTopBaseDialog = d; }
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool over) { isGameOver = over; }
    int getUseReviveTimes() const { return useReviveTimes; }
    bool getIsInterstitialAllowed() const { return interstitialAllowed; }
    // The level could not be played (no definition): the screen is on its way to the level map.
    bool getIsLeavingUndefined() const { return leavingUndefined; }

    // Where initView puts things in a W x H window (design units, y up).
    struct Layout {
        float slack = 0.f;     // m: a quarter of the height above what the parts need
        eng::Vec2 bar;         // the top bar's lower-left corner
        eng::Vec2 board;       // board centre
        eng::Vec2 tray;        // tray centre once it has slid in
        float trayLine = 0.f;  // the base height handed to the tray (its rotate button's line)
    };
    static Layout layoutFor(float width, float height);

    static constexpr float kBarWidth = 700.f, kBarHeight = 155.f;
    static constexpr float kTrayWidth = 700.f, kTrayHeight = 214.f;

    ActivityGameLayer();

protected:
    ~ActivityGameLayer() override;

private:
    void onGameOverNotified(eng::Ref*);
    void onDelayGameOver(float);
    void onGameOverShow(float);
    void postGameOver();
    // The bar has reported the win (or the board holds a won level).
    bool isLevelWon() const;
    void onGameCleanLine(eng::Ref*);
    void doStarMoveAction(eng::Ref*);
    void onFullRewardFlyAni(float);
    void onShowRotatePackage(eng::Ref*);
    void onRemoveFullRewardLayer(eng::Ref*);
    void leaveUndefinedLevel(int level);
    // Drops this screen's links from ActivityGameData (only those still pointing at its parts).
    void unregister();

    ActivityGameBoard* activityGameBoard = nullptr;
    ActivityTouchBoard* activityTouchBoard = nullptr;
    GameTopBaseDialog* gameTopBaseDialog = nullptr;
    bool isGameOver = false;
    int useReviveTimes = 0;
    bool interstitialAllowed = false;
    bool gameOverPosted = false;
    bool leavingUndefined = false;
    bool registered = false;
    eng::Sprite* touchBgSprite = nullptr;
    // The star flight waiting for "game_star_action" (the classic screen keeps it in its holder).
    eng::RefPtr<eng::FiniteTimeAction> starMoveAct;
};
