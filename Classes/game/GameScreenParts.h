#pragma once
// What the classic game screen (GameLayer) and the activity level screen (ActivityGameLayer) do
// alike, in one place: the entry (banner room, per-game counters, the entry slide, the tracking
// prompt, ad requests, the day counter), the line-clear shake, the star flights to the rotate
// button, the full-reward flight, the rotate gift strip, the result after an interstitial, the
// back key and the question before going home, and the leaving steps.
//
// Each screen keeps its own play data (GameLayerData or ActivityGameData), so these pieces take
// what they need as values (positions, the board node, line counts) and never read either holder.

#include <functional>

#include "engine/Geometry.h"

namespace eng {
class FiniteTimeAction;
class Node;
class Ref;
}  // namespace eng

namespace GameScreenParts {

// ---- entry ----------------------------------------------------------------------------------------

// The score, touch and cell-drag flags a new game screen starts with; answers the revives already
// used (a resumed game keeps its count).
int resetPlayState();
// The per-game counters a game started afresh begins with (revives, revive scores, spins, magnets,
// rotate gifts).
void resetPerGameCounters();
// Keeps the tray clear of the banner: raises the tray's bottom margin to the banner's height in
// design units when the banner is taller.
void reserveBannerRoom();
// The entry slide of the bar and the tray: a 0.2 s pause, 0.3 s to `overshoot`, 0.3 s to `rest`.
eng::FiniteTimeAction* entrySlide(const eng::Vec2& overshoot, const eng::Vec2& rest);
// The tracking prompt, once, 1 s after a screen's entry when a game has been finished before.
void scheduleTrackingPrompt(eng::Node* screen);
// The ad requests still missing, 5 s apart, as one sequence run by `host` (tag 10001): a screen
// left earlier cancels the rest, and the next entry asks for what is still missing.
void loadAdsOn(eng::Node* host);
// Counts a new calendar day of play ("total_anthor_day") at the first game screen of that day.
void advanceDayCounter();

// ---- during play --------------------------------------------------------------------------------------

// The whole screen shakes, longer and harder with the lines cleared, and ends where it started; a
// new shake replaces one still running.
void shakeForLines(eng::Node* screen, int lines);

// A star's flight from `from` (screen space) to the rotate button at `rotateButton` (world space):
// a Bezier arc with a 365° turn, eased in and out.
eng::FiniteTimeAction* starFlight(const eng::Node* screen, const eng::Vec2& from,
                                  const eng::Vec2& rotateButton, float seconds);

// How a star is launched on a screen: the event it posts as it lands, the names of its trail and
// star, their z order and the screen's name for the log.
struct StarLaunch {
    const char* landedEvent = nullptr;
    const char* trailName = nullptr;
    const char* starName = nullptr;
    int z = 0;
    const char* screenName = nullptr;
};
// A trail and a star from `start` (world space) run copies of `flight`. The game has no star
// flight without its trail: a pack without it is broken, and the app ends the orderly way rather
// than carrying on with a power-up that can never be earned (false then, as when the star's
// picture is missing).
bool launchStar(eng::Node* screen, eng::FiniteTimeAction* flight, const eng::Vec2& start,
                const StarLaunch& how);
StarLaunch flyingStar(int z, const char* screenName);
StarLaunch fullRewardStar(int z, const char* screenName);

// The watched full-screen reward was used: it may be offered again once its pacing timer has run,
// and the tray is asked for its rotate button's position ("rotate_globel_pos").
void markFullRewardUsed();
// Takes the full-reward offer ("fullRewardLayer") off the screen.
void removeFullRewardLayer(eng::Node* screen);
// One rotation flies from `centre` (the window's centre, where the offer stood) to the rotate
// button at `rotateButton`, after the offer is taken away.
void flyFullRewardStar(eng::Node* screen, const eng::Vec2& centre, const eng::Vec2& rotateButton,
                       const StarLaunch& how);
// The rotate gift strip for `amount` above `board` (the window's middle without a board); one gift
// at a time.
void showRotateGift(eng::Node* screen, const eng::Node* board, eng::Ref* amount, float windowHeight);

// ---- the end and leaving ------------------------------------------------------------------------------

// The result step: with `allowInterstitial` and an ad ready, the interstitial (named by `adMode`)
// plays first and `show` runs when it closes, while `keep` is still on the scene; otherwise the
// blank-ad events and `show` at once.
void showAfterInterstitial(eng::Node* keep, bool allowInterstitial, const char* adMode,
                           std::function<void()> show);
// The back key's start: the hint light stops and the idle timer starts again. Then, unless
// `blocked` answers true (asked after those two posts): an open dialog closes ("quit_ignore"), or
// the player is asked before going home (askBeforeHome with `leave`).
void answerBackKey(const std::function<bool()>& blocked, std::function<void()> leave);
// Leaving a game with something to lose (`ask`) asks first: "dialog_tips" with the text of
// `tipKey`, and `leaveConfirmed` on its confirm. Nothing to lose, or no dialog to ask with (the
// game is saved after every move, so leaving loses nothing): `leaveNow` at once.
void confirmLeave(const char* tipKey, bool ask, std::function<void()> leaveNow,
                  std::function<void()> leaveConfirmed);
// Home, asked once there are points ("back_home_tip"); `leave` runs on the confirm.
void askBeforeHome(std::function<void()> leave);
// Home ("HomeLayer").
void goHome();
// What every game screen does as it goes: the page's end for the analytics and the music back on.
void endPage();

}  // namespace GameScreenParts
