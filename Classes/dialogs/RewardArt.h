#pragma once
// The pictures and buttons the reward dialogs are built from: a frame of the loaded sheets where
// there is one, else the loose picture of that path. A missing picture is logged (naming the
// dialog) and answered with null, so the dialog is built without that one piece.

#include <string>

#include "engine/Geometry.h"
#include "ui/widgets/MySprite.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace RewardArt {

eng::Sprite* picture(const std::string& name, const char* who);
MySprite* button(const std::string& name, MySprite::Callback cb, EClickEffect effect, const char* who);
// The video-mode word of the analytics and the ad context: "challengemode", "activity" or
// "classicmode" by the running game mode.
const char* videoMode();
// The warm paper behind a dialog's dark words, `size` large, centred on `at` in `parent`; logged and
// left out when the picture is missing.
void addPaper(eng::Node* parent, const eng::Vec2& at, const eng::Size& size, int z, const char* who);
// An icon and a caption side by side, centred as a pair on `onto`'s middle with `gap` between them.
void placePair(eng::Node* onto, eng::Sprite* icon, eng::Sprite* caption, float gap);

}  // namespace RewardArt
