#pragma once
// The engine node names of the game's dialogs. The back key, the dialog factory and the input
// scripts (`press dialog_tips`, `expect-node dialog_tips`) find a dialog by this name.

namespace DialogNames {

constexpr const char* kQuit = "dialog_quit";
constexpr const char* kTips = "dialog_tips";
constexpr const char* kChallengeOver = "challenge_over";
constexpr const char* kCupDisplay = "cup_display";
constexpr const char* kCollectionDisplay = "collection_display";
// The activity's result (ActivityOverDialog, opened by the level's top bar) and its rules
// (ActivityTipView, also by name).
constexpr const char* kActivityOver = "activity_over";
constexpr const char* kActivityTip = "activity_tip";
// The season's preview (ActivityEnterView), opened by the home screen; by name with
// ActivityEnterParams.
constexpr const char* kActivityEnter = "activity_enter_view";
constexpr const char* kRevive = "dialog_revive";
constexpr const char* kOver = "dialog_over";
constexpr const char* kRate = "dialog_rate";
constexpr const char* kRestart = "dialog_restart";
// The consent notice the splash shows before the first screen (TermsAcceptDialog).
constexpr const char* kTerms = "dialog_terms";
// The rotate (and magnet) video offer: RotateAdsDialog, or MagnetAdsDialog when it is opened for the
// magnet (VideoOfferParams::item). Its buttons: "btn_reward_video" (watch), "btn_reward_close".
constexpr const char* kRotate = "dialog_rotate";
// The full-screen rewarded offer at the start of a day's challenge (RewardDialog); the game screen
// keeps it as its child "fullRewardLayer". Buttons: "btn_reward_video", "btn_reward_close".
constexpr const char* kReward = "dialog_reward";
constexpr const char* kFullRewardLayer = "fullRewardLayer";
// The rotate gift strip (CollectDialog), a child of the game screen with tag 1001; its button
// "btn_collect" starts the video.
constexpr const char* kCollect = "dialog_collect";
constexpr const char* kBtnRewardVideo = "btn_reward_video";
constexpr const char* kBtnRewardClose = "btn_reward_close";
constexpr const char* kBtnCollect = "btn_collect";
// The wait while a rewarded video loads (ProgressTouchDialog, added by VideoAdsHandler).
constexpr const char* kProgress = "progress";

}  // namespace DialogNames
