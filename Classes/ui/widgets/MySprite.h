#pragma once
// The picture button every dialog uses: a sprite that reacts to a tap inside its hit area (the
// picture's size, or scaled), with press feedback (grey tint or a shrink to 95 %), once-only and
// fire-on-touch-down modes, and the click sound after the callback.

#include <functional>
#include <string>

#include "engine/Sprite.h"

namespace eng {
class TouchListener;
class Touch;
}  // namespace eng

enum EClickEffect {
    CLICK_EFFECT_NONE = 0,
    CLICK_EFFECT_GREY = 1,
    CLICK_EFFECT_SCALE = 2,
    CLICK_EFFECT_SCALE2 = 3
};

class MySprite : public eng::Sprite {
public:
    using Callback = std::function<void(eng::Ref*)>;
    using TouchOnCallback = std::function<void(const eng::Vec2&)>;

    static MySprite* create(const std::string& file, Callback callback,
                            EClickEffect effect = CLICK_EFFECT_SCALE);
    static MySprite* createWithSpriteFrameName(const std::string& frame, Callback callback,
                                               EClickEffect effect = CLICK_EFFECT_SCALE);
    // The icon frame sits at the button's centre as a child.
    static MySprite* createWithSpriteFrameName(const std::string& frame, const std::string& iconFrame,
                                               Callback callback, EClickEffect effect = CLICK_EFFECT_SCALE);
    // No picture: the given size is content size and hit area.
    static MySprite* createEmpty(const eng::Size& size, Callback callback,
                                 EClickEffect effect = CLICK_EFFECT_SCALE);

    virtual bool initWithFile(const std::string& path);
    virtual EClickEffect getClickEffect() const { return clickEffect; }
    virtual void setClickEffect(EClickEffect e) { clickEffect = e; }
    virtual bool getIsClickFinished() const { return isClickFinished; }
    virtual void setIsClickFinished(bool on) { isClickFinished = on; }
    virtual const eng::Size& getTouchAreaSize() const { return touchAreaSize; }
    virtual void setTouchAreaSize(const eng::Size& s) { touchAreaSize = s; }
    virtual const std::string& getState() const { return state; }
    virtual void setState(const std::string& s) { state = s; }
    virtual bool getIsSwallowVertical() const { return isSwallowVertical; }
    virtual void setIsSwallowVertical(bool on) { isSwallowVertical = on; }
    virtual bool getIsOnlyOnceClick() const { return isOnlyOnceClick; }
    virtual void setIsOnlyOnceClick(bool on) { isOnlyOnceClick = on; }
    virtual int getCallbackActiveTimes() const { return callbackActiveTimes; }
    virtual void setCallbackActiveTimes(int n) { callbackActiveTimes = n; }

    void setCallback(Callback cb);
    void setTouchOnCallback(TouchOnCallback cb) { touchOnCallback = std::move(cb); }
    void setIsSwallowTouch(bool on);
    bool getIsSwallowTouch() const { return isSwallowTouch; }
    // Hit area := content size x s (the dialogs' close buttons use 2).
    void setTouchAreaSizeScale(float s) { setTouchAreaSizeScale(s, s); }
    void setTouchAreaSizeScale(float sx, float sy);
    void setGray(bool on) { setGrey(on); }
    // The click: the callback with this button, then the click sound.
    void activate(float);
    // The button's rectangle in its parent.
    eng::Rect rect() const { return getBoundingBox(); }
    bool isTouchStarted() const { return isPressing; }
    // Fire on touch-down (0.05 s later) instead of on release.
    void setCalledBegin() { calledBegin = true; }
    void setAudioShowForcily(bool on) { audioShowForcily = on; }
    void setAudioHideForcily(bool on) { audioHideForcily = on; }

    void selected() { isSelected_ = true; }
    void unselected() { isSelected_ = false; }
    bool isSelected() const { return isSelected_; }
    void setEnabled(bool on) { isEnabled_ = on; }
    bool isEnabled() const { return isEnabled_; }
    void setVisible(bool v) override;

    void onEnter() override;
    void onExit() override;

    MySprite() = default;

protected:
    ~MySprite() override;
    void setUp(Callback callback, EClickEffect effect);
    void setPicture(eng::SpriteFrame* frame);

private:
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled();
    bool inHitArea(eng::Touch* touch) const;
    void restore();
    void dropListener();

    EClickEffect clickEffect = CLICK_EFFECT_NONE;
    bool isClickFinished = false;
    eng::Size touchAreaSize;
    std::string state;
    bool isSwallowVertical = true;
    bool isOnlyOnceClick = false;
    int callbackActiveTimes = 0;
    bool isSelected_ = false;
    bool isEnabled_ = false;
    bool calledBegin = false;
    bool audioShowForcily = false, audioHideForcily = false;
    bool isCancelled = false;
    bool isPressing = false;
    float originScaleX = 1.f, originScaleY = 1.f;
    eng::Vec2 touchStart;
    Callback callback;
    TouchOnCallback touchOnCallback;
    bool isSwallowTouch = true;
    eng::TouchListener* listener = nullptr;  // retained while on screen
};
