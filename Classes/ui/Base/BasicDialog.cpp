#include "ui/Base/BasicDialog.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "ui/Base/DialogMgr.h"

BasicDialog* BasicDialog::create() {
    return eng::makeAutoreleased<BasicDialog>();
}

void BasicDialog::initView() {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Node* mask = BasicLayer::createSlicedFrame("new_common/mask.9.png", 2.f, win);
    if (!mask)
        return;
    mask->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mask->setPosition(win.width / 2.f, win.height / 2.f);
    mask->setOpacity(200);
    addChild(mask, -1);
}

void BasicDialog::onExit() {
    eng::RefPtr<BasicDialog> keep(this);
    BasicLayer::onExit();
    // Whoever removed the dialog (a screen switch, its own close), the manager must let go of it.
    DialogMgr::getInstance()->forget(this);
    // A dialog may leave the scene from inside its own code: a confirm callback that switches
    // screens removes the running screen and every dialog over it before the click handler
    // returns. The last reference therefore goes at the next pool drain (the end of the frame),
    // never in the middle of the dialog's own call; closing it afterwards finds it untracked.
    retain();
    autorelease();
}

void BasicDialog::show() {
    eng::logTrace("BasicDialog::show: %s", getName().c_str());
    DialogMgr::getInstance()->show(this);
}

bool BasicDialog::close() {
    eng::logTrace("BasicDialog::close: %s", getName().c_str());
    return DialogMgr::getInstance()->close(this);
}
