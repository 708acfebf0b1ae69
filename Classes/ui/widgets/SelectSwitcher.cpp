/*
 * Shows one of two pictures by asking the check callback and setting the frame that matches its
 * answer. One create swaps the button's own frame through updateSelectView; the other keeps a back
 * picture and swaps a child sign through updateSignSelectView. Both updates ask afresh, so a value
 * from setIsSelected lasts only until the next one.
 */
#include "ui/widgets/SelectSwitcher.h"

#include "engine/SpriteFrameCache.h"

SelectSwitcher* SelectSwitcher::create(const std::string& selectFrame, const std::string& nonSelectFrame,
                                       CheckCallback check, Callback click, EClickEffect effect) {
    auto* s = eng::makeAutoreleased<SelectSwitcher>();
    if (!s)
        return nullptr;
    s->setPicture(eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(nonSelectFrame));
    s->setUp(std::move(click), effect);
    s->selectPNG = selectFrame;
    s->nonSelectPNG = nonSelectFrame;
    s->checkCallback = std::move(check);
    // Has to follow the storing of the check callback, since without one the update returns early.
    s->updateSelectView();
    return s;
}

SelectSwitcher* SelectSwitcher::create(const std::string& backFrame, const std::string& selectSignFrame,
                                       const std::string& nonSelectSignFrame, CheckCallback check,
                                       Callback click, EClickEffect effect) {
    auto* s = eng::makeAutoreleased<SelectSwitcher>();
    if (!s)
        return nullptr;
    s->setPicture(eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(backFrame));
    s->setUp(std::move(click), effect);
    s->selectPNG = selectSignFrame;
    s->nonSelectPNG = nonSelectSignFrame;
    s->checkCallback = std::move(check);
    s->updateSignSelectView();
    return s;
}

void SelectSwitcher::updateSelectView() {
    if (!checkCallback)
        return;
    isSelected = checkCallback(this);
    // Setting the frame directly, not through setPicture, keeps a scaled hit area.
    setSpriteFrame(
        eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(isSelected ? selectPNG : nonSelectPNG));
}

void SelectSwitcher::updateSignSelectView() {
    if (!checkCallback)
        return;
    isSelected = checkCallback(this);
    // The sign is made on the first update and found by name later, so there is one child.
    auto* sign = dynamic_cast<eng::Sprite*>(getChildByName("SelectSign"));
    if (!sign) {
        sign = eng::Sprite::create();
        sign->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(sign, 1, "SelectSign");
    }
    sign->setSpriteFrame(
        eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(isSelected ? selectPNG : nonSelectPNG));
}
