#pragma once
// When leaving a game (restart, home, the challenge calendar) may show an interstitial, and the
// flow that shows it. An interstitial is due when the mode's score limit and time limit are both
// set (≥ 1), the game's score reached the score limit, and at least the time limit in seconds has
// passed since the last interstitial of that mode. A due one is announced by the 2 s loading cover
// (GameLoadingLayer); then the ad plays if one is ready, and the action runs when it closes (the
// close stores the time for the next pacing). Not due, or no ad ready: the action runs at once.
//
// Classic games pace by the classic limits and time, daily challenges by the challenge ones; the
// limits come from the remote values "classic_adi_cfg" / "challenge_adi_cfg" (GameData).

#include <cstdint>
#include <functional>
#include <string>

#include "data/GameData.h"

namespace eng {
class Node;
}

namespace InterstitialPacing {

struct Pace {
    int scoreLimit = 0;
    int timeLimit = 0;      // seconds
    int64_t lastShown = 0;  // seconds since the epoch
};

// The rule alone.
bool isDue(const Pace& pace, int score, int64_t now);
// The store's pace of a mode (the challenge's in a daily challenge, else the classic one).
Pace paceOf(GameMode mode);
// Stores `now` as the time of the mode's last interstitial.
void markShown(GameMode mode, int64_t now);
// isDue with the store's pace and current score and the wall clock.
bool isDueNow(GameMode mode);

struct Leave {
    GameMode mode = GameMode::Classic;
    std::string adMode;     // the ad's mode name: "classicmode", "challengemode", ...
    bool logBlank = false;  // log "ad_fullscreen_blank(_not_ready)" when no ad is ready after the cover
    std::function<void()> action;
};

// Applies the pacing to `leave`: the action runs now, or after the cover (and the ad).
void leave(Leave leave);
// The step after the cover: the ad if one is ready, its close storing the time and then running
// the action; else the action now. The cover (if any) is taken away before the action runs.
void afterCover(const Leave& leave, eng::Node* cover);

}  // namespace InterstitialPacing
