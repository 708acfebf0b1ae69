#pragma once
// The names of the game's broadcast events. Every post and every observer uses these constants, so
// a misspelt name is a compile error rather than a silent non-delivery.

namespace GameEvents {

constexpr const char* kOver = "over";
constexpr const char* kRevive = "revive";
constexpr const char* kScore = "score";  // IntBox: points of the move
constexpr const char* kNewBest = "new_best";
constexpr const char* kCleanLine = "clean_line";
constexpr const char* kRefreshCell = "refresh_cell";
constexpr const char* kMagnetHighlight = "magnet_highlight";  // IntBox: 1 when two tray pieces fit nowhere
constexpr const char* kNextCells = "next_cells";
constexpr const char* kShowRotatePackage = "show_rotate_package";  // IntBox: rotations offered
constexpr const char* kToturialFinish = "toturial_finish";
constexpr const char* kStopLight = "stop_light";
constexpr const char* kStartOutTimer = "start_out_timer";
constexpr const char* kStartUseMagnet = "start_use_magnet";
constexpr const char* kTouchBegin = "touch_begin";
constexpr const char* kCloseMenu = "close_menu";
constexpr const char* kRestartGame = "restart_game";
constexpr const char* kChallengeFinish = "challenge_finish";
constexpr const char* kGameStarAction = "game_star_action";
constexpr const char* kFlyStarFinish = "fly_star_finish";
constexpr const char* kRotateGlobelPos = "rotate_globel_pos";
constexpr const char* kFullRewardGetRotate = "full_reward_get_rotate";
constexpr const char* kFullRewardFinish = "full_reward_finish";
constexpr const char* kFullRewardRemove = "full_reward_remove";
constexpr const char* kRotateEnable = "rotate_enable";
constexpr const char* kPlayJewelblastEffect = "play_jewelblast_effect";  // the blasting Grid
constexpr const char* kCollectTarget = "collect_target";                 // IntBox: target file number
constexpr const char* kActivitySuccess = "activity_success";
constexpr const char* kActivityGameOver = "activity_game_over";
constexpr const char* kUpdateAchievementInfos = "update_achievement_infos";
constexpr const char* kFlyChallengeGold = "fly_challenge_gold";  // the node the gold flies from

}  // namespace GameEvents
