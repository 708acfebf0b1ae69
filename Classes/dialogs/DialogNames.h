#pragma once
// The engine node names of the game's dialogs. The back key, the dialog factory and the input
// scripts (`press dialog_tips`, `expect-node dialog_tips`) find a dialog by this name.

namespace DialogNames {

constexpr const char* kQuit = "dialog_quit";
constexpr const char* kTips = "dialog_tips";
constexpr const char* kChallengeOver = "challenge_over";
constexpr const char* kCupDisplay = "cup_display";
constexpr const char* kCollectionDisplay = "collection_display";
constexpr const char* kRevive = "dialog_revive";
constexpr const char* kOver = "dialog_over";
constexpr const char* kRate = "dialog_rate";
constexpr const char* kRestart = "dialog_restart";
// The consent notice the splash shows before the first screen (TermsAcceptDialog).
constexpr const char* kTerms = "dialog_terms";
// The rotate (and magnet) video offer.
constexpr const char* kRotate = "dialog_rotate";
// The wait while a rewarded video loads (ProgressTouchDialog, added by VideoAdsHandler).
constexpr const char* kProgress = "progress";

}  // namespace DialogNames
