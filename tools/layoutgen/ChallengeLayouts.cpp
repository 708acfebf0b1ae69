/*
 * Builds the layouts of the daily challenge screens as JSON text and hands them over as pairs of
 * path and content. Layouts that repeat nodes or depend on the window height are streamed together
 * by functions, while the fixed ones are string constants; challengeLayouts lists both and writes
 * nothing to disk. The text is not parsed here, so brackets and commas must balance across the
 * pieces of a layout. Names are plain strings as well: a timeline track's "node" has to repeat the
 * names of the nodes it moves.
 */
#include "ChallengeLayouts.h"

#include <sstream>

namespace layoutgen {

namespace {

// For the streamed layouts. kOverView is a single constant and spells the same path out, so a new
// font has to be entered there as well.
constexpr const char* kFont = "fonts/display.otf";

// The calendar. Coordinates are from the window's centre (720 x 1280 design, taller windows
// show more at the top and bottom). The month strip goes into "_bg/board_bg_node".
std::string challengeView(bool tall) {
    // For tall windows the date, status, month buttons and calendar background rise together by
    // half of this, the date from 495 to 550. The play button drops by all of it, from -420 to
    // -530. The cup and the two buttons at -200 stay where they are.
    const int lift = tall ? 110 : 0;
    // A literal stops inside an open "position" array, the number follows, and the next literal
    // starts with the closing bracket, so both halves must be edited together. The sums need no
    // parentheses because + and * bind tighter than <<.
    std::ostringstream o;
    // The weekday names further down start at x = 46 + 42 = 88 and end at 592, one every 84. 42 is
    // half a cell, and 46 is the left edge of a 588-wide page centred on board_bg_node: 340 - 294.
    // Moving that node or changing the cell width in itemMonth means changing this sum too.
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "Sprite", "name": "bg", "file": "img/challenge_bg.jpg"},
    {"kind": "Sprite", "name": "_bg", "file": "img/challenge_view_bg.png", "position": [0, )"
      << 120 + lift / 2 << R"(], "children": [
      {"kind": "Node", "name": "board_bg_node", "position": [340, 440]})";
    // The weekday names over the grid's seven columns (the calendar writes them in the language).
    for (int d = 0; d < 7; ++d)
        o << R"(,
      {"kind": "Text", "name": "week_)"
          << d << R"(", "text": "", "fontSize": 26,
       "textColor": [190, 200, 255, 255], "position": [)"
          << 46 + 42 + 84 * d << R"(, 662]})";
    // cup_dark and cup share position, scale and picture, so they cover each other exactly, with
    // the shadow 6 to the right and 8 below; move the three together. The previous-month arrow is
    // the next-month picture mirrored by an x scale of -1. complete_tip has the same position as
    // the play button and starts hidden, since showing both would overlap them.
    o << R"(
    ]},
    {"kind": "Node", "name": "_root", "children": [
      {"kind": "Text", "name": "date", "text": "2021.01", "font": ")"
      << kFont << R"(", "fontSize": 60,
       "textColor": [255, 236, 160, 255], "position": [0, )"
      << 495 + lift / 2 << R"(]},
      {"kind": "Text", "name": "status", "text": "0/31", "font": ")"
      << kFont << R"(", "fontSize": 34,
       "textColor": [210, 220, 255, 255], "position": [0, )"
      << 425 + lift / 2 << R"(]},
      {"kind": "Button", "name": "btn_month_prev", "tag": 10002, "normal": "new_challenge/btn_round.png",
       "pressed": "new_challenge/btn_round_pressed.png", "position": [-250, )"
      << 480 + lift / 2 << R"(], "children": [
        {"kind": "Sprite", "name": "sign", "frame": "new_challenge/arrow.png", "position": [44, 44], "scale": [-1, 1]}]},
      {"kind": "Button", "name": "btn_month_next", "tag": 10003, "normal": "new_challenge/btn_round.png",
       "pressed": "new_challenge/btn_round_pressed.png", "position": [250, )"
      << 480 + lift / 2 << R"(], "children": [
        {"kind": "Sprite", "name": "sign", "frame": "new_challenge/arrow.png", "position": [44, 44]}]},
      {"kind": "Node", "name": "cup_light", "position": [0, -200]},
      {"kind": "Sprite", "name": "cup_shadow", "frame": "img/challenge/cup/cup2021/cup1.png", "position": [6, -208],
       "scale": [1.3, 1.3], "color": [0, 0, 0], "opacity": 90},
      {"kind": "Sprite", "name": "cup_dark", "frame": "img/challenge/cup/cup2021/cup1.png", "position": [0, -200],
       "scale": [1.3, 1.3], "color": [70, 76, 110]},
      {"kind": "Sprite", "name": "cup", "frame": "img/challenge/cup/cup2021/cup1.png", "position": [0, -200],
       "scale": [1.3, 1.3]}
    ]},
    {"kind": "Button", "name": "btn_cups", "tag": 10001, "normal": "new_challenge/btn_show.png",
     "pressed": "new_challenge/btn_show_pressed.png", "position": [250, -200]},
    {"kind": "Button", "name": "btn_challenge_back", "tag": 10005, "normal": "new_challenge/btn_home.png",
     "pressed": "new_challenge/btn_home_pressed.png", "position": [-250, -200]},
    {"kind": "Button", "name": "btn_challenge_play", "tag": 10004, "normal": "new_common/challenge_btn.png",
     "pressed": "new_common/challenge_btn_pressed.png", "position": [0, )"
      << -420 - lift << R"(], "children": [
      {"kind": "Sprite", "name": "sign", "frame": "total_language/lan_english/label_btn_challenge_english.png", "position": [150, 52]}]},
    {"kind": "Text", "name": "complete_tip", "text": "", "font": ")"
      << kFont << R"(", "fontSize": 30,
     "textColor": [255, 236, 160, 255], "position": [0, )"
      << -420 - lift << R"(], "visible": false}
  ]}
})";
    return o.str();
}

// One month page: "month_content" holds the 42 day cells, 84 x 66 each, cell 0 at the top left.
std::string itemMonth() {
    // The page is 7 * 84 = 588 wide and 6 * 66 = 396 high, so a new cell size has to be carried
    // into both "size" entries. Six rows are needed because 31 days starting in the last column
    // take up 6 + 31 = 37 cells, more than five rows hold.
    std::ostringstream o;
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "item_month", "size": [588, 396], "children": [
    {"kind": "Node", "name": "month_content", "size": [588, 396], "children": [)";
    for (int i = 0; i < 42; ++i) {
        // y grows upwards, so the row is turned round with 5 - row; adding 42 and 33 leads to the
        // cell's centre, where its anchor is. Cell 0 lands at (42, 363) and cell 41 at (546, 33).
        const int col = i % 7, row = i / 7;
        // The comma goes before each cell but the first, since JSON allows none after the last.
        // The conditional needs its parentheses because << binds tighter than ?:.
        o << (i ? ",\n" : "\n") << R"(      {"kind": "Node", "name": "cell_)" << i
          << R"(", "size": [84, 66], "anchor": [0.5, 0.5], "position": [)" << (col * 84 + 42) << ", "
          << ((5 - row) * 66 + 33) << "]}";
    }
    o << R"(
    ]}
  ]}
})";
    return o.str();
}

// The marker of the selected day: a soft disc that breathes (looped by the strip).
const char* kDateLight = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "datelight", "children": [
    {"kind": "Sprite", "name": "light", "frame": "new_challenge/datechoice.png"}
  ]},
  "timeline": {"fps": 60, "duration": 60,
    "tracks": [
      {"node": "light", "property": "scale", "keys": [
        {"frame": 0, "value": [1, 1], "ease": "sineInOut"}, {"frame": 30, "value": [1.12, 1.12], "ease": "sineInOut"},
        {"frame": 60, "value": [1, 1]}]},
      {"node": "light", "property": "opacity", "keys": [
        {"frame": 0, "value": 255}, {"frame": 30, "value": 170}, {"frame": 60, "value": 255}]}
    ]}
})";

// The rays behind a complete month's cup, turning slowly (looped by the calendar).
const char* kCupLight = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "cup_light", "children": [
    {"kind": "Sprite", "name": "rays", "frame": "new_challenge/cup_light.png", "scale": [1.4, 1.4]}
  ]},
  "timeline": {"fps": 60, "duration": 480,
    "tracks": [
      {"node": "rays", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 480, "value": 360}]}
    ]}
})";

// The result of a day's game. The won case shows "winAnim" alone; the missed case the grey star
// filling with gold, the percent and the two buttons.
const char* kOverView = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "ImageView", "name": "bg", "frame": "new_common/mask.9.png", "size": [720, 1600], "anchor": [0.5, 0.5],
     "opacity": 170},
    {"kind": "Sprite", "name": "img_top", "frame": "new_common/bg_game_top.png", "anchor": [0.5, 1], "position": [0, 640]},
    {"kind": "Sprite", "name": "img_bottom", "frame": "new_common/bg_game_bottom.png", "anchor": [0.5, 0], "position": [0, -640]},
    {"kind": "Sprite", "name": "title", "frame": "total_language/lan_english/label_unfortunately_english.png", "position": [0, 360]},
    {"kind": "Sprite", "name": "loseAnim", "frame": "new_challenge_over/lose_light.png", "position": [0, 90]},
    {"kind": "Sprite", "name": "fail_gold", "frame": "new_challenge_over/fail_gold.png", "position": [0, 90]},
    {"kind": "Sprite", "name": "win_gold", "frame": "new_challenge_over/win_gold.png", "position": [0, 90]},
    {"kind": "Sprite", "name": "percentBg", "frame": "new_challenge_over/percent_bg.png", "position": [0, -150]},
    {"kind": "Text", "name": "percent", "text": "0%", "font": "fonts/display.otf", "fontSize": 60,
     "textColor": [255, 236, 160, 255], "position": [0, -150]},
    {"kind": "Button", "name": "btn_over_replay", "tag": 10001, "normal": "new_challenge_over/btn_replay.png",
     "pressed": "new_challenge_over/btn_replay_pressed.png", "position": [-160, -360]},
    {"kind": "Button", "name": "btn_over_challenge", "tag": 10002, "normal": "new_challenge_over/btn_challenge.png",
     "pressed": "new_challenge_over/btn_challenge_pressed.png", "position": [160, -360]},
    {"kind": "Node", "name": "winAnim", "position": [0, 90]}
  ]}
})";

// The won day's celebration: rays and the gold star pop in with "Good Job!" above; at "show_end"
// (1.5 s) the title fades and the star shrinks as it flies to the calendar; "finish" at 2.5 s.
const char* kWin = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "win", "children": [
    {"kind": "Node", "name": "_root", "children": [
      {"kind": "Sprite", "name": "rays", "frame": "new_challenge_over/lose_light.png", "opacity": 0},
      {"kind": "Sprite", "name": "star", "frame": "new_challenge_over/win_gold.png", "scale": [0.01, 0.01]},
      {"kind": "Sprite", "name": "title", "frame": "total_language/lan_english/title_goodjob_english.png", "position": [0, 270], "scale": [0.01, 0.01]}
    ]}
  ]},
  "timeline": {"fps": 60, "duration": 150,
    "events": [{"frame": 90, "name": "show_end"}, {"frame": 150, "name": "finish"}],
    "tracks": [
      {"node": "_root/star", "property": "scale", "keys": [
        {"frame": 0, "value": [0.01, 0.01], "ease": "backOut"}, {"frame": 24, "value": [1, 1]},
        {"frame": 90, "value": [1, 1], "ease": "quadIn"}, {"frame": 120, "value": [0.3, 0.3]}]},
      {"node": "_root/rays", "property": "opacity", "keys": [
        {"frame": 0, "value": 0}, {"frame": 20, "value": 255}, {"frame": 80, "value": 255}, {"frame": 95, "value": 0}]},
      {"node": "_root/rays", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 95, "value": 60}]},
      {"node": "_root/title", "property": "scale", "keys": [
        {"frame": 10, "value": [0.01, 0.01], "ease": "backOut"}, {"frame": 30, "value": [1, 1]}]},
      {"node": "_root/title", "property": "opacity", "keys": [
        {"frame": 0, "value": 255}, {"frame": 80, "value": 255}, {"frame": 92, "value": 0}]}
    ]}
})";

// The trophy hall: one page per year from 2021 to 2030, each with its template cup "item_0";
// the hall clones it up to twelve cups and lays them out in three columns.
std::string cupDisplayView(bool tall) {
    // Title, upper buttons and the page row move by the full amount, up to 660 and down to -700.
    // The PageView keeps its place and size in both variants, reaching from -580 to 500 in height.
    const int lift = tall ? 100 : 0;
    std::ostringstream o;
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "Node", "name": "_root", "children": [
      {"kind": "Sprite", "name": "bg", "file": "img/challenge_bg.jpg"},
      {"kind": "Sprite", "name": "spr_top", "frame": "new_common/bg_game_top.png", "anchor": [0.5, 1]},
      {"kind": "Sprite", "name": "spr_bottom", "frame": "new_common/bg_game_bottom.png", "anchor": [0.5, 0]},
      {"kind": "Sprite", "name": "title", "frame": "total_language/lan_english/title_trophyhall_english.png", "position": [0, )"
      << 560 + lift << R"(]},
      {"kind": "PageView", "name": "PageView", "size": [711, 1080], "position": [-355, -580], "inertia": false,
       "children": [)";
    // Both ends are included, which gives ten pages. The comma test in the loop names the first
    // year again, so the two change together. The template's x of 118 is the middle of the first
    // of three columns, each 711 / 3 = 237 wide, and its top edge, 960 + 115 = 1075, stays just
    // inside the page.
    for (int year = 2021; year <= 2030; ++year) {
        o << (year > 2021 ? "," : "") << R"(
        {"kind": "Panel", "name": "page_)"
          << year << R"(", "size": [711, 1080], "children": [
          {"kind": "Panel", "name": "item_0", "size": [210, 230], "anchor": [0.5, 0.5], "position": [118, 960],
           "children": [
            {"kind": "ImageView", "name": "glow", "frame": "img/challenge/cup/cup_bg_0.png", "position": [105, 135]},
            {"kind": "ImageView", "name": "icon", "frame": "img/challenge/cup/cup2021/cup10.png", "position": [105, 135]},
            {"kind": "ImageView", "name": "img_bot", "frame": "img/challenge/cup/cup_bot.png", "position": [105, 28]},
            {"kind": "TextBMFont", "name": "date", "fnt": "img/num_year.fnt", "text": "2021-01", "position": [105, 28]}
          ]}
        ]})";
    }
    // The page number lies midway between the arrows at -200 and 200 and at the same height, so
    // the three shift as one row. Tags are unique within this layout but start at 10001 again, as
    // in challengeView and kOverView, so a tag alone does not tell which screen a button belongs
    // to.
    o << R"(
      ]},
      {"kind": "Sprite", "name": "num_curpage", "frame": "img/challenge/cup/page_num_1.png", "position": [0, )"
      << -600 - lift << R"(]},
      {"kind": "Button", "name": "btn_cup_close", "tag": 10001, "normal": "new_challenge/btn_close.png",
       "pressed": "new_challenge/btn_close_pressed.png", "position": [290, )"
      << 560 + lift << R"(]},
      {"kind": "Button", "name": "btn_cup_achievements", "tag": 10002, "normal": "new_challenge/btn_show.png",
       "pressed": "new_challenge/btn_show_pressed.png", "position": [-290, )"
      << 560 + lift << R"(]},
      {"kind": "Button", "name": "btn_cup_left", "tag": 10003, "normal": "new_challenge/btn_round.png",
       "pressed": "new_challenge/btn_round_pressed.png", "position": [-200, )"
      << -600 - lift << R"(], "children": [
        {"kind": "Sprite", "name": "sign", "frame": "new_challenge/arrow.png", "position": [44, 44], "scale": [-1, 1]}]},
      {"kind": "Button", "name": "btn_cup_right", "tag": 10004, "normal": "new_challenge/btn_round.png",
       "pressed": "new_challenge/btn_round_pressed.png", "position": [200, )"
      << -600 - lift << R"(], "children": [
        {"kind": "Sprite", "name": "sign", "frame": "new_challenge/arrow.png", "position": [44, 44]}]}
    ]}
  ]}
})";
    return o.str();
}

// Gold sparks rising inside the filling cup, for as long as the calendar shows it.
const char* kCupParticles = R"({
  "version": 1, "maxParticles": 40, "duration": -1, "emissionRate": 24,
  "life": 1.2, "lifeVar": 0.4, "angle": 90, "angleVar": 30, "speed": 50, "speedVar": 20,
  "posVar": [50, 4], "startSize": 16, "startSizeVar": 6, "endSize": 4,
  "startColor": [1, 0.92, 0.55, 1], "endColor": [1, 0.75, 0.2, 0], "additive": true,
  "texture": "particle/starsround.png"
})";

}  // namespace

// The "Full" paths get the tall variants. kOverView does not depend on the height and is listed
// under both of its names, so an edit to it changes both.
std::vector<std::pair<std::string, std::string>> challengeLayouts() {
    // At 60 frames a second datelight lasts one second and ends on its starting values, and
    // cup_light turns 360 degrees in eight seconds, so either can repeat without a jump. In kWin
    // the star starts shrinking at frame 90, the frame of "show_end", and is done at 120, before
    // "finish" at 150; keep keys and events in step when changing the timing.
    return {
        {"ui/challenge/challengeView.csb", challengeView(false)},
        {"ui/challenge/challengeViewFull.csb", challengeView(true)},
        {"ui/challenge/item_month.csb", itemMonth()},
        {"ui/challenge/datelight.csb", kDateLight},
        {"ui/challenge/cup_light.csb", kCupLight},
        {"ui/challenge/overView.csb", kOverView},
        {"ui/challenge/overViewFull.csb", kOverView},
        {"ui/challenge/win.csb", kWin},
        {"ui/challenge/cupDisplayView.csb", cupDisplayView(false)},
        {"ui/challenge/cupDisplayViewFull.csb", cupDisplayView(true)},
        {"particle/cup_lizi_1.plist", kCupParticles},
    };
}

}  // namespace layoutgen
