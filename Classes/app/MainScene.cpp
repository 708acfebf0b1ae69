/*
 * Counts the fingers on the screen through a listener bound to a guard node, so that only the
 * first finger starts a touch. That finger posts kTouchBegin; further ones are stopped until the
 * count returns to zero.
 */
#include "app/MainScene.h"

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "engine/Director.h"
#include "engine/InputListener.h"

MainScene* MainScene::create() {
    return eng::makeAutoreleased<MainScene>();
}

bool MainScene::init() {
    if (!eng::Scene::init())
        return false;
    touchGuard_ = eng::Node::create();
    addChild(touchGuard_, kTouchGuardZOrder);
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::InputEvent* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::InputEvent* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::InputEvent* e) { onTouchEnded(t, e); };
    // A cancelled touch must lower the count too, or the next first finger would be taken for an
    // extra one.
    listener->onTouchCancelled = [this](eng::Touch* t, eng::InputEvent* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(listener, touchGuard_);
    return true;
}

// The listener is bound to the guard, so the local RefPtr keeps that node alive while it has no
// parent.
void MainScene::removeAllChildren() {
    // Detach the guard without cleanup, so its listener survives, clear the rest, put it back.
    eng::RefPtr<eng::Node> guard(touchGuard_);
    if (touchGuard_)
        eng::Node::removeChild(touchGuard_, false);
    eng::Node::removeAllChildrenWithCleanup(true);
    if (touchGuard_)
        addChild(touchGuard_, kTouchGuardZOrder);
}

bool MainScene::onTouchBegan(eng::Touch* touch, eng::InputEvent* event) {
    if (touchCount_ <= 0) {
        GameNotify::post(GameEvents::kTouchBegin);
    } else {
        event->stopPropagation();
    }
    ++touchCount_;
    // Claiming the touch brings its end back here, which the count relies on.
    return true;
}

void MainScene::onTouchEnded(eng::Touch* touch, eng::InputEvent* event) {
    --touchCount_;
}
