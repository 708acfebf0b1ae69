/*
 * Picks a level button's picture and number font from its state; beginRefresh decides whether
 * there is anything to draw and apply puts the finished Look on the item.
 */
#include "activity/LevelItemCommon.h"

#include "engine/Ref.h"

LevelItemCommon* LevelItemCommon::create() {
    return eng::makeAutoreleased<LevelItemCommon>();
}

void LevelItemCommon::refreshUIByLevel(int current, int count) {
    if (!beginRefresh(current, count))
        return;
    Look look;
    // Tested before the state, so a special level takes none of the number fonts chosen below.
    if (special_) {
        look = specialLook("badge_stage_shadow.png");
    } else if (state_ == State::Won) {
        look.icon = "level_btn_1.png";
        look.numberFont = "img/num_level_1.fnt";
    } else if (state_ == State::Current) {
        look.icon = "level_btn_3.png";
        look.numberFont = "img/num_level_3.fnt";
        look.bg = "level_btn_3_1.png";
        look.bgScale = 3.f;
        look.hover = true;
    } else {
        look.icon = "level_btn_2.png";
        look.numberFont = "img/num_level_2.fnt";
    }
    apply(look);
}
