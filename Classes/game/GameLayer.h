#pragma once
// The screen on which a classic game or a day's challenge is played: background, score bar, board and tray
// laid out in the 720-wide design, the board engine wired together, the saved game resumed or a new one
// started, and the game-over sequence up to the result screen. The back key asks before a game
// with points is left for home.
//
// A classic game over offers a revive 3.5 s after the board greyed out (ReviveDialog, while a
// rewarded video is ready and fewer than two revives are used): a watched video posts "revive"
// once and the game goes on, saved again without its game-over mark; a declined offer ends it
// through gameOver(true), a cancelled video (or one that never came) through gameOver(false).

#include "engine/Geometry.h"
#include "ui/Base/BasicLayer.h"

class GameBoard;
class MagnetButton;
class TouchBoard;
class NewGameTopLayer;
namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace eng

class GameLayer : public BasicLayer {
public:
    static GameLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initData() override;
    void initView() override;
    void onkeyBack() override;
    void loadAds();
    // The ad requests and the day counter, as every game screen has them (GameScreenParts).
    static void loadAdsOn(eng::Node* host);
    static void advanceDayCounter();
    // Ends the game: the result screen follows 0.3 s later (after an interstitial when one may show).
    void gameOver(bool allowInterstitial);
    static void updateBestScoreNum();
    void doShowVideoReviveDialog();
    void doStarFlyAni(const eng::Vec2& start);

    GameBoard* getGameBoard() const { return gameBoard; }
    void setGameBoard(GameBoard* b) { gameBoard = b; }
    TouchBoard* getTouchBoard() const { return touchBoard; }
    void setTouchBoard(TouchBoard* t) { touchBoard = t; }
    MagnetButton* getMagnetButton() const { return magnetButton; }
    NewGameTopLayer* getNewGameTopLayer() const { return newGameTopLayer; }
    void setNewGameTopLayer(NewGameTopLayer* l) { newGameTopLayer = l; }
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool over) { isGameOver = over; }
    int getUseReviveTimes() const { return useReviveTimes; }
    bool getIsInterstitialAllowed() const { return interstitialAllowed; }

    // Layout of a W x H window (design units, y up), as initView places things.
    struct Layout {
        float extra = 0.f;     // E: a quarter of the height above 1282
        float barY = 0.f;      // N: the score bar's lower edge
        eng::Vec2 board;       // board centre
        eng::Vec2 tray;        // tray centre once it has slid in
        float trayLine = 0.f;  // the base height handed to the tray
    };
    static Layout layoutFor(float width, float height);

    GameLayer();

protected:
    ~GameLayer() override;

private:
    void onGameOverNotified(eng::Ref*);
    void onDelayGameOver(float);
    void onGameOverShow(float);
    void showResult();
    void onGameNewBestNotified(eng::Ref*);
    void onGameCleanLine(eng::Ref*);
    void doStarMoveAction(eng::Ref*);
    // The watched full-screen reward: one rotation flies from the window centre to the rotate button.
    void onFullRewardFlyAni(float);
    void onShowRotatePackage(eng::Ref*);
    void onRemoveFullRewardLayer(eng::Ref*);

    GameBoard* gameBoard = nullptr;
    TouchBoard* touchBoard = nullptr;
    NewGameTopLayer* newGameTopLayer = nullptr;
    bool isGameOver = false;
    eng::Sprite* touchBgSprite = nullptr;
    MagnetButton* magnetButton = nullptr;  // null when not shown
    int useReviveTimes = 0;
    bool interstitialAllowed = false;
};
