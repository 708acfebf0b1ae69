#pragma once
// The remote values whose "unset" (0 or an empty text from the platform) must not reach the game as
// a real setting: a 0-minute pacing timer, a revive close button that is there at once, a rotate
// gift that is over before it starts, a magnet unlocked from the first game. The desktop stand-ins
// answer exactly these values when their settings file names none (PlatformProperties and the Java
// StandIn share the table), and every caller falls back to the same value when the platform it runs
// on answers "unset" (--platform none, a phone whose remote configuration never arrived).
//
//   "full_video_delay"       minutes until the full-screen rewarded offer may show again   3.0
//   "relive_button_delay"    seconds before the revive dialog's close button appears      2.0
//   "Rotate_Gift_CountDown"  seconds the rotate gift stays on offer                       10
//   "Magnet_Unlock"          games played before the magnet button appears                3
//   "Magnet_CDTime"          seconds of the magnet button's cool-down                      30

#include <string>

namespace RemoteDefaults {

constexpr float kFullVideoDelayMinutes = 3.0f;
constexpr float kReliveButtonDelaySeconds = 2.0f;
constexpr int kRotateGiftCountDownSeconds = 10;
constexpr int kMagnetUnlockGames = 3;
constexpr int kMagnetCDTimeSeconds = 30;

// The remote float `key`, or `fallback` when the platform answers 0, a negative or a non-finite
// value. A fallback is logged once per key and run ("... unset: using ...").
float floatValue(const std::string& key, float fallback);
// The remote integer `key`, or `fallback` when the platform answers 0 or less.
int intValue(const std::string& key, int fallback);
// Forgets which fallbacks were logged (a new run in the same process).
void resetLogged();

}  // namespace RemoteDefaults
