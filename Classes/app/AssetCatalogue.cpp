/*
 * Keeps one table of the asset paths the game uses, each with its kind, and derives the preload
 * lists from it. buildEntries fills the table through Builder, entries holds the result for the
 * whole run and find looks a path up. The splash, loading and dialog lists are written as plain
 * paths and pass through resList, which takes each path's kind from the table, so a path has to be
 * entered in buildEntries before a list can load it. Apart from that, the code here holds the text
 * of the first fatal fault reported.
 */
#include "app/AssetCatalogue.h"

#include <cstdio>
#include <map>

#include "activity/ActivityEnterView.h"
#include "activity/ActivityOverDialog.h"
#include "activity/ActivityTipView.h"
#include "activity/CollectionDisplayDialog.h"
#include "activity/ProgressNode.h"
#include "app/SceneType.h"
#include "engine/Log.h"

namespace {

using Kind = AssetKind;

// The pattern must hold exactly one integer conversion, since nothing checks it against the
// argument. A result longer than 255 characters is cut off by snprintf.
std::string format1(const char* pattern, int a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}
// As format1 with two integers, filled in from left to right: for the cup pictures the year comes
// first, then the month.
std::string format2(const char* pattern, int a, int b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Collects the entries in the order they are given. index_ exists to spot repeats while building;
// only list_ leaves buildEntries, and find later makes an index of its own.
class Builder {
public:
    void add(Kind kind, const std::string& path, const std::string& pattern = "",
             std::vector<std::string> motions = {}) {
        // The repeat is dropped whole, its pattern and motions included. To change the kind of a
        // path that is listed twice, change its first listing.
        if (index_.count(path))
            return;  // a path is listed once; the first kind given wins
        // Taken before the push, when the size of the list equals the position the new entry is
        // about to get.
        index_[path] = list_.size();
        list_.push_back(AssetEntry{kind, path, pattern, std::move(motions)});
    }
    // For fixed names: the entries get neither a pattern nor motions.
    void all(Kind kind, std::initializer_list<const char*> paths) {
        for (const char* p : paths) add(kind, p);
    }
    // "pattern" formatted with each number of [from, to].
    void range(Kind kind, const char* pattern, int from, int to) {
        // Both ends are included, so 0 to 4 adds five paths. The pattern is stored beside each
        // path, which keeps the link between a numbered file and the format that names it.
        for (int i = from; i <= to; ++i) add(kind, format1(pattern, i), pattern);
    }
    std::vector<AssetEntry> list_;
    std::map<std::string, size_t> index_;
};

// The skin version of the squares' pictures ("cells/v%d/...").
constexpr int kCellSkin = 1;

// Writes the whole table. The order matters where a path occurs twice, as the first listing
// decides its kind, pattern and motions. Paths that code elsewhere builds from a number are
// entered with their pattern and the full span of numbers.
std::vector<AssetEntry> buildEntries() {
    Builder b;
    // Launch: the backdrop, the loading sheet and its frames.
    b.add(Kind::Picture, "img/bg_game.jpg");
    // None of the preload lists further down names this sheet or the backdrop above it; they are
    // entered here for lookup only.
    b.add(Kind::Sheet, "plist/loading.plist");
    b.all(Kind::Frame, {"img/load/logo.png", "img/load/loading.png", "img/load/progress_f.png",
                        "img/load/progress_b.png", "img/load/load_point.png", "img/load/load_point_grey.png",
                        "new_common/bg_game_top.png", "new_common/bg_game_bottom.png"});

    // Sounds.
    b.all(Kind::Sound, {"audio/newGame.mp3", "audio/click.mp3"});
    // splashList counts through the same 0 to 4 by itself. A sound added there but not here would
    // be logged and left out of the preload.
    b.range(Kind::Sound, "audio/blockExplode%d.mp3", 0, 4);
    b.all(Kind::Sound,
          {"audio/blockplace.mp3", "audio/blockwrong.mp3", "audio/blocknew.mp3", "audio/over.mp3",
           "audio/newRecord.mp3", "audio/scoreUpdate.mp3", "audio/overNewRecord.mp3", "audio/effectGood.mp3",
           "audio/effectGreat.mp3", "audio/effectPerfect.mp3", "audio/effectAmazing.mp3",
           "audio/revive_1.mp3", "audio/revive_2.mp3"});
    // Six sounds, 0 to 5, with the same span repeated in splashList; change both together.
    b.range(Kind::Sound, "audio/starAdd%d.mp3", 0, 5);
    // The last name, the collect sound, is in the catalogue but in no preload list; the other five
    // are loaded with the splash.
    b.all(Kind::Sound, {"audio/rotate.mp3", "audio/starUse.mp3", "audio/challenge_failed.mp3",
                        "audio/select_date.mp3", "audio/popup.mp3", "audio/elimitorcollect1.mp3"});

    // Character maps.
    b.all(Kind::CharMap,
          {"img/num_score_add.png", "img/num_score_add_good.png", "img/num_score_add_great.png",
           "img/num_score_add_pamazing.png", "img/num_score_add_perfect.png", "img/num_score.png",
           "img/num_rotate.png", "img/num_activity_off.png", "img/num_activity_on.png"});

    // Sprite sheets.
    b.all(Kind::Sheet, {"plist/common_ui.plist",
                        "plist/new_common.plist",
                        "plist/new_ui_2.plist",
                        "plist/new_ui_1.plist",
                        "plist/new_ui.plist",
                        "plist/revive.plist",
                        "plist/new_home.plist",
                        "plist/new_challenge.plist",
                        "plist/new_challenge_over.plist",
                        "plist/cup.plist",
                        "plist/cup2021.plist",
                        "plist/cup2022.plist",
                        "plist/cup2023.plist",
                        "plist/level_start_end.plist",
                        "plist/policy.plist",
                        "plist/level_enter.plist",
                        "plist/lan_english.plist",
                        "img/activity_common.plist",
                        "img/activity_home_5.plist",
                        "ani/starsblast/starsblast0.plist",
                        "ani/rotate_add/Starslight0.plist",
                        "ani/rewardvideo/anim_rotatedemo0.plist"});

    // Skeletal animations, with the motions the code plays.
    b.add(Kind::Armature, "ani/rotate_add/jumps.ExportJson", "", {"Animation_jumps"});
    // The empty string stands in the pattern's place, so that the motions can be given as the
    // fourth argument.
    b.add(Kind::Armature, "ani/collect/Treasure.ExportJson", "", {"Animation1"});
    b.add(Kind::Armature, "ani/collect/Treasure_1.ExportJson", "", {"Animation1"});
    b.add(Kind::Armature, "ani/magnet/lightning.ExportJson", "", {"Animation1"});
    // The one armature in this group with several motions. The names have to match those inside
    // the exported animation exactly.
    b.add(Kind::Armature, "ani/starsblast/starsblast.ExportJson", "",
          {"Rotate", "jiantou", "Light2", "Mask", "Light", "Shandian"});
    b.add(Kind::Armature, "ani/rotate_add/Starslight.ExportJson", "", {"Animation1"});
    b.add(Kind::Armature, "ani/rewardvideo/anim_rotatedemo.ExportJson", "", {"Animation1"});

    // Particles and timeline effects.
    b.all(Kind::Particle,
          {"particle/levelup.plist", "particle/zhalie.plist", "particle/jewel_fall_1.plist",
           "particle/starsblast.plist", "particle/starsround.plist", "particle/Starblast_1.plist",
           "particle/starsmove.plist", "particle/star_follow.plist"});
    // These lie in the particle folder but are plain pictures, and they get that kind here;
    // isParticlePath goes by the folder alone and answers true for them.
    b.range(Kind::Picture, "particle/jewel_fall_%d.png", 1, 7);
    b.add(Kind::Layout, "ui/challenge/iceblast.csb");
    // The challenge calendar, its result and the trophy hall.
    b.all(Kind::Layout,
          {"ui/challenge/challengeView.csb", "ui/challenge/challengeViewFull.csb",
           "ui/challenge/overViewFull.csb", "ui/challenge/cupDisplayViewFull.csb",
           "ui/challenge/item_month.csb", "ui/challenge/datelight.csb", "ui/challenge/cup_light.csb",
           "ui/challenge/overView.csb", "ui/challenge/win.csb", "ui/challenge/cupDisplayView.csb"});
    b.add(Kind::Particle, "particle/cup_lizi_1.plist");
    b.all(Kind::Frame, {"new_challenge/challenge_star.png", "new_challenge/datechoice.png",
                        "new_challenge/challenge_ring_0.png", "new_challenge/challenge_ring_1.png",
                        "new_challenge_over/finish_star_light.png", "img/challenge/cup/cup_bot.png",
                        "img/challenge/cup/cup_bot_grey.png"});
    // The calendar's fallback for a year without its own cups.
    b.range(Kind::Frame, "img/challenge/cup/cup2021/cup%d.png", 1, 12);
    // The range above has already listed the twelve cups of 2021, so add skips them and they keep
    // that range's pattern. The loop adds the other nine years, 9 x 12 = 108 entries.
    for (int year = 2021; year <= 2030; ++year)
        for (int month = 1; month <= 12; ++month)
            b.add(Kind::Frame, format2("img/challenge/cup/cup%d/cup%d.png", year, month),
                  "img/challenge/cup/cup%d/cup%d.png");
    b.range(Kind::Frame, "img/challenge/cup/page_num_%d.png", 1, 10);
    b.all(Kind::Layout, {"ui/SampleDialog.csb", "ui/SampleDialogFull.csb", "ui/SampleDialogMax.csb"});
    // The confirmation dialogs (their "Full" variants are picked on tall windows).
    b.all(Kind::Layout, {"ui/TipsDialog.csb", "ui/TipsDialogFull.csb"});
    b.all(Kind::Layout, {"ui/QuitGameDialog.csb", "ui/QuitGameDialogFull.csb"});
    b.all(Kind::Layout, {"ui/RestartDialog.csb", "ui/RestartDialogFull.csb"});
    b.all(Kind::Frame, {"quit/btn_quit.png", "quit/btn_playon.png"});
    // The home screen (its "Full" variant on tall windows) and the pictures it names itself.
    b.all(Kind::Layout, {"ui/challenge/HomeView.csb", "ui/challenge/HomeViewFull.csb"});
    // The activity level's top bars (both with "Full" variants) and the level-start banner.
    b.all(Kind::Layout, {"ui/activity/LevelGameScoreTopDialog.csb",
                         "ui/activity/LevelGameScoreTopDialogFull.csb", "ui/activity/LevelGameTopDialog.csb",
                         "ui/activity/LevelGameTopDialogFull.csb", "ui/activity/TargetStartDialog.csb"});
    b.all(Kind::Frame,
          {"activity_ui/level_top_di.png", "activity_ui/level_star.png", "activity_ui/level_start_bg.png"});
    // All nine names come again further down, also as pictures, and the second listing has no
    // effect. To take one out of the catalogue, remove it in both places.
    b.all(Kind::Picture, {"game/menu_pause.png", "game/menu_resume.png", "game/btn_violet.png",
                          "game/btn_violet_pressed.png", "game/btn_voice_on.png", "game/btn_voice_off.png",
                          "game/btn_home.png", "game/btn_refresh.png", "img/board/top_bg.png"});
    b.all(Kind::Frame,
          {"new_home/btn_voice_on.png", "new_home/btn_voice_off.png", "new_home/activity_icon.png",
           "new_home/activity_lily_icon.png", "new_home/star.png", "new_home/time_bg.png"});
    // The result screen and the rating prompt.
    b.all(Kind::Frame,
          {"over/best_light.png", "over/best_splash.png", "over/btn_play_icon.png", "over/cup_light.png",
           "over/new_best_wing_left.png", "over/title_english.png", "dialog/title_bg.png", "dialog/close.png",
           "game/btn_violet_ranking.png", "game/btn_violet_share.png", "rate_intercept/checkbox_no.png",
           "rate_intercept/checkbox_yes.png", "rate_intercept/card.png"});
    // Each of the five stars has two pictures, ending in 0 and 1, which makes ten frames from
    // star_0_0 to star_4_1.
    for (int i = 0; i < 5; ++i) {
        b.add(Kind::Frame, format2("rate_intercept/star_%d_%d.png", i, 0), "rate_intercept/star_%d_%d.png");
        b.add(Kind::Frame, format2("rate_intercept/star_%d_%d.png", i, 1), "rate_intercept/star_%d_%d.png");
    }
    // The consent notice ("plist/policy.plist").
    b.all(Kind::Frame, {"terms_accept/title_note.png", "terms_accept/accept.png",
                        "terms_accept/label_line.png", "terms_accept/book.png", "terms_accept/paper.png"});
    b.add(Kind::Picture, "flash.png");
    // The revive offer (frames of "plist/revive.plist").
    b.all(Kind::Frame,
          {"img/revive/pic.png", "img/revive/pic_2.png", "img/revive/pic_3.png", "img/revive/btn_revive.png",
           "img/revive/btn_close.png", "img/revive/btn_icon_ad.png", "img/revive/btn_light2.png",
           "img/revive/btn_light3.png", "img/revive/btn_light4.png"});

    // The activity level map: its layouts (tall variants too), the items' pictures in each state, the
    // rewards, the roads, the buttons and the time row, the plant's phases and the looks' backdrops.
    b.all(Kind::Layout, {"ui/activity/LevelHomeLayer.csb", "ui/activity/LevelHomeLayerFull.csb"});
    // The two numbers LevelMapLook::forTheme puts into the themed screen pattern. Theme 6 uses the
    // layout of 5, so there is no entry for a 6.
    for (int look : {4, 5}) {
        b.add(Kind::Layout, format1("ui/activity/level_home_%d/LevelHomeLayer.csb", look),
              "ui/activity/level_home_%d/LevelHomeLayer.csb");
        b.add(Kind::Layout, format1("ui/activity/level_home_%d/LevelHomeLayerFull.csb", look));
    }
    // Types 1 and 2 are the only ones LevelMapLook::cellLayout produces: type 1 is the first cell
    // and anything else becomes 2.
    b.range(Kind::Layout, "ui/activity/LevelHomeCell_%d.csb", 1, 2);
    // The flower look has its own pair of cells. The first number is the look and stays 4; the
    // second is the cell type.
    for (int type = 1; type <= 2; ++type)
        b.add(Kind::Layout, format2("ui/activity/level_home_%d/LevelHomeCell_%d.csb", 4, type),
              "ui/activity/level_home_%d/LevelHomeCell_%d.csb");
    // One layout serves both cell types of this look, so its pattern takes the look's number
    // alone.
    b.add(Kind::Layout, format1("ui/activity/level_home_%d/LevelHomeCell.csb", 5),
          "ui/activity/level_home_%d/LevelHomeCell.csb");
    // The pictures the level items name in their refreshUIByLevel methods, such as the level,
    // flower and reward buttons, must stay in step with this list. A new state picture there needs
    // its entry here.
    b.all(Kind::Frame, {"level_btn_1.png",
                        "level_btn_2.png",
                        "level_btn_3.png",
                        "level_btn_3_1.png",
                        "level_hover.png",
                        "level_light.png",
                        "level_1.png",
                        "level_2.png",
                        "level_3.png",
                        "reward_bg.png",
                        "reward_light.png",
                        "reward_shadow.png",
                        "badge_stage_shadow.png",
                        "guanghuan.png",
                        "flower_btn_2.png",
                        "flower_btn_2_1.png",
                        "flower_btn_2_an.png",
                        "flower_flower.png",
                        "flower_flower_2.png",
                        "flower_flower_3.png",
                        "flower_n_road_6.png",
                        "level_road.png",
                        "level_road_on.png",
                        "level_home_btn_back.png",
                        "level_home_btn_back_pressed.png",
                        "level_home_btn_collection.png",
                        "level_home_btn_collection_pressed.png",
                        "level_home_btn_rule.png",
                        "level_home_btn_rule_pressed.png",
                        "level_home_btn_play.png",
                        "level_home_btn_play_pressed.png",
                        "level_home_clock.png",
                        "level_home_top.png",
                        "level_home_time_bg.png",
                        "level_home_strip.png",
                        "level_home_phase_bg.png"});
    b.range(Kind::Frame, "f%d.png", 0, 6);
    b.range(Kind::Frame, "flower_2_%d.png", 0, 6);
    // The number is the whole name, from 0.png to 6.png. These do not clash with the digits of the
    // revive sheet, whose names carry a folder in front.
    b.range(Kind::Frame, "%d.png", 0, 6);
    b.range(Kind::Picture, "img/activity_bg_%d.png", 1, 5);

    // Screen pictures of the loading view's lists and the shared dialog pictures.
    b.all(Kind::Picture,
          {"img/board/board.png", "img/board/top_bg.png", "img/board/touch_bg.png",
           "img/challenge_view_bg.png", "img/challenge_board_bg.png", "img/challenge_bg.jpg",
           "img/activity_bg.jpg", "ani/activity/skeleton.png", "img/bg_dialog.png", "img/bg_dialog_small.png",
           "img/rewardBg.png", "img/revive_flash.png", "img/bg_dialog_flag.png"});

    // Frames of the framework (dialogs, toasts, the ad-loading cover).
    b.all(Kind::Frame, {"new_common/mask.9.png", "new_common/tips_bg.png", "img/load/Load.png",
                        "img/load/loading_point.png"});
    // The wait for a rewarded video.
    b.add(Kind::Frame, "new_common/circle_progress.png");

    // Squares.
    for (int c = 1; c <= 7; ++c)
        b.add(Kind::Picture, format2("cells/v%d/jewel_%d.png", kCellSkin, c), "cells/v%d/jewel_%d.png");
    // The skin number is part of the path, so changing kCellSkin moves the squares and the star
    // pictures together. With skin 1 this is "cells/v1/jewel_disable.png".
    b.add(Kind::Picture, format1("cells/v%d/jewel_disable.png", kCellSkin), "cells/v%d/jewel_disable.png");
    b.add(Kind::Picture, format1("cells/v%d/stars.png", kCellSkin), "cells/v%d/stars.png");
    b.add(Kind::Picture, format1("cells/v%d/stars_disable.png", kCellSkin), "cells/v%d/stars_disable.png");
    b.range(Kind::Picture, "cells/break_ice_%d.png", 1, 3);
    // Eight gems, numbered from 1, in contrast to the seven ordinary squares above.
    b.range(Kind::Picture, "cells/activity_cell/level_gem_%d.png", 1, 8);
    b.all(Kind::Picture, {"cells/bg.png", "cells/guide.png", "cells/jewel_shadow.png",
                          "cells/activity_cell/level_gem_effect.png"});

    // The board's banners and sweeps.
    b.all(Kind::Picture, {"game/effect/good.png", "game/effect/great.png", "game/effect/perfect.png",
                          "game/effect/amazing.png", "game/light.png", "game/hand.png"});

    // Game screen, score bar, power-ups and the result screen.
    b.all(Kind::Picture, {"game/new_best/crown.png",
                          "game/new_best/label.png",
                          "game/new_best/light.png",
                          "game/best_bg.png",
                          "game/best_challenge_bg.png",
                          "game/btn_challenge.png",
                          "game/btn_home.png",
                          "game/btn_pause.png",
                          "game/btn_refresh.png",
                          "game/btn_violet.png",
                          "game/btn_violet_pressed.png",
                          "game/btn_voice_off.png",
                          "game/btn_voice_on.png",
                          "game/challenge_star.png",
                          "game/cup.png",
                          "game/menu_btn_bg.png",
                          "game/menu_pause.png",
                          "game/menu_resume.png",
                          "game/score_bg.png",
                          "game/score_challenge_bg.png",
                          "rotate/stars.png",
                          "rotate/bg.png",
                          "rotate/energy.png",
                          "rotate/outer.png",
                          "rotate/cover.png",
                          "rotate/num_bg.png",
                          "rotate/num_bg_2.png",
                          "rotate/magnet_di.png",
                          "rotate/magnet_icon.png",
                          "rotate/magnet_mask.png",
                          "rotate/highrisk_tip_bg.png",
                          "over/cup.png",
                          "over/new_best_cup.png",
                          "new_common/challenge_btn.png",
                          "new_common/challenge_btn_pressed.png"});
    // The reward dialogs: the video offers, the gift strip and the full-reward offer's ring, its
    // digits and its light sweep (the revive sheet's pictures; its button is the revive offer's).
    b.all(Kind::Frame,
          {"rotate_ads_tip/pic_rotate.png", "rotate_ads_tip/icon_ad.png", "rotate_ads_tip/paper.png",
           "new_ui/pic_magnet.png", "new_ui/collect_bg.png", "new_ui/collect_bg_bottom.png",
           "new_ui/collect_box.png", "new_ui/collect_btn.png", "new_ui/collect_icon.png",
           "new_ui/collect_light.png", "new_ui/collect_lighting.png"});
    b.all(Kind::Frame,
          {"img/revive/btn_light.png", "img/revive/time_circle.png", "img/revive/time_circle_bot.png"});
    // One frame for each decimal digit, so any whole number can be put together from them.
    b.range(Kind::Frame, "img/revive/%d.png", 0, 9);

    // Fonts.
    b.all(Kind::BitmapFont,
          {"img/Jl_num.fnt", "img/level_finish.fnt", "img/num_day.fnt", "img/num_day_on.fnt",
           "img/num_year.fnt", "img/num_year_no.fnt", "img/num_level_1.fnt", "img/num_level_2.fnt",
           "img/num_level_3.fnt", "img/num_level_4.fnt", "img/sz_guanka_1.fnt", "img/sz_guanka_2.fnt"});
    // An absolute path, because this font belongs to the system and not to the game's folders; it
    // has a kind of its own, apart from the game's fonts.
    b.add(Kind::SystemFont, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The game's text face (its script fallbacks are found at run time).
    b.add(Kind::Font, "fonts/arialbd.ttf");

    // The languages on offer and the English text table every language falls back to.
    b.all(Kind::DataFile, {"db/language_support.json", "config/strMap.xml"});
    // The daily puzzles, written by tools/challengegen.
    b.add(Kind::DataFile, "db/DailyChallenge.bin");
    // The seasons of the activity.
    b.add(Kind::DataFile, "db/acticity.json");
    // The levels of each season, written by tools/activitygen.
    b.range(Kind::DataFile, "db/ActivityConfig_%d.txt", 1, 24);
    // The terms-of-use and privacy pages the home screen's links open on the desktop.
    b.all(Kind::Page, {"pages/terms_of_use.txt", "pages/privacy_policy.txt"});

    // The activity's dialogs: the progress bar, the result, the rules.
    b.add(Kind::Particle, ProgressNode::kParticleFile);
    // Taken from the constants of ProgressNode, so a picture renamed there is renamed here as well
    // and the two cannot drift apart.
    b.all(Kind::Picture,
          {ProgressNode::kFramePicture, ProgressNode::kBarPicture, ProgressNode::kCursorPicture});
    // Only the normal layouts follow the dialogs' constants. The "Full" names are spelled out and
    // have to be changed by hand when a layout is renamed.
    b.all(Kind::Layout, {ActivityOverDialog::kLayout, "ui/activity/ActivityGameOverDialogFull.csb",
                         ActivityTipView::kLayout, "ui/activity/ActivityTipViewFull.csb"});
    // File and motions both come from the dialog, so the catalogue names exactly the win and lose
    // motions that the dialog declares.
    b.add(Kind::Armature, ActivityOverDialog::kArmatureFile, "",
          {ActivityOverDialog::kWinMotion, ActivityOverDialog::kLoseMotion});
    b.add(Kind::Armature, ActivityTipView::kArmatureFile, "", {ActivityTipView::kMotion});
    b.add(Kind::Picture, ActivityTipView::kArmaturePicture);
    // The last two names are already entered with the level's top bars as the same kind, so here
    // they add nothing.
    b.all(Kind::Frame, {"btn_activity_next.png", "btn_activity_next_pressed.png", "btn_restart.png",
                        "btn_restart_pressed.png", "level.png", "light_down_1.png", "light_down_2.png",
                        "activity_ui/level_top_di.png", "activity_ui/level_star.png"});
    // The season preview and the frames its looks take ("plist/level_enter.plist").
    b.add(Kind::Layout, ActivityEnterView::kLayout);
    b.all(Kind::Frame, {"activity_di.png", "activity_enter_di_4.png", "activity_lily.png",
                        "activity_plant.png", "activity_time_4.png", "flowerf_1.png", "activity_snow.png"});
    // The collection room: its layout and the flower look's dot (the rewards are the map's).
    b.add(Kind::Layout, CollectionDisplayDialog::kLayout);
    b.add(Kind::Frame, CollectionDisplayDialog::kMarkerPicture);

    // Piece configurations: the classic one is "db/<Types_cfg>.json".
    b.add(Kind::PieceConfig, std::string("db/") + AssetCatalogue::defaultPieceConfig() + ".json",
          "db/%s.json");
    // The default configuration is named by defaultPieceConfig in the entry above; these two are
    // fixed names and carry no pattern.
    b.all(Kind::PieceConfig, {"db/typesChallenge.json", "db/typesActivity.json"});
    return b.list_;
}

// The sheets shared by the ordinary, challenge and activity game lists and by the splash list of a
// new player. Adding one here adds it to all four.
const std::vector<std::string>& gameSheets() {
    static const std::vector<std::string> s = {"plist/new_ui_2.plist", "plist/new_ui_1.plist",
                                               "plist/new_ui.plist", "plist/revive.plist"};
    return s;
}

// Turns a catalogue kind into the loader's type. The loader is given five types, fewer than there
// are kinds, so several kinds share one.
int resType(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sheet:
            return ResInfo::kSheet;
        case AssetKind::Sound:
            return ResInfo::kSound;
        case AssetKind::Armature:
            return ResInfo::kArmature;
        case AssetKind::Particle:
            return ResInfo::kParticle;
        default:
            // Meant for pictures and for character maps, which are picture files too:
            // "img/num_activity_on.png" goes out this way. Other kinds, such as layouts or fonts,
            // would also end up here, so keep them out of the preload lists.
            return ResInfo::kPicture;
    }
}

// A list of catalogue paths as loader entries; the kind comes from the catalogue, so a list can
// never load a path as something it is not.
ResList resList(const std::vector<std::string>& paths) {
    // The order of the paths is kept, and a path given twice comes out twice; nothing here removes
    // repeats.
    ResList out;
    for (const auto& p : paths) {
        const AssetEntry* e = AssetCatalogue::find(p);
        if (!e) {
            eng::logError("AssetCatalogue: %s is in a preload list but not in the catalogue", p.c_str());
            // An unknown path is logged and passed over, so one wrong name costs a single asset
            // and the rest of the list is still returned.
            continue;
        }
        out.push_back(ResInfo{resType(e->kind), p});
    }
    return out;
}

// The first list is taken by value, so appending to it leaves the caller's list as it was. That
// lets the shared pieces in loadingList go into several scenes unchanged.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The single text behind reportFatal, fatalFault and clearFatal. As a static inside a function it
// is made at the first call, whatever the order in which other statics are set up.
std::string& fatalText() {
    static std::string text;
    return text;
}

}  // namespace

// Tells particle files by their folder, since sprite sheets end in ".plist" as well:
// "particle/levelup.plist" is one, "plist/new_ui.plist" is not. Searching backwards from position
// 0 can match only at the start of the path.
bool AssetCatalogue::isParticlePath(const std::string& path) {
    return path.rfind("particle/", 0) == 0 || path.rfind("ani/particle_file/", 0) == 0;
}

const std::vector<AssetEntry>& AssetCatalogue::entries() {
    // Built at the first call and constant from then on, so references to the list and pointers to
    // its entries stay valid for the rest of the run.
    static const std::vector<AssetEntry> list = buildEntries();
    return list;
}

// Looks up the exact path and returns null when it is not in the table, which callers have to
// check. The index is built once, at the first call.
const AssetEntry* AssetCatalogue::find(const std::string& path) {
    static const std::map<std::string, size_t> index = [] {
        std::map<std::string, size_t> m;
        const auto& all = entries();
        // Stores positions, not pointers; each path occurs once in the list, so no entry
        // overwrites another.
        for (size_t i = 0; i < all.size(); ++i) m[all[i].path] = i;
        return m;
    }();
    auto it = index.find(path);
    return it == index.end() ? nullptr : &entries()[it->second];
}

// The words are for people to read, for example in messages, and are not used here to tell kinds
// apart.
const char* AssetCatalogue::kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Frame:
            return "sheet frame";
        case AssetKind::Sheet:
            return "sprite sheet";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Armature:
            return "armature";
        case AssetKind::Particle:
            return "particle description";
        case AssetKind::Layout:
            return "layout";
        case AssetKind::BitmapFont:
            return "bitmap font";
        case AssetKind::CharMap:
            return "character map";
        case AssetKind::SystemFont:
            return "system font";
        case AssetKind::Font:
            return "font";
        case AssetKind::DataFile:
            return "data file";
        case AssetKind::PieceConfig:
            return "piece configuration";
        case AssetKind::Page:
            return "page";
    }
    // Reached by a value that has no case above; a kind added to the enum reads as "asset" until
    // it gets a name.
    return "asset";
}

// Lists what to load behind the splash, in the order sounds, digits, sheets, armatures and
// particles. It is put together anew on each call because it depends on the argument: 43 entries
// once the tutorial is done, 49 before.
ResList AssetCatalogue::splashList(bool tutorialDone) {
    std::vector<std::string> paths = {"audio/newGame.mp3", "audio/click.mp3"};
    // Must stay inside the span that buildEntries enters for this pattern; a number beyond it
    // would only produce an error line.
    for (int i = 0; i <= 4; ++i) paths.push_back(format1("audio/blockExplode%d.mp3", i));
    paths =
        join(paths, {"audio/blockplace.mp3", "audio/blockwrong.mp3", "audio/blocknew.mp3", "audio/over.mp3",
                     "audio/newRecord.mp3", "audio/scoreUpdate.mp3", "audio/overNewRecord.mp3",
                     "audio/effectGood.mp3", "audio/effectGreat.mp3", "audio/effectPerfect.mp3",
                     "audio/effectAmazing.mp3", "audio/revive_1.mp3", "audio/revive_2.mp3"});
    for (int i = 0; i <= 5; ++i) paths.push_back(format1("audio/starAdd%d.mp3", i));
    paths = join(paths, {"audio/rotate.mp3", "audio/starUse.mp3", "audio/challenge_failed.mp3",
                         "audio/select_date.mp3", "audio/popup.mp3"});
    // Character maps in the catalogue, handed to the loader as pictures by resType.
    paths = join(paths, {"img/num_score_add.png", "img/num_score_add_good.png", "img/num_score_add_great.png",
                         "img/num_score_add_pamazing.png", "img/num_score_add_perfect.png"});
    paths = join(paths, {"plist/common_ui.plist", "plist/new_common.plist"});
    paths = join(paths, {"ani/rotate_add/jumps.ExportJson", "ani/collect/Treasure.ExportJson",
                         "ani/collect/Treasure_1.ExportJson", "ani/magnet/lightning.ExportJson"});
    paths.push_back("particle/levelup.plist");
    if (!tutorialDone) {
        // The first screen is then the game itself, entered without the loading view.
        paths = join(paths, gameSheets());
        // Both armatures are also in the loading list of the ordinary game, which is where a
        // player who has finished the tutorial gets them.
        paths = join(paths, {"ani/starsblast/starsblast.ExportJson", "ani/rotate_add/Starslight.ExportJson"});
    }
    return resList(paths);
}

// Returns what the loading view has to fetch before a scene. The lists for all scenes are made
// together at the first call and then reused, so a name missing from the catalogue is logged once,
// at that call, even if its scene is never opened.
const ResList& AssetCatalogue::loadingList(int sceneType) {
    static const std::map<int, ResList> lists = [] {
        const std::vector<std::string> boardPictures = {"img/board/board.png", "img/board/top_bg.png",
                                                        "img/board/touch_bg.png"};
        const std::vector<std::string> starsLight = {"ani/rotate_add/Starslight.ExportJson",
                                                     "ani/rotate_add/Starslight0.plist"};
        const std::vector<std::string> starsBlast = {"ani/starsblast/starsblast.ExportJson",
                                                     "ani/starsblast/starsblast0.plist"};
        // Eleven paths: four sheets, two for the star blast, three board pictures and two for the
        // star light. The activity level reuses this list, so a change here reaches both scenes.
        const std::vector<std::string> game =
            join(join(join(gameSheets(), starsBlast), boardPictures), starsLight);
        std::map<int, std::vector<std::string>> m;
        m[SCENE_HOME] = {"plist/new_home.plist"};
        m[SCENE_GAME] = game;
        // Built from the same pieces as the ordinary game, with the result sheet and the rotation
        // demo put in between. It does not use the list above, so a path added only to that one
        // does not arrive here.
        m[SCENE_CHALLENGE_GAME] =
            join(join(join(join(join(gameSheets(), {"plist/new_challenge_over.plist"}), starsBlast),
                           {"ani/rewardvideo/anim_rotatedemo.ExportJson",
                            "ani/rewardvideo/anim_rotatedemo0.plist"}),
                      boardPictures),
                 starsLight);
        // The cup sheets are named year by year. A sheet for a further year needs an entry in
        // buildEntries as well as a line here.
        m[SCENE_CHALLENGE] = {"img/challenge_view_bg.png",
                              "img/challenge_board_bg.png",
                              "img/challenge_bg.jpg",
                              "plist/new_challenge.plist",
                              "plist/cup.plist",
                              "plist/cup2021.plist",
                              "plist/cup2022.plist",
                              "plist/cup2023.plist",
                              "plist/new_challenge_over.plist"};
        // Mixes kinds freely, as resList sorts them out: the two number maps go out as pictures
        // and the two ".plist" files as sheets.
        m[SCENE_LEVEL_HOME] = {"img/activity_bg.jpg",       "img/num_activity_off.png",
                               "img/num_activity_on.png",   "ani/activity/skeleton.png",
                               "img/activity_common.plist", "img/activity_home_5.plist"};
        // The ordinary game's list with the start and end sheet in front, twelve paths in all.
        m[SCENE_ACTIVITY_GAME] = join({"plist/level_start_end.plist"}, game);
        std::map<int, ResList> out;
        // Kinds are looked up in this one place, which lets the lists above stay plain paths.
        for (const auto& kv : m) out[kv.first] = resList(kv.second);
        return out;
    }();
    // The result is a reference, so the empty list must outlive the call; hence static.
    static const ResList empty;
    auto it = lists.find(sceneType);
    // A scene type without a list is no error and simply has nothing to load.
    return it == lists.end() ? empty : it->second;
}

// The five dialog pictures, turned into loader entries at the first call and shared by later ones.
const ResList& AssetCatalogue::sharedDialogPictures() {
    static const ResList list = resList({"img/bg_dialog.png", "img/bg_dialog_small.png", "img/rewardBg.png",
                                         "img/revive_flash.png", "img/bg_dialog_flag.png"});
    return list;
}

void AssetCatalogue::reportFatal(const std::string& message) {
    // The message is passed as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    eng::logError("%s", message.c_str());
    // Each report is logged but only the first is kept, since later faults are often consequences
    // of it. After "A" and then "B", fatalFault returns "A". An empty message does not count and
    // leaves room for the next one.
    if (fatalText().empty())
        fatalText() = message;
}

// Empty means that no fault is recorded. The reference is to the live text, so copy it if it has
// to survive clearFatal.
const std::string& AssetCatalogue::fatalFault() {
    return fatalText();
}

// Forgets the recorded fault, after which the next report is kept as the first again.
void AssetCatalogue::clearFatal() {
    fatalText().clear();
}
