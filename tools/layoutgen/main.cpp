// Writes the layouts, particle descriptions and armatures the game's framework needs into the
// asset pack, plus the pictures only they use (drawn with Cairo). Usage: layoutgen --out DIR
//
// The file formats are documented in docs/FORMATS.md ("Layouts", "Timelines", "Particles",
// "Armatures").

#include <cairo.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ActivityBarLayouts.h"
#include "ActivityDialogLayouts.h"
#include "ActivityMapLayouts.h"
#include "ChallengeLayouts.h"

namespace {

bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

bool writeFile(const std::string& root, const std::string& rel, const std::string& text) {
    std::string path = root + "/" + rel;
    if (!makeDirs(path.substr(0, path.find_last_of('/'))))
        return false;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        std::fprintf(stderr, "layoutgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// ---- pictures -----------------------------------------------------------------------------------

bool writePng(cairo_surface_t* s, const std::string& root, const std::string& rel) {
    std::string path = root + "/" + rel;
    if (!makeDirs(path.substr(0, path.find_last_of('/'))))
        return false;
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::fprintf(stderr, "layoutgen: cannot write %s\n", path.c_str());
    return ok;
}

// A soft round glow, white, for tinting by particle colours.
bool softDot(const std::string& root, const std::string& rel, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    double c = size / 2.0;
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    bool ok = writePng(s, root, rel);
    cairo_surface_destroy(s);
    return ok;
}

// ---- layouts ------------------------------------------------------------------------------------

// The sample dialog: a panel that pops in ("get") and shrinks away ("out"), with two buttons.
// `lift` moves the panel up for the tall-window variants.
std::string sampleDialog(int lift) {
    std::ostringstream o;
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "ImageView", "name": "_root", "frame": "new_common/tips_bg.png", "slice": 24, "size": [560, 420],
     "anchor": [0.5, 0.5], "position": [0, )"
      << lift << R"(], "children": [
      {"kind": "Text", "name": "title", "text": "Corvanta", "fontSize": 44, "textColor": [255, 236, 160, 255],
       "percentPosition": [0.5, 0.8]},
      {"kind": "Text", "name": "message", "text": "Ready for another round?", "fontSize": 30,
       "percentPosition": [0.5, 0.55]},
      {"kind": "Button", "name": "btn_ok", "tag": 1, "normal": "new_common/challenge_btn.png",
       "pressed": "new_common/challenge_btn_pressed.png", "size": [220, 80], "position": [150, 80], "children": [
        {"kind": "Text", "name": "label", "text": "OK", "fontSize": 32, "position": [110, 40]}]},
      {"kind": "Button", "name": "btn_close", "tag": 2, "normal": "new_common/challenge_btn.png",
       "pressed": "new_common/challenge_btn_pressed.png", "size": [220, 80], "position": [410, 80], "children": [
        {"kind": "Text", "name": "label", "text": "Close", "fontSize": 32, "position": [110, 40]}]}
    ]}
  ]},
  "timeline": {"fps": 60, "duration": 40,
    "animations": [{"name": "get", "start": 0, "end": 20}, {"name": "out", "start": 20, "end": 40}],
    "events": [{"frame": 20, "name": "show_end"}, {"frame": 40, "name": "finish"}],
    "tracks": [
      {"node": "_root", "property": "scale", "keys": [
        {"frame": 0, "value": [0.3, 0.3], "ease": "backOut"}, {"frame": 20, "value": [1, 1], "ease": "quadIn"},
        {"frame": 40, "value": [0.3, 0.3]}]},
      {"node": "_root", "property": "opacity", "keys": [
        {"frame": 0, "value": 0}, {"frame": 10, "value": 255}, {"frame": 30, "value": 255}, {"frame": 40, "value": 0}]}
    ]}
})";
    return o.str();
}

// The "leave this game?" confirmation: the small dialog panel with its title ribbon, a text box the
// dialog fills and two buttons. "get" pops the panel (1.05 in 0.15 s, back in 0.1 s), "out" shrinks
// and fades it. The dialog places the panel for the window's height.
std::string tipsDialog() {
    return R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "Sprite", "name": "dialog_bg", "file": "img/bg_dialog_small.png", "z": 1, "position": [0, 21], "children": [
      {"kind": "Sprite", "name": "title_bg", "frame": "dialog/title_bg.png", "anchor": [0.5, 1], "position": [300, 480]},
      {"kind": "Node", "name": "content", "size": [550, 200], "anchor": [0.5, 0.5], "position": [300, 235]},
      {"kind": "Button", "name": "btn_quit", "tag": 1, "normal": "quit/btn_quit.png",
       "pressed": "quit/btn_quit_pressed.png", "position": [160, 100]},
      {"kind": "Button", "name": "btn_playon", "tag": 2, "normal": "quit/btn_playon.png",
       "pressed": "quit/btn_playon_pressed.png", "position": [440, 100]}
    ]}
  ]},
  "timeline": {"fps": 60, "duration": 27,
    "animations": [{"name": "get", "start": 0, "end": 15}, {"name": "out", "start": 15, "end": 27}],
    "tracks": [
      {"node": "dialog_bg", "property": "scale", "keys": [
        {"frame": 0, "value": [1, 1], "ease": "quadOut"}, {"frame": 9, "value": [1.05, 1.05], "ease": "quadIn"},
        {"frame": 15, "value": [1, 1], "ease": "quadIn"}, {"frame": 27, "value": [0.3, 0.3]}]},
      {"node": "dialog_bg", "property": "opacity", "keys": [
        {"frame": 0, "value": 255}, {"frame": 15, "value": 255}, {"frame": 27, "value": 0}]}
    ]}
})";
}

// The "quit the game?" question: the same panel, ribbon and buttons as the tips dialog, with a lower
// text box (550 x 150 centred 170 below the panel's top) and the buttons 150 either side of the
// middle.
std::string quitGameDialog() {
    return R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "children": [
    {"kind": "Sprite", "name": "dialog_bg", "file": "img/bg_dialog_small.png", "z": 1, "position": [0, 21], "children": [
      {"kind": "Sprite", "name": "title_bg", "frame": "dialog/title_bg.png", "anchor": [0.5, 1], "position": [300, 480]},
      {"kind": "Node", "name": "content", "size": [550, 150], "anchor": [0.5, 0.5], "position": [300, 250]},
      {"kind": "Button", "name": "btn_quit", "tag": 1, "normal": "quit/btn_quit.png",
       "pressed": "quit/btn_quit_pressed.png", "position": [150, 100]},
      {"kind": "Button", "name": "btn_playon", "tag": 2, "normal": "quit/btn_playon.png",
       "pressed": "quit/btn_playon_pressed.png", "position": [450, 100]}
    ]}
  ]},
  "timeline": {"fps": 60, "duration": 27,
    "animations": [{"name": "get", "start": 0, "end": 15}, {"name": "out", "start": 15, "end": 27}],
    "tracks": [
      {"node": "dialog_bg", "property": "scale", "keys": [
        {"frame": 0, "value": [1, 1], "ease": "quadOut"}, {"frame": 9, "value": [1.05, 1.05], "ease": "quadIn"},
        {"frame": 15, "value": [1, 1], "ease": "quadIn"}, {"frame": 27, "value": [0.3, 0.3]}]},
      {"node": "dialog_bg", "property": "opacity", "keys": [
        {"frame": 0, "value": 255}, {"frame": 15, "value": 255}, {"frame": 27, "value": 0}]}
    ]}
})";
}

// A layout form of the toast (the game builds its toasts in code; tools and previews use this).
const char* kToast = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "toast", "children": [
    {"kind": "ImageView", "name": "bg", "frame": "new_common/tips_bg.png", "slice": 20, "size": [400, 80], "anchor": [0.5, 0.5]},
    {"kind": "Text", "name": "text", "text": "", "fontSize": 26, "textColor": [0, 0, 0, 255]}
  ]},
  "timeline": {"fps": 60, "duration": 168,
    "animations": [{"name": "show", "start": 0, "end": 168}],
    "events": [{"frame": 168, "name": "finish"}],
    "tracks": [
      {"node": "", "property": "scale", "keys": [{"frame": 0, "value": [0.01, 0.01]}, {"frame": 12, "value": [1.1, 1.1]},
        {"frame": 18, "value": [1, 1]}]},
      {"node": "", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 138, "value": 255},
        {"frame": 168, "value": 0}]}
    ]}
})";

// The home screen, laid out on the 720 x 1280 design area (the screen centres it on taller
// windows). The buttons stand where they go while an event is shown: the daily challenge above
// the classic game, the event's round button under them, the four small round buttons in a row
// and the two text links at the foot. Without an event the screen moves them itself. "challenge"
// is the challenge button's invitation: a wiggle and a bouncing badge, played in a loop.
std::string homeView(int height) {
    auto y = [height](double at) { return static_cast<int>(at * height / 1280.0 + 0.5); };
    std::ostringstream o;
    // The sound button is a plain disc whose sign shows the switch; a held sign zooms the button.
    auto smallButton = [&o, &y](const std::string& name, int tag, const std::string& normal,
                                const std::string& pressed, int x, bool sign) {
        o << R"(    {"kind": "Button", "name": ")" << name << R"(", "tag": )" << tag << R"(, "normal": ")"
          << normal << R"(", "pressed": ")" << pressed << R"(", "position": [)" << x << ", " << y(200)
          << R"(])";
        if (sign)
            o << R"(, "children": [
      {"kind": "Sprite", "name": "sign", "frame": "new_home/btn_voice_on.png", "percentPosition": [0.5, 0.5]}])";
        o << "},\n";
    };
    auto link = [&o, &y](const char* name, int tag, int x, const char* text) {
        o << R"(    {"kind": "Button", "name": ")" << name << R"(", "tag": )" << tag
          << R"(, "normal": "new_home/link_bg.png", "position": [)" << x << ", " << y(74)
          << R"(], "children": [
      {"kind": "Text", "name": "use_txt", "text": ")"
          << text
          << R"(", "fontSize": 26, "textColor": [236, 230, 255, 255], "anchor": [0.5, 0.5], "position": [130, 32]},
      {"kind": "Sprite", "name": "img_line", "frame": "new_home/line.png", "anchor": [0.5, 0.5], "position": [130, 14],
       "opacity": 200},
      {"kind": "Sprite", "name": "book", "frame": "new_home/book.png", "anchor": [0.5, 0.5], "position": [40, 32]}]})";
    };
    o << R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "size": [720, )"
      << height << R"(], "anchor": [0.5, 0.5], "children": [
    {"kind": "Sprite", "name": "bg", "file": "img/bg_game.jpg", "position": [360, )"
      << y(640) << R"(], "z": -10},
    {"kind": "Sprite", "name": "logo_light", "frame": "new_home/logo_light.png", "position": [360, )"
      << y(1010) << R"(], "opacity": 150},
    {"kind": "Sprite", "name": "deco_1", "frame": "new_home/deco_1.png", "position": [96, )"
      << y(1150) << R"(], "rotation": -14},
    {"kind": "Sprite", "name": "deco_2", "frame": "new_home/deco_2.png", "position": [628, )"
      << y(1168) << R"(], "rotation": 12},
    {"kind": "Sprite", "name": "deco_3", "frame": "new_home/deco_3.png", "position": [60, )"
      << y(900) << R"(], "rotation": 8},
    {"kind": "Sprite", "name": "deco_4", "frame": "new_home/deco_4.png", "position": [664, )"
      << y(880) << R"(], "rotation": -10},
    {"kind": "Sprite", "name": "logo", "file": "img/load/logo.png", "position": [360, )"
      << y(1010) << R"(]},
    {"kind": "Button", "name": "btn_challenge", "tag": 10002, "normal": "new_home/btn_challenge.png",
     "pressed": "new_home/btn_challenge_pressed.png", "position": [360, )"
      << y(790) << R"(], "children": [
      {"kind": "Sprite", "name": "tab", "frame": "new_home/tab.png", "percentPosition": [0.5, 0.98]},
      {"kind": "Sprite", "name": "sign", "frame": "new_home/label_challenge.png", "percentPosition": [0.5, 0.98], "scale": [0.62, 0.62]},
      {"kind": "Sprite", "name": "badge", "frame": "new_home/badge.png", "percentPosition": [0.93, 0.86]}]},
    {"kind": "Button", "name": "btn_play", "tag": 10001, "normal": "new_home/btn_play.png",
     "pressed": "new_home/btn_play_pressed.png", "position": [360, )"
      << y(590) << R"(], "children": [
      {"kind": "Sprite", "name": "tab", "frame": "new_home/tab.png", "percentPosition": [0.5, 0.98]},
      {"kind": "Sprite", "name": "sign", "frame": "new_home/label_classic.png", "percentPosition": [0.5, 0.98], "scale": [0.62, 0.62]}]},
    {"kind": "Button", "name": "btn_activity", "tag": 10009, "normal": "new_home/btn_activity.png",
     "pressed": "new_home/btn_activity_pressed.png", "position": [360, )"
      << y(400) << R"(]},
)";
    smallButton("btn_sound", 10003, "new_home/btn_small.png", "new_home/btn_small.png", 144, true);
    smallButton("btn_rank", 10004, "new_home/btn_rank.png", "new_home/btn_rank_pressed.png", 288, false);
    smallButton("btn_rate", 10005, "new_home/btn_rate.png", "new_home/btn_rate_pressed.png", 432, false);
    smallButton("btn_share", 10006, "new_home/btn_share.png", "new_home/btn_share_pressed.png", 576, false);
    link("btn_term", 10007, 196, "Terms of Use");
    o << ",\n";
    link("btn_privacy", 10008, 524, "Privacy Policy");
    o << R"(
  ]},
  "timeline": {"fps": 60, "duration": 120,
    "animations": [{"name": "challenge", "start": 0, "end": 120}],
    "tracks": [
      {"node": "btn_challenge", "property": "rotation", "keys": [
        {"frame": 0, "value": 0}, {"frame": 6, "value": -4, "ease": "sineInOut"}, {"frame": 14, "value": 4, "ease": "sineInOut"},
        {"frame": 22, "value": -3, "ease": "sineInOut"}, {"frame": 30, "value": 2, "ease": "sineInOut"},
        {"frame": 36, "value": 0}, {"frame": 120, "value": 0}]},
      {"node": "btn_challenge/badge", "property": "scale", "keys": [
        {"frame": 0, "value": [1, 1], "ease": "quadOut"}, {"frame": 10, "value": [1.3, 1.3], "ease": "quadIn"},
        {"frame": 20, "value": [1, 1], "ease": "quadOut"}, {"frame": 30, "value": [1.2, 1.2], "ease": "quadIn"},
        {"frame": 40, "value": [1, 1]}, {"frame": 120, "value": [1, 1]}]}
    ]}
}
)";
    return o.str();
}

// ---- particles and armatures ----------------------------------------------------------------------

const char* kStarsBlast = R"({
  "version": 1, "maxParticles": 60, "duration": 0.15, "emissionRate": 400,
  "life": 0.6, "lifeVar": 0.2, "angle": 90, "angleVar": 180, "speed": 320, "speedVar": 120,
  "gravity": [0, -400], "startSize": 36, "startSizeVar": 10, "endSize": 6,
  "startSpin": 0, "endSpin": 180, "endSpinVar": 90,
  "startColor": [1, 0.95, 0.6, 1], "startColorVar": [0, 0.05, 0.2, 0], "endColor": [1, 0.6, 0.1, 0],
  "additive": true, "texture": "particle/star_dot.png"
})";

// The glow that follows a cleared star on its 1.5 s flight to the rotate button: it moves with the
// star, so short-lived sparks spread round it read as a trail.
const char* kStarsMove = R"({
  "version": 1, "maxParticles": 40, "duration": 1.5, "emissionRate": 50,
  "life": 0.35, "lifeVar": 0.1, "angle": 270, "angleVar": 60, "speed": 40, "speedVar": 20,
  "posVar": [6, 6], "startSize": 26, "startSizeVar": 6, "endSize": 4,
  "startColor": [1, 0.9, 0.45, 0.9], "startColorVar": [0, 0.05, 0.1, 0], "endColor": [1, 0.55, 0.1, 0],
  "additive": true, "texture": "particle/star_dot.png"
})";

// The sparks that follow the rotate gift's box from the board into the chest.
const char* kStarFollow = R"({
  "version": 1, "maxParticles": 30, "duration": 1.2, "emissionRate": 25,
  "life": 0.5, "lifeVar": 0.15, "angle": 90, "angleVar": 180, "speed": 30, "speedVar": 15,
  "posVar": [40, 40], "startSize": 22, "startSizeVar": 6, "endSize": 2,
  "startColor": [1, 0.95, 0.6, 1], "endColor": [1, 0.7, 0.2, 0],
  "additive": true, "texture": "particle/star_dot.png"
})";

// Particles the board and the power-ups play. Textures are drawn by the asset generator
// (particle/*.png) or above (star_dot).
const char* kJewelBurst = R"({
  "version": 1, "maxParticles": 24, "duration": 0.08, "emissionRate": 300,
  "life": 0.35, "lifeVar": 0.1, "angle": 90, "angleVar": 180, "speed": 260, "speedVar": 80,
  "startSize": 30, "startSizeVar": 8, "endSize": 4, "startSpin": 0, "endSpin": 90, "endSpinVar": 45,
  "startColor": [1, 1, 0.9, 1], "endColor": [1, 0.85, 0.5, 0], "additive": true, "texture": "particle/zhalie.png"
})";

// Falling stones of a cleared square. The square sets the texture of its own colour
// (particle/jewel_fall_<colour>.png) before it starts; this one is colour 1.
const char* kJewelFall = R"({
  "version": 1, "maxParticles": 8, "duration": 0.05, "emissionRate": 160,
  "life": 0.9, "lifeVar": 0.2, "angle": 90, "angleVar": 60, "speed": 240, "speedVar": 90,
  "gravity": [0, -1500], "posVar": [16, 16], "startSize": 26, "startSizeVar": 8, "endSize": 18, "endSizeVar": 6,
  "startSpin": 0, "startSpinVar": 180, "endSpin": 0, "endSpinVar": 540,
  "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0.6], "texture": "particle/jewel_fall_1.png"
})";

// A shower of golden stars over a new best or a won challenge.
const char* kLevelUp = R"({
  "version": 1, "maxParticles": 80, "duration": 0.6, "emissionRate": 130,
  "life": 1.6, "lifeVar": 0.4, "angle": 90, "angleVar": 70, "speed": 480, "speedVar": 160,
  "gravity": [0, -600], "posVar": [60, 10], "startSize": 40, "startSizeVar": 14, "endSize": 16,
  "startSpin": 0, "startSpinVar": 90, "endSpin": 360, "endSpinVar": 180,
  "startColor": [1, 0.95, 0.7, 1], "startColorVar": [0, 0.05, 0.3, 0], "endColor": [1, 0.75, 0.2, 0],
  "texture": "particle/levelup_star.png"
})";

// Sparks circling the rotate button while a rotation is ready (emits for as long as it shows).
const char* kStarsRound = R"({
  "version": 1, "maxParticles": 30, "duration": -1, "emissionRate": 20,
  "life": 1.4, "lifeVar": 0.3, "angle": 90, "angleVar": 180, "speed": 60, "speedVar": 20,
  "radialAccel": -40, "tangentialAccel": 120, "tangentialAccelVar": 20, "posVar": [40, 40],
  "startSize": 22, "startSizeVar": 8, "endSize": 4,
  "startColor": [1, 0.95, 0.6, 1], "endColor": [1, 0.8, 0.3, 0], "additive": true, "texture": "particle/starsround.png"
})";

// The burst of a rotation being used.
const char* kStarBlastUse = R"({
  "version": 1, "maxParticles": 40, "duration": 0.12, "emissionRate": 330,
  "life": 0.7, "lifeVar": 0.2, "angle": 90, "angleVar": 180, "speed": 300, "speedVar": 100,
  "startSize": 34, "startSizeVar": 10, "endSize": 8, "startSpin": 0, "endSpin": 270,
  "startColor": [1, 0.95, 0.7, 1], "endColor": [1, 0.6, 0.1, 0], "additive": true, "texture": "particle/starsround.png"
})";

// Ice breaking off a locked square: four shards fly apart and fade (played once from frame 0).
const char* kIceBlast = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "iceblast", "children": [
    {"kind": "Sprite", "name": "flash", "file": "particle/zhalie.png", "scale": [1.6, 1.6], "opacity": 0},
    {"kind": "Sprite", "name": "s1", "file": "cells/break_ice_1.png", "scale": [0.45, 0.45], "position": [-12, 12]},
    {"kind": "Sprite", "name": "s2", "file": "cells/break_ice_1.png", "scale": [0.45, 0.45], "position": [12, 12], "rotation": 90},
    {"kind": "Sprite", "name": "s3", "file": "cells/break_ice_1.png", "scale": [0.45, 0.45], "position": [-12, -12], "rotation": 270},
    {"kind": "Sprite", "name": "s4", "file": "cells/break_ice_1.png", "scale": [0.45, 0.45], "position": [12, -12], "rotation": 180}
  ]},
  "timeline": {"fps": 60, "duration": 24,
    "animations": [{"name": "play", "start": 0, "end": 24}],
    "tracks": [
      {"node": "flash", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 10, "value": 0}]},
      {"node": "s1", "property": "position", "keys": [{"frame": 0, "value": [-12, 12], "ease": "quadOut"}, {"frame": 24, "value": [-44, 40]}]},
      {"node": "s2", "property": "position", "keys": [{"frame": 0, "value": [12, 12], "ease": "quadOut"}, {"frame": 24, "value": [44, 40]}]},
      {"node": "s3", "property": "position", "keys": [{"frame": 0, "value": [-12, -12], "ease": "quadOut"}, {"frame": 24, "value": [-40, -48]}]},
      {"node": "s4", "property": "position", "keys": [{"frame": 0, "value": [12, -12], "ease": "quadOut"}, {"frame": 24, "value": [40, -48]}]},
      {"node": "s1", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 12, "value": 255}, {"frame": 24, "value": 0}]},
      {"node": "s2", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 12, "value": 255}, {"frame": 24, "value": 0}]},
      {"node": "s3", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 12, "value": 255}, {"frame": 24, "value": 0}]},
      {"node": "s4", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 12, "value": 255}, {"frame": 24, "value": 0}]}
    ]}
})";

// ---- armatures -------------------------------------------------------------------------------------
//
// An armature's motions are laid one after another on its timeline, each starting on the frame
// after the last one ended. Every motion shows only its own bones (a hold "visible" key at its
// first frame for every bone), so one armature carries several unrelated effects, as the game
// asks for them by motion name.

struct Key {
    int frame;
    std::string value;  // JSON text
    std::string ease = "";
};
struct Track {
    std::string bone, property;
    std::vector<Key> keys;  // frames relative to the motion's start
};
struct Motion {
    std::string name;
    int length;  // frames; the motion runs from its start to start + length
    bool loop;
    std::vector<std::string> bones;  // shown while it plays
    std::vector<Track> tracks;
    std::vector<std::pair<int, std::string>> events;  // relative frame, name
};
struct Bone {
    std::string name, parent, file;
    double x = 0, y = 0, scale = 1;
    int z = 0;
};

std::string armature(const std::string& name, const std::vector<Bone>& bones,
                     const std::vector<Motion>& motions) {
    std::ostringstream o;
    o << "{\n  \"version\": 1, \"name\": \"" << name << "\",\n  \"bones\": [\n";
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        o << "    {\"name\": \"" << b.name << "\"";
        if (!b.parent.empty())
            o << ", \"parent\": \"" << b.parent << "\"";
        o << ", \"file\": \"" << b.file << "\", \"position\": [" << b.x << ", " << b.y << "]";
        if (b.scale != 1)
            o << ", \"scale\": [" << b.scale << ", " << b.scale << "]";
        if (b.z)
            o << ", \"z\": " << b.z;
        o << "}" << (i + 1 < bones.size() ? ",\n" : "\n");
    }
    // Absolute frames: motion m starts one frame after motion m - 1 ends.
    std::vector<int> starts;
    int cursor = 0;
    for (const Motion& m : motions) {
        starts.push_back(cursor);
        cursor += m.length + 1;
    }
    const int duration = cursor - 1;
    o << "  ],\n  \"timeline\": {\"fps\": 60, \"duration\": " << duration << ",\n    \"animations\": [";
    for (size_t i = 0; i < motions.size(); ++i)
        o << (i ? ", " : "") << "{\"name\": \"" << motions[i].name << "\", \"start\": " << starts[i]
          << ", \"end\": " << starts[i] + motions[i].length
          << ", \"loop\": " << (motions[i].loop ? "true" : "false") << "}";
    o << "],\n    \"events\": [";
    bool firstEvent = true;
    for (size_t i = 0; i < motions.size(); ++i)
        for (const auto& ev : motions[i].events) {
            o << (firstEvent ? "" : ", ") << "{\"frame\": " << starts[i] + ev.first << ", \"name\": \""
              << ev.second << "\"}";
            firstEvent = false;
        }
    o << "],\n    \"tracks\": [\n";
    // One track per bone and property, its keys gathered over the motions in order.
    std::vector<Track> merged;
    auto trackFor = [&merged](const std::string& bone, const std::string& property) -> Track& {
        for (Track& t : merged)
            if (t.bone == bone && t.property == property)
                return t;
        merged.push_back(Track{bone, property, {}});
        return merged.back();
    };
    for (size_t i = 0; i < motions.size(); ++i) {
        for (const Bone& b : bones) {
            bool shown = false, ownVisibility = false;
            for (const auto& n : motions[i].bones) shown |= n == b.name;
            for (const Track& t : motions[i].tracks)
                ownVisibility |= t.bone == b.name && t.property == "visible";
            if (!ownVisibility)
                trackFor(b.name, "visible").keys.push_back(Key{starts[i], shown ? "true" : "false"});
        }
        for (const Track& t : motions[i].tracks)
            for (const Key& k : t.keys)
                trackFor(t.bone, t.property).keys.push_back(Key{starts[i] + k.frame, k.value, k.ease});
    }
    for (size_t i = 0; i < merged.size(); ++i) {
        const Track& t = merged[i];
        o << "      {\"node\": \"" << t.bone << "\", \"property\": \"" << t.property << "\", \"keys\": [";
        for (size_t k = 0; k < t.keys.size(); ++k) {
            o << (k ? ", " : "") << "{\"frame\": " << t.keys[k].frame << ", \"value\": " << t.keys[k].value;
            if (!t.keys[k].ease.empty())
                o << ", \"ease\": \"" << t.keys[k].ease << "\"";
            o << "}";
        }
        o << "]}" << (i + 1 < merged.size() ? ",\n" : "\n");
    }
    o << "    ]}\n}\n";
    return o.str();
}

std::string v2(double a, double b) {
    std::ostringstream o;
    o << "[" << a << ", " << b << "]";
    return o.str();
}
std::string num(double a) {
    std::ostringstream o;
    o << a;
    return o.str();
}

// The star effects of the board, the tray and the rotate button.
std::string starsBlast() {
    const std::string d = "ani/starsblast/";
    std::vector<Bone> bones = {{"core", "", d + "star.png"},
                               {"left", "core", d + "star.png", -40, 10, 0.5},
                               {"right", "core", d + "star.png", 104, 10, 0.5},
                               {"ring", "", d + "ring.png"},
                               {"flash", "", d + "flash.png", 0, 0, 1, 1},
                               {"arrow", "", d + "arrow.png"},
                               {"mask", "", d + "mask.png", 0, 0, 1.2},
                               {"bolt", "", d + "bolt.png", 0, 0, 1, 2}};
    std::vector<Motion> m;
    // The star pops in and settles, then breathes.
    m.push_back({"play",
                 30,
                 false,
                 {"core", "left", "right"},
                 {{"core", "scale", {{0, v2(0.2, 0.2), "backOut"}, {15, v2(1.2, 1.2)}, {30, v2(1, 1)}}},
                  {"core", "rotation", {{0, num(-30)}, {30, num(0)}}},
                  {"left", "opacity", {{0, num(0)}, {15, num(255)}}},
                  {"right", "opacity", {{0, num(0)}, {15, num(255)}}}},
                 {{15, "blast"}, {30, "finish"}}});
    m.push_back(
        {"idle",
         30,
         true,
         {"core", "left", "right"},
         {{"core", "scale", {{0, v2(1, 1), "sineInOut"}, {15, v2(1.05, 1.05), "sineInOut"}, {30, v2(1, 1)}}},
          {"core", "rotation", {{0, num(0)}}}},
         {}});
    // A piece that can be turned: a ring turning slowly round it.
    m.push_back({"Rotate",
                 90,
                 true,
                 {"ring", "arrow"},
                 {{"ring", "rotation", {{0, num(0)}, {90, num(360)}}},
                  {"ring",
                   "scale",
                   {{0, v2(1.3, 1.3), "sineInOut"}, {45, v2(1.4, 1.4), "sineInOut"}, {90, v2(1.3, 1.3)}}},
                  {"arrow", "rotation", {{0, num(0)}, {90, num(360)}}},
                  {"arrow", "opacity", {{0, num(150)}, {45, num(230)}, {90, num(150)}}}},
                 {}});
    // The arrow over a ready rotation, bobbing.
    m.push_back(
        {"jiantou",
         60,
         true,
         {"arrow"},
         {{"arrow", "position", {{0, v2(0, 0), "sineInOut"}, {30, v2(0, 12), "sineInOut"}, {60, v2(0, 0)}}},
          {"arrow", "rotation", {{0, num(0)}}},
          {"arrow", "opacity", {{0, num(255)}}}},
         {}});
    // The ring of full energy, pulsing.
    m.push_back({"Light2",
                 60,
                 true,
                 {"ring"},
                 {{"ring",
                   "scale",
                   {{0, v2(0.9, 0.9), "sineInOut"}, {30, v2(1.1, 1.1), "sineInOut"}, {60, v2(0.9, 0.9)}}},
                  {"ring", "rotation", {{0, num(0)}, {60, num(90)}}},
                  {"ring", "opacity", {{0, num(255)}, {30, num(160)}, {60, num(255)}}}},
                 {}});
    // The glow over a full bar.
    m.push_back({"Mask",
                 60,
                 true,
                 {"mask"},
                 {{"mask", "opacity", {{0, num(120)}, {30, num(220)}, {60, num(120)}}}},
                 {}});
    // Using a rotation: a flash that swells and fades, and a bolt that strikes.
    m.push_back({"Light",
                 30,
                 false,
                 {"flash"},
                 {{"flash", "scale", {{0, v2(0.3, 0.3), "quadOut"}, {30, v2(2.2, 2.2)}}},
                  {"flash", "opacity", {{0, num(255)}, {12, num(255)}, {30, num(0)}}}},
                 {}});
    m.push_back(
        {"Shandian",
         24,
         false,
         {"bolt"},
         {{"bolt", "opacity", {{0, num(0)}, {3, num(255)}, {8, num(80)}, {11, num(255)}, {24, num(0)}}},
          {"bolt", "scale", {{0, v2(0.8, 0.8)}, {24, v2(1.3, 1.3)}}}},
         {}});
    return armature("starsblast", bones, m);
}

// The video offer on the power-up buttons: a camera that hops.
std::string jumps() {
    return armature(
        "jumps", {{"video", "", "ani/rotate_add/video.png"}},
        {{"Animation_jumps",
          48,
          true,
          {"video"},
          {{"video",
            "position",
            {{0, v2(0, 0), "quadOut"}, {12, v2(0, 14), "quadIn"}, {24, v2(0, 0)}, {48, v2(0, 0)}}},
           {"video",
            "scale",
            {{0, v2(1.1, 0.9), "quadOut"},
             {12, v2(0.95, 1.05), "quadIn"},
             {24, v2(1.1, 0.9)},
             {30, v2(1, 1)},
             {48, v2(1, 1)}}}},
          {}}});
}

// A star landing in the rotate button: a glow that flares and a star that shrinks into it.
std::string starsLight() {
    const std::string d = "ani/rotate_add/";
    return armature(
        "Starslight", {{"light", "", d + "star_light.png"}, {"star", "", d + "star.png", 0, 0, 1, 1}},
        {{"Animation1",
          36,
          false,
          {"light", "star"},
          {{"light", "scale", {{0, v2(0.4, 0.4), "quadOut"}, {18, v2(1.6, 1.6)}, {36, v2(1.8, 1.8)}}},
           {"light", "opacity", {{0, num(255)}, {18, num(230)}, {36, num(0)}}},
           {"star", "scale", {{0, v2(1.4, 1.4), "backOut"}, {14, v2(0.8, 0.8)}, {36, v2(0.2, 0.2)}}},
           {"star", "rotation", {{0, num(0)}, {36, num(180)}}},
           {"star", "opacity", {{0, num(255)}, {24, num(255)}, {36, num(0)}}}},
          {{36, "finish"}}}});
}

// The magnet button's charge: a bolt that flickers over a blue glow.
std::string lightning() {
    const std::string d = "ani/magnet/";
    return armature(
        "lightning", {{"glow", "", d + "glow.png"}, {"bolt", "", d + "bolt.png", 0, 0, 1, 1}},
        {{"Animation1",
          60,
          true,
          {"glow", "bolt"},
          {{"glow", "opacity", {{0, num(90)}, {30, num(200)}, {60, num(90)}}},
           {"glow",
            "scale",
            {{0, v2(0.9, 0.9), "sineInOut"}, {30, v2(1.1, 1.1), "sineInOut"}, {60, v2(0.9, 0.9)}}},
           {"bolt",
            "opacity",
            {{0, num(255)},
             {4, num(60)},
             {7, num(255)},
             {40, num(255)},
             {43, num(90)},
             {46, num(255)},
             {60, num(255)}}}},
          {}}});
}

// The rotate gift's chest: it wobbles, opens with a burst of light ("end"), and stays open.
std::string treasure() {
    const std::string d = "ani/collect/";
    return armature(
        "Treasure",
        {{"rays", "", d + "rays.png", 0, 10, 0.8},
         {"chest", "", d + "chest.png", 0, 0, 1, 1},
         {"open", "", d + "chest_open.png", 0, 0, 1, 1}},
        {{"Animation1",
          60,
          true,
          {"rays", "chest", "open"},
          {{"chest", "rotation", {{0, num(0)}, {6, num(-8)}, {12, num(8)}, {18, num(-6)}, {24, num(0)}}},
           {"chest", "visible", {{0, "true"}, {30, "false"}}},
           {"open", "visible", {{0, "false"}, {30, "true"}}},
           {"open", "scale", {{30, v2(1.15, 1.15), "backOut"}, {40, v2(1, 1)}}},
           {"rays", "opacity", {{0, num(0)}, {30, num(0)}, {40, num(255)}, {60, num(200)}}},
           {"rays", "rotation", {{0, num(0)}, {60, num(60)}}}},
          {{30, "end"}}}});
}

// What stays over the opened chest: sparkles rising and turning.
std::string treasureSparkle() {
    const std::string f = "ani/collect/sparkle.png";
    return armature("Treasure_1",
                    {{"s1", "", f, -30, 10, 0.8}, {"s2", "", f, 28, 24, 0.6}, {"s3", "", f, 0, 40}},
                    {{"Animation1",
                      60,
                      true,
                      {"s1", "s2", "s3"},
                      {{"s1", "opacity", {{0, num(0)}, {15, num(255)}, {40, num(0)}, {60, num(0)}}},
                       {"s2", "opacity", {{0, num(0)}, {20, num(0)}, {35, num(255)}, {60, num(0)}}},
                       {"s3", "opacity", {{0, num(255)}, {20, num(0)}, {45, num(0)}, {60, num(255)}}},
                       {"s1", "position", {{0, v2(-30, 10)}, {60, v2(-34, 50)}}},
                       {"s2", "position", {{0, v2(28, 24)}, {60, v2(32, 60)}}},
                       {"s3", "rotation", {{0, num(0)}, {60, num(180)}}}},
                      {}}});
}

// The rotate demo of the reward dialog: an L of three squares turns a quarter, again and again.
std::string rotateDemo() {
    const std::string d = "ani/rewardvideo/";
    return armature(
        "anim_rotatedemo",
        {{"piece", "", d + "square.png", 0, 0},
         {"a", "piece", d + "square.png", -33, 33},
         {"b", "piece", d + "square.png", -33, -33},
         {"c", "piece", d + "square.png", 33, -33},
         {"arrows", "", d + "arrows.png", 0, 0, 1.8, -1}},
        {{"Animation1",
          80,
          true,
          {"a", "b", "c", "arrows"},
          {{"piece", "rotation", {{0, num(0)}, {30, num(0), "backOut"}, {50, num(90)}, {80, num(90)}}},
           {"arrows", "rotation", {{0, num(0)}, {80, num(-90)}}},
           {"arrows", "opacity", {{0, num(120)}, {40, num(220)}, {80, num(120)}}}},
          {}}});
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: layoutgen --out DIR\n");
        return 2;
    }
    bool ok = true;
    ok &= writeFile(out, "ui/SampleDialog.csb", sampleDialog(0));
    ok &= writeFile(out, "ui/SampleDialogFull.csb", sampleDialog(40));
    ok &= writeFile(out, "ui/SampleDialogMax.csb", sampleDialog(60));
    ok &= writeFile(out, "ui/Toast.csb", kToast);
    // Windows of ratio 2 and more load the "Full" variant; the dialog places its panel itself.
    ok &= writeFile(out, "ui/TipsDialog.csb", tipsDialog());
    ok &= writeFile(out, "ui/TipsDialogFull.csb", tipsDialog());
    ok &= writeFile(out, "ui/QuitGameDialog.csb", quitGameDialog());
    ok &= writeFile(out, "ui/QuitGameDialogFull.csb", quitGameDialog());
    // The restart question sits in the same panel, with the same text box and buttons.
    ok &= writeFile(out, "ui/RestartDialog.csb", tipsDialog());
    ok &= writeFile(out, "ui/RestartDialogFull.csb", tipsDialog());
    ok &= writeFile(out, "particle/starsblast.plist", kStarsBlast);
    ok &= writeFile(out, "particle/starsmove.plist", kStarsMove);
    ok &= writeFile(out, "particle/star_follow.plist", kStarFollow);
    ok &= softDot(out, "particle/star_dot.png", 64);
    ok &= writeFile(out, "particle/zhalie.plist", kJewelBurst);
    ok &= writeFile(out, "particle/jewel_fall_1.plist", kJewelFall);
    ok &= writeFile(out, "particle/levelup.plist", kLevelUp);
    ok &= writeFile(out, "particle/starsround.plist", kStarsRound);
    ok &= writeFile(out, "particle/Starblast_1.plist", kStarBlastUse);
    ok &= writeFile(out, "ui/challenge/iceblast.csb", kIceBlast);
    ok &= writeFile(out, "ui/challenge/HomeView.csb", homeView(1280));
    // Windows of ratio 2 and more: the same screen on a taller design area.
    ok &= writeFile(out, "ui/challenge/HomeViewFull.csb", homeView(1560));
    ok &= writeFile(out, "ani/starsblast/starsblast.ExportJson", starsBlast());
    ok &= writeFile(out, "ani/rotate_add/jumps.ExportJson", jumps());
    ok &= writeFile(out, "ani/rotate_add/Starslight.ExportJson", starsLight());
    ok &= writeFile(out, "ani/magnet/lightning.ExportJson", lightning());
    ok &= writeFile(out, "ani/collect/Treasure.ExportJson", treasure());
    ok &= writeFile(out, "ani/collect/Treasure_1.ExportJson", treasureSparkle());
    ok &= writeFile(out, "ani/rewardvideo/anim_rotatedemo.ExportJson", rotateDemo());
    std::string challengeFiles;
    for (const auto& [path, text] : layoutgen::challengeLayouts()) {
        ok &= writeFile(out, path, text);
        challengeFiles += path + "\n";
    }
    for (const auto& [path, text] : layoutgen::activityMapLayouts()) {
        ok &= writeFile(out, path, text);
        challengeFiles += path + "\n";
    }
    for (const auto& [path, text] : layoutgen::activityDialogLayouts()) {
        ok &= writeFile(out, path, text);
        challengeFiles += path + "\n";
    }
    for (const auto& [path, text] : layoutgen::activityBarLayouts()) {
        ok &= writeFile(out, path, text);
        challengeFiles += path + "\n";
    }
    // What this generator wrote, for asset validation.
    ok &= writeFile(out, "layout_manifest.txt",
                    challengeFiles +
                        "ui/SampleDialog.csb\nui/SampleDialogFull.csb\nui/SampleDialogMax.csb\nui/Toast.csb\n"
                        "ui/TipsDialog.csb\nui/TipsDialogFull.csb\n"
                        "ui/QuitGameDialog.csb\nui/QuitGameDialogFull.csb\n"
                        "ui/RestartDialog.csb\nui/RestartDialogFull.csb\n"
                        "ui/challenge/iceblast.csb\nui/challenge/HomeView.csb\nui/challenge/"
                        "HomeViewFull.csb\nparticle/starsblast.plist\nparticle/"
                        "starsmove.plist\nparticle/star_follow.plist\nparticle/zhalie.plist\n"
                        "particle/jewel_fall_1.plist\nparticle/levelup.plist\nparticle/starsround.plist\n"
                        "particle/Starblast_1.plist\nani/starsblast/starsblast.ExportJson\n"
                        "ani/rotate_add/jumps.ExportJson\nani/rotate_add/Starslight.ExportJson\n"
                        "ani/magnet/lightning.ExportJson\nani/collect/Treasure.ExportJson\n"
                        "ani/collect/Treasure_1.ExportJson\nani/rewardvideo/anim_rotatedemo.ExportJson\n");
    return ok ? 0 : 1;
}
