/*
 * Draws one level button on three child sprites and an optional number label. beginRefresh turns
 * the level and the player's progress into a state and a reward, specialLook builds a Look from
 * those fields, and apply puts a Look on the children, so they must run in that order. An item can
 * be refreshed again for another level, so these steps replace what the last refresh left.
 */
#include "activity/LevelItem.h"

#include <cstdio>

#include "activity/ActivityConfigMgr.h"
#include "activity/LevelItemCommon.h"
#include "activity/LevelItemFlower.h"
#include "activity/LevelItemPlant.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr const char* kHoverPicture = "level_hover.png";
// Tags the bob so that it can be stopped without touching other actions on the marker.
constexpr int kHoverAction = 7101;
constexpr int kCharMapWidth = 30, kCharMapHeight = 40;

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a longer tail the unsigned subtraction would wrap round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

bool setLevelMapPicture(eng::Sprite* sprite, const std::string& name) {
    if (!sprite || name.empty())
        return false;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::get().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
        return true;
    }
    if (eng::FileUtils::get().isFileExist(name)) {
        sprite->setTexture(name);
        return true;
    }
    eng::logWarning("LevelItem: no picture \"%s\" (frame or file)", name.c_str());
    return false;
}

LevelItem* LevelItem::createForTheme(int theme, int activityId) {
    LevelItem* item = nullptr;
    if (theme == 4)
        item = LevelItemFlower::create();
    else if (theme == 5 || theme == 6)
        item = LevelItemPlant::create();
    else
        item = LevelItemCommon::create();
    // The id has to be in place before a refresh, because beginRefresh looks up special levels by
    // it.
    if (item)
        item->setActivityId(activityId);
    return item;
}

bool LevelItem::init() {
    if (!eng::Node::init())
        return false;
    setCascadeOpacityEnabled(true);
    bg_ = eng::Sprite::create();
    icon_ = eng::Sprite::create();
    hover_ = eng::Sprite::create();
    if (!bg_ || !icon_ || !hover_)
        return false;
    bg_->setName("bg");
    icon_->setName("icon");
    hover_->setName("hover");
    addChild(bg_, -1);
    addChild(icon_, 0);
    addChild(hover_, 2);
    // Stays hidden until beginRefresh accepts a level.
    setVisible(false);
    return true;
}

void LevelItem::setItemLevelAndRefreshUI(int level, int current, int count) {
    setLevel(level);
    setName("level_item_" + std::to_string(level));
    refreshUIByLevel(current, count);
}

// Reads state_ and rewardId_, so it is valid only after beginRefresh returned true. Reward 3 gives
// "reward_3.png"; numberFont stays empty, which makes apply remove any number.
LevelItem::Look LevelItem::specialLook(const char* shadow) const {
    Look look;
    look.icon = "reward_" + std::to_string(rewardId_) + ".png";
    look.bg = shadow;
    look.hover = state_ == State::Current;
    look.grey = state_ != State::Won;
    return look;
}

bool LevelItem::beginRefresh(int current, int count) {
    special_ = false;
    rewardId_ = 0;
    if (level_ < 1 || level_ > count) {
        state_ = State::Hidden;
        setVisible(false);
        hover_->stopActionByTag(kHoverAction);
        return false;
    }
    setVisible(true);
    // With current 7, level 6 is Won, 7 is Current and 8 is Locked.
    state_ = level_ < current ? State::Won : level_ == current ? State::Current : State::Locked;
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    special_ = mgr->isSpecialLevel(activityId_, level_);
    rewardId_ = special_ ? mgr->getSpecialRewardId(activityId_, level_) : 0;
    return true;
}

void LevelItem::apply(const Look& look) {
    iconPicture_ = look.icon;
    bgPicture_ = look.bg;
    // The icon picture goes on before the marker starts, since startHover measures the icon's
    // height.
    icon_->setVisible(setLevelMapPicture(icon_, look.icon));
    bg_->setVisible(!look.bg.empty() && setLevelMapPicture(bg_, look.bg));
    bg_->setScale(look.bgScale);
    setNumber(look.numberFont);
    setBgGrayStatus(look.grey);
    hover_->stopActionByTag(kHoverAction);
    hover_->setVisible(look.hover);
    if (look.hover)
        startHover();
}

void LevelItem::setNumber(const std::string& font) {
    // A label is tied to its font, so another font, or none, drops it; the same font keeps the
    // label and only changes its text.
    if (font != numberFont_ && number_) {
        number_->removeFromParent();
        number_ = nullptr;
    }
    numberFont_ = font;
    if (font.empty())
        return;
    const std::string text = std::to_string(level_);
    if (!number_) {
        number_ = endsWith(font, ".fnt")
                      ? eng::Label::createWithBMFont(font, text)
                      : eng::Label::createWithCharMap(font, kCharMapWidth, kCharMapHeight, '0');
        if (!number_)
            return;
        number_->setName("num");
        number_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(number_, 1);
    }
    number_->setString(text);
}

void LevelItem::startHover() {
    // The name is remembered only after a successful load, so a failed one is tried again at the
    // next start.
    if (hoverPicture_.empty() && setLevelMapPicture(hover_, kHoverPicture))
        hoverPicture_ = kHoverPicture;
    const float iconHalf = icon_->getContentSize().height * icon_->getScaleY() / 2.f;
    const eng::Vec2 top(0.f, kHoverGap + iconHalf);
    // MoveBy is relative and a stopped bob can leave the marker midway, so each start resets it.
    // An unscaled icon 80 high puts it at 30 + 40 = 70, and it bobs between 70 and 40.
    hover_->setPosition(top);
    auto* down = eng::EaseIn::create(eng::MoveBy::create(kHoverHalfPeriod, eng::Vec2(0.f, -kHoverDrop)), 2.f);
    auto* up = eng::EaseOut::create(eng::MoveBy::create(kHoverHalfPeriod, eng::Vec2(0.f, kHoverDrop)), 2.f);
    if (!down || !up)
        return;
    auto* bob = eng::RepeatForever::create(eng::Sequence::create(down, up));
    if (!bob)
        return;
    bob->setTag(kHoverAction);
    hover_->runAction(bob);
}

void LevelItem::setBgGrayStatus(bool grey) {
    // Greys the icon and background only; the number and marker keep their colours.
    grey_ = grey;
    icon_->setGrey(grey);
    bg_->setGrey(grey);
}

eng::Vec2 LevelItem::getIconPtInWorld() const {
    return icon_->convertToWorldSpace(
        eng::Vec2(icon_->getContentSize().width / 2.f, icon_->getContentSize().height / 2.f));
}

void LevelItem::showAppearFlower(bool, bool) {}
