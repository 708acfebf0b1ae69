/*
 * Supplies the pieces of an activity level and decides which of them carries a gem. initView
 * builds the rotate button, then either puts the saved pieces back or deals a new tray. For a
 * refill, beforeRefill picks the gem picture that is short, beforeDeal picks the slot to carry it,
 * and makePiece passes both on, so the three have to run in that order. The rotate button's uses
 * and steps are copied back to ActivityGameData, the same place initView reads them from.
 */
#include "activity/ActivityTouchBoard.h"

#include <algorithm>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameBoard.h"
#include "activity/ActivityGameData.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/CellShapes.h"
#include "board/RotateButton.h"
#include "board/generator/ActivityCellTypeMgr.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/CAdsDelegate.h"

namespace {

ActivityGameBoard* board() {
    return ActivityGameData::getIntance()->getActivityGameBoard();
}

// Null when the level has no definition; no goal can be short then, so no gem is supplied.
const ActivityConfigInfo* currentDefinition() {
    return ActivityConfigMgr::getInstance()->getActivityConfigInfo(
        GameData::getInstance()->getCurActivityLevel(0));
}

}  // namespace

ActivityTouchBoard* ActivityTouchBoard::create(const eng::Size& size, float baseY) {
    return createTray<ActivityTouchBoard>(size, baseY);
}

void ActivityTouchBoard::observeGameEvents() {
    GameNotify::observe(this, GameEvents::kActivitySuccess, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRotateGlobelPos,
                        [this](eng::Ref* p) { onRotateButtonGlobalPos(p); });
}

GameBoard* ActivityTouchBoard::dropBoard() const {
    return board();
}

void ActivityTouchBoard::initView() {
    ActivityGameData* play = ActivityGameData::getIntance();
    rotateButton = RotateButton::create(play->getRotateNum(), play->getRotateCurStep());
    if (rotateButton) {
        // The tray's own reference keeps the pointer valid even if the button is taken off its
        // parent.
        rotateButton->retain();
        rotateButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        rotateButton->setPosition(70.f, getContentSize().height + 50.f);
        rotateButton->setUseRotateCallback([this](RotateButton* b) {
            ActivityGameData::getIntance()->setRotateNum(b->getRotateNum());
            setRotateEnable(true);
        });
        addChild(rotateButton, 1);
        // Scheduled on the button itself, whose pointer it uses. The step count is read when the
        // callback fires, not when it is set up, so a change in between is shown.
        rotateButton->scheduleOnce(
            [b = rotateButton](float) {
                b->updateProgressByAni(ActivityGameData::getIntance()->getRotateCurStep());
            },
            0.8f, "restoreProgress");
    }
    // The slot layout has to exist before either path below puts pieces into slots.
    computeSlotLayout();
    if (restoreFromSnapshot()) {
        scheduleOnce([this](float) { delayRefreshCells(); }, 0.1f, "restoreRefresh");
        return;
    }
    // A fresh tray: no fit test, and the supply is still off, so the first pieces carry no gem.
    dealSlots(false, false);
    // An empty slot is recorded as -1; restoreFromSnapshot likewise passes over negative types.
    for (int m = 0; m < nextCellsNum; ++m)
        nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
    scheduleOnce([this](float) { delayRefreshCells(); }, 0.1f, "restoreRefresh");
}

// Returns true only if at least one piece was put back; on false, initView deals a new tray. Types
// and file numbers are read in pairs by index, so lists of unequal length, such as three types and
// two file numbers, reject the whole snapshot.
bool ActivityTouchBoard::restoreFromSnapshot() {
    const ActivityConfigInfo* snap = ActivityConfigMgr::getInstance()->getActivitySaveGame();
    if (!snap || !ActivityGameData::getIntance()->hasGameSaveStatus() || snap->trayTypes.empty() ||
        snap->trayTypes.size() != snap->trayFileNums.size()) {
        if (snap && snap->trayTypes.size() != snap->trayFileNums.size())
            eng::logWarning(
                "ActivityTouchBoard: the saved tray lists %zu types and %zu colours; a new tray is dealt",
                snap->trayTypes.size(), snap->trayFileNums.size());
        return false;
    }
    bool any = false;
    // Saved entries beyond the number of slots are ignored.
    const size_t n = std::min(snap->trayTypes.size(), static_cast<size_t>(nextCellsNum));
    for (size_t i = 0; i < n; ++i) {
        const int h = snap->trayTypes[i], f = snap->trayFileNums[i];
        // Such an entry leaves its slot empty, and the later pieces still keep their own slot
        // index.
        if (h < 0 || f < 1)
            continue;
        if (!CellShapes::isValidType(h)) {
            eng::logWarning("ActivityTouchBoard: saved piece type %d is no piece; slot %zu stays empty", h,
                            i);
            continue;
        }
        Cell* c = Cell::createActivityType(h, f, -1, ROTATE_DIRECTION_0, false);
        if (!c)
            continue;
        // The list of gems may be shorter than the list of types; a slot it doesn't reach gets an
        // empty list, and its piece is left without gems.
        const std::vector<int>& g = i < snap->trayTargets.size() ? snap->trayTargets[i] : std::vector<int>();
        if (!g.empty())
            c->updateGridsTargetStatus(g);
        setCellAt(static_cast<int>(i), c);
        nextCellsType[i] = h;
        nextCellsFileNum[i] = f;
        any = true;
    }
    return any;
}

eng::Vec2 ActivityTouchBoard::slotPosition(int slot) const {
    auto it = slotPos.find(slot);
    return it == slotPos.end() ? eng::Vec2(0, 0) : eng::Vec2(it->second.x, it->second.y);
}

// Three squares in a box of 2 by 2 count, since 3 < 4. A full 2 by 2 square doesn't (4 < 4 fails),
// nor does a straight piece, which has only one row or one column.
int ActivityTouchBoard::getLShapeNums() const {
    int n = 0;
    for (const Cell* c : nextCellsVec)
        if (c && c->getGirdCount() >= 3 && c->getRowGirdsNum() >= 2 && c->getColGirdsNum() >= 2 &&
            c->getGirdCount() < c->getRowGirdsNum() * c->getColGirdsNum())
            ++n;
    return n;
}

// ---- dealing ----------------------------------------------------------------------------------------

int ActivityTouchBoard::getNextCellKind() const {
    GameData* data = GameData::getInstance();
    ActivityCellTypeMgr* mgr = ActivityCellTypeMgr::getInstance();
    mgr->setAdsLoadState(CAdsDelegate::isRewardedAdLoaded());
    // The forced ids take precedence. Only when there are none is the general list asked, with the
    // score before and after the revive added together; if that is empty too, the result is type
    // 0.
    std::vector<int> ids = mgr->getForceRandomIds(
        data->getReviveBeforeScore(), data->getReviveLaterAddScore(), 2 - data->getUseReviveTimes());
    if (ids.empty())
        ids = mgr->getCanRandomIds(data->getReviveBeforeScore() + data->getReviveLaterAddScore());
    if (ids.empty())
        return 0;
    // The upper bound is included, hence the minus one: three ids give an index from 0 to 2.
    return ids[static_cast<size_t>(eng::Random::get().nextInt(0, static_cast<int>(ids.size()) - 1))];
}

// A goal is short while its collected gems plus those on the board stay below its count. With a
// count of 10, 6 collected and 3 on the board make 9, so a gem is needed; a fourth on the board
// makes 10, and none is.
bool ActivityTouchBoard::needRandomTargetGrid() const {
    ActivityGameBoard* b = board();
    const ActivityConfigInfo* def = currentDefinition();
    if (!b || !def)
        return false;
    const std::map<int, int> onBoard = b->getBoardContainTarget();
    const std::map<int, bool>& enough = b->getTargetEnoughMap();
    // Types and counts are paired by index, so the shorter list sets the limit.
    const size_t n = std::min(def->mapTargetTypes.size(), def->mapTargetCounts.size());
    for (size_t i = 0; i < n; ++i) {
        const int t = def->targetFileNum(i);
        const int c = ActivityConfigMgr::getStoredTarget(t);
        auto on = onBoard.find(t);
        const int there = on == onBoard.end() ? 0 : on->second;
        eng::logTrace("id = %d", t);
        eng::logTrace("map[id] = %d", there);
        eng::logTrace("num = %d", c);
        eng::logTrace("curInfo->mapTargetCounts.at(i) = %d", def->mapTargetCounts[i]);
        auto e = enough.find(t);
        // A goal flagged as enough is passed over whatever its numbers say.
        if (e != enough.end() && e->second)
            continue;
        if (c + there < def->mapTargetCounts[i])
            return true;
    }
    return false;
}

// Nothing is drawn at random here: the goals are tried in the level's order and the first one
// short of its count wins, so a later goal waits until the earlier ones are covered.
int ActivityTouchBoard::randomTargetType() const {
    ActivityGameBoard* b = board();
    const ActivityConfigInfo* def = currentDefinition();
    if (!b || !def || !needRandomTargetGrid())
        return -1;
    const std::map<int, int> onBoard = b->getBoardContainTarget();
    const size_t n = std::min(def->mapTargetTypes.size(), def->mapTargetCounts.size());
    for (size_t i = 0; i < n; ++i) {
        const int t = def->targetFileNum(i);
        auto on = onBoard.find(t);
        if (ActivityConfigMgr::getStoredTarget(t) + (on == onBoard.end() ? 0 : on->second) <
            def->mapTargetCounts[i])
            return t;
    }
    return -1;
}

// Settled ahead of the deal, because beforeDeal and makePiece both read the stored result.
void ActivityTouchBoard::beforeRefill() {
    needRandomTargetGrid_ = randomTargetType();
}

void ActivityTouchBoard::beforeDeal() {
    // The remainder turns the draw into a slot index: with three slots, a draw of 7 gives slot 1.
    // When no gem is due, -1 matches no slot, so no piece becomes the carrier.
    gemCarrier_ = needRandomTargetGrid_ != -1 ? eng::Random::get().nextInt(0, 1 << 30) % nextCellsNum : -1;
}

Cell* ActivityTouchBoard::makePiece(int slot, int type, ROTATE_DIRECTION_TYPE dir) {
    // Each new piece is told the gem picture, but the last argument is true for the carrier slot
    // alone.
    return Cell::createActivityType(type, -1, needRandomTargetGrid_, dir, slot == gemCarrier_);
}

void ActivityTouchBoard::refreshCellsPlaceStatus() {
    // Stored before the board is tested, so the uses and steps are kept even when there is no
    // board.
    if (rotateButton) {
        // The activity's rotate uses and steps are its own, kept apart from the classic game's.
        ActivityGameData::getIntance()->setRotateNum(rotateButton->getRotateNum());
        ActivityGameData::getIntance()->setRotateCurStep(rotateButton->getCurSteps());
    }
    ActivityGameBoard* b = board();
    if (!b)
        return;
    b->cleanGuideCell();
    markFitsAndHint(b);
}

// Turning changes where a piece fits, so its mark is worked out again for this piece alone.
// Without a board it counts as not placeable.
void ActivityTouchBoard::onPieceTurned(Cell* c) {
    ActivityGameBoard* b = board();
    c->setIsPlaceaAvailable(b && b->testCanPlayCell(c, false));
    showRotateAnimes();
}

// A call that changes nothing returns early, so the animations aren't restarted. On a real change
// the old ones are removed first in both directions, which keeps a second set from piling up.
void ActivityTouchBoard::setRotateEnable(bool on) {
    if (rotateEnable == on)
        return;
    rotateEnable = on;
    isRotateDrag = false;
    if (rotateButton) {
        rotateButton->setIsInRotateStatus(on);
        if (!on) {
            rotateButton->updateProgressView();
            // The activity's uses are its own, kept apart from the classic game's.
            ActivityGameData::getIntance()->setRotateNum(rotateButton->getRotateNum());
        }
    }
    removeRotateAnimes();
    if (on)
        addRotateAnimes();
}

void ActivityTouchBoard::onRotateButtonGlobalPos(eng::Ref*) {
    // A button without a parent has no place in the scene to convert to a world position, so the
    // stored one is left alone.
    if (rotateButton && rotateButton->getParent())
        ActivityGameData::getIntance()->setRotateBtnPos(getRotateButtonGlobalPos());
}

// The delayed callbacks set up in initView capture this tray, so they are dropped before the base
// class leaves the scene.
void ActivityTouchBoard::onExit() {
    unscheduleAllCallbacks();
    PieceTray::onExit();
}
