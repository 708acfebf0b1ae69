#pragma once
// The pieces of the in-game pause menu that the classic score bar (NewGameTopLayer) and the
// activity level bar (GameTopBaseDialog) share: the pause switch, the sound switch and the menu's
// animations. Each bar keeps what it slides and where its items rest; these give it the same
// switches and the same motion, tagged with the bar's own tag so a new tap stops what still runs.

#include <functional>

#include "engine/Geometry.h"

namespace eng {
class Action;
class Ref;
}  // namespace eng
class SelectSwitcher;

namespace PauseMenu {

// The pause switch shows "pause" while the menu is closed and "resume" while it is open
// (`isOpen`); a tap runs `onTap` and then shows the new state.
SelectSwitcher* createPauseSwitch(std::function<bool()> isOpen, std::function<void(eng::Ref*)> onTap);
// One switch for both: music and effects are turned on or off together; it shows the music's state.
SelectSwitcher* createSoundSwitch();

// A part of the bar slides off to `to` (0.1 s).
eng::Action* slideAway(const eng::Vec2& to, int tag);
// And back to `rest`, 0.05 s after the items start to shrink.
eng::Action* slideBack(const eng::Vec2& rest, int tag);
// A menu item grows in (from a scale the caller sets, 0.01) while it moves `overshoot` to the left
// of `rest`, then settles at `rest`.
eng::Action* growIn(const eng::Vec2& rest, float overshoot, int tag);
// A menu item shrinks away (0.1 s); `after` then hides it.
eng::Action* shrinkAway(std::function<void()> after, int tag);

}  // namespace PauseMenu
