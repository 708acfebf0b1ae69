/*
 * Draws a bar from two stacked progress displays, of which only the fill follows the value.
 * initWith builds both, sizes the bar and sets the direction; setPercentage and the two animations
 * then act on the fill, passing their values through clampPercent. Both layers are null until
 * initWith has run, so a bar has to come from create before its other methods are used.
 */
#include "ui/widgets/vokUIProgressBar.h"

#include "engine/Actions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/widgets/UiHelpers.h"

vokUIProgressBar* vokUIProgressBar::create(const std::string& fillPicture, const std::string& backPicture) {
    auto* bar = eng::makeAutoreleased<vokUIProgressBar>();
    if (!bar || !bar->initWith(fillPicture, backPicture))
        return nullptr;
    return bar;
}

bool vokUIProgressBar::initWith(const std::string& fillPicture, const std::string& backPicture) {
    eng::Sprite* backSprite = vok_CreateSprite(backPicture, false);
    eng::Sprite* fillSprite = vok_CreateSprite(fillPicture, false);
    back = eng::ProgressTimer::create(backSprite);
    fill = eng::ProgressTimer::create(fillSprite);
    if (!back || !fill)
        return false;
    // A bar without a back picture (an empty name) is as big as its fill.
    eng::Size size = backSprite->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f)
        size = fillSprite->getContentSize();
    setContentSize(size);
    for (eng::ProgressTimer* p : {back, fill}) {
        p->setType(eng::ProgressTimer::Type::Bar);
        p->setPosition(size.width / 2, size.height / 2);
    }
    back->setPercentage(100.f);
    fill->setPercentage(0.f);
    addChild(back, 0);
    addChild(fill, 1);
    setDirection(PROGRESS_LEFT_TO_RIGHT);
    return true;
}

void vokUIProgressBar::setPercentage(float percent) {
    fill->setPercentage(clampPercent(percent));
}

float vokUIProgressBar::getPercentage() const {
    return fill->getPercentage();
}

// rate picks the axis that changes, x for the horizontal directions and y for the vertical ones,
// and mid the point that stays put along it: for right to left, x = 1 holds the right edge. An
// unknown value is drawn left to right.
void vokUIProgressBar::setDirection(eProgressDirection d) {
    direction = d;
    eng::Vec2 rate, mid;
    switch (d) {
        case PROGRESS_RIGHT_TO_LEFT:
            rate = eng::Vec2(1, 0);
            mid = eng::Vec2(1, 0);
            break;
        case PROGRESS_BOTTOM_TO_TOP:
            rate = eng::Vec2(0, 1);
            mid = eng::Vec2(0, 1);
            break;
        case PROGRESS_TOP_TO_BOTTOM:
            rate = eng::Vec2(0, 1);
            mid = eng::Vec2(0, 0);
            break;
        case PROGRESS_LEFT_TO_RIGHT:
        default:
            rate = eng::Vec2(1, 0);
            mid = eng::Vec2(0, 0);
            break;
    }
    for (eng::ProgressTimer* p : {back, fill}) {
        p->setBarChangeRate(rate);
        p->setMidpoint(mid);
    }
}

void vokUIProgressBar::setProgressColor(const eng::Color3B& color) {
    // Only the fill is tinted; the back keeps its own colour.
    fill->setColor(color);
    if (fill->getSprite())
        fill->getSprite()->setColor(color);
}

void vokUIProgressBar::setAnchorPoint(const eng::Vec2& anchor) {
    eng::Node::setAnchorPoint(anchor);
}

void vokUIProgressBar::animToVal(float duration, float toPercent) {
    // An older animation would go on writing the percentage alongside the new one. The new one
    // starts from the value shown now, and a target of 150 runs to 100.
    fill->stopAllActions();
    fill->runAction(eng::ProgressTo::create(duration, clampPercent(toPercent)));
}

void vokUIProgressBar::animFromValToVal(float duration, float fromPercent, float toPercent) {
    fill->stopAllActions();
    fill->runAction(
        eng::ProgressFromTo::create(duration, clampPercent(fromPercent), clampPercent(toPercent)));
}
