/*
 * Turns touches on a sprite into a callback. onEnter registers a touch listener and onExit removes
 * it; in between, onTouchBegan decides whether to claim a touch, onTouchMoved may cancel it, and
 * onTouchEnded leads to activate. With setCalledBegin, activate is scheduled at touch-down
 * instead. isPressing holds off a second press until the feedback is undone, and isCancelled keeps
 * a cancelled touch from firing on release. The touching flag in GameData is raised when a touch
 * is claimed and lowered when it ends or is cancelled by the system.
 */
#include "ui/widgets/MySprite.h"

#include <cmath>

#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "ui/widgets/Audio.h"

namespace {
constexpr float kPressTime = 0.05f;
constexpr float kRestoreTime = 0.01f;
constexpr float kDragSlop = 10.f;
const eng::Color3B kGrey(166, 166, 166);
const eng::Color3B kWhite(255, 255, 255);
constexpr const char* kActivateKey = "my_sprite_activate";
}  // namespace

MySprite* MySprite::create(const std::string& file, Callback cb, EClickEffect effect) {
    auto* s = eng::makeAutoreleased<MySprite>();
    if (!s || !s->initWithFile(file))
        return nullptr;
    s->setUp(std::move(cb), effect);
    return s;
}

MySprite* MySprite::createWithSpriteFrameName(const std::string& frame, Callback cb, EClickEffect effect) {
    auto* s = eng::makeAutoreleased<MySprite>();
    if (!s)
        return nullptr;
    s->setPicture(eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(frame));
    s->setUp(std::move(cb), effect);
    return s;
}

MySprite* MySprite::createWithSpriteFrameName(const std::string& frame, const std::string& iconFrame,
                                              Callback cb, EClickEffect effect) {
    MySprite* s = createWithSpriteFrameName(frame, std::move(cb), effect);
    if (s) {
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(iconFrame);
        icon->setPosition(s->getContentSize().width / 2, s->getContentSize().height / 2);
        s->addChild(icon);
    }
    return s;
}

MySprite* MySprite::createEmpty(const eng::Size& size, Callback cb, EClickEffect effect) {
    auto* s = eng::makeAutoreleased<MySprite>();
    if (!s)
        return nullptr;
    s->setContentSize(size);
    s->setUp(std::move(cb), effect);
    // setUp does not touch the hit area and there is no picture to take it from, so it is set
    // here.
    s->touchAreaSize = size;
    return s;
}

MySprite::~MySprite() {
    // The listener's lambdas capture a raw this, so it must not stay registered once the button is
    // gone.
    dropListener();
}

bool MySprite::initWithFile(const std::string& path) {
    setTexture(path);
    touchAreaSize = getContentSize();
    return true;
}

void MySprite::setPicture(eng::SpriteFrame* frame) {
    setSpriteFrame(frame);
    // Any hit area set earlier is replaced by the new picture's size.
    touchAreaSize = getContentSize();
}

void MySprite::setUp(Callback cb, EClickEffect effect) {
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setCallback(std::move(cb));
    clickEffect = effect;
}

// Also enables the button, even after setEnabled(false); with an empty callback onTouchBegan still
// refuses touches.
void MySprite::setCallback(Callback cb) {
    callback = std::move(cb);
    isEnabled_ = true;
}

void MySprite::setIsSwallowTouch(bool on) {
    isSwallowTouch = on;
    if (listener)
        listener->setSwallowTouches(on);
}

// Scales the content size as it is now, not the current hit area, so calls do not compound: 100 x
// 40 with 2 gives 200 x 80 each time.
void MySprite::setTouchAreaSizeScale(float sx, float sy) {
    const eng::Size& c = getContentSize();
    touchAreaSize = eng::Size(c.width * sx, c.height * sy);
}

// Showing a button also enables it, so a setEnabled(false) has to come after setVisible(true).
void MySprite::setVisible(bool v) {
    eng::Sprite::setVisible(v);
    isEnabled_ = v;
}

void MySprite::activate(float) {
    // Checked again because the button may have been disabled or hidden while the scheduled call
    // was waiting.
    if (!isEnabled_ || !callback)
        return;
    eng::RefPtr<MySprite> keep(this);  // the callback may close the dialog holding this button
    callback(this);
    Audio::getInstance()->playEffect("audio/click.mp3");
}

void MySprite::onEnter() {
    eng::Sprite::onEnter();
    // Entering twice without an exit would otherwise leave the old listener registered and
    // retained.
    dropListener();
    listener = eng::TouchListener::create();
    listener->retain();
    listener->setSwallowTouches(isSwallowTouch);
    listener->onTouchBegan = [this](eng::Touch* t, eng::InputEvent*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::InputEvent*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::InputEvent*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](eng::Touch*, eng::InputEvent*) { onTouchCancelled(); };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(listener, this);
}

void MySprite::onExit() {
    stopAllActions();
    // Drops a pending activate too, so a tap just before the button leaves the scene may never
    // reach the callback.
    unscheduleAllCallbacks();
    dropListener();
    eng::Sprite::onExit();
}

void MySprite::dropListener() {
    if (!listener)
        return;
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(listener);
    listener->release();
    listener = nullptr;
}

// The area is centred on the picture, in node space: a 100 x 40 button with a 200 x 80 area
// accepts x from -50 to 150 and y from -20 to 60.
bool MySprite::inHitArea(eng::Touch* touch) const {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    const eng::Size& c = getContentSize();
    const eng::Rect area(c.width / 2 - touchAreaSize.width / 2, c.height / 2 - touchAreaSize.height / 2,
                         touchAreaSize.width, touchAreaSize.height);
    return area.containsPoint(p);
}

bool MySprite::onTouchBegan(eng::Touch* touch) {
    if (!GameData::getInstance()->canOperate() || !isEnabled_ || !callback)
        return false;
    // onTouchEnded does the counting; setCallbackActiveTimes(0) arms a once-only button again.
    if (isOnlyOnceClick && callbackActiveTimes >= 1)
        return false;
    if (isPressing || !inHitArea(touch))
        return false;
    GameData::getInstance()->setIsMySpriteTouching(true);
    isCancelled = false;
    isPressing = true;
    touchStart = convertToNodeSpace(touch->getLocation());
    if (touchOnCallback)
        touchOnCallback(touch->getLocation());
    if (clickEffect == CLICK_EFFECT_SCALE || clickEffect == CLICK_EFFECT_SCALE2) {
        // restore clears isPressing only after scaling back, so a quick second press cannot save a
        // half-shrunk scale here.
        originScaleX = getScaleX();
        originScaleY = getScaleY();
        stopAllActions();
        setScale(1.f);
        runAction(eng::ScaleTo::create(kPressTime, originScaleX * 0.95f, originScaleY * 0.95f));
    } else if (clickEffect == CLICK_EFFECT_GREY) {
        setColor(kGrey);
    }
    if (calledBegin)
        scheduleOnce([this](float dt) { activate(dt); }, kPressTime, kActivateKey);
    return true;
}

void MySprite::onTouchMoved(eng::Touch* touch) {
    if (isCancelled)
        return;
    // Leaving the area cancels for good: sliding back in does not revive the press, as only
    // onTouchBegan clears isCancelled.
    if (!inHitArea(touch)) {
        isCancelled = true;
        restore();
        return;
    }
    if (!isSwallowTouch) {
        const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
        // Only one axis counts, vertical by default. A press at y = 20 that moves to y = 31 has
        // moved 11, over the slop of 10, and is cancelled; sideways movement is ignored.
        const float moved = isSwallowVertical ? std::fabs(p.y - touchStart.y) : std::fabs(p.x - touchStart.x);
        if (moved > kDragSlop) {
            isCancelled = true;
            restore();
        }
    }
}

void MySprite::onTouchEnded(eng::Touch* touch) {
    eng::RefPtr<MySprite> keep(this);
    if (!isCancelled) {
        restore();
        if (inHitArea(touch) && !calledBegin) {
            ++callbackActiveTimes;
            // The grey tint is already undone, so the callback can run now; the other effects wait
            // kRestoreTime, as long as the scale-back takes.
            if (clickEffect == CLICK_EFFECT_GREY)
                activate(0.f);
            else
                scheduleOnce([this](float dt) { activate(dt); }, kRestoreTime, kActivateKey);
        }
    }
    GameData::getInstance()->setIsMySpriteTouching(false);
}

void MySprite::onTouchCancelled() {
    // Unlike restore, this puts the look back without an animation and frees isPressing at once.
    stopAllActions();
    if (clickEffect == CLICK_EFFECT_SCALE || clickEffect == CLICK_EFFECT_SCALE2)
        setScale(originScaleX, originScaleY);
    else if (clickEffect == CLICK_EFFECT_GREY)
        setColor(kWhite);
    isCancelled = true;
    isPressing = false;
    GameData::getInstance()->setIsMySpriteTouching(false);
}

void MySprite::restore() {
    if (clickEffect == CLICK_EFFECT_SCALE || clickEffect == CLICK_EFFECT_SCALE2) {
        // A press shrink still running would work against the scale-back, so it is stopped first.
        stopAllActions();
        runAction(eng::Sequence::create(eng::ScaleTo::create(kRestoreTime, originScaleX, originScaleY),
                                        eng::CallFunc::create([this] { isPressing = false; })));
    } else if (clickEffect == CLICK_EFFECT_GREY) {
        setColor(kWhite);
        isPressing = false;
    } else {
        isPressing = false;
    }
}
