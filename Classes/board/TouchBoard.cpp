#include "board/TouchBoard.h"

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/RotateButton.h"
#include "board/generator/CellTypeMgr.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"

TouchBoard* TouchBoard::create(const eng::Size& size, float baseY) {
    auto* t = new TouchBoard();
    t->setContentSize(size);
    t->rotateBtnBaseY = baseY;
    if (!t->init()) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

TouchBoard::~TouchBoard() {
    GameNotify::forgetAll(this);
}

bool TouchBoard::init() {
    if (!Node::init())
        return false;
    initData();
    initView();
    return true;
}

void TouchBoard::initData() {
    const int n = GameData::getInstance()->getNextCellsNum();
    nextCellsVec.assign(n > 0 ? n : 3, nullptr);
    GameNotify::observe(this, GameEvents::kNextCells, [this](eng::Ref* p) { onNextCellsVec(p); });
}

void TouchBoard::initView() {
    rotateButton = RotateButton::create();
    addChild(rotateButton, 1);
}

eng::Vec2 TouchBoard::slotPosition(int slot) const {
    const eng::Size s = getContentSize();
    const int n = static_cast<int>(nextCellsVec.size());
    const float h = n > 1 ? (0.828f * s.width - 0.2f * s.width) / (n - 1) : 0.f;
    return eng::Vec2(0.2f * s.width + slot * h, s.height / 2);
}

void TouchBoard::setCellAt(int slot, Cell* cell) {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()))
        return;
    removeCellAt(slot);
    if (!cell)
        return;
    nextCellsVec[slot] = cell;
    cell->setPosition(slotPosition(slot));
    cell->setScale(0.5f);
    addChild(cell, 0, slot);
}

void TouchBoard::removeCellAt(int slot) {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()))
        return;
    if (Cell* c = nextCellsVec[slot]) {
        nextCellsVec[slot] = nullptr;
        if (c->getParent() == this)
            c->removeFromParent();
    }
}

int TouchBoard::getNextCellKind() const {
    GameData* data = GameData::getInstance();
    const bool challenge = data->getGameMode() == 1;
    BaseCellTypeMgr* mgr = challenge ? static_cast<BaseCellTypeMgr*>(ChallengeCellTypeMgr::getInstance())
                                     : static_cast<BaseCellTypeMgr*>(CellTypeMgr::getInstance());
    mgr->setAdsLoadState(CAdsDelegate::isRewardedAdLoaded());
    std::vector<int> ids =
        challenge ? mgr->getForceRandomIds(data->getCurScoreNum(), 0, 2)
                  : mgr->getForceRandomIds(data->getReviveBeforeScore(), data->getReviveLaterAddScore(),
                                           2 - data->getUseReviveTimes());
    if (ids.empty())
        ids = mgr->getCanRandomIds(challenge ? data->getCurScoreNum()
                                             : data->getReviveBeforeScore() + data->getReviveLaterAddScore());
    if (ids.empty())
        return 0;
    return ids[eng::Random::get().nextInt(0, static_cast<int>(ids.size()) - 1)];
}

void TouchBoard::fillSlots(bool forceSingleFirst) {
    eng::Random& rnd = eng::Random::get();
    const float width = getContentSize().width;
    for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m) {
        const int type = (m == 0 && forceSingleFirst) ? 0 : getNextCellKind();
        const auto dir = static_cast<ROTATE_DIRECTION_TYPE>(rnd.nextInt(0, 3));
        Cell* c = Cell::create(type, -1, dir, true);
        setCellAt(m, c);
        const eng::Vec2 target = slotPosition(m);
        c->setPosition(target.x + width, target.y);
        c->runAction(eng::EaseOut::create(eng::MoveTo::create(0.3f, target), 0.3f));
    }
}

void TouchBoard::createNextCells(bool forceSingleFirst) {
    for (Cell* c : nextCellsVec)
        if (c)
            return;
    fillSlots(forceSingleFirst);
    if (GameBoard* board = GameLayerData::getIntance()->getGameBoard()) {
        if (!board->testHasLoactionToPlayCells(false)) {
            for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m) removeCellAt(m);
            fillSlots(true);
        }
    }
    GameData* data = GameData::getInstance();
    if (data->getRemainLowTypeNum() >= 1)
        data->setRemainLowTypeNum(data->getRemainLowTypeNum() - 1);
    isRefilling = true;
    scheduleOnce([this](float) { isRefilling = false; }, 0.3f, "refilling");
    GameNotify::post(GameEvents::kRefreshCell);
}

void TouchBoard::onNextCellsVec(eng::Ref*) {
    GameLayerData::getIntance()->setNextCellsVec(nextCellsVec);
}

void TouchBoard::onExit() {
    GameNotify::forgetAll(this);
    Node::onExit();
}
