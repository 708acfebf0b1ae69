/*
 * Draws the game's whole picture set in code and puts it into a Pack, then groups it into sheets,
 * adds the number fonts and can write a contact sheet of the result. The small helpers at the top
 * each return a new Picture; buildPictures calls them and the shared art functions with fixed
 * sizes and colours and stores the results under file paths. buildSheets finds its members by
 * looking those paths up in the pack, often by prefix, so it has to run after buildPictures.
 * buildTexts adds the character maps and bitmap fonts, and writePreview reads finished pictures
 * back by path. A path is therefore the link between all the steps, and renaming one can move a
 * picture to another sheet or drop it from the preview.
 */
#include "Catalogue.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Art.h"
#include "Draw.h"
#include "Fonts.h"
#include "LanguageArt.h"
#include "Pack.h"

namespace assetgen {

namespace {
// One palette shared by the buttons, icons and helpers below. Changing a value recolours all the
// pictures that use it: kGrey, for instance, is the sound-off buttons, the unlit rating stars and
// the faded flower.
const Rgb kViolet = hex(0x7B4DFF);
const Rgb kGreen = hex(0x3CC75A);
const Rgb kOrange = hex(0xFF9A2E);
const Rgb kRed = hex(0xF0445A);
const Rgb kBlue = hex(0x3D8BFF);
const Rgb kGold = hex(0xFFC83A);
const Rgb kGrey = hex(0x8B90A3);
const Rgb kWhite = hex(0xFFFFFF);

// Builds a numbered path. The pattern has to hold exactly one %d, since the compiler can't check a
// pattern passed in as a variable. A result of 256 characters or more is cut at 255, so patterns
// should stay short.
std::string fmt(const char* pattern, int a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}
// As fmt, for a pattern with two %d, filled in the order a, b: "rate_intercept/star_%d_%d.png"
// with 3 and 1 gives "rate_intercept/star_3_1.png".
std::string fmt2(const char* pattern, int a, int b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Button pictures come with a pressed look beside them: "<name>_pressed.png".
std::string pressedName(const std::string& path) {
    // Cuts the last four characters whatever they are, so the path must end in ".png" or another
    // ending of that length. "game/btn_pause.png" has 18 characters, keeps 14 and becomes
    // "game/btn_pause_pressed.png".
    return path.substr(0, path.size() - 4) + "_pressed.png";
}

// Adds both looks at the same size, so one can replace the other in place. The second file is easy
// to forget in buildSheets: a sheet filled by prefix takes it along, but a sheet that lists its
// members by name has to name the pressed file as well.
void roundButtonPair(Pack& pack, const std::string& path, int size, const Rgb& c, Icon icon) {
    pack.add(path, roundButton(size, c, icon, false));
    pack.add(pressedName(path), roundButton(size, c, icon, true));
}

// The pill counterpart of roundButtonPair. Size, colour, text, face and icon go unchanged into
// both calls, and the last flag alone tells the two looks apart.
void pillButtonPair(Pack& pack, const std::string& path, int w, int h, const Rgb& c, const std::string& text,
                    cairo_font_face_t* face, Icon icon) {
    pack.add(path, pillButton(w, h, c, text, face, icon, false));
    pack.add(pressedName(path), pillButton(w, h, c, text, face, icon, true));
}

Pic ribbon(int w, int h) {
    // A soft band under a dialog's title, edged in gold, with three small stars in its middle.
    auto p = std::make_unique<Picture>(w, h);
    // The context is borrowed from the picture and is never destroyed by the helpers here.
    // Patterns are the opposite case: the function that creates one also destroys it.
    cairo_t* cr = p->cr();
    // The band takes 56% of the height and is centred, which leaves room above and below. At 110
    // high it is 61.6 tall and starts at y = 24.2. The corner radius of band / 2 makes the ends
    // half circles.
    const double band = h * 0.56, top = (h - band) / 2;
    roundRect(cr, 8, top, w - 16, band, band / 2);
    setColour(cr, hex(0x1E1660), 0.45);
    // Keeps the path so that the gold edge can be stroked along the same outline; a plain fill
    // would clear it and the stroke would draw nothing.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0xFFD86A), 0.9);
    cairo_stroke(cr);
    const double cx = w / 2.0, cy = h / 2.0;
    // Runs over left, middle and right, so i serves both as the offset and as the test for the
    // larger, brighter middle star. With a band of 61.6 the stars sit 55.4 apart, with radii of
    // about 14.8, 20.9 and 14.8.
    for (int i = -1; i <= 1; ++i) {
        const double r = i == 0 ? band * 0.34 : band * 0.24;
        starPath(cr, cx + i * band * 0.9, cy, r, r * 0.45);
        setColour(cr, i == 0 ? hex(0xFFE27A) : hex(0xF2C14E));
        cairo_fill(cr);
    }
    return p;
}

// The small dialogs' panel (the confirmations): the violet frame round a warm paper inset where
// the question stands, so their dark red text reads well. The inset spans the text box between
// the title ribbon and the two answers.
Pic smallDialogPanel() {
    Pic p = panel(600, 420, 32, hex(0x4A3CB8), hex(0x2A2278), hex(0xB7ACFF), 5);
    cairo_t* cr = p->cr();
    // The inset leaves 14 pixels of frame on either side (14 + 572 + 14 = 600) and covers y = 80
    // to 258 of the 420. These are fixed numbers tied to the panel size above, so a change to one
    // needs a change to the other.
    roundRect(cr, 14, 80, 572, 178, 22);
    setColour(cr, hex(0xFFF4DE));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0xE2C38A));
    cairo_stroke(cr);
    return p;
}

// A quarter of the reward dialog's sunburst: rays from the lower right corner, fading outward. Four
// copies, mirrored, meet at that corner into one burst.
Pic cornerRays(int size, const Rgb& c) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    const double cx = size, cy = size, r = size;
    // The gradient has its centre in the lower right corner and reaches zero alpha at the
    // picture's size, so the rays are fully faded where they meet the far edges along the sides.
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(pat, 0, c.r, c.g, c.b, 0.75);
    cairo_pattern_add_color_stop_rgba(pat, 0.6, c.r, c.g, c.b, 0.3);
    cairo_pattern_add_color_stop_rgba(pat, 1, c.r, c.g, c.b, 0);
    // The wedges are gathered into one path and filled together after the loop, which lets them
    // share a single gradient. They don't overlap, so the alpha stays even.
    for (int i = 0; i < 3; ++i) {
        // Cairo's angles turn clockwise on screen because y points down, so the quarter from pi to
        // 1.5 pi is up and to the left. The three rays point to 195, 225 and 255 degrees, each
        // about 16 degrees wide. The outer two lie 15 degrees from the quarter's sides, so after
        // mirroring the spacing stays 30 degrees all the way round.
        const double a = M_PI + (i + 0.5) * (M_PI / 2) / 3;
        // The move to the corner matters: cairo_arc draws a line from the current point to its
        // start, and that line together with the closing one makes a wedge instead of a bare arc.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a - 0.14, a + 0.14);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    // The context holds its own reference to a pattern set as its source, so this gives up just
    // the local one. Leaving it out would leak the pattern.
    cairo_pattern_destroy(pat);
    return p;
}

Pic wing(int w, int h) {
    // A fan of feathers rooted at the lower right, longest on top, as beside a trophy.
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // The root is set in by a tenth of the picture on both sides, so the rounded bases of the
    // feathers and their outlines have room to the right of and below it.
    const double rootX = w * 0.9, rootY = h * 0.9;
    const int feathers = 5;
    // Counts down so that the upright, longest feather is painted first and the lower ones overlap
    // it.
    for (int i = feathers - 1; i >= 0; --i) {
        double angle = M_PI + 0.12 + 0.34 * i;  // sweeping up and to the left
        // The length runs evenly from w * 0.88 for the lowest feather to h * 0.85 for the top one.
        // For the 130 x 170 wing that is 114.4 to 144.5, which stays inside the picture because
        // the root is at (117, 153) and the top feather points almost straight up.
        double len = w * 0.88 + (h * 0.85 - w * 0.88) * i / (feathers - 1.0), width = h * 0.1;
        // The feather is laid out along its own x axis, with the root at the origin. Cairo stores
        // path points already transformed, so after the restore the shape stays where it was
        // turned to, while the gradient and the line width work in plain picture coordinates.
        cairo_save(cr);
        cairo_translate(cr, rootX, rootY);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -width, len * 0.8, -width, len, 0);
        // The far side bulges 0.6 of the width against the full width on the first side, so the
        // feather is lopsided rather than a plain leaf shape.
        cairo_curve_to(cr, len * 0.8, width * 0.6, len * 0.3, width * 0.6, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        // The 4.0 is feathers - 1 written out: i runs from 0 to 4 and the share from 0 to 1. If
        // the number of feathers changes, this divisor has to change with it.
        Rgb c = mix(hex(0xFFE27A), hex(0xF2A81D), i / 4.0);
        // The gradient spans the whole picture, not the single feather, so the light falls from
        // the upper left across the fan as one.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
        Rgb hi = lighter(c, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 2);
        setColour(cr, darker(c, 0.45));
        cairo_stroke(cr);
        // The quill.
        cairo_save(cr);
        cairo_translate(cr, rootX, rootY);
        cairo_rotate(cr, angle);
        // Uses the same translate and rotate as the feather, so the quill follows its axis. It
        // starts 4 pixels from the root, stops at 85% of the length and leans slightly to one
        // side.
        cairo_move_to(cr, 4, 0);
        cairo_line_to(cr, len * 0.85, -width * 0.15);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_stroke(cr);
    }
    return p;
}

Pic illustration(int size, uint32_t seed) {
    // A small heap of jewels, used by the revive pictures.
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    // The glow goes down first so that it shines from behind the jewels.
    glow(cr, size / 2.0, size / 2.0, size / 2.0, hex(0xFFF0A0), 0.45);
    // The heap depends on the seed alone, so repeated runs give the same picture. Each jewel takes
    // two numbers, first for its colour and then for its tilt; an extra draw in between would
    // change the rest of the heap.
    Lcg rnd(seed);
    for (int i = 0; i < 6; ++i) {
        // Colours are counted from 1. Scaling the random number by kJewelColours, cutting off the
        // fraction and adding 1 gives 1 to kJewelColours as long as the number stays below 1.
        auto j = jewel(jewelColour(1 + static_cast<int>(rnd.next() * kJewelColours)));
        cairo_save(cr);
        // Six jewels in two rows of three: i % 3 is the column and the whole-number division i / 3
        // the row. At size 220 the columns start at x = 39.6, 88 and 136.4 and the rows at y = 66
        // and 121. The point placed here is the jewel's upper left corner, and the tilt below
        // turns round that corner too.
        cairo_translate(cr, size * (0.18 + 0.22 * (i % 3)), size * (0.3 + 0.25 * (i / 3)));
        cairo_rotate(cr, (rnd.next() - 0.5) * 0.6);
        // Jewels keep their natural size in a 220-pixel picture and shrink or grow with any other
        // size, so the heap's proportions hold.
        cairo_scale(cr, size / 220.0, size / 220.0);
        cairo_set_source_surface(cr, j->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return p;
}

// Snow lying along a panel's top edge: a white wavy band with a few flakes above it.
Pic snowCap(int w, int h) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // The snow's mean height. The two sine waves add up to at most 0.17 of the height, so the edge
    // stays between 0.38 h and 0.72 h, and the gradient, which starts at 0.35 h, begins above the
    // highest crest.
    const double base = h * 0.55;
    cairo_move_to(cr, 0, base);
    // Points 8 pixels apart are close enough for the curve to look smooth. The last one falls on
    // the right edge when w is a multiple of 8, as with the 600 used below; otherwise the next
    // line joins the last point straight to the lower right corner.
    for (int x = 0; x <= w; x += 8)
        cairo_line_to(cr, x, base + std::sin(x / 23.0) * h * 0.12 + std::sin(x / 9.0) * h * 0.05);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, base - h * 0.2, h, hex(0xFFFFFF), hex(0xD6E6FF));
    // Starts the flakes from an empty path. Were a current point left over from the snow,
    // cairo_arc would draw a line from it to the first flake.
    cairo_new_path(cr);
    for (int k = 0; k < 14; ++k) {
        // A fixed scatter made with remainders instead of random numbers, so the picture doesn't
        // change between runs. For k = 3, 111 % 100 = 11 puts the flake at 0.11 w, and 159 % 40 =
        // 39 puts it at 0.39 h + 4: (66, 31.3) in the 600 x 70 picture. All 14 flakes get
        // different x positions.
        const double fx = (k * 37 % 100) / 100.0 * w, fy = (k * 53 % 40) / 100.0 * h + 4;
        cairo_arc(cr, fx, fy, 2.5 + (k % 3), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    return p;
}

// A stripe that fades out towards both ends and is full strength in the middle. The end stops keep
// the colour and drop just the alpha, so the fade doesn't drift towards another tint. The pattern
// runs along x alone, so the height has no effect on it.
Pic line(int w, int h, const Rgb& c) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_rectangle(p->cr(), 0, 0, w, h);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.5, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(pat, 1, c.r, c.g, c.b, 0);
    cairo_set_source(p->cr(), pat);
    cairo_fill(p->cr());
    cairo_pattern_destroy(pat);
    return p;
}

Pic energyBar(int w, int h) {
    auto p = std::make_unique<Picture>(w, h);
    // The radius is half the inner width, which rounds the ends into half circles: 22 wide leaves
    // 20 inside the margin and a radius of 10.
    roundRect(p->cr(), 1, 1, w - 2, h - 2, w / 2.0 - 1);
    fillVertical(p->cr(), 0, h, hex(0xFFF07A), hex(0xFF8A1C));
    return p;
}

Pic badge(int w, int h, const Rgb& c) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_t* cr = p->cr();
    // The radius is half the inner height, so equal sides give a circle and a wider picture a
    // pill. At 44 high the inner height is 40 and the radius 20.
    roundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
    fillVertical(cr, 2, h - 2, lighter(c, 0.25), darker(c, 0.15));
    cairo_set_line_width(cr, 3);
    setColour(cr, kWhite);
    cairo_stroke(cr);
    return p;
}

Pic disc(int size, const Rgb& c, double alpha) {
    auto p = std::make_unique<Picture>(size, size);
    // One pixel is kept free at the edge so that the smoothed rim isn't cut off by the picture's
    // border.
    cairo_arc(p->cr(), size / 2.0, size / 2.0, size / 2.0 - 1, 0, 2 * M_PI);
    setColour(p->cr(), c, alpha);
    cairo_fill(p->cr());
    return p;
}

// A faint white highlight in the upper part of a round button. At size 110 it is an ellipse
// centred at (55, 33), reaching 39.6 to either side and 19.8 up and down.
Pic cover(int size) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    cairo_save(cr);
    cairo_translate(cr, size / 2.0, size * 0.3);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, size * 0.36, 0, 2 * M_PI);
    // The squashed scale is needed just while the arc is laid down; the path keeps its shape after
    // the restore.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    return p;
}

Pic solid(int w, int h, const Rgb& c, double alpha) {
    auto p = std::make_unique<Picture>(w, h);
    cairo_rectangle(p->cr(), 0, 0, w, h);
    setColour(p->cr(), c, alpha);
    cairo_fill(p->cr());
    return p;
}

Pic flower(int size, const Rgb& petal, bool grey) {
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    // The picture's centre and the petal radius. Petals sit 1.2 radii out, so they reach 0.2 * 2.2
    // = 0.44 of the size from the centre and stay inside the picture. Neighbouring petals are 0.24
    // of the size apart with a radius of 0.2, so they overlap.
    double c = size / 2.0, r = size * 0.2;
    // With grey set, the petal colour passed in is ignored and the centre below turns grey as
    // well, so callers can pass the same colour for both looks.
    Rgb pc = grey ? kGrey : petal;
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_arc(cr, c + std::cos(a) * r * 1.2, c + std::sin(a) * r * 1.2, r, 0, 2 * M_PI);
        // The gradient runs over the whole picture height instead of one petal, so upper and lower
        // petals get different shades and the flower is lit as one object.
        fillVertical(cr, 0, size, lighter(pc, 0.3), pc);
        // Each petal must start from an empty path, or it would be filled together with the ones
        // before it.
        cairo_new_path(cr);
    }
    cairo_arc(cr, c, c, r * 0.8, 0, 2 * M_PI);
    setColour(cr, grey ? hex(0xC8CAD2) : kGold);
    cairo_fill(cr);
    return p;
}
// A collection reward: a gold-rimmed medal with its own emblem and colour (ids 1..12).
Pic rewardBadge(int id) {
    // The ids count from 1, and the remainders taken from id - 1 pick from lists that start at 0.
    // An id below 1 would give a negative index.
    static const Icon kEmblems[] = {Icon::Star, Icon::Crown, Icon::Cup, Icon::Check};
    const int size = 110;
    auto p = std::make_unique<Picture>(size, size);
    cairo_t* cr = p->cr();
    const double c = size / 2.0;
    // Past kJewelColours the face colours begin again from the first.
    const Rgb face = jewelColour(1 + (id - 1) % kJewelColours);
    cairo_arc(cr, c, c, c - 4, 0, 2 * M_PI);
    fillVertical(cr, 0, size, lighter(kGold, 0.35), hex(0xC07A10));
    cairo_arc(cr, c, c, c - 14, 0, 2 * M_PI);
    fillVertical(cr, 0, size, lighter(face, 0.35), face);
    cairo_arc(cr, c, c, c - 14, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0xFFF2C0));
    cairo_stroke(cr);
    drawIcon(cr, kEmblems[(id - 1) / kJewelColours == 0 ? (id - 1) % 4 : 3 - (id - 1) % 4], c, c, size * 0.46,
             kWhite);
    return p;
}

// A road piece of the level map: a rounded band, lit or dim, stretched along the path.
Pic roadPiece(int w, int h, const Rgb& c, const Rgb& edge) {
    // A radius of half the height gives round ends: 64 x 22 gets a radius of 11.
    return panel(w, h, h / 2.0, lighter(c, 0.25), c, edge, 2);
}
}  // namespace

// Fills the pack with the drawn pictures, ending with the language ones. The folder in a path is
// more than order for the eye: buildSheets gathers pictures by how their paths begin, so a picture
// added under an existing folder usually lands in that folder's sheet without further work, while
// one without a folder often has to be listed there by name.
void buildPictures(Pack& pack, const Fonts& fonts) {
    cairo_font_face_t* bold = fonts.display();  // buttons, titles and labels in the display face

    // Squares.
    for (int c = 1; c <= kJewelColours; ++c)
        pack.add(fmt2("cells/v%d/jewel_%d.png", 1, c), jewel(jewelColour(c)));
    pack.add("cells/v1/jewel_disable.png", jewelDisabled());
    pack.add("cells/v1/stars.png", starOverlay(false));
    pack.add("cells/v1/stars_disable.png", starOverlay(true));
    pack.add("cells/bg.png", emptyCell());
    pack.add("cells/guide.png", guideCell());
    // The index goes into both the name and the drawing, so file k always shows step k of the ice.
    for (int k = 1; k <= 4; ++k) pack.add(fmt("cells/break_ice_%d.png", k), iceOverlay(k));
    pack.add("cells/jewel_shadow.png", jewelShadow());
    for (int g = 1; g <= 8; ++g) pack.add(fmt("cells/activity_cell/level_gem_%d.png", g), gem(g));
    pack.add("cells/activity_cell/level_gem_effect.png", gemEffect());

    // Backgrounds and the board.
    pack.add("img/bg_game.jpg", gameBackground(720, 1280, hex(0x2B1E7A), hex(0x140F3D), 11));
    pack.add("img/challenge_bg.jpg", gameBackground(720, 1280, hex(0x173E86), hex(0x0C1C46), 12));
    pack.add("img/activity_bg.jpg", gameBackground(720, 1280, hex(0x1D7A63), hex(0x0B3430), 13));
    // The side of 690 holds ten cells at a pitch of 66 with a border of 15 all round: 10 * 66 + 30
    // = 690. On a 720-wide screen it leaves 15 pixels on either side, and writePreview places it
    // and its cells by these numbers.
    pack.add("img/board/board.png", boardPanel(690));
    pack.add("img/board/top_bg.png", topBar(700, 170));
    pack.add("img/board/touch_bg.png", trayPanel(720, 260));
    pack.add("img/challenge_view_bg.png",
             panel(680, 860, 30, hex(0x3A4FB0), hex(0x22306E), hex(0x9FB3FF), 4));
    pack.add("img/challenge_board_bg.png",
             panel(660, 560, 24, hex(0x2C3C8E), hex(0x1A2560), hex(0x7F93FF), 3));
    // The flag picks the top or the bottom decoration. Both are 220 high, and writePreview sets
    // the lower one at 1280 - 220.
    pack.add("new_common/bg_game_top.png", edgeDecoration(720, 220, true));
    pack.add("new_common/bg_game_bottom.png", edgeDecoration(720, 220, false));
    // The mask is a nine-slice of one colour; the layer's opacity makes it translucent.
    pack.add("new_common/mask.9.png", solid(8, 8, hex(0x000000), 1.0));
    pack.add("new_common/tips_bg.png",
             panel(160, 72, 20, hex(0x2A245E), hex(0x17133F), hex(0xB3A8FF), 2, 0.92));
    pack.add("new_common/circle_progress.png", spinner(128, 12, kGold));
    pillButtonPair(pack, "new_common/challenge_btn.png", 300, 100, kGreen, "", bold, Icon::None);

    // The game screen.
    pack.add("game/effect/good.png", banner("Good!", bold, hex(0xB6FF8A), hex(0x2FBF4A), hex(0x0F4A1F)));
    // Pictures under game/effect/ are kept out of the sheet that takes the rest of game/;
    // buildSheets puts them with the cells instead.
    pack.add("game/effect/great.png", banner("Great!", bold, hex(0x9EE7FF), hex(0x2C86F0), hex(0x0E2C66)));
    pack.add("game/effect/perfect.png",
             banner("Perfect!", bold, hex(0xFFB3F0), hex(0xD33CC8), hex(0x4E0F58)));
    pack.add("game/effect/amazing.png",
             banner("Amazing!", bold, hex(0xFFF3A0), hex(0xFF9D1C), hex(0x6A2A00)));
    pack.add("game/light.png", radialLight(256, hex(0xFFF7D6)));
    pack.add("game/hand.png", iconOnly(96, Icon::Hand, hex(0xFFE2C6)));
    roundButtonPair(pack, "game/btn_pause.png", 88, kViolet, Icon::Pause);
    roundButtonPair(pack, "game/btn_home.png", 88, kBlue, Icon::Home);
    roundButtonPair(pack, "game/btn_refresh.png", 88, kOrange, Icon::Refresh);
    roundButtonPair(pack, "game/btn_challenge.png", 88, kGreen, Icon::Calendar);
    roundButtonPair(pack, "game/btn_voice_on.png", 88, kViolet, Icon::SoundOn);
    roundButtonPair(pack, "game/btn_voice_off.png", 88, kGrey, Icon::SoundOff);
    // The round-cornered backing of the pause menu's and the result screen's buttons; their icons
    // (home, refresh, ranking, share, sound) are round buttons that sit on it.
    pillButtonPair(pack, "game/btn_violet.png", 150, 110, kViolet, "", bold, Icon::None);
    roundButtonPair(pack, "game/btn_violet_ranking.png", 88, kOrange, Icon::Ranking);
    roundButtonPair(pack, "game/btn_violet_share.png", 88, kGreen, Icon::Share);
    pack.add("game/menu_btn_bg.png", panel(120, 120, 30, hex(0x4B3BB0), hex(0x2C2478), hex(0xA597FF), 3));
    pack.add("game/menu_pause.png", iconOnly(64, Icon::Pause, kWhite));
    pack.add("game/menu_resume.png", iconOnly(64, Icon::Play, kWhite));
    // The corner radius is half the height here and in the best-score backings below (76 and 38,
    // 60 and 30), which turns the panel into a pill.
    pack.add("game/score_bg.png", panel(260, 76, 38, hex(0x1A1550), hex(0x120E3A), hex(0x6E5FD8), 2));
    pack.add("game/score_challenge_bg.png",
             panel(260, 76, 38, hex(0x143063), hex(0x0C1E44), hex(0x5F9BFF), 2));
    pack.add("game/best_bg.png", panel(220, 60, 30, hex(0x5C3A12), hex(0x3A2208), hex(0xFFC83A), 2));
    pack.add("game/best_challenge_bg.png",
             panel(220, 60, 30, hex(0x1B4A2A), hex(0x0E2A17), hex(0x6BE38A), 2));
    pack.add("game/challenge_star.png", star(48, kGold));
    pack.add("game/cup.png", iconOnly(64, Icon::Cup, kGold));
    pack.add("game/new_best/crown.png", iconOnly(128, Icon::Crown, kGold));
    pack.add("game/new_best/label.png",
             label(360, 100, "NEW BEST", bold, 64, hex(0xFFF3A0), hex(0xFF9D1C), hex(0x5A2000), 5));
    pack.add("game/new_best/light.png", rays(420, hex(0xFFF0B0)));

    // Loading.
    pack.add("img/load/logo.png", logo(bold));
    pack.add("img/load/loading.png",
             label(360, 64, "Loading...", bold, 40, kWhite, hex(0xD8D0FF), hex(0x2A1E70), 3));
    // The fill and its background share one size, so the two line up when laid on the same spot.
    pack.add("img/load/progress_f.png", progressBar(480, 36, true));
    pack.add("img/load/progress_b.png", progressBar(480, 36, false));
    pack.add("img/load/load_point.png", dot(32, kGold, true));
    pack.add("img/load/load_point_grey.png", dot(32, kGrey, false));
    // Tight round the word: the ad-loading cover puts its three dots right after the picture.
    pack.add("img/load/Load.png",
             label(196, 72, "Loading", bold, 48, kWhite, hex(0xD8D0FF), hex(0x2A1E70), 3));
    pack.add("img/load/loading_point.png", dot(20, kWhite, true));

    // Dialogs.
    pack.add("img/bg_dialog.png", panel(640, 780, 36, hex(0x4A3CB8), hex(0x2A2278), hex(0xB7ACFF), 5));
    pack.add("img/bg_dialog_small.png", smallDialogPanel());
    pack.add("img/bg_dialog_flag.png", ribbon(520, 110));
    pack.add("img/rewardBg.png", cornerRays(300, hex(0xFFE9A0)));
    pack.add("img/revive_flash.png", radialLight(400, hex(0xFFFFFF)));
    pack.add("dialog/title_bg.png", panel(480, 96, 40, hex(0xFF7A59), hex(0xD8402E), hex(0xFFD0B8), 4));
    roundButtonPair(pack, "dialog/close.png", 72, kRed, Icon::Close);
    // The confirmations' two answers are shown in every language, so they carry signs, not words:
    // play on is the play triangle, the confirming answer (leave, restart, quit) the cross.
    pillButtonPair(pack, "quit/btn_playon.png", 260, 92, kGreen, "", bold, Icon::Play);
    pillButtonPair(pack, "quit/btn_quit.png", 260, 92, kRed, "", bold, Icon::Close);

    // Power-ups.
    pack.add("rotate/bg.png", disc(110, hex(0x2A2472), 0.95));
    // The bar has to fit inside the power-up's disc, which is 110 across like the ring, the cover
    // and the magnet mask around it. Those four share one size so that they can be stacked on one
    // centre.
    pack.add("rotate/energy.png", energyBar(22, 84));
    pack.add("rotate/outer.png", ring(110, 6, hex(0xA597FF), 1.0));
    pack.add("rotate/cover.png", cover(110));
    pack.add("rotate/num_bg.png", badge(44, 44, kRed));
    pack.add("rotate/num_bg_2.png", badge(62, 44, kRed));
    pack.add("rotate/magnet_di.png", disc(84, hex(0x3C2F94), 1.0));
    pack.add("rotate/magnet_icon.png", iconOnly(64, Icon::Magnet, kRed));
    pack.add("rotate/magnet_mask.png", disc(110, hex(0x000000), 0.55));
    // The magnet's first high-risk tip: brown text in a 307 x 65 box centred at (177, 98) from the
    // lower-left corner, the tail pointing down at the button.
    pack.add("rotate/highrisk_tip_bg.png",
             tipBubble(354, 150, 44, 80, hex(0xFFF8E6), hex(0xFFE2B0), hex(0xE8963A)));
    pack.add("rotate/stars.png", star(40, kGold));
    pack.add("rotate_ads_tip/icon_ad.png", iconOnly(56, Icon::Video, kWhite));
    pack.add("rotate_ads_tip/pic_rotate.png", iconOnly(128, Icon::Rotate, kGold));
    // The warm paper the reward dialogs' dark red words stand on, sliced to their text box.
    pack.add("rotate_ads_tip/paper.png", panel(120, 120, 24, hex(0xFFF6E4), hex(0xFBE9C8), hex(0xE2C38A), 3));

    // Revive.
    roundButtonPair(pack, "img/revive/btn_close.png", 72, kGrey, Icon::Close);
    pack.add("img/revive/btn_icon_ad.png", iconOnly(56, Icon::Video, kWhite));
    pack.add("img/revive/btn_light.png", radialLight(200, hex(0xFFFFD0)));
    pack.add("img/revive/btn_light2.png", rays(240, hex(0xFFFFD0)));
    pack.add("img/revive/btn_light3.png", radialLight(160, hex(0xB8FFB0)));
    pack.add("img/revive/btn_light4.png", ring(200, 8, hex(0xFFFFD0), 0.7));
    // Plain: the revive dialog puts the ad icon and the language's "Continue" on it side by side.
    pillButtonPair(pack, "img/revive/btn_revive.png", 360, 110, kGreen, "", bold, Icon::None);
    // The numbers are seeds: the three revive pictures are the same kind of heap with different
    // colours and tilts.
    pack.add("img/revive/pic.png", illustration(220, 1));
    pack.add("img/revive/pic_2.png", illustration(220, 2));
    pack.add("img/revive/pic_3.png", illustration(220, 3));
    // This ring and its darker background have the same size and thickness, so one covers the
    // other exactly.
    pack.add("img/revive/time_circle.png", ring(180, 12, kGold, 1.0));
    pack.add("img/revive/time_circle_bot.png", ring(180, 12, hex(0x1A1550), 0.9));
    // The file name is the digit itself, "img/revive/0.png" to "img/revive/9.png". All ten share
    // one 120 x 120 box, so changing the digit doesn't move it.
    for (int d = 0; d <= 9; ++d)
        pack.add(fmt("img/revive/%d.png", d),
                 label(120, 120, std::to_string(d), bold, 96, kWhite, hex(0xFFE08A), hex(0x3A1E80), 5));

    // Game over.
    pack.add("over/best_light.png", rays(400, hex(0xFFF0B0)));
    pack.add("over/best_splash.png", radialLight(400, hex(0xFFE080)));
    pack.add("over/btn_play_icon.png", iconOnly(80, Icon::Play, kWhite));
    pack.add("over/cup.png", iconOnly(160, Icon::Cup, kGold));
    pack.add("over/cup_light.png", rays(300, hex(0xFFF0B0)));
    pack.add("over/new_best_cup.png", iconOnly(200, Icon::Cup, hex(0xFFD84A)));
    pack.add("over/new_best_wing_left.png", wing(130, 170));
    pack.add("flash.png", sweepBand(90, 120, hex(0xFFFFFF)));
    pack.add("over/title_english.png",
             label(480, 110, "GAME OVER", bold, 76, hex(0xFFFFFF), hex(0xD8D0FF), hex(0x3A1E80), 6));

    // Rewards.
    // The rotate gift's strip: about 340 x 150 round its origin, the chest on the left, the timer
    // and the collect button on the right, the "*N" count on a small pill under the chest.
    pack.add("new_ui/collect_bg.png", panel(150, 48, 24, hex(0x4A3CB8), hex(0x2A2278), hex(0xB7ACFF), 3));
    pack.add("new_ui/collect_bg_bottom.png",
             panel(340, 156, 30, hex(0x3A2E9A), hex(0x1A1550), hex(0x8B7CFF), 4));
    pack.add("new_ui/collect_box.png", panel(120, 120, 24, hex(0xFFD86A), hex(0xF09A1C), hex(0xFFF2C0), 4));
    pillButtonPair(pack, "new_ui/collect_btn.png", 150, 62, kGreen, "", bold, Icon::Video);
    pack.add("new_ui/collect_icon.png", star(44, kGold));
    pack.add("new_ui/collect_light.png", rays(180, hex(0xFFF0B0)));
    pack.add("new_ui/collect_lighting.png", radialLight(220, hex(0xFFF6D0)));
    pack.add("new_ui/pic_magnet.png", iconOnly(128, Icon::Magnet, kRed));

    // Home, rating, consent.
    roundButtonPair(pack, "new_home/btn_voice_on.png", 88, kViolet, Icon::SoundOn);
    roundButtonPair(pack, "new_home/btn_voice_off.png", 88, kGrey, Icon::SoundOff);
    roundButtonPair(pack, "new_home/activity_icon.png", 120, kGreen, Icon::Star);
    pack.add("new_home/activity_lily_icon.png", flower(120, hex(0xFF8AC8), false));
    pack.add("new_home/star.png", star(48, kGold));
    // The home screen's own pictures: the two mode buttons (the button writes "Play" or "Continue"
    // over the right side; the mode's name stands on a tab over the top edge), the four small
    // round buttons, the event button's glow, the links' underline and book, and the jewels and
    // light round the logo. The tab names are language pictures; these English ones are the
    // layout's fallback.
    pillButtonPair(pack, "new_home/btn_play.png", 460, 140, kGreen, " ", bold, Icon::Play);
    pillButtonPair(pack, "new_home/btn_challenge.png", 460, 140, kOrange, " ", bold, Icon::Calendar);
    pack.add("new_home/tab.png", panel(360, 66, 33, hex(0x5B3FD8), hex(0x3A24A8), hex(0xD8CCFF), 3));
    pack.add("new_home/label_classic.png",
             label(300, 84, "Classic", bold, 50, kWhite, hex(0xF2EEFF), hex(0x3A1E80), 4));
    pack.add("new_home/label_challenge.png",
             label(460, 84, "Daily Challenge", bold, 50, kWhite, hex(0xF2EEFF), hex(0x3A1E80), 4));
    pack.add("new_home/badge.png", star(52, kGold));
    // The plain look alone; unlike the round buttons after it, it gets no pressed file beside it.
    pack.add("new_home/btn_small.png", roundButton(112, hex(0x3A2A9A), Icon::None, false));
    roundButtonPair(pack, "new_home/btn_rank.png", 112, kBlue, Icon::Ranking);
    roundButtonPair(pack, "new_home/btn_rate.png", 112, kGold, Icon::Star);
    roundButtonPair(pack, "new_home/btn_share.png", 112, kGreen, Icon::Share);
    roundButtonPair(pack, "new_home/btn_activity.png", 136, hex(0xFF5E9C), Icon::Star);
    pack.add("new_home/time_bg.png",
             panel(128, 36, 18, hex(0x2A1A60), hex(0x1A1048), hex(0xF2C283), 2, 0.92));
    // Nothing is drawn on it: the file carries a size of 260 x 64 and no visible picture.
    pack.add("new_home/link_bg.png", std::make_unique<Picture>(260, 64));
    pack.add("new_home/line.png", line(8, 4, kWhite));
    pack.add("new_home/book.png", iconOnly(40, Icon::Book, kWhite));
    pack.add("new_home/logo_light.png", rays(620, hex(0xFFF0B0)));
    // Takes every other jewel colour: k = 1, 2, 3, 4 gives colours 1, 3, 5 and 7.
    for (int k = 1; k <= 4; ++k) pack.add(fmt("new_home/deco_%d.png", k), jewel(jewelColour(k * 2 - 1)));
    // The light card the prompt's words stand on.
    pack.add("rate_intercept/card.png", panel(120, 120, 28, hex(0xFFF7E8), hex(0xF6E3C6), hex(0xE2B77E), 3));
    pack.add("rate_intercept/checkbox_no.png",
             panel(48, 48, 10, hex(0xFFFFFF), hex(0xDAD6F0), hex(0x6E5FD8), 3));
    pack.add("rate_intercept/checkbox_yes.png", roundButton(48, kGreen, Icon::Check, false));
    // Ten files from two drawings: for each of the five stars, on = 0 is the grey one and on = 1
    // the gold one. The star's number makes a difference to the name alone.
    for (int i = 0; i < 5; ++i)
        for (int on = 0; on <= 1; ++on)
            pack.add(fmt2("rate_intercept/star_%d_%d.png", i, on), star(72, on ? kGold : kGrey));
    pillButtonPair(pack, "terms_accept/accept.png", 300, 96, kGreen, "", bold, Icon::Check);
    pack.add("terms_accept/book.png", iconOnly(96, Icon::Book, kWhite));
    pack.add("terms_accept/label_line.png", line(420, 4, kWhite));
    // The consent notice's warm paper, behind its text and links (dark red and teal on it).
    {
        Pic paper = std::make_unique<Picture>(600, 380);
        cairo_t* cr = paper->cr();
        // The outline is set in by 2 pixels because a stroke lies half on each side of its path:
        // with a width of 3 it reaches 1.5 outwards and still fits in the picture.
        roundRect(cr, 2, 2, 596, 376, 24);
        setColour(cr, hex(0xFFF4DE));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColour(cr, hex(0xE2C38A));
        cairo_stroke(cr);
        // The picture is handed over to the pack, so neither paper nor the cr taken from it may be
        // used after this line.
        pack.add("terms_accept/paper.png", std::move(paper));
    }
    pack.add("terms_accept/title_note.png",
             label(420, 80, "Privacy", bold, 52, kWhite, hex(0xD8D0FF), hex(0x3A1E80), 4));

    // Daily challenge.
    pack.add("new_challenge/challenge_ring_0.png", ring(84, 6, kGrey, 0.9));
    // Same size and thickness as the grey ring, so a day can change from one to the other without
    // shifting.
    pack.add("new_challenge/challenge_ring_1.png", ring(84, 6, kGold, 1.0));
    pack.add("new_challenge/challenge_star.png", star(40, kGold));
    pack.add("new_challenge/datechoice.png", disc(84, hex(0xFFFFFF), 0.35));
    pack.add("new_challenge_over/finish_star_light.png", rays(220, hex(0xFFF0B0)));
    pack.add("img/challenge/cup/cup_bg_0.png", radialLight(200, hex(0xC8D6FF)));
    pack.add("img/challenge/cup/cup_bot.png",
             panel(140, 40, 14, hex(0xFFD86A), hex(0xC07A10), hex(0xFFF2C0), 2));
    pack.add("img/challenge/cup/cup_bot_grey.png",
             panel(140, 40, 14, hex(0x9A9EB0), hex(0x5E6274), hex(0xD0D3DE), 2));
    // The trophy hall's page number: one picture per year page.
    for (int page = 1; page <= 10; ++page)
        pack.add(fmt("img/challenge/cup/page_num_%d.png", page),
                 label(72, 56, std::to_string(page), bold, 40, kWhite, hex(0xD8E0FF), hex(0x22306E), 3));
    // The calendar's and the result's buttons and lights.
    roundButtonPair(pack, "new_challenge/btn_round.png", 88, kViolet, Icon::None);
    roundButtonPair(pack, "new_challenge/btn_home.png", 88, kBlue, Icon::Home);
    roundButtonPair(pack, "new_challenge/btn_show.png", 88, kOrange, Icon::Cup);
    roundButtonPair(pack, "new_challenge/btn_close.png", 72, kRed, Icon::Close);
    pack.add("new_challenge/arrow.png", iconOnly(48, Icon::Play, kWhite));
    pack.add("new_challenge/cup_light.png", rays(260, hex(0xFFF0B0)));
    pack.add("new_challenge_over/win_gold.png", star(240, kGold));
    pack.add("new_challenge_over/fail_gold.png", star(240, hex(0x565B72)));
    pack.add("new_challenge_over/lose_light.png", rays(420, hex(0xBFD0FF)));
    pack.add("new_challenge_over/percent_bg.png",
             panel(240, 90, 40, hex(0x2A245E), hex(0x17133F), hex(0xB3A8FF), 3));
    pillButtonPair(pack, "new_challenge_over/btn_replay.png", 260, 96, kOrange, "", bold, Icon::Refresh);
    pillButtonPair(pack, "new_challenge_over/btn_challenge.png", 260, 96, kGreen, "", bold, Icon::Calendar);
    // One cup per month for ten years, 120 files, such as "img/challenge/cup/cup2021/cup1.png".
    // The tint depends on the month and not on the year. buildSheets has its own lists of these
    // years, so a further year needs an entry there too.
    for (int year = 2021; year <= 2030; ++year)
        for (int month = 1; month <= 12; ++month)
            pack.add(fmt2("img/challenge/cup/cup%d/cup%d.png", year, month),
                     iconOnly(112, Icon::Cup, mix(kGold, jewelColour(1 + (month % kJewelColours)), 0.35)));

    // Activity.
    // The progress bar: a frame stretched by its 11-pixel borders, the fill at the bar's own length
    // and height (474 x 16), and the cursor light that rides the fill's edge.
    pack.add("activity_ui/level_progress.png", progressBar(29, 29, false));
    // The background added just before is 29 pixels square so that its two 11-pixel borders leave
    // 7 in the middle to stretch. This fill is drawn at full length and isn't cut that way.
    pack.add("activity_ui/level_progress_2.png", progressBar(474, 16, true));
    pack.add("activity_ui/level_progress_3.png", radialLight(44, hex(0xFFF4C8)));
    pack.add("activity_ui/level_star.png", star(56, kGold));
    // A frame for numbers and goals, cut in nine with 16-pixel borders around a 4 x 4 centre.
    pack.add("activity_ui/level_top_di.png",
             panel(36, 36, 13, hex(0x1A1550), hex(0x120E3A), hex(0xB3A8FF), 2, 0.94));
    // The ribbon of the level-start banner, widened to the window by the bar.
    pack.add("activity_ui/level_start_bg.png",
             panel(720, 330, 0, hex(0x4B3FA8), hex(0x2A2170), hex(0xFFD86B), 4, 0.96));
    // The result dialog's buttons carry a language picture or the next level's number on top.
    pillButtonPair(pack, "btn_activity_next.png", 300, 100, kGreen, "", bold, Icon::None);
    // These button files have no folder, so no prefix catches them; both looks of each are named
    // one by one in the level_start_end sheet.
    pillButtonPair(pack, "btn_restart.png", 300, 100, kOrange, "", bold, Icon::None);
    pack.add("activity_ui/level_over_bg.png",
             panel(720, 640, 40, hex(0x3A2E9C), hex(0x1E1860), hex(0xB7ACFF), 5));
    pack.add("activity_ui/level_check.png", roundButton(88, kViolet, Icon::Check, false));
    pack.add("level.png", label(160, 60, "Level", bold, 40, kWhite, hex(0xD8D0FF), hex(0x1E5A3E), 3));
    pack.add("light_down_1.png", rays(300, hex(0xFFF0B0)));
    pack.add("light_down_2.png", radialLight(300, hex(0xFFF0B0)));
    // The three looks of a level's button: 1 is green with a gold star, 2 is grey with a grey
    // star, 3 is orange with an orange star. The two choices below must stay in step.
    for (int k = 1; k <= 3; ++k) {
        pack.add(fmt("level_btn_%d.png", k), roundButton(100,
                                                         k == 1   ? kGreen
                                                         : k == 2 ? kGrey
                                                                  : kOrange,
                                                         Icon::None, false));
        // The "level_" at the start of the name is what brings these files into the
        // activity_common sheet. "level.png", with no underscore, isn't caught by it and is listed
        // in another sheet.
        pack.add(fmt("level_%d.png", k), star(60, k == 1 ? kGold : k == 3 ? kOrange : kGrey));
    }
    pack.add("level_btn_3_1.png", radialLight(120, hex(0xFFE9A0)));
    pack.add("level_hover.png", iconOnly(64, Icon::Hand, hex(0xFFE2C6)));
    pack.add("level_light.png", radialLight(160, hex(0xFFFFFF)));
    pack.add("reward_bg.png", panel(120, 120, 24, hex(0xFFD86A), hex(0xF09A1C), hex(0xFFF2C0), 3));
    pack.add("reward_light.png", rays(200, hex(0xFFF0B0)));
    pack.add("reward_shadow.png", jewelShadow());
    pack.add("badge_stage_shadow.png", jewelShadow());
    pack.add("guanghuan.png", ring(160, 10, hex(0xFFF0B0), 0.8));
    pack.add("flower_btn_2.png", flower(110, hex(0xFF8AC8), false));
    pack.add("flower_btn_2_1.png", radialLight(120, hex(0xFFD0EA)));
    pack.add("flower_btn_2_an.png", flower(110, hex(0xFF8AC8), true));
    pack.add("flower_flower.png", flower(90, hex(0xFF8AC8), false));
    pack.add("flower_flower_2.png", flower(90, hex(0xFFB35C), false));
    pack.add("flower_flower_3.png", flower(90, hex(0x9A7BFF), false));
    pack.add("flower_n_road_6.png", line(300, 24, hex(0xE8D9A8)));
    // The level map: rewards, roads, buttons, the time row and the looks' backdrops.
    for (int id = 1; id <= 12; ++id) pack.add(fmt("reward_%d.png", id), rewardBadge(id));
    pack.add("level_road.png", roadPiece(64, 22, hex(0x3A3F5C), hex(0x8D93B8)));
    pack.add("level_road_on.png", roadPiece(64, 22, hex(0xFFC83A), hex(0xFFF2C0)));
    roundButtonPair(pack, "level_home_btn_back.png", 96, kBlue, Icon::Home);
    roundButtonPair(pack, "level_home_btn_collection.png", 110, kOrange, Icon::Cup);
    roundButtonPair(pack, "level_home_btn_rule.png", 96, kViolet, Icon::Book);
    pillButtonPair(pack, "level_home_btn_play.png", 340, 118, kGreen, "", bold, Icon::None);
    pack.add("level_home_clock.png", iconOnly(44, Icon::Calendar, kWhite));
    pack.add("level_home_top.png", panel(720, 150, 0, hex(0x2A1E70), hex(0x1A1250), hex(0x9F8CFF), 3, 0.85));
    pack.add("level_home_time_bg.png",
             panel(330, 60, 30, hex(0x1A1550), hex(0x120E3A), hex(0x6E5FD8), 2, 0.9));
    pack.add("level_home_strip.png",
             panel(720, 360, 40, hex(0x2E7D4F), hex(0x1B5234), hex(0xB8FFD8), 4, 0.55));
    pack.add("level_home_phase_bg.png",
             panel(300, 190, 36, hex(0x2A1E70), hex(0x1A1250), hex(0xFFC83A), 3, 0.9));
    // The seven phases 0 to 6. The flowers grow by 10 pixels a phase, from 90 to 150, and phase 0
    // is the grey look. The "f" flowers and the plain numbers go into the activity_home_5 sheet by
    // name, while the "flower_2_" ones are picked up by the "flower_" prefix.
    for (int d = 0; d <= 6; ++d) {
        pack.add(fmt("f%d.png", d), flower(90 + 10 * d, hex(0xFF6FA8), d == 0));
        pack.add(fmt("flower_2_%d.png", d), flower(90 + 10 * d, hex(0xFFF2F8), d == 0));
        pack.add(fmt("%d.png", d),
                 label(64, 64, std::to_string(d), bold, 48, kWhite, hex(0xFFE9A0), hex(0x5A2A00), 3));
    }
    // The five backdrops are 1560 high against 1280 for the ones made earlier.
    pack.add("img/activity_bg_1.png", gameBackground(720, 1560, hex(0x9E1F2E), hex(0x16402A), 21));
    pack.add("img/activity_bg_2.png", gameBackground(720, 1560, hex(0xFFB347), hex(0x2477B8), 22));
    pack.add("img/activity_bg_3.png", gameBackground(720, 1560, hex(0xE2578F), hex(0x5B1F4E), 23));
    pack.add("img/activity_bg_4.png", gameBackground(720, 1560, hex(0x7FD37A), hex(0x1F6B3A), 24));
    pack.add("img/activity_bg_5.png", gameBackground(720, 1560, hex(0x8FD3FF), hex(0x2E8B57), 25));
    pack.add("activity_di.png", panel(220, 90, 30, hex(0x2FA57A), hex(0x1A6A4C), hex(0xB8FFD8), 3));
    pack.add("activity_enter_di_4.png", panel(220, 220, 40, hex(0x2FA57A), hex(0x1A6A4C), hex(0xB8FFD8), 4));
    pack.add("activity_lily.png", flower(140, hex(0xFF8AC8), false));
    pack.add("activity_plant.png", flower(140, hex(0x7BE07B), false));
    pack.add("activity_time_4.png", panel(240, 56, 26, hex(0x1A1550), hex(0x120E3A), hex(0x6E5FD8), 2));
    pack.add("activity_snow.png", snowCap(600, 70));
    pack.add("activity_time_bg.png", panel(240, 56, 26, hex(0x2A245E), hex(0x17133F), hex(0xB3A8FF), 2));
    pack.add("flowerf_1.png", flower(64, hex(0xFF8AC8), false));
    pack.add("icon6.png", star(64, kGold));

    // Effects: particle textures and the parts of the skeletal animations (their bones name these
    // files, so an armature shows whether or not its sheet "<name>0.plist" is loaded).
    for (int c = 1; c <= kJewelColours; ++c)
        pack.add(fmt("particle/jewel_fall_%d.png", c), jewelFragment(jewelColour(c)));
    pack.add("particle/zhalie.png", spark(48, hex(0xFFF6D0)));
    pack.add("particle/levelup_star.png", star(48, kGold));
    pack.add("particle/starsround.png", spark(40, hex(0xFFE27A)));
    // Each animation's parts live in a folder of their own under ani/, which is what lets
    // buildSheets collect an animation by its folder.
    pack.add("ani/starsblast/star.png", star(128, kGold));
    pack.add("ani/starsblast/ring.png", ring(160, 8, hex(0xFFF0B0), 0.9));
    pack.add("ani/starsblast/flash.png", spark(96, hex(0xFFF6D0)));
    pack.add("ani/starsblast/arrow.png", rotateArrows(96, hex(0xFFE27A)));
    pack.add("ani/starsblast/mask.png", radialLight(128, hex(0xFFF3A0)));
    pack.add("ani/starsblast/bolt.png", lightningBolt(64, 96));
    pack.add("ani/rotate_add/video.png", iconOnly(80, Icon::Video, kWhite));
    pack.add("ani/rotate_add/star_light.png", radialLight(120, hex(0xFFE9A0)));
    pack.add("ani/rotate_add/star.png", star(48, kGold));
    pack.add("ani/magnet/bolt.png", lightningBolt(60, 90));
    pack.add("ani/magnet/glow.png", radialLight(120, hex(0x9FD8FF)));
    // The closed and the open chest share one size, so the one can take the other's place.
    pack.add("ani/collect/chest.png", treasureChest(120, 110, false));
    pack.add("ani/collect/chest_open.png", treasureChest(120, 110, true));
    pack.add("ani/collect/rays.png", rays(200, kGold));
    pack.add("ani/collect/sparkle.png", spark(48, hex(0xFFE27A)));
    pack.add("ani/rewardvideo/square.png", jewel(jewelColour(6)));
    pack.add("ani/rewardvideo/arrows.png", rotateArrows(120, kWhite));
    pack.add("ani/activity/skeleton.png", drape(256, 256, hex(0xC0304A)));
    // The rules dialog's demonstration (a small board) and the result dialog's diamond.
    pack.add("ani/activity/dia_tips0.png", boardPanel(240));
    // The same drawing as "cells/activity_cell/level_gem_2.png", stored again under the name the
    // animation asks for.
    pack.add("ani/diamond_good/diamond.png", gem(2));
    pack.add("ani/diamond_good/diamond_grey.png", jewelDisabled());
    pack.add("ani/diamond_good/rays.png", rays(300, hex(0xFFF0B0)));
    pack.add("ani/diamond_good/spark.png", spark(48, hex(0xFFE27A)));

    // Language pictures of every language (LanguageArt).
    buildLanguagePictures(pack, fonts.dir());
}

// Names the members of each sheet from what the pack holds at this moment. A picture added later
// isn't seen by the prefix searches, so buildPictures has to be done first. The paths written by
// buildTexts match none of the prefixes used here, so its place in the order doesn't alter these
// sheets.
void buildSheets(Pack& pack) {
    // Collects the paths that begin with the prefix, in the pack's own order, and gives an empty
    // list when none does. The closing slash matters: "new_challenge/" leaves
    // "new_challenge_over/win_gold.png" out, which plain "new_challenge" would take in.
    auto all = [&pack](const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& entry : pack.pictures())
            if (entry.first.compare(0, prefix.size(), prefix) == 0)
                names.push_back(entry.first);
        return names;
    };
    // Takes the first list by value and appends to that copy, so the caller's list stays as it
    // was. Nothing is sorted and duplicates aren't removed, so the lists joined should have no
    // path in common.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    pack.sheet("plist/loading.plist",
               {"img/load/logo.png", "img/load/loading.png", "img/load/progress_f.png",
                "img/load/progress_b.png", "img/load/load_point.png", "img/load/load_point_grey.png",
                "new_common/bg_game_top.png", "new_common/bg_game_bottom.png"});
    // The cells and the praise banners share this sheet; the loop further down leaves the banners
    // out of the game sheet.
    pack.sheet("plist/common_ui.plist", join(all("cells/"), all("game/effect/")));
    pack.sheet("plist/new_common.plist",
               join(join({"new_common/mask.9.png", "new_common/tips_bg.png", "new_common/challenge_btn.png",
                          "new_common/challenge_btn_pressed.png", "new_common/circle_progress.png",
                          "img/load/Load.png", "img/load/loading_point.png"},
                         all("dialog/")),
                    all("quit/")));
    // The rest of game/ without the banners. The 12 in the comparison is the length of
    // "game/effect/" and has to change along with that text.
    std::vector<std::string> game;
    for (const auto& n : all("game/"))
        if (n.compare(0, 12, "game/effect/") != 0)
            game.push_back(n);
    pack.sheet("plist/new_ui.plist", join(game, all("rotate/")));
    pack.sheet("plist/new_ui_1.plist", join(all("over/"), all("rotate_ads_tip/")));
    pack.sheet("plist/new_ui_2.plist", all("new_ui/"));
    pack.sheet("plist/revive.plist", all("img/revive/"));
    pack.sheet("plist/policy.plist", all("terms_accept/"));
    pack.sheet("plist/new_home.plist", join(all("new_home/"), all("rate_intercept/")));
    pack.sheet("plist/new_challenge.plist", all("new_challenge/"));
    pack.sheet("plist/new_challenge_over.plist", all("new_challenge_over/"));
    // The cups of 2024 to 2030 go into one sheet with the stands and page numbers, while 2021 to
    // 2023 get a sheet each in the loop below. The page numbers are written out by name, so a
    // larger count in buildPictures needs more names here.
    pack.sheet("plist/cup.plist",
               join({"img/challenge/cup/cup_bg_0.png", "img/challenge/cup/cup_bot.png",
                     "img/challenge/cup/cup_bot_grey.png", "img/challenge/cup/page_num_1.png",
                     "img/challenge/cup/page_num_2.png", "img/challenge/cup/page_num_3.png",
                     "img/challenge/cup/page_num_4.png", "img/challenge/cup/page_num_5.png",
                     "img/challenge/cup/page_num_6.png", "img/challenge/cup/page_num_7.png",
                     "img/challenge/cup/page_num_8.png", "img/challenge/cup/page_num_9.png",
                     "img/challenge/cup/page_num_10.png"},
                    join(join(join(all("img/challenge/cup/cup2024/"), all("img/challenge/cup/cup2025/")),
                              join(all("img/challenge/cup/cup2026/"), all("img/challenge/cup/cup2027/"))),
                         join(join(all("img/challenge/cup/cup2028/"), all("img/challenge/cup/cup2029/")),
                              all("img/challenge/cup/cup2030/")))));
    for (int year = 2021; year <= 2023; ++year)
        pack.sheet("plist/cup" + std::to_string(year) + ".plist",
                   all("img/challenge/cup/cup" + std::to_string(year) + "/"));
    pack.sheet("plist/level_start_end.plist",
               join(all("activity_ui/"),
                    {"btn_activity_next.png", "btn_activity_next_pressed.png", "btn_restart.png",
                     "btn_restart_pressed.png", "level.png", "light_down_1.png", "light_down_2.png"}));
    pack.sheet("plist/level_enter.plist", {"activity_di.png", "activity_enter_di_4.png", "activity_lily.png",
                                           "activity_plant.png", "activity_time_4.png", "activity_snow.png",
                                           "activity_time_bg.png", "flowerf_1.png", "icon6.png"});
    // Gathers files that have no folder by the first part of their names.
    // "activity_ui/level_star.png" isn't taken by "level_" because the match is at the start of
    // the path, and "flowerf_1.png" isn't taken by "flower_".
    pack.sheet("img/activity_common.plist",
               join(join(all("level_"), all("reward_")),
                    join(all("flower_"), {"badge_stage_shadow.png", "guanghuan.png"})));
    // The tulips' and lilies' growing plant: a blossom and a number per phase.
    std::vector<std::string> phases = {"flower_n_road_6.png", "flower_flower.png"};
    // Adds 14 names to the two already there, for a sheet of 16. Those first two also begin with
    // "flower_", so they are in the activity_common sheet as well.
    for (int d = 0; d <= 6; ++d) {
        phases.push_back(fmt("f%d.png", d));
        phases.push_back(fmt("%d.png", d));
    }
    pack.sheet("img/activity_home_5.plist", phases);
    // The sheets of the skeletal animations, loaded by the loading view beside their descriptions.
    pack.sheet("ani/starsblast/starsblast0.plist", all("ani/starsblast/"));
    // The sheet's name differs from its folder's, so it can't be derived from the path; the same
    // holds for the next one.
    pack.sheet("ani/rotate_add/Starslight0.plist", all("ani/rotate_add/"));
    pack.sheet("ani/rewardvideo/anim_rotatedemo0.plist", all("ani/rewardvideo/"));
    buildLanguageSheets(pack);
}

// Builds every style as a copy of an earlier one with a few fields changed, so the order of the
// statements matters: a field set on gold before the copies are made reaches all of them, and one
// set afterwards doesn't reach white or the styles made from it.
void buildTexts(Pack& pack, const Fonts& fonts) {
    TextStyle gold;
    gold.face = fonts.display();
    gold.size = 40;
    gold.top = hex(0xFFF6B8);
    gold.bottom = hex(0xFFB020);
    gold.outline = hex(0x5A2A00);
    gold.outlineWidth = 3;
    gold.shadowOffset = 2;
    // Takes over the face, size 40, outline width 3 and shadow offset 2 from gold and replaces
    // just the three colours.
    TextStyle white = gold;
    white.top = kWhite;
    white.bottom = hex(0xDCD6FF);
    white.outline = hex(0x2A1E70);

    // Character maps: glyph cells of a fixed size, the sizes the game lays them out with.
    const std::string slashDigits = "/0123456789", digits = "0123456789";
    // Both strings have 11 characters and must stay equally long, since the sixth argument of
    // charMap gives what is drawn for the character at the same place. In ASCII the "/" stands
    // directly before "0", so slashDigits is an unbroken run of codes.
    const std::string plusDigits = "+0123456789";  // the "/" cell of the added-points maps is a plus
    pack.charMap("img/num_score_add.png", slashDigits, 36, 52, gold, plusDigits);
    // Returns a copy of gold with other colours and leaves gold itself alone. It reads gold at the
    // time of the call, so gold must be complete before the first use and stay unchanged after it.
    // The arguments are top, bottom and outline, the same order as in the banners whose colours
    // some of these calls repeat.
    auto tinted = [&gold](uint32_t top, uint32_t bottom, uint32_t outline) {
        TextStyle s = gold;
        s.top = hex(top);
        s.bottom = hex(bottom);
        s.outline = hex(outline);
        return s;
    };
    pack.charMap("img/num_score_add_good.png", slashDigits, 36, 52, tinted(0xD8FFB0, 0x3CC75A, 0x0F4A1F),
                 plusDigits);
    pack.charMap("img/num_score_add_great.png", slashDigits, 36, 52, tinted(0xC8F2FF, 0x3D8BFF, 0x0E2C66),
                 plusDigits);
    pack.charMap("img/num_score_add_perfect.png", slashDigits, 36, 52, tinted(0xFFD0F6, 0xD33CC8, 0x4E0F58),
                 plusDigits);
    pack.charMap("img/num_score_add_pamazing.png", slashDigits, 36, 52, tinted(0xFFF3A0, 0xFF9D1C, 0x6A2A00),
                 plusDigits);
    pack.charMap("img/num_score.png", digits, 28, 41, white);
    // For the smallest cells, 21 x 26: a thinner outline and a smaller shadow leave more room for
    // the digit's own shape.
    TextStyle small = white;
    small.outlineWidth = 2;
    small.shadowOffset = 1;
    pack.charMap("img/num_rotate.png", digits, 21, 26, small);
    pack.charMap("img/num_activity_on.png", digits, 30, 40, gold);
    // The muted partner of gold. It keeps the outline and shadow widths, so num_activity_off
    // matches num_activity_on in cell size and weight.
    TextStyle grey = white;
    grey.top = hex(0xD0D3DE);
    grey.bottom = hex(0x8B90A3);
    grey.outline = hex(0x3A3E52);
    pack.charMap("img/num_activity_off.png", digits, 30, 40, grey);

    // Bitmap fonts.
    // "d", "h" and "m" write the level map's time left ("3d4h").
    const std::string chars = " 0123456789/*.%:+-xXSdhm";
    pack.bitmapFont("img/Jl_num.fnt", chars, gold);
    pack.bitmapFont("img/level_finish.fnt", chars, white);
    // An ordinary day is flat, with neither outline nor shadow, and dayOn below keeps both. Size
    // 34 is set on each of the two separately, so change them together to keep the days equally
    // large.
    TextStyle day = white;
    day.size = 34;
    day.outlineWidth = 0;
    day.shadowOffset = 0;
    day.top = hex(0xB8BCD0);
    day.bottom = hex(0x9095AE);
    pack.bitmapFont("img/num_day.fnt", chars, day);
    TextStyle dayOn = white;
    dayOn.size = 34;
    pack.bitmapFont("img/num_day_on.fnt", chars, dayOn);
    pack.bitmapFont("img/num_year.fnt", chars, gold);
    pack.bitmapFont("img/num_year_no.fnt", chars, grey);
    // The four level fonts share their characters and differ in colour: green, grey, gold and
    // white.
    pack.bitmapFont("img/num_level_1.fnt", chars, tinted(0xD8FFB0, 0x3CC75A, 0x0F4A1F));
    pack.bitmapFont("img/num_level_2.fnt", chars, grey);
    pack.bitmapFont("img/num_level_3.fnt", chars, gold);
    pack.bitmapFont("img/num_level_4.fnt", chars, white);
    pack.bitmapFont("img/sz_guanka_1.fnt", chars, gold);
    pack.bitmapFont("img/sz_guanka_2.fnt", chars, grey);
}

// Paints a sheet from pictures already in the pack, which it doesn't change, and writes it as a
// PNG. It belongs at the end, after buildPictures and buildTexts, because a path that isn't found
// is left out without a message. It returns false if the file can't be opened or fewer bytes than
// expected are written; in the second case a partial file stays behind.
bool writePreview(const Pack& pack, const std::string& file) {
    // Three panels: the game screen, the splash screen with a dialog over it, and loose parts.
    const int W = 720 * 2 + 700, H = 1280;
    // The sheet is 2140 x 1280: the game screen takes x = 0 to 720, the splash screen 720 to 1440
    // and the loose parts the last 700. What is drawn later covers what was drawn before, so the
    // calls go from back to front.
    Picture sheet(W, H);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.36);
    cairo_paint(cr);
    // Puts the picture's upper left corner at (x, y). The shift comes before the scale, so x and y
    // are pixels of the sheet whatever the scale is, and the restore keeps the scale from reaching
    // the next picture.
    auto put = [&](const std::string& path, double x, double y, double scale) {
        const Picture* p = pack.find(path);
        if (!p)
            return;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, p->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // Centred on (cx, cy), as the game anchors most pictures.
    auto centred = [&](const std::string& path, double cx, double cy, double scale) {
        // Looked up here for its size; put looks it up again to draw it. Half the scaled size is
        // taken off on each axis: a 64-pixel picture at scale 0.5 centred on (280, 196) starts at
        // (264, 180).
        const Picture* p = pack.find(path);
        if (p)
            put(path, cx - p->width() * scale / 2, cy - p->height() * scale / 2, scale);
    };
    // The backdrop shared by both screens. The bottom decoration is placed by its height of 220,
    // so it ends at the sheet's lower edge.
    auto screen = [&](double ox) {
        put("img/bg_game.jpg", ox, 0, 1.0);
        put("new_common/bg_game_top.png", ox, 0, 1.0);
        put("new_common/bg_game_bottom.png", ox, 1280 - 220, 1.0);
    };

    screen(0);
    put("img/board/top_bg.png", 10, 60, 1.0);
    put("game/score_bg.png", 230, 80, 1.0);
    put("game/best_bg.png", 250, 166, 1.0);
    centred("game/cup.png", 280, 196, 0.5);
    put("game/btn_pause.png", 40, 90, 1.0);
    put("game/btn_voice_on.png", 590, 90, 1.0);
    put("img/board/board.png", 15, 250, 1.0);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // The first 15 is where the board begins and the second its border, then 66 per cell;
            // y starts from the board's top at 250. The last cell begins at x = 624 and ends at
            // 690, which leaves 15 of border before the board's right edge at 705.
            double x = 15 + 15 + c * 66, y = 250 + 15 + r * 66;
            put("cells/bg.png", x, y, 1.0);
            // A fixed pattern that looks mixed. In the lower five rows a cell gets a jewel when n
            // is below 8, in colours 1 to 7, with n = 7 going back to colour 1. For r = 5, c = 0
            // it is 35 % 11 = 2: jewel 3, and a star on top of it.
            int n = (r * 7 + c * 3) % 11;
            if (r >= 5 && n < 8)
                put("cells/v1/jewel_" + std::to_string(1 + n % 7) + ".png", x, y, 1.0);
            if (r >= 5 && n == 2)
                put("cells/v1/stars.png", x, y, 1.0);
            if (r == 9 && c == 4)
                put("cells/break_ice_2.png", x, y, 1.0);
            if (r == 3 && c >= 3 && c <= 5)
                put("cells/guide.png", x, y, 1.0);
        }
    put("img/board/touch_bg.png", 0, 960, 1.0);
    // Three pieces of three jewels in colours 2, 4 and 6, spaced 200 apart with cells of 40. The
    // middle piece is a straight row; in the other two the second jewel sits 40 lower. The scale
    // 40 / 64 fits a 64-pixel jewel to the smaller cell.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            put("cells/v1/jewel_" + std::to_string(2 + k * 2) + ".png", 90 + k * 200 + i * 40,
                1060 + (k == 1 ? i * 0 : (i % 2) * 40), 40.0 / 64);
    // Disc, ring and icon share one centre and are drawn in this order so that the icon ends on
    // top.
    centred("rotate/bg.png", 640, 1180, 1.0);
    centred("rotate/outer.png", 640, 1180, 1.0);
    centred("rotate_ads_tip/pic_rotate.png", 640, 1180, 0.5);
    centred("game/effect/great.png", 360, 560, 0.9);
    put("img/num_score_add.png", 200, 660, 1.0);

    // Splash with a dialog.
    const double sx = 720;
    screen(sx);
    centred("img/load/logo.png", sx + 360, 464, 1.0);
    centred("img/load/progress_b.png", sx + 360, 809, 1.0);
    // The fill is placed by its corner, half of 480 and half of 36 away from the centre, which is
    // the same spot the background was centred on.
    put("img/load/progress_f.png", sx + 360 - 240, 809 - 18, 1.0);
    centred("img/load/loading.png", sx + 360, 889, 1.0);
    for (int k = 0; k < 5; ++k)
        centred(k < 3 ? "img/load/load_point.png" : "img/load/load_point_grey.png", sx + 160 + 100 * k, 1000,
                1.0);
    // Darkens the upper 560 pixels of the splash screen. It has to come after the logo, which it
    // dims, and before the dialog, which stays bright; the progress bar at 809 and the points lie
    // below it.
    cairo_rectangle(cr, sx, 0, 720, 560);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    centred("img/bg_dialog_small.png", sx + 360, 300, 1.0);
    centred("dialog/title_bg.png", sx + 360, 110, 1.0);
    centred("dialog/close.png", sx + 640, 120, 1.0);
    // The two answers are 260 wide and centred at 220 and 500, so they cover 90 to 350 and 370 to
    // 630 with a gap of 20 between them.
    centred("quit/btn_playon.png", sx + 220, 420, 1.0);
    centred("quit/btn_quit.png", sx + 500, 420, 1.0);
    centred("img/revive/pic.png", sx + 360, 260, 0.9);

    // The loose parts flow from left to right and then down, beginning 10 pixels inside the third
    // panel, which starts at 1440.
    double x = 1450, y = 10;
    const char* parts[] = {"game/effect/good.png",
                           "game/effect/perfect.png",
                           "game/effect/amazing.png",
                           "img/revive/btn_revive.png",
                           "game/btn_home.png",
                           "game/btn_home_pressed.png",
                           "game/btn_refresh.png",
                           "game/btn_voice_off.png",
                           "game/btn_challenge.png",
                           "img/num_score.png",
                           "img/num_rotate.png",
                           "img/Jl_num.png",
                           "cells/v1/jewel_disable.png",
                           "cells/v1/stars_disable.png",
                           "cells/break_ice_1.png",
                           "cells/break_ice_3.png",
                           "cells/activity_cell/level_gem_1.png",
                           "cells/activity_cell/level_gem_2.png",
                           "cells/activity_cell/level_gem_5.png",
                           "game/new_best/crown.png",
                           "over/title_english.png",
                           "rotate/magnet_icon.png",
                           "over/new_best_wing_left.png",
                           "over/new_best_cup.png",
                           "new_ui/collect_box.png",
                           "img/revive/3.png",
                           "img/revive/time_circle.png",
                           "game/new_best/label.png"};
    double rowH = 0;
    for (const char* path : parts) {
        // Skipped before any position is moved, so a missing picture leaves no gap in the row.
        const Picture* p = pack.find(path);
        if (!p)
            continue;
        // Wide pictures are shrunk to 330 and smaller ones are never enlarged. Two of full width
        // still fit side by side: 330 + 10 + 330 = 670 of the 680 between 1450 and 2130. The
        // 480-wide "GAME OVER" gets a scale of 0.6875.
        double s = p->width() > 330 ? 330.0 / p->width() : 1.0;
        // Checked before drawing, so a part that would cross the right margin starts a new row.
        // The row moves down by the tallest part of the row just finished, and rowH starts again
        // from 0.
        if (x + p->width() * s > W - 10) {
            x = 1450;
            y += rowH + 10;
            rowH = 0;
        }
        put(path, x, y, s);
        x += p->width() * s + 10;
        rowH = std::fmax(rowH, p->height() * s);
    }
    std::vector<unsigned char> png = sheet.encodePng();
    // Binary mode is needed because PNG data holds bytes that look like line ends, which text mode
    // changes on some platforms.
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    std::fclose(f);
    return ok;
}

}  // namespace assetgen
