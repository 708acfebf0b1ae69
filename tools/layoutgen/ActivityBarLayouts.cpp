#include "ActivityBarLayouts.h"

namespace layoutgen {

namespace {

// Both bars are 700 x 155; their roots sit at the bar's centre, so coordinates run from -350 to
// 350 across and -77 to 77 up. "panel" is the container the bar adds its own nodes to (the pause
// switch at "node_pause", the sound switch, the progress bar, the targets). The menu's restart and
// home buttons stand where they rest while the menu is open; the sound switch goes between them.
// Pictures are named as files so a bar draws whatever sheets its screen loaded. While the menu is
// open the score bar's "img_cur_bg" ends at the left edge of the screen; the progress bar
// (-310 to 170, added by the bar) ends left of it, so nothing of the goal peeks in.
constexpr const char* kMenuButtons = R"(,
      {"kind": "Node", "name": "node_pause", "position": [284, 0]},
      {"kind": "Button", "name": "btn_restart", "tag": 10002, "source": "file", "normal": "game/btn_violet.png",
       "pressed": "game/btn_violet_pressed.png", "position": [-240, 0], "z": 20, "children": [
        {"kind": "Sprite", "name": "sign", "file": "game/btn_refresh.png", "position": [75, 55]}]},
      {"kind": "Button", "name": "btn_home", "tag": 10001, "source": "file", "normal": "game/btn_violet.png",
       "pressed": "game/btn_violet_pressed.png", "position": [132, 0], "z": 20, "children": [
        {"kind": "Sprite", "name": "sign", "file": "game/btn_home.png", "position": [75, 55]}]})";

std::string scoreBar() {
    return std::string(R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "Node", "name": "panel", "children": [
      {"kind": "Sprite", "name": "img_bar_bg", "file": "img/board/top_bg.png", "scale": [1, 0.92]},
      {"kind": "ImageView", "name": "img_target_bg", "file": "activity_ui/level_top_di.png", "slice": 16,
       "size": [210, 62], "anchor": [0.5, 0.5], "position": [-195, 20]},
      {"kind": "Sprite", "name": "sp_item", "file": "activity_ui/level_star.png", "scale": [0.75, 0.75],
       "position": [-270, 20]},
      {"kind": "TextBMFont", "name": "lab_target", "fnt": "img/level_finish.fnt", "text": "0",
       "scale": [0.8, 0.8], "position": [-175, 20]},
      {"kind": "ImageView", "name": "img_cur_bg", "file": "activity_ui/level_top_di.png", "slice": 16,
       "size": [210, 62], "anchor": [0.5, 0.5], "position": [70, 20]},
      {"kind": "TextBMFont", "name": "lab_cur", "fnt": "img/level_finish.fnt", "text": "0",
       "scale": [0.8, 0.8], "position": [70, 20]})") +
           kMenuButtons + R"(
    ]}
  ]}
})";
}

std::string collectionBar() {
    return std::string(R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "Node", "name": "panel", "children": [
      {"kind": "Sprite", "name": "img_bar_bg", "file": "img/board/top_bg.png", "scale": [1, 0.92]},
      {"kind": "ImageView", "name": "Image_bg", "file": "activity_ui/level_top_di.png", "slice": 16,
       "size": [440, 128], "anchor": [0.5, 0.5], "position": [-64, 0]})") +
           kMenuButtons + R"(
    ]}
  ]}
})";
}

// The level-start banner, over the whole window: "panel_bg" dims the screen (sized to the window by
// the bar), "bgNode" drops in with the ribbon "sp_bg" (widened to the window) and "Level N"
// ("lab_desc"); the bar adds the goal into "bgNode". No timeline: the bar moves it with actions.
constexpr const char* kTargetStart = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "ImageView", "name": "panel_bg", "file": "new_common/mask.9.png", "slice": 2, "size": [720, 1280],
     "anchor": [0.5, 0.5], "opacity": 150},
    {"kind": "Node", "name": "bgNode", "position": [0, 150], "children": [
      {"kind": "Sprite", "name": "sp_bg", "file": "activity_ui/level_start_bg.png", "position": [0, 100]},
      {"kind": "Text", "name": "lab_desc", "text": "Level 1", "font": "fonts/display.otf", "fontSize": 56,
       "textColor": [255, 236, 160, 255], "position": [0, 212]}
    ]}
  ]}
})";

}  // namespace

std::vector<std::pair<std::string, std::string>> activityBarLayouts() {
    // Windows of ratio 2 and more load the "Full" variant; a bar has one look for every window.
    return {
        {"ui/activity/LevelGameScoreTopDialog.csb", scoreBar()},
        {"ui/activity/LevelGameScoreTopDialogFull.csb", scoreBar()},
        {"ui/activity/LevelGameTopDialog.csb", collectionBar()},
        {"ui/activity/LevelGameTopDialogFull.csb", collectionBar()},
        {"ui/activity/TargetStartDialog.csb", kTargetStart},
    };
}

}  // namespace layoutgen
