#pragma once
// The home screen: the game's logo, the best score and the play button, which resumes the saved
// classic game when there is one and starts a new one otherwise.
//
// This is the screen without its side doors: the daily challenge, the activity entry, sound,
// leaderboard, rating, sharing and the terms and privacy links come with the home screen work.

#include "ui/Base/BasicLayer.h"

namespace eng::ui {
class Button;
}

class HomeView : public BasicLayer {
public:
    static HomeView* create();
    void initData() override;
    void initView() override;
    // The back key: an open rating prompt ("dialog_rate") goes away; else the top dialog closes;
    // with none, the quit question ("dialog_quit") comes up.
    void onkeyBack() override;

    void onPlayClicked();
    eng::ui::Button* getPlayButton() const { return playButton; }

    HomeView() = default;

protected:
    ~HomeView() override = default;

private:
    eng::ui::Button* playButton = nullptr;
    bool leaving = false;
};
