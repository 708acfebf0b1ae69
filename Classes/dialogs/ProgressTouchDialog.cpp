/*
 * Blocks the window during a wait and ends that wait by itself when time runs out. init creates
 * the touch listener, onEnter registers it and starts the countdown, tick spends the time, and
 * onExit undoes both. The timeout is read in onEnter, so it has to be set before the layer is
 * added.
 */
#include "dialogs/ProgressTouchDialog.h"

#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr const char* kTickKey = "progress.tick";
}  // namespace

ProgressTouchDialog* ProgressTouchDialog::create() {
    auto* layer = new ProgressTouchDialog();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ProgressTouchDialog::~ProgressTouchDialog() {
    if (touchListener) {
        eng::Director::getInstance()->getInputDispatcher().removeTouchListener(touchListener);
        touchListener->release();
    }
}

bool ProgressTouchDialog::init() {
    if (!BasicLayer::init())
        return false;
    touchListener = eng::TouchListener::create();
    // Held for the layer's whole life, because onExit takes the listener out of the dispatcher and
    // a later onEnter needs it again; the destructor releases it.
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    return true;
}

void ProgressTouchDialog::initView() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 135), win.width, win.height), 0);
    if (eng::SpriteFrameCache::get().getSpriteFrameByName(kSpinner))
        spinner = eng::Sprite::createWithSpriteFrameName(kSpinner);
    if (spinner) {
        spinner->setPosition(win.width / 2.f, win.height / 2.f);
        addChild(spinner, 1);
    } else {
        // The wait still counts and still keeps touches off the game.
        eng::logWarning("ProgressTouchDialog: no picture %s", kSpinner);
    }
}

void ProgressTouchDialog::onEnter() {
    BasicLayer::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    input.removeTouchListener(touchListener);
    input.addTouchListener(touchListener, this);
    remainingTime = static_cast<float>(timeoutSeconds);
    // 1000 repeats of 0.1 s cover about 100 s, so the timeout has to stay below that.
    schedule([this](float dt) { tick(dt); }, kTick, kMaxTicks, kTick, kTickKey);
}

void ProgressTouchDialog::onExit() {
    unschedule(kTickKey);
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(touchListener);
    BasicLayer::onExit();
}

void ProgressTouchDialog::tick(float dt) {
    if (spinner)
        spinner->setRotation(spinner->getRotation() + kTurnPerTick);
    // A small margin: fifty float steps of 0.1 leave a crumb above zero.
    if (remainingTime <= 1e-4f) {
        unschedule(kTickKey);
        // The callback may drop the last reference to the layer, yet removeFromParent still
        // follows.
        eng::RefPtr<ProgressTouchDialog> keep(this);
        // A copy runs, so the callback may replace or clear the member without destroying the
        // function being executed.
        std::function<void(ProgressTouchDialog*)> fn = timeoutCallback;
        if (fn)
            fn(this);
        removeFromParent();
        return;
    }
    // Spent after the test: with 5 s, tick 50 brings the rest to about zero and tick 51 sees it
    // and ends the wait.
    remainingTime -= dt;
}
