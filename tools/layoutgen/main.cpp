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

// A five-pointed golden star with a light rim.
bool star(const std::string& root, const std::string& rel, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    double c = size / 2.0, outer = size * 0.46, inner = size * 0.2;
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? inner : outer;
        double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0) {
            cairo_move_to(cr, c + r * std::cos(a), c + r * std::sin(a));
        } else {
            cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.62, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9);
    cairo_set_line_width(cr, size * 0.04);
    cairo_stroke(cr);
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

const char* kStarsBlastArmature = R"({
  "version": 1, "name": "starsblast",
  "bones": [
    {"name": "core", "file": "ani/starsblast/star.png", "position": [0, 0]},
    {"name": "left", "parent": "core", "file": "ani/starsblast/star.png", "position": [-40, 10], "scale": [0.5, 0.5]},
    {"name": "right", "parent": "core", "file": "ani/starsblast/star.png", "position": [104, 10], "scale": [0.5, 0.5]}
  ],
  "timeline": {"fps": 60, "duration": 60,
    "animations": [{"name": "play", "start": 0, "end": 30, "loop": false}, {"name": "idle", "start": 30, "end": 60, "loop": true}],
    "events": [{"frame": 15, "name": "blast", "node": "core"}, {"frame": 30, "name": "finish"}],
    "tracks": [
      {"node": "core", "property": "scale", "keys": [{"frame": 0, "value": [0.2, 0.2], "ease": "backOut"},
        {"frame": 15, "value": [1.2, 1.2]}, {"frame": 30, "value": [1, 1]}, {"frame": 45, "value": [1.05, 1.05]},
        {"frame": 60, "value": [1, 1]}]},
      {"node": "core", "property": "rotation", "keys": [{"frame": 0, "value": -30}, {"frame": 30, "value": 0}]},
      {"node": "left", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 15, "value": 255}]},
      {"node": "right", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 15, "value": 255}]}
    ]}
})";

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
    ok &= writeFile(out, "particle/starsblast.plist", kStarsBlast);
    ok &= writeFile(out, "particle/starsmove.plist", kStarsMove);
    ok &= softDot(out, "particle/star_dot.png", 64);
    ok &= writeFile(out, "ani/starsblast/starsblast.ExportJson", kStarsBlastArmature);
    ok &= star(out, "ani/starsblast/star.png", 128);
    // What this generator wrote, for asset validation.
    ok &= writeFile(
        out, "layout_manifest.txt",
        "ui/SampleDialog.csb\nui/SampleDialogFull.csb\nui/SampleDialogMax.csb\nui/Toast.csb\n"
        "particle/starsblast.plist\nparticle/starsmove.plist\nani/starsblast/starsblast.ExportJson\n");
    return ok ? 0 : 1;
}
