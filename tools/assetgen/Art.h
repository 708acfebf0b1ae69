#pragma once
// The game's pictures, drawn from primitives. Each function returns a new picture; the catalogue
// decides the paths.

#include <memory>
#include <string>

#include "Draw.h"
#include "Picture.h"

namespace assetgen {

using Pic = std::unique_ptr<Picture>;

// The jewel colours of the first skin, in file-number order (1 = red ... 7 = purple).
Rgb jewelColour(int fileNum);
constexpr int kJewelColours = 7;

// Squares (64 x 64).
Pic jewel(const Rgb& base);
Pic jewelDisabled();
Pic starOverlay(bool disabled);
Pic emptyCell();
Pic guideCell();
Pic iceOverlay(int layers);
Pic jewelShadow();
Pic gem(int fileNum);
Pic gemEffect();

// Glows, stars and banners.
Pic radialLight(int size, const Rgb& c);
Pic rays(int size, const Rgb& c);
// A slanted band of light for the sweeps over buttons.
Pic sweepBand(int w, int h, const Rgb& c);
Pic star(int size, const Rgb& c);
Pic banner(const std::string& text, cairo_font_face_t* face, const Rgb& top, const Rgb& bottom,
           const Rgb& outline);
Pic label(int w, int h, const std::string& text, cairo_font_face_t* face, double size, const Rgb& top,
          const Rgb& bottom, const Rgb& outline, double outlineWidth);

// Panels and buttons.
Pic panel(int w, int h, double radius, const Rgb& top, const Rgb& bottom, const Rgb& border,
          double borderWidth, double alpha = 1.0);
// A speech bubble: a panel over the upper (h - tailHeight) pixels with a tail down to (tailX, h - 2).
Pic tipBubble(int w, int h, int tailHeight, double tailX, const Rgb& top, const Rgb& bottom,
              const Rgb& border);
enum class Icon {
    None,
    Pause,
    Play,
    Home,
    Refresh,
    SoundOn,
    SoundOff,
    Close,
    Video,
    Cup,
    Crown,
    Star,
    Magnet,
    Rotate,
    Hand,
    Calendar,
    Share,
    Ranking,
    Check,
    Book,
    Plus
};
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, const Rgb& c);
Pic roundButton(int size, const Rgb& base, Icon icon, bool pressed);
Pic pillButton(int w, int h, const Rgb& base, const std::string& text, cairo_font_face_t* face, Icon icon,
               bool pressed);
Pic iconOnly(int size, Icon icon, const Rgb& c);
Pic ring(int size, double width, const Rgb& c, double alpha);
// A loading spinner: a faint ring with a three-quarter arc fading towards its tail.
Pic spinner(int size, double width, const Rgb& c);
Pic progressBar(int w, int h, bool fill);
Pic dot(int size, const Rgb& c, bool lit);

// Full-screen and large pieces.
Pic gameBackground(int w, int h, const Rgb& top, const Rgb& bottom, uint32_t seed);
Pic boardPanel(int size);
Pic topBar(int w, int h);
Pic trayPanel(int w, int h);
Pic edgeDecoration(int w, int h, bool top);
Pic logo(cairo_font_face_t* face);

// Effect pictures: particle textures and the parts of the skeletal animations.
Pic jewelFragment(const Rgb& base);  // 32 x 32, a shard of a square's stone
Pic spark(int size, const Rgb& c);
Pic lightningBolt(int w, int h);
Pic treasureChest(int w, int h, bool open);
Pic rotateArrows(int size, const Rgb& c);
Pic drape(int w, int h, const Rgb& c);

}  // namespace assetgen
