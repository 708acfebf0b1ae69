#pragma once
// The result screen of a classic game, entered over the game when it has ended without a (further)
// revive. It counts the game (games played, game-over screens shown, the rotate gift's unlock),
// celebrates a new best score, shows the best and the final score counting up, submits the score
// to the game service, may open the rating prompt, and offers four ways on: home, leaderboard,
// share and play again.
//
// Nodes for scripts: the screen "dialog_over", its buttons "btn_over_home", "btn_over_rank",
// "btn_over_share" and "btn_play_again". The buttons come in one after another once the panel is
// up (1.1, 1.25, 1.4 and 1.8 s); with a new best the panel waits for the celebration (2.1 s).

#include <string>

#include "engine/Geometry.h"
#include "ui/Base/BasicLayer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class MySprite;

class NewGameOverLayer : public BasicLayer {
public:
    static constexpr const char* kName = "dialog_over";
    static constexpr const char* kPageName = "NewGameOverLayer";
    // How long the new-best celebration runs before the panel shows.
    static constexpr float kCelebrationTime = 2.1f;
    static constexpr float kRateDelay = 1.1f;

    static NewGameOverLayer* create();
    // The screen with the flag set, alone in a fresh scene (the game's own flow uses the switcher).
    static eng::Scene* createScene(bool newRecord);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The back key does nothing on this screen.
    void onkeyBack() override {}

    virtual bool getIsNewRecord() const { return isNewRecord; }
    // Set before the screen enters the running scene.
    virtual void setIsNewRecord(bool on) { isNewRecord = on; }

    void initBGView();
    void initSceneView();
    void initNormalBtnView();

    // One count-up tick; stops the ticking once the final score is reached.
    void onScoreUpdate(float dt);
    void onScoreUpdateSoundEnd(float dt);
    void onDelayRateShow(float dt);

    void onHomeClicked();
    void onRankClicked();
    void onShareClicked();
    void onPlayAgainClicked();
    void submitScore(int score);
    void showRankBoard();

    // The shared text: `text` with its first "%d" replaced by the score, or `text` unchanged when
    // it has none. The text comes from the string table and is never used as a format.
    static std::string shareTextFor(const std::string& text, int score);
    // Count-up step and tick interval for a final score.
    static int scoreStepFor(int score);
    static float scoreIntervalFor(int score);

    int getShownScore() const { return shownScore; }
    int getScoreStep() const { return scoreStep; }
    // Count-up ticks taken so far.
    int getScoreTicks() const { return scoreTicks; }
    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Sprite* getPanel() const { return panel; }
    MySprite* getPlayButton() const { return playButton; }
    MySprite* getHomeButton() const { return homeButton; }
    MySprite* getRankButton() const { return rankButton; }
    MySprite* getShareButton() const { return shareButton; }

    NewGameOverLayer();

protected:
    ~NewGameOverLayer() override;

private:
    void countGame();
    void checkRatePrompt();
    void runCelebration();
    eng::Label* numberLabel(const std::string& text) const;
    MySprite* rowButton(const char* name, const char* icon, float x, float delay,
                        void (NewGameOverLayer::*click)());

    bool isNewRecord = false;
    int shownScore = 0;
    int scoreStep = 1;
    eng::Label* scoreLabel = nullptr;
    int scoreSoundId = -1;
    eng::Sprite* panel = nullptr;
    eng::Size panelSize;
    MySprite* shareButton = nullptr;
    MySprite* homeButton = nullptr;
    MySprite* rankButton = nullptr;
    MySprite* playButton = nullptr;
    int finalScore = 0;
    int scoreTicks = 0;
    bool entered = false;
    bool sceneViewBuilt = false;
    bool leaving = false;  // home and play again each switch once
};
