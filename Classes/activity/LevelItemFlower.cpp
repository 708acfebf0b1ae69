/*
 * Draws a level as a blossom with its number and keeps a small extra flower for won levels. init
 * creates that flower hidden; a refresh applies the Look for the state and then shows or hides the
 * flower at once, while showAppearFlower with animate set lets it grow in.
 */
#include "activity/LevelItemFlower.h"

#include "engine/Actions.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace {
// The garden's three blossoms take turns beside the won levels.
const char* flowerPicture(int level) {
    static const char* const kFlowers[] = {"flower_flower.png", "flower_flower_2.png", "flower_flower_3.png"};
    // Levels below 1 count as 0, since a negative remainder would index before the table. Level 4
    // gives 4 % 3 = 1, the second picture.
    return kFlowers[(level > 0 ? level : 0) % 3];
}
}  // namespace

LevelItemFlower* LevelItemFlower::create() {
    return eng::makeAutoreleased<LevelItemFlower>();
}

bool LevelItemFlower::init() {
    if (!LevelItem::init())
        return false;
    flower_ = eng::Sprite::create();
    if (!flower_)
        return false;
    flower_->setName("flower");
    flower_->setPosition(-58.f, -40.f);
    flower_->setScale(0.6f);
    flower_->setVisible(false);
    addChild(flower_, -2);
    return true;
}

void LevelItemFlower::refreshUIByLevel(int current, int count) {
    if (!beginRefresh(current, count)) {
        // Hides a flower that an earlier refresh may have left showing.
        showAppearFlower(false, false);
        return;
    }
    Look look;
    if (special_) {
        look = specialLook("reward_shadow.png");
    } else if (state_ == State::Won) {
        look.icon = "flower_btn_2.png";
        look.numberFont = "img/sz_guanka_1.fnt";
    } else if (state_ == State::Current) {
        look.icon = "flower_btn_2.png";
        look.numberFont = "img/sz_guanka_1.fnt";
        look.bg = "flower_btn_2_1.png";
        look.bgScale = 1.6f;
        look.hover = true;
    } else {
        look.icon = "flower_btn_2_an.png";
        look.numberFont = "img/sz_guanka_2.fnt";
    }
    apply(look);
    showAppearFlower(state_ == State::Won, false);
}

void LevelItemFlower::showAppearFlower(bool show, bool animate) {
    if (!flower_)
        return;
    // A growth still running would go on changing the scale that is set below.
    flower_->stopAllActions();
    flower_->setVisible(show);
    if (!show)
        return;
    setLevelMapPicture(flower_, flowerPicture(level_));
    flower_->setScale(animate ? 0.f : 0.6f);
    if (animate)
        flower_->runAction(eng::EaseOut::create(eng::ScaleTo::create(0.4f, 0.6f), 2.f));
}
