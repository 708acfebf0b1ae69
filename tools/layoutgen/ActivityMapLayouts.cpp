/*
 * Generates the JSON layouts of the level map: a whole screen for each look family at two heights,
 * and the cells that carry the road between levels. The screens are put together from fixed text
 * with computed positions and optional blocks chosen by family. The vertical cells come from lists
 * of item centres, which are joined pairwise into a dim road with a hidden lit copy over it, while
 * the strip look uses one constant cell. Everything is streamed as text, so each block has to
 * supply its own commas. The public function pairs the results with their pack paths, and main()
 * writes them out.
 */
#include "ActivityMapLayouts.h"

#include <cmath>
#include <sstream>

namespace layoutgen {

namespace {

// A point in layout units, with y growing upward from the lower left corner.
struct Pt {
    double x, y;
};

// The screen. Coordinates are from the root's lower left corner (720 wide, `height` tall; the tall
// variant has 1560). Bars: the title on top, the time row, collection and play at the bottom.
// `family` 1: the Christmas, sun and Valentine look; 4: the flower garden; 5: tulips and lilies.
std::string screen(int family, int height) {
    // The title row hangs from the upper edge, at 1200 for a height of 1280 and 1480 for 1560. The
    // time row and the lower buttons keep fixed distances from the bottom, so the extra height
    // goes to the map between them.
    const int top = height - 80;
    const bool strip = family == 5;
    std::ostringstream o;
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "size": [720, )"
      << height << R"(], "anchor": [0.5, 0.5], "children": [
    {"kind": "Sprite", "name": "bg", "file": "img/activity_bg.jpg", "position": [360, )"
      << height / 2 << R"(], "z": -10},
)";
    // Family 1 has its own node name and picture. The other families put their number into the
    // file name, so 4 gives img/activity_bg_4.png.
    if (family == 1)
        o << R"(    {"kind": "Sprite", "name": "Sprite_2", "file": "img/activity_bg_1.png", "position": [360, )"
          << height / 2 << R"(], "z": -9},
)";
    else
        o << R"(    {"kind": "Sprite", "name": "sp_backdrop", "file": "img/activity_bg_)" << family
          << R"(.png", "position": [360, )" << height / 2 << R"(], "z": -9},
)";
    // Each optional block ends with a comma, which is valid because the top bar always follows it.
    if (family == 4) {
        // The garden's corners: blossoms that the map scrolls under.
        const Pt corners[] = {{60, 210.0},
                              {665, 250.0},
                              {40, static_cast<double>(height - 250)},
                              {690, static_cast<double>(height - 210)}};
        // Runs parallel to the corners: entry k is the picture for corner k, so both arrays need
        // the four entries the loop reads.
        const char* pics[] = {"flower_flower.png", "flower_flower_2.png", "flower_flower_3.png",
                              "flower_flower.png"};
        for (int k = 0; k < 4; ++k)
            o << R"(    {"kind": "Sprite", "name": "deco_)" << k << R"(", "frame": ")" << pics[k]
              << R"(", "position": [)" << corners[k].x << ", " << corners[k].y
              << R"(], "scale": [1.3, 1.3], "opacity": 200, "z": 5},
)";
    }
    if (strip) {
        // Everything in the strip look is placed from this line. At height 1280 it is 600, so the
        // panel runs from 420 to 780, centred on the band, and the plant's table stands at 930. At
        // 1560 the line is 740.
        const int mid = height / 2 - 40;
        // The path of the levels runs through a meadow band; the plant grows above it.
        o << R"(    {"kind": "Sprite", "name": "sp_strip", "frame": "level_home_strip.png", "position": [360, )"
          << mid << R"(], "z": -5},
    {"kind": "Panel", "name": "panel_table", "anchor": [0, 0], "position": [0, )"
          << mid - 180 << R"(], "size": [720, 360]},
    {"kind": "Node", "name": "table", "position": [360, )"
          << mid + 330 << R"(], "children": [
      {"kind": "Sprite", "name": "phase_bg", "frame": "level_home_phase_bg.png", "position": [0, 0]},
      {"kind": "Sprite", "name": "flower", "frame": "f0.png", "position": [-60, 10]},
      {"kind": "Sprite", "name": "current_phase", "frame": "0.png", "position": [80, 10]})";
        // Six hidden stars, 50 apart and centred on the table: x runs from -125 for star_1 to 125
        // for star_6. The comma comes first here because the entry before the loop ends without
        // one.
        for (int k = 1; k <= 6; ++k)
            o << R"(,
      {"kind": "Sprite", "name": "star_)"
              << k << R"(", "frame": "level_1.png", "position": [)" << -125 + 50 * (k - 1)
              << R"(, -70], "scale": [0.6, 0.6], "visible": false})";
        o << R"(
    ]},
)";
    } else {
        // Margins kept free for the bars below and above the map. At height 1280 the panel is 1280
        // - 270 - 170 = 840 tall and ends at 1110; at 1560 it is 1120 tall. Its width of 706
        // equals the width of the vertical cells and leaves 7 on either side of the 720 screen.
        const int bottom = 270, ceiling = 170;
        o << R"(    {"kind": "Panel", "name": "panel_table", "anchor": [0, 0], "position": [7, )" << bottom
          << R"(], "size": [706, )" << height - bottom - ceiling << R"(]},
)";
    }
    o << R"(    {"kind": "Sprite", "name": "top_bar", "frame": "level_home_top.png", "position": [360, )"
      << top << R"(], "z": 20},
    {"kind": "Sprite", "name": "sp_title", "frame": "total_language/lan_english/label_Christmas_english.png",
     "position": [360, )"
      << top << R"(], "z": 21},
    {"kind": "Button", "name": "btn_back", "tag": 10001, "normal": "level_home_btn_back.png",
     "pressed": "level_home_btn_back_pressed.png", "position": [70, )"
      << top << R"(], "z": 21},
    {"kind": "Button", "name": "btn_rule", "tag": 10003, "normal": "level_home_btn_rule.png",
     "pressed": "level_home_btn_rule_pressed.png", "position": [650, )"
      << top << R"(], "z": 21},
    {"kind": "Sprite", "name": "Sprite_1", "frame": "level_home_time_bg.png", "position": [360, 215], "z": 20},
    {"kind": "Sprite", "name": "Sprite_remain", "frame": "total_language/lan_english/lable_time_english.png",
     "position": [300, 215], "scale": [0.55, 0.55], "z": 21},
    {"kind": "Sprite", "name": "Sprite_symbol", "frame": "level_home_clock.png", "position": [380, 215], "z": 21},
    {"kind": "TextBMFont", "name": "remainTime", "fnt": "img/num_level_4.fnt", "text": "0m",
     "anchor": [0.5, 0.5], "position": [440, 215], "z": 21},
    {"kind": "Button", "name": "btn_collection", "tag": 10002, "normal": "level_home_btn_collection.png",
     "pressed": "level_home_btn_collection_pressed.png", "position": [95, 100], "z": 21},
    {"kind": "Button", "name": "btn_play", "tag": 10004, "normal": "level_home_btn_play.png",
     "pressed": "level_home_btn_play_pressed.png", "position": [390, 100], "z": 21, "children": [
      {"kind": "Sprite", "name": "sign", "frame": "total_language/lan_english/label_btn_challenge_english.png",
       "percentPosition": [0.5, 0.55]}]}
  ]}
})";
    return o.str();
}

// A road segment from a to b, shortened at both ends so it stops at the items' rims.
void segment(std::ostringstream& o, const std::string& name, const std::string& frame, Pt a, Pt b,
             bool visible, int z) {
    // The rim is the distance left free around each item's centre, in layout units.
    constexpr double kRim = 52, kWidth = 22;
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Items 188 apart leave a road of 188 - 104 = 84. Centres closer than 104 would give a
    // negative size, so the length stops at zero.
    const double used = std::fmax(0.0, len - 2 * kRim);
    // The picture is anchored at its middle, so placing it halfway leaves the same gap at both
    // ends: between x 156 and 344 it is centred on 250 and covers 208 to 292.
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    // Layout rotation is clockwise, the segment's angle counter-clockwise.
    const double deg = -std::atan2(dy, dx) * 180.0 / M_PI;
    // Starts with a comma, so the segment must follow another child in the list.
    o << R"(,
    {"kind": "ImageView", "name": ")"
      << name << R"(", "frame": ")" << frame << R"(", "slice": 10, "anchor": [0.5, 0.5], "size": [)" << used
      << ", " << kWidth << R"(], "position": [)" << mx << ", " << my << R"(], "rotation": )" << deg
      << R"(, "z": )" << z << (visible ? "" : R"(, "visible": false)") << "}";
}

// A vertical map's cell: a dim road through its items, and over it the lit segment k leading into
// item k ("img_progress_<k>"). The first segment comes from the previous cell's last item (or,
// in the first cell, from below).
std::string verticalCell(const std::vector<Pt>& items, Pt from, double width, double height, int type) {
    std::ostringstream o;
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "cell_)"
      << type << R"(", "size": [)" << width << ", " << height << R"(], "children": [
    {"kind": "Node", "name": "road_start"})";
    // `from` lies in this cell's own coordinates and may be below zero, which makes the first
    // segment cross the cell's lower edge.
    Pt prev = from;
    for (size_t k = 0; k < items.size(); ++k) {
        // The dim and the lit segment share the same ends, so they cover each other exactly. The
        // lit one is written hidden and one z step higher. Names count from 1 while k counts from
        // 0.
        segment(o, "road_" + std::to_string(k + 1), "level_road.png", prev, items[k], true, 0);
        segment(o, "img_progress_" + std::to_string(k + 1), "level_road_on.png", prev, items[k], false, 1);
        prev = items[k];
    }
    o << R"(
  ]}
})";
    return o.str();
}

// The strip's cell: the dim road and the lit bar along the middle line, 720 wide.
std::string stripCell() {
    // The lit bar starts with zero width and is anchored at its left end, so widening it makes it
    // grow to the right along the road.
    return R"({
  "version": 1,
  "root": {"kind": "Node", "name": "cell", "children": [
    {"kind": "ImageView", "name": "road", "frame": "level_road.png", "slice": 10, "anchor": [0, 0.5],
     "size": [720, 22], "position": [0, 0]},
    {"kind": "ImageView", "name": "img_progress", "frame": "level_road_on.png", "slice": 10, "anchor": [0, 0.5],
     "size": [0, 22], "position": [0, 0], "z": 1}
  ]}
})";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> activityMapLayouts() {
    std::vector<std::pair<std::string, std::string>> out;
    // Arguments are the look family and the root's height; the "Full" paths get the tall variant.
    // The cells further down have no tall variant.
    out.emplace_back("ui/activity/LevelHomeLayer.csb", screen(1, 1280));
    out.emplace_back("ui/activity/LevelHomeLayerFull.csb", screen(1, 1560));
    out.emplace_back("ui/activity/level_home_4/LevelHomeLayer.csb", screen(4, 1280));
    out.emplace_back("ui/activity/level_home_4/LevelHomeLayerFull.csb", screen(4, 1560));
    out.emplace_back("ui/activity/level_home_5/LevelHomeLayer.csb", screen(5, 1280));
    out.emplace_back("ui/activity/level_home_5/LevelHomeLayerFull.csb", screen(5, 1560));
    // Positions as the map code places the items (activity/LevelMapLook.cpp).
    const std::vector<Pt> common1 = {{156, 374}, {344, 374}, {532, 374}};
    // The order of the points is the order of the road: right to left along the lower row, up,
    // then left to right. It begins and ends at x 532, so the road runs straight up from one such
    // cell into the next.
    const std::vector<Pt> common2 = {{532, 122}, {344, 122}, {156, 122}, {156, 375}, {344, 375}, {532, 375}};
    out.emplace_back("ui/activity/LevelHomeCell_1.csb", verticalCell(common1, {156, 150}, 706, 490, 1));
    // The start is this cell's last item carried one cell height down: 375 - 494 = -119. The
    // segment to (532, 122) is then 241 long, or 137 after the rims. A change of the cell height
    // must be made in both places.
    out.emplace_back("ui/activity/LevelHomeCell_2.csb", verticalCell(common2, {532, 375 - 494}, 706, 494, 2));
    const std::vector<Pt> flower1 = {{256, 404}, {462, 404}};
    const std::vector<Pt> flower2 = {{462, 120.5}, {260, 120.5}, {185, 361.5}, {362, 361.5}, {550, 361.5}};
    out.emplace_back("ui/activity/level_home_4/LevelHomeCell_1.csb",
                     verticalCell(flower1, {256, 180}, 706, 524.5, 1));
    // Here the incoming road slants: from (550, -120.5) to (462, 120.5) the angle is about 110
    // degrees, written as -110 because layouts turn clockwise.
    out.emplace_back("ui/activity/level_home_4/LevelHomeCell_2.csb",
                     verticalCell(flower2, {550, 361.5 - 482}, 706, 482, 2));
    out.emplace_back("ui/activity/level_home_5/LevelHomeCell.csb", stripCell());
    return out;
}

}  // namespace layoutgen
