/*
 * Draws a level as a star on a tile: the state picks the star and the digits, and the number is
 * moved down after apply has set the look.
 */
#include "activity/LevelItemPlant.h"

#include "engine/Label.h"
#include "engine/Ref.h"

LevelItemPlant* LevelItemPlant::create() {
    return eng::makeAutoreleased<LevelItemPlant>();
}

void LevelItemPlant::refreshUIByLevel(int current, int count) {
    if (!beginRefresh(current, count))
        return;
    Look look;
    if (special_) {
        look = specialLook("reward_shadow.png");
    } else {
        look.bg = "reward_bg.png";
        look.icon = state_ == State::Won       ? "level_1.png"
                    : state_ == State::Current ? "level_3.png"
                                               : "level_2.png";
        // Won and current levels share the "on" digits; the current one is told apart by its star
        // and hover.
        look.numberFont = state_ == State::Locked ? "img/num_activity_off.png" : "img/num_activity_on.png";
        look.hover = state_ == State::Current;
    }
    apply(look);
    // The number sits on the tile below the star.
    if (getNumber())
        getNumber()->setPosition(0.f, -34.f);
}
