#include "activity/GameTopBaseDialog.h"

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"

GameTopBaseDialog::GameTopBaseDialog() {
    // A new level starts with the touch free, whatever the last screen left behind.
    GameData::getInstance()->setIsDisableTouchState(false);
}

GameTopBaseDialog::~GameTopBaseDialog() {
    GameNotify::forgetAll(this);
}

bool GameTopBaseDialog::initBar(const eng::Size& size) {
    if (!BasicDialog::init())
        return false;
    if (backgroundLayer_) {
        backgroundLayer_->removeFromParent();
        backgroundLayer_ = nullptr;
    }
    setContentSize(size);
    return true;
}

void GameTopBaseDialog::initListeners() {
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
}

eng::Vec2 GameTopBaseDialog::getTargetPtInWorld(int) {
    eng::logTrace("GameTopBaseDialog::getTargetPtInWorld get error position!");
    return eng::Vec2(0.f, 0.f);
}
