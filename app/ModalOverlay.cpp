/*
 * On entering a scene the layer registers a swallowing touch listener and a back-key listener for
 * itself, and on leaving it removes the key listener again.
 */
#include "ModalOverlay.h"

#include "engine/Director.h"
#include "engine/InputDispatcher.h"

ModalOverlay::~ModalOverlay() {
    if (keyListener_)
        keyListener_->release();
}

void ModalOverlay::onEnter() {
    eng::Layer::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    input.addTouchListener(swallow, this);
    if (!keyListener_) {
        keyListener_ = eng::KeyListener::create();
        // The reference outlives onExit(), so a later onEnter() registers the same listener again;
        // the destructor gives it up.
        keyListener_->retain();
        keyListener_->onKeyPressed = [this](eng::KeyCode code, eng::InputEvent* event) {
            if (code != eng::KeyCode::Back)
                return;
            event->stopPropagation();
            close();
        };
        // The key's release is stopped as well, so listeners further on do not get half a press.
        keyListener_->onKeyReleased = [](eng::KeyCode code, eng::InputEvent* event) {
            if (code == eng::KeyCode::Back)
                event->stopPropagation();
        };
    }
    input.addKeyListener(keyListener_, this);
}

void ModalOverlay::onExit() {
    if (keyListener_)
        eng::Director::getInstance()->getInputDispatcher().removeKeyListener(keyListener_);
    eng::Layer::onExit();
}
