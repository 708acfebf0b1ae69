#pragma once
// The backdrop every full-screen view shares: the background picture scaled to cover the screen,
// and the top and bottom frames of the common sheet, each only when its frame is loaded.

#include "engine/Geometry.h"

namespace eng {
class Node;
}

// Adds the backdrop to `parent` (a screen of `size`): the picture at draw order 0, the two frames
// at `framesZOrder`.
void addScreenBackground(eng::Node* parent, const eng::Size& size, int framesZOrder);
