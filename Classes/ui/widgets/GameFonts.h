#pragma once
// The game's display face: bold and rounded, for button titles, screen titles and numbers. The
// asset pack ships it (the same face its label pictures and digit maps are drawn in); body text
// keeps the face that covers every script.

namespace GameFonts {
constexpr const char* kDisplay = "fonts/display.otf";
}  // namespace GameFonts
