/*
 * Keeps the JSON texts of the activity's dialogs, of the progress bar's sparks and of two bone
 * animations, and hands them out paired with the path each one is written to. The texts are raw
 * string constants private to this file, and a single function gathers them into a list. Nothing
 * is computed, parsed or checked on the way, so a misplaced comma still compiles and reaches the
 * pack as it stands. main() walks the list, writes each text unchanged and records its path in
 * layout_manifest.txt. Node, bone and motion names are plain strings here, so renaming one brings
 * no compile error.
 */
#include "ActivityDialogLayouts.h"

namespace layoutgen {

namespace {

// The rules dialog: a panel with the title picture, the demonstration, the rules text and the
// close button. Coordinates are from the window's centre.
const char* kTipView = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "tip_view", "children": [
    {"kind": "Node", "name": "root", "children": [
      {"kind": "Sprite", "name": "bg", "file": "img/bg_dialog.png"},
      {"kind": "Sprite", "name": "title_bg", "frame": "dialog/title_bg.png", "position": [0, 372]},
      {"kind": "Sprite", "name": "title", "frame": "total_language/lan_english/label_tips_english.png", "position": [0, 376]},
      {"kind": "Node", "name": "ani_node", "position": [0, 110]},
      {"kind": "Text", "name": "describe_txt", "text": "", "font": "fonts/arialbd.ttf", "fontSize": 30,
       "textColor": [255, 246, 220, 255], "position": [0, -190]},
      {"kind": "Button", "name": "btn_close", "tag": 10001, "normal": "dialog/close.png",
       "pressed": "dialog/close_pressed.png", "position": [282, 352]}
    ]}
  ]}
})";

// The result of a level: a dim panel over the board, a strip across the window with the light,
// the level text, the goal reached, the diamond and the buttons. "btn_node" is the buttons' parent;
// the diamond stands 300 above its centre.
const char* kGameOverDialog = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "over_dialog", "children": [
    {"kind": "Panel", "name": "panel_bg", "size": [720, 1280], "anchor": [0.5, 0.5], "background": [8, 6, 30, 150]},
    {"kind": "Sprite", "name": "sp_bg", "file": "activity_ui/level_over_bg.png", "position": [0, -10], "scale": [1, 1.12]},
    {"kind": "Sprite", "name": "sp_light", "frame": "light_down_1.png", "position": [0, 40], "scale": [1.5, 1.5]},
    {"kind": "Text", "name": "lab_desc", "text": "", "font": "fonts/arialbd.ttf", "fontSize": 42,
     "textColor": [255, 240, 190, 255], "position": [0, 250]},
    {"kind": "Node", "name": "target_node", "position": [0, -150]},
    {"kind": "Node", "name": "btn_node", "position": [0, -280], "size": [600, 120], "anchor": [0.5, 0.5], "children": [
      {"kind": "Button", "name": "btn_next", "tag": 10001, "normal": "btn_activity_next.png",
       "pressed": "btn_activity_next_pressed.png", "position": [300, 60]},
      {"kind": "Button", "name": "btn_home", "tag": 10002, "normal": "game/btn_home.png",
       "pressed": "game/btn_home_pressed.png", "position": [60, 60]},
      {"kind": "ImageView", "name": "sp_check", "file": "activity_ui/level_check.png", "position": [540, 60],
       "touch": true}
    ]}
  ]}
})";

// The season preview, laid out on the visible area: "root" is its centre.
const char* kEnterView = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "enter_view", "children": [
    {"kind": "Panel", "name": "root", "percentPosition": [0.5, 0.5], "children": [
      {"kind": "Sprite", "name": "bg", "file": "img/bg_dialog.png"},
      {"kind": "Sprite", "name": "top_snow", "file": "activity_snow.png", "position": [0, 372]},
      {"kind": "Sprite", "name": "sp_valentine", "file": "flowerf_1.png", "position": [-250, 330], "scale": [1.4, 1.4],
       "visible": false},
      {"kind": "Sprite", "name": "title", "frame": "total_language/lan_english/lable_chr_english.png",
       "position": [0, 282]},
      {"kind": "Text", "name": "describe_txt", "text": "", "font": "fonts/arialbd.ttf", "fontSize": 30,
       "textColor": [255, 246, 220, 255], "position": [0, 160]},
      {"kind": "Sprite", "name": "tip_img", "file": "activity_di.png", "position": [20, 10]},
      {"kind": "Sprite", "name": "time_bg", "file": "activity_time_bg.png", "position": [0, -140], "children": [
        {"kind": "Text", "name": "txt_time", "text": "", "font": "fonts/arialbd.ttf", "fontSize": 30,
         "textColor": [255, 236, 180, 255], "position": [120, 28]}
      ]},
      {"kind": "Button", "name": "btn_play", "tag": 10001, "normal": "new_common/challenge_btn.png",
       "pressed": "new_common/challenge_btn.png", "position": [0, -280], "children": [
        {"kind": "Sprite", "name": "sign", "frame": "total_language/lan_english/label_play_english.png",
         "position": [150, 52]}
      ]},
      {"kind": "Text", "name": "txt_coming", "text": "", "font": "fonts/arialbd.ttf", "fontSize": 44,
       "textColor": [255, 250, 235, 255], "position": [0, -280], "visible": false},
      {"kind": "Button", "name": "btn_close", "tag": 10002, "normal": "dialog/close.png",
       "pressed": "dialog/close_pressed.png", "position": [282, 352]}
    ]}
  ]}
})";

// The collection room, laid out on the visible area: the background fills it, the title and the
// close button keep to its top ("top"), the table rises from its bottom ("bottom") and takes the
// extra height of a tall window. "panel_cell" and "panel_singleCollection" are the templates of a
// row and of one reward in it.
const char* kCollectionView = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "collection_view", "children": [
    {"kind": "ImageView", "name": "sp_bg", "file": "img/activity_bg.jpg", "percentPosition": [0.5, 0.5]},
    {"kind": "Panel", "name": "bottom", "percentPosition": [0.5, 0], "children": [
      {"kind": "Panel", "name": "panel_table", "position": [-320, 120], "size": [640, 930], "anchor": [0, 0],
       "background": [20, 16, 60, 120], "clip": true}
    ]},
    {"kind": "Panel", "name": "top", "percentPosition": [0.5, 1], "children": [
      {"kind": "Sprite", "name": "title_bg", "frame": "dialog/title_bg.png", "position": [0, -118]},
      {"kind": "Sprite", "name": "sp_title", "frame": "total_language/lan_english/label_room_english.png",
       "position": [0, -114]},
      {"kind": "Button", "name": "btn_close", "tag": 10001, "normal": "dialog/close.png",
       "pressed": "dialog/close_pressed.png", "position": [300, -110]}
    ]},
    {"kind": "Panel", "name": "panel_cell", "size": [640, 210], "children": [
      {"kind": "ImageView", "name": "cell_frame", "file": "img/bg_dialog.png", "slice": 40,
       "size": [620, 196], "position": [320, 105]},
      {"kind": "Text", "name": "lab_title", "text": "", "font": "fonts/arialbd.ttf", "fontSize": 32,
       "textColor": [255, 240, 190, 255], "position": [320, 168]}
    ]},
    {"kind": "Panel", "name": "panel_singleCollection", "size": [100, 100], "anchor": [0.5, 0.5], "children": [
      {"kind": "ImageView", "name": "img_bg", "file": "reward_bg.png", "position": [50, 50], "scale": [0.8, 0.8]},
      {"kind": "ImageView", "name": "img_icon", "file": "reward_1.png", "position": [50, 50]}
    ]}
  ]}
})";

// Warm sparks trailing the progress bar's cursor light.
const char* kBarLight = R"({
  "version": 1, "maxParticles": 30, "duration": -1, "emissionRate": 22,
  "life": 0.7, "lifeVar": 0.25, "angle": 180, "angleVar": 25, "speed": 40, "speedVar": 15,
  "posVar": [3, 6], "startSize": 14, "startSizeVar": 5, "endSize": 3,
  "startColor": [1, 0.95, 0.7, 1], "endColor": [1, 0.7, 0.2, 0], "additive": true,
  "texture": "particle/starsround.png"
})";

// The rules' demonstration, looping: on a small board two gems shine, a finger taps them and they
// are collected.
const char* kDiaTips = R"({
  "version": 1, "name": "dia_tips",
  "bones": [
    {"name": "board", "file": "ani/activity/dia_tips0.png", "position": [0, 0]},
    {"name": "gem_a", "file": "cells/activity_cell/level_gem_3.png", "position": [-40, 20], "z": 1},
    {"name": "gem_b", "file": "cells/activity_cell/level_gem_5.png", "position": [40, -20], "z": 1},
    {"name": "hand", "file": "level_hover.png", "position": [70, -70], "z": 2}
  ],
  "timeline": {"fps": 60, "duration": 120,
    "animations": [{"name": "Animation1", "start": 0, "end": 120, "loop": true}],
    "events": [],
    "tracks": [
      {"node": "gem_a", "property": "scale", "keys": [{"frame": 0, "value": [1, 1]}, {"frame": 30, "value": [1.2, 1.2], "ease": "sineInOut"}, {"frame": 50, "value": [0.2, 0.2]}, {"frame": 90, "value": [0.2, 0.2]}, {"frame": 120, "value": [1, 1]}]},
      {"node": "gem_a", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 30, "value": 255}, {"frame": 50, "value": 0}, {"frame": 90, "value": 0}, {"frame": 120, "value": 255}]},
      {"node": "gem_b", "property": "scale", "keys": [{"frame": 0, "value": [1, 1]}, {"frame": 55, "value": [1, 1]}, {"frame": 75, "value": [1.2, 1.2], "ease": "sineInOut"}, {"frame": 95, "value": [0.2, 0.2]}, {"frame": 120, "value": [1, 1]}]},
      {"node": "gem_b", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 75, "value": 255}, {"frame": 95, "value": 0}, {"frame": 110, "value": 0}, {"frame": 120, "value": 255}]},
      {"node": "hand", "property": "position", "keys": [{"frame": 0, "value": [70, -70], "ease": "quadOut"}, {"frame": 30, "value": [-30, 4]}, {"frame": 50, "value": [-30, 4], "ease": "quadInOut"}, {"frame": 75, "value": [50, -36]}, {"frame": 100, "value": [50, -36], "ease": "quadIn"}, {"frame": 120, "value": [70, -70]}]}
    ]}
})";

// The result's diamond: "goodjob" bursts out on rays and keeps shining; "Unfortunately" sinks grey.
const char* kDiamondGood = R"({
  "version": 1, "name": "diamond_good",
  "bones": [
    {"name": "rays", "file": "ani/diamond_good/rays.png", "position": [0, 0]},
    {"name": "diamond", "file": "ani/diamond_good/diamond.png", "position": [0, 0], "scale": [2.2, 2.2], "z": 1},
    {"name": "spark_a", "file": "ani/diamond_good/spark.png", "position": [-70, 50], "z": 2},
    {"name": "spark_b", "file": "ani/diamond_good/spark.png", "position": [64, -40], "z": 2},
    {"name": "grey", "file": "ani/diamond_good/diamond_grey.png", "position": [0, 0], "scale": [2.2, 2.2], "z": 1}
  ],
  "timeline": {"fps": 60, "duration": 161,
    "animations": [{"name": "goodjob", "start": 0, "end": 80, "loop": true},
                   {"name": "Unfortunately", "start": 81, "end": 161, "loop": false}],
    "events": [],
    "tracks": [
      {"node": "rays", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 81, "value": false}]},
      {"node": "diamond", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 81, "value": false}]},
      {"node": "spark_a", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 81, "value": false}]},
      {"node": "spark_b", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 81, "value": false}]},
      {"node": "grey", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 81, "value": true}]},
      {"node": "rays", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 80, "value": 45}]},
      {"node": "rays", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 16, "value": 255}, {"frame": 80, "value": 200}]},
      {"node": "diamond", "property": "scale", "keys": [{"frame": 0, "value": [0.4, 0.4], "ease": "backOut"}, {"frame": 18, "value": [2.4, 2.4]}, {"frame": 30, "value": [2.2, 2.2], "ease": "sineInOut"}, {"frame": 55, "value": [2.3, 2.3], "ease": "sineInOut"}, {"frame": 80, "value": [2.2, 2.2]}]},
      {"node": "spark_a", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 20, "value": 255}, {"frame": 50, "value": 0}, {"frame": 80, "value": 0}]},
      {"node": "spark_b", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 40, "value": 0}, {"frame": 60, "value": 255}, {"frame": 80, "value": 0}]},
      {"node": "grey", "property": "position", "keys": [{"frame": 81, "value": [0, 30], "ease": "quadIn"}, {"frame": 121, "value": [0, -6], "ease": "quadOut"}, {"frame": 161, "value": [0, 0]}]},
      {"node": "grey", "property": "rotation", "keys": [{"frame": 81, "value": 0}, {"frame": 121, "value": -12, "ease": "sineInOut"}, {"frame": 161, "value": -6}]}
    ]}
})";

}  // namespace

// Builds a fresh list on each call, copying the constants into strings, so the caller owns the
// result and no state is shared. main() joins each path to the --out directory, creates the
// missing folders and writes the text, so paths stay relative and use forward slashes. A path
// entered here also reaches the manifest through the same loop and needs no second entry there.
// Paths must be unique: a file is truncated when it is opened, so a repeated path would leave just
// the later text on disk while the manifest named it twice.
std::vector<std::pair<std::string, std::string>> activityDialogLayouts() {
    // Seven texts fill nine entries, because the rules and the result each serve two paths. An
    // edit to kTipView or kGameOverDialog therefore changes both window variants, and a variant
    // that has to differ needs its own constant. The .csb, .plist and .ExportJson entries all
    // carry JSON text. In kDiaTips the finger's stops follow the gems at an offset of (10, -16):
    // gem_a at (-40, 20) gives (-30, 4) at frame 30, gem_b at (40, -20) gives (50, -36) at frame
    // 75. Move a gem and its stop must move too.
    return {
        // Windows of ratio 2 and more load the "Full" variants: the same dialogs, which fit
        // themselves to the window.
        {"ui/activity/ActivityTipView.csb", kTipView},
        {"ui/activity/ActivityTipViewFull.csb", kTipView},
        {"ui/activity/ActivityGameOverDialog.csb", kGameOverDialog},
        {"ui/activity/ActivityGameOverDialogFull.csb", kGameOverDialog},
        {"ui/activity/ActivityEnterView.csb", kEnterView},
        {"ui/activity/CollectionView.csb", kCollectionView},
        {"ani/particle_file/particle_barlight_1.plist", kBarLight},
        {"ani/activity/dia_tips.ExportJson", kDiaTips},
        {"ani/diamond_good/diamond_good.ExportJson", kDiamondGood},
    };
}

}  // namespace layoutgen
