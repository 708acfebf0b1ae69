#pragma once
// The result screen of a classic game, entered over the game when it has ended: the final score and
// the best, and the ways on — play again (a new classic game) and home. It advances the games-played
// and game-over counters when it is shown.
//
// This is the screen without its celebrations: the new-best animation, the counting-up score, the
// leaderboard and share buttons and the rating prompt come with the game-over screen work.

#include "ui/Base/BasicLayer.h"

namespace eng::ui {
class Button;
}

class NewGameOverLayer : public BasicLayer {
public:
    static NewGameOverLayer* create();
    bool init() override;
    void initView() override;
    // The back key does nothing on this screen.
    void onkeyBack() override {}

    void setIsNewRecord(bool on) { isNewRecord = on; }
    bool getIsNewRecord() const { return isNewRecord; }
    void onPlayAgainClicked();
    void onHomeClicked();

    eng::ui::Button* getPlayButton() const { return playButton; }
    eng::ui::Button* getHomeButton() const { return homeButton; }

    NewGameOverLayer() = default;

protected:
    ~NewGameOverLayer() override = default;

private:
    bool isNewRecord = false;
    bool leaving = false;  // play again and home each switch once
    eng::ui::Button* playButton = nullptr;
    eng::ui::Button* homeButton = nullptr;
};
