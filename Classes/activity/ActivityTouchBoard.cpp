/*
 * Runs the piece tray of an activity level: it deals or restores pieces, carries a dragged piece
 * to the board and offers a rotate mode. A touch picks a piece through setSelectCell, moves it
 * through followFinger and ends in placeCell, which either hands it to the board or flies it back.
 * In rotate mode a tap turns the piece instead. selectCell, isSelSellMoving, isRefilling and
 * isGameOver together decide whether a new touch may start. Refresh events lead to
 * refreshCellsPlaceStatus, which marks the pieces that fit, and that mark in turn controls which
 * pieces can be lifted.
 */
#include "activity/ActivityTouchBoard.h"

#include <algorithm>
#include <cmath>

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
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Touch.h"
#include "platform/CAdsDelegate.h"
#include "ui/widgets/Audio.h"

namespace {

// Separate tags let the move, the scaling and the turn of one piece be stopped independently. The
// flight back to the tray reuses the lift and scale tags.
constexpr int kLiftTag = 7201;
constexpr int kScaleTag = 7202;
constexpr int kTurnTag = 7203;
// Measured per axis in tray coordinates, not as a straight-line distance. In rotate mode it
// separates a tap, which turns the piece, from a drag, which lifts it.
constexpr float kRotateDragDistance = 10.f;
constexpr float kPiecePitch = 66.f;

ActivityGameBoard* board() {
    return ActivityGameData::getIntance()->getActivityGameBoard();
}

// Looks the level up again on every call, so it follows the current activity level. Callers test
// the result for null before they use it.
const ActivityConfigInfo* currentDefinition() {
    return ActivityConfigMgr::getInstance()->getActivityConfigInfo(
        GameData::getInstance()->getCurActivityLevel(0));
}

}  // namespace

ActivityTouchBoard* ActivityTouchBoard::create(const eng::Size& size, float baseY) {
    auto* t = new ActivityTouchBoard();
    // The size must be set before init(), because initData takes the lift height from it and
    // computeSlotLayout takes the slot spacing.
    t->setContentSize(size);
    t->rotateBtnBaseY = baseY;
    if (!t->init()) {
        // A failed init drops the reference that came with new. On success autorelease takes that
        // reference over, so a caller who keeps the tray must retain it or add it to a parent.
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

ActivityTouchBoard::~ActivityTouchBoard() {
    // The observers capture this, so they have to be gone before the object is. onExit does the
    // same, but a tray that never entered a scene reaches only this call.
    GameNotify::forgetAll(this);
    if (listener_)
        listener_->release();
    if (rotateButton)
        rotateButton->release();
}

bool ActivityTouchBoard::init() {
    if (!Node::init())
        return false;
    // The order matters: initData sizes the per-slot lists to nextCellsNum, and initView fills
    // them by index.
    initData();
    initListener();
    initView();
    return true;
}

void ActivityTouchBoard::initData() {
    const int n = GameData::getInstance()->getNextCellsNum();
    // A count of zero or less falls back to three slots. This keeps nextCellsNum positive, which
    // the modulo in fillSlots relies on.
    nextCellsNum = n > 0 ? n : 3;
    nextCellsVec.assign(nextCellsNum, nullptr);
    nextCellsFileNum.assign(nextCellsNum, -1);
    nextCellsType.assign(nextCellsNum, -1);
    rotateAnimes.assign(nextCellsNum, nullptr);
    liftOffsetY = 0.6f * getContentSize().height;
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kActivitySuccess, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRefreshCell, [this](eng::Ref*) { refreshCellsPlaceStatus(); });
    GameNotify::observe(this, GameEvents::kFlyStarFinish, [this](eng::Ref* p) { doPlayStarAddEffect(p); });
    GameNotify::observe(this, GameEvents::kRotateGlobelPos,
                        [this](eng::Ref* p) { onRotateButtonGlobalPos(p); });
}

void ActivityTouchBoard::initListener() {
    listener_ = eng::TouchListener::create();
    // The tray keeps its own reference, since listener_ is removed and added again as the node
    // leaves and enters the scene. The destructor releases it.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](eng::Touch* t, eng::InputEvent*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](eng::Touch* t, eng::InputEvent*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](eng::Touch* t, eng::InputEvent*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](eng::Touch* t, eng::InputEvent*) { onTouchCancelled(t); };
}

void ActivityTouchBoard::initView() {
    ActivityGameData* play = ActivityGameData::getIntance();
    rotateButton = RotateButton::create(play->getRotateNum(), play->getRotateCurStep());
    if (rotateButton) {
        // This reference is held on top of the one from addChild, so the raw pointer stays valid
        // even if the button leaves its parent. The destructor gives it back.
        rotateButton->retain();
        rotateButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        rotateButton->setPosition(70.f, getContentSize().height + 50.f);
        rotateButton->setUseRotateCallback([this](RotateButton* b) {
            // The remaining uses are stored before rotate mode goes on, so the activity data
            // already matches the button while pieces are being turned.
            ActivityGameData::getIntance()->setRotateNum(b->getRotateNum());
            setRotateEnable(true);
        });
        addChild(rotateButton, 1);
        rotateButton->scheduleOnce(
            [b = rotateButton](float) {
                b->updateProgressByAni(ActivityGameData::getIntance()->getRotateCurStep());
            },
            0.8f, "restoreProgress");
    }
    computeSlotLayout();
    // A restored tray keeps its saved types and gems, so dealing is skipped. Both paths ask for
    // the same delayed refresh, which works out the fit marks.
    if (restoreFromSnapshot()) {
        scheduleOnce([this](float) { delayRefreshCells(); }, 0.1f, "restoreRefresh");
        return;
    }
    // A fresh tray: no fit test, and the supply is still off, so the first pieces carry no gem.
    fillSlots(false, needRandomTargetGrid_, false);
    for (int m = 0; m < nextCellsNum; ++m)
        nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
    scheduleOnce([this](float) { delayRefreshCells(); }, 0.1f, "restoreRefresh");
}

// Returns true once at least one piece is back. Slots whose entry is unusable stay empty, while a
// snapshot without a single usable piece returns false and makes initView deal a new tray.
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
    // The shorter length wins: four saved entries in a three-slot tray restore the first three,
    // and two entries leave slot 2 empty.
    const size_t n = std::min(snap->trayTypes.size(), static_cast<size_t>(nextCellsNum));
    for (size_t i = 0; i < n; ++i) {
        const int h = snap->trayTypes[i], f = snap->trayFileNums[i];
        // A negative type is how this tray records an empty slot, so such an entry is skipped
        // without a warning.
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
        // trayTargets may be shorter than the other two lists, and a missing entry counts as no
        // gems. The conditional yields a temporary vector, which the const reference keeps alive
        // until the end of this loop pass.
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

// Spreads the piece centres evenly from 0.2 to 0.828 of the width. With a width of 720 and three
// slots the step is 452.16 / 2 = 226.08, so the centres are at about 144, 370 and 596. Slot 0 then
// has its right touch edge at about 257 and its band starts at about 31. A single slot takes the
// full width as its step, which avoids dividing by zero.
void ActivityTouchBoard::computeSlotLayout() {
    slotPos.clear();
    const eng::Size s = getContentSize();
    const float a = nextCellsNum > 1 ? (0.828f * s.width - 0.2f * s.width) / (nextCellsNum - 1) : s.width;
    for (int m = 0; m < nextCellsNum; ++m) {
        activityPosInfo p;
        p.x = 0.2f * s.width + m * a;
        p.y = s.height / 2;
        p.width = a;
        p.touchEdgeX = p.x + a / 2;
        slotPos[m] = p;
    }
}

eng::Vec2 ActivityTouchBoard::slotPosition(int slot) const {
    auto it = slotPos.find(slot);
    return it == slotPos.end() ? eng::Vec2(0, 0) : eng::Vec2(it->second.x, it->second.y);
}

// Looks at x alone; onTouchBegan has already checked that the touch lies inside the tray. Both
// ends of a band are exclusive, and a point in no band gives -1.
int ActivityTouchBoard::slotAt(float x) const {
    for (const auto& [m, p] : slotPos)
        if (x > p.touchEdgeX - p.width && x < p.touchEdgeX)
            return m;
    return -1;
}

void ActivityTouchBoard::setCellAt(int slot, Cell* cell) {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()))
        return;
    // The old piece goes first, so passing null simply empties the slot.
    removeCellAt(slot);
    if (!cell)
        return;
    nextCellsVec[slot] = cell;
    cell->setPosition(slotPosition(slot));
    cell->setScale(0.5f);
    // The slot number becomes the node's tag. placeCell reads it back to find the slot to clear or
    // the place to fly back to, so the tag must not be changed while the piece is in the tray.
    addChild(cell, 0, slot);
}

void ActivityTouchBoard::removeCellAt(int slot) {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()))
        return;
    if (Cell* c = nextCellsVec[slot]) {
        // The slot and selectCell are cleared before the node is removed, because removal may free
        // the piece. nextCellsType and nextCellsFileNum are left alone here; the code that refills
        // or empties the slot updates them.
        nextCellsVec[slot] = nullptr;
        if (c == selectCell)
            selectCell = nullptr;
        if (c->getParent() == this)
            c->removeFromParent();
    }
}

// Three squares in a 2 by 2 box count, since 3 < 4. A full 2 by 2 square does not (4 < 4 fails),
// and a straight line fails the test for two rows and two columns.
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
    // The manager is shared, so the current ad state is passed in before either list is requested.
    mgr->setAdsLoadState(CAdsDelegate::isRewardedAdLoaded());
    std::vector<int> ids = mgr->getForceRandomIds(
        data->getReviveBeforeScore(), data->getReviveLaterAddScore(), 2 - data->getUseReviveTimes());
    // The forced list has priority, and the general list for the summed score is asked only when
    // nothing is forced. If both are empty the result is type 0, the same type fillSlots uses for
    // its forced small piece.
    if (ids.empty())
        ids = mgr->getCanRandomIds(data->getReviveBeforeScore() + data->getReviveLaterAddScore());
    if (ids.empty())
        return 0;
    return ids[static_cast<size_t>(eng::Random::get().nextInt(0, static_cast<int>(ids.size()) - 1))];
}

bool ActivityTouchBoard::needRandomTargetGrid() const {
    ActivityGameBoard* b = board();
    const ActivityConfigInfo* def = currentDefinition();
    if (!b || !def)
        return false;
    const std::map<int, int> onBoard = b->getBoardContainTarget();
    const std::map<int, bool>& enough = b->getTargetEnoughMap();
    // The two goal lists are read in parallel, so only indexes present in both are used.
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
        if (e != enough.end() && e->second)
            continue;
        // Gems on the board count as if already collected. For a goal of 10 with 6 stored and 3 on
        // the board, 9 < 10 calls for another gem; with 4 on the board it does not.
        if (c + there < def->mapTargetCounts[i])
            return true;
    }
    return false;
}

int ActivityTouchBoard::randomTargetType() const {
    ActivityGameBoard* b = board();
    const ActivityConfigInfo* def = currentDefinition();
    if (!b || !def || !needRandomTargetGrid())
        return -1;
    const std::map<int, int> onBoard = b->getBoardContainTarget();
    const size_t n = std::min(def->mapTargetTypes.size(), def->mapTargetCounts.size());
    // Goals are tried in list order, so the first one still short is supplied before later ones.
    for (size_t i = 0; i < n; ++i) {
        const int t = def->targetFileNum(i);
        auto on = onBoard.find(t);
        if (ActivityConfigMgr::getStoredTarget(t) + (on == onBoard.end() ? 0 : on->second) <
            def->mapTargetCounts[i])
            return t;
    }
    return -1;
}

void ActivityTouchBoard::fillSlots(bool forceSmall, int target, bool slide) {
    eng::Random& rnd = eng::Random::get();
    // The remainder picks one slot: with three slots a draw of 10 gives slot 1. Without a target
    // the carrier is -1, which matches no slot, so no piece is asked to carry a gem.
    const int carrier = target != -1 ? rnd.nextInt(0, 1 << 30) % nextCellsNum : -1;
    const float width = getContentSize().width;
    for (int i = 0; i < nextCellsNum; ++i) {
        // forceSmall affects slot 0 only; the other slots still draw their type at random.
        const int type = (i == 0 && forceSmall) ? 0 : getNextCellKind();
        const auto dir = static_cast<ROTATE_DIRECTION_TYPE>(rnd.nextInt(0, 3));
        Cell* c = Cell::createActivityType(type, -1, target, dir, i == carrier);
        setCellAt(i, c);
        if (!c)
            continue;
        nextCellsFileNum[i] = c->getFileNum();
        if (slide) {
            const eng::Vec2 to = slotPosition(i);
            // setCellAt has already put the piece at its final place. Here it is moved one tray
            // width to the right, so that it slides in.
            c->setPosition(to.x + width, to.y);
            c->runAction(eng::EaseOut::create(eng::MoveTo::create(0.3f, to), 0.3f));
        }
    }
}

void ActivityTouchBoard::createNextCells(bool forceSmall) {
    // One remaining piece is enough to refuse the refill, so callers may ask after each move
    // without losing pieces.
    for (Cell* c : nextCellsVec)
        if (c)
            return;
    // Chosen once and reused if the set is dealt again. The first set is removed with its gem, so
    // the refill still adds no more than one.
    needRandomTargetGrid_ = randomTargetType();
    fillSlots(forceSmall, needRandomTargetGrid_, true);
    if (ActivityGameBoard* b = board()) {
        // A set that fits nowhere is dealt again with the single square first; on a board with no
        // empty cell even that cannot fit, and the game-over test ends the level.
        const bool anyEmpty = (~b->getOccupancy() & BoardBits::allCells()) != 0;
        if (anyEmpty && !b->testHasLoactionToPlayCells(false)) {
            for (int m = 0; m < nextCellsNum; ++m) removeCellAt(m);
            fillSlots(true, needRandomTargetGrid_, true);
        }
    }
    GameData* data = GameData::getInstance();
    if (data->getRemainLowTypeNum() >= 1)
        data->setRemainLowTypeNum(data->getRemainLowTypeNum() - 1);
    // Recorded after a possible second deal, so the types describe the pieces that really stay in
    // the tray.
    for (int m = 0; m < nextCellsNum; ++m)
        nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
    // Blocks new touches for 0.3 seconds, the same time the slide takes. Change both durations
    // together, or a piece could be grabbed while its slide is still moving it.
    isRefilling = true;
    scheduleOnce([this](float) { moveEnd_callBack(); }, 0.3f, "refilling");
    GameNotify::post(GameEvents::kRefreshCell);
}

void ActivityTouchBoard::delayRefreshCells() {
    GameNotify::post(GameEvents::kRefreshCell);
}

// Marks each piece as placeable or not, then shows a guide only when the tray leaves a single
// choice. The marks matter beyond the display: setSelectCell refuses to lift a piece without one.
void ActivityTouchBoard::refreshCellsPlaceStatus() {
    if (rotateButton) {
        // The activity's rotate uses and steps are its own, kept apart from the classic game's.
        ActivityGameData::getIntance()->setRotateNum(rotateButton->getRotateNum());
        ActivityGameData::getIntance()->setRotateCurStep(rotateButton->getCurSteps());
    }
    ActivityGameBoard* b = board();
    if (!b)
        return;
    b->cleanGuideCell();
    const bool hasRotation = rotateButton && rotateButton->getRotateNum() >= 1;
    Cell* singleSpot = nullptr;
    eng::Vec2 singlePos;
    Cell* rotateCandidate = nullptr;
    int freePieces = 0;
    for (Cell* c : nextCellsVec) {
        if (!c)
            continue;
        const bool fits = b->testCanPlayCell(c, false);
        c->setIsPlaceaAvailable(fits);
        if (!fits) {
            // Only the first piece that would fit after a turn is remembered, and only while a
            // rotate use is left.
            if (!rotateCandidate && hasRotation && b->testCanPlayCell(c, true))
                rotateCandidate = c;
            continue;
        }
        eng::Vec2 pos;
        bool multiple = false;
        // Only the first piece with exactly one position becomes singleSpot; any other fitting
        // piece counts as free. Two pieces with one position each therefore give freePieces = 1,
        // and no guide appears.
        if (!singleSpot && b->testGetSingleAvailablePosForCell(c, pos, multiple) && !multiple) {
            singleSpot = c;
            singlePos = pos;
        } else {
            ++freePieces;
        }
    }
    // One move left in the whole tray (or only a turned piece): show where.
    if (freePieces > 0)
        return;
    eng::Vec2 pos;
    ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0;
    // A piece that fits as it lies takes precedence over one that must be turned first.
    if (singleSpot)
        b->addGuideCell(singleSpot->getCoodsByHeadCood(
            Pos(static_cast<int32_t>(singlePos.x), static_cast<int32_t>(singlePos.y))));
    else if (rotateCandidate && b->testGetFirstAvailablePosForCellByRotate(rotateCandidate, pos, dir))
        b->addGuideCell(rotateCandidate->getCoodsByHeadCood(
            Pos(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)), dir));
}

// ---- the touch path --------------------------------------------------------------------------------

bool ActivityTouchBoard::getSlotTouchPoint(int slot, eng::Vec2& out) const {
    if (slot < 0 || slot >= nextCellsNum || !nextCellsVec[slot])
        return false;
    out = convertToWorldSpace(slotPosition(slot));
    return true;
}

// Raises the piece above the finger so that the hand does not cover it. In a tray 200 high, a
// piece with getColGirdsNum() of 3 sits 120 + 99 = 219 above the finger.
eng::Vec2 ActivityTouchBoard::heldPiecePosition(const eng::Vec2& fingerInTray, const Cell* piece) const {
    const float half = piece ? piece->getColGirdsNum() * kPiecePitch / 2 : 0.f;
    return eng::Vec2(fingerInTray.x, fingerInTray.y + liftOffsetY + half);
}

// Works the drag backwards: from the head square's cell to the piece's position on the board, then
// into tray space, then down by the held offset. Calling heldPiecePosition with a zero finger
// yields just that offset, so this stays in step with followFinger.
bool ActivityTouchBoard::getDropTouchPoint(int slot, int row, int col, eng::Vec2& out) const {
    ActivityGameBoard* b = board();
    if (!b || slot < 0 || slot >= nextCellsNum || !nextCellsVec[slot] || row < 0 || col < 0 ||
        row >= ActivityGameBoard::kSide || col >= ActivityGameBoard::kSide)
        return false;
    const Cell* piece = nextCellsVec[slot];
    const eng::Vec2 pieceInBoard =
        ActivityGameBoard::getPositionByRowCol(row, col) - piece->getHeadPosition();
    const eng::Vec2 pieceInTray = convertToNodeSpace(b->convertToWorldSpace(pieceInBoard));
    out = convertToWorldSpace(pieceInTray - heldPiecePosition(eng::Vec2(0, 0), piece));
    return true;
}

bool ActivityTouchBoard::onTouchBegan(eng::Touch* touch) {
    GameData* data = GameData::getInstance();
    // A piece still held or in flight refuses a second touch, so only one piece is handled at a
    // time.
    if (!canStartTouch || !data->canOperate() || isGameOver || isRefilling || selectCell || isSelSellMoving)
        return false;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    const eng::Size s = getContentSize();
    if (!eng::Rect(0, 0, s.width, s.height).containsPoint(p))
        return false;
    touchStart = p;
    isRotateDrag = false;
    setSelectCell(p);
    touching = true;
    if (selectCell)
        data->setIsCellTouching(true);
    // A touch inside the tray is claimed even when it hits no piece. GameData's flag is set only
    // when one was picked.
    return true;
}

void ActivityTouchBoard::setSelectCell(const eng::Vec2& point) {
    const int slot = slotAt(point.x);
    Cell* c = slot >= 0 ? nextCellsVec[static_cast<size_t>(slot)] : nullptr;
    if (!c)
        return;
    // In rotate mode a press only selects the piece. It need not fit the board, since turning it
    // may be what makes it fit.
    if (rotateEnable && !isRotateDrag) {
        selectCell = c;
        hideRotateAnimes();
        return;
    }
    if (!c->getIsPlaceaAvailable())
        return;
    selectCell = c;
    c->setLocalZOrder(2);
    c->stopActionByTag(kLiftTag);
    c->stopActionByTag(kScaleTag);
    auto* lift = eng::Sequence::create(eng::MoveTo::create(0.1f, heldPiecePosition(point, c)),
                                       eng::CallFunc::create([this] { selMoveEnd_callBack(); }));
    lift->setTag(kLiftTag);
    c->runAction(lift);
    auto* grow = eng::ScaleTo::create(0.1f, 1.f);
    grow->setTag(kScaleTag);
    c->runAction(grow);
    c->setIsInTouchStatus(true);
    // Set until the lift ends or followFinger cuts it short.
    isSelSellMoving = true;
    if (ActivityGameBoard* b = board())
        b->cleanGuideCell();
}

void ActivityTouchBoard::followFinger(const eng::Vec2& fingerInTray) {
    // A running lift would keep pulling the piece to its old goal. Stopping it also drops the
    // callback at its end, so the flag has to be cleared by hand. The growth has its own tag and
    // continues.
    if (selectCell->getActionByTag(kLiftTag)) {
        selectCell->stopActionByTag(kLiftTag);
        isSelSellMoving = false;
    }
    selectCell->setPosition(heldPiecePosition(fingerInTray, selectCell));
    if (ActivityGameBoard* b = board())
        b->tempoPlaceCell(selectCell);
}

void ActivityTouchBoard::onTouchMoved(eng::Touch* touch) {
    if (!selectCell)
        return;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!rotateEnable || isRotateDrag) {
        if (selectCell->getIsPlaceaAvailable())
            followFinger(p);
        return;
    }
    // With a start at (100, 50), a move to (107, 58) is still a tap, while (110, 52) starts a
    // drag.
    if (std::fabs(p.x - touchStart.x) >= kRotateDragDistance ||
        std::fabs(p.y - touchStart.y) >= kRotateDragDistance) {
        // Must be set before setSelectCell, which reads it to choose the lift instead of the tap
        // selection.
        isRotateDrag = true;
        Cell* held = selectCell;
        selectCell = nullptr;
        setSelectCell(p);
        if (selectCell != held || !held->getIsPlaceaAvailable())
            selectCell = nullptr;
    }
}

void ActivityTouchBoard::turnSelectedPiece() {
    Cell* c = selectCell;
    // Cleared at once because the touch is over; the animation keeps its own pointer to the piece.
    selectCell = nullptr;
    c->stopActionByTag(kTurnTag);
    auto* turn = eng::Sequence::create(eng::RotateBy::create(0.15f, 90.f), eng::CallFunc::create([this, c] {
                                           // The node's visual angle returns to zero just as
                                           // rotate() turns the piece itself, otherwise both turns
                                           // would show together. The fit mark is then computed
                                           // again for the new shape.
                                           c->setRotation(0.f);
                                           c->rotate();
                                           ActivityGameBoard* b = board();
                                           c->setIsPlaceaAvailable(b && b->testCanPlayCell(c, false));
                                           showRotateAnimes();
                                       }));
    turn->setTag(kTurnTag);
    c->runAction(turn);
    Audio::getInstance()->playEffect("audio/rotate.mp3");
}

void ActivityTouchBoard::onTouchEnded(eng::Touch* touch) {
    touching = false;
    if (selectCell) {
        if (!rotateEnable || isRotateDrag) {
            // Moves the piece to the release point first, so the drop is judged there and not at
            // the last move event.
            if (selectCell->getIsPlaceaAvailable())
                followFinger(convertToNodeSpace(touch->getLocation()));
            placeCell();
        } else {
            turnSelectedPiece();
        }
    }
    GameData::getInstance()->setIsCellTouching(false);
}

void ActivityTouchBoard::onTouchCancelled(eng::Touch*) {
    touching = false;
    if (selectCell)
        placeCell();
    GameData::getInstance()->setIsCellTouching(false);
}

// Tries to put the held piece on the board. On success its slot is emptied and rotate mode ends;
// otherwise the piece flies back and rotate mode stays as it was.
void ActivityTouchBoard::placeCell() {
    Cell* c = selectCell;
    if (!c)
        return;
    c->stopActionByTag(kLiftTag);
    const int slot = c->getTag();
    ActivityGameBoard* b = board();
    if (b && b->addCell(c)) {
        b->cleanTempoShadowCell(false);
        selectCell = nullptr;
        // The slot's entries are cleared before removeFromParent, which may free the piece.
        // Comparing the pointer avoids clearing a slot that holds a different piece.
        if (slot >= 0 && slot < nextCellsNum && nextCellsVec[static_cast<size_t>(slot)] == c) {
            nextCellsVec[static_cast<size_t>(slot)] = nullptr;
            nextCellsType[static_cast<size_t>(slot)] = -1;
            nextCellsFileNum[static_cast<size_t>(slot)] = -1;
        }
        c->removeFromParent();
        // The lift was stopped above and its callback will not run, so the flag is reset here.
        isSelSellMoving = false;
        setRotateEnable(false);
        return;
    }
    if (b)
        b->cleanTempoShadowCell(true);
    // Also ends any growth still running, which would work against the shrink below.
    c->stopAllActions();
    c->setRotation(0.f);
    auto* back = eng::Sequence::create(eng::MoveTo::create(0.1f, slotPosition(slot)),
                                       eng::CallFunc::create([this] { selMoveEnd_callBack(); }));
    back->setTag(kLiftTag);
    c->runAction(back);
    auto* shrink = eng::ScaleTo::create(0.1f, 0.5f);
    shrink->setTag(kScaleTag);
    c->runAction(shrink);
    c->setLocalZOrder(0);
    c->setIsInTouchStatus(false);
    // Keeps new touches out until the flight back has finished and selMoveEnd_callBack clears the
    // flag.
    isSelSellMoving = true;
    selectCell = nullptr;
    Audio::getInstance()->playEffect("audio/blockwrong.mp3");
    if (rotateEnable) {
        isRotateDrag = false;
        showRotateAnimes();
    }
}

void ActivityTouchBoard::selMoveEnd_callBack() {
    isSelSellMoving = false;
}

void ActivityTouchBoard::moveEnd_callBack() {
    isRefilling = false;
}

void ActivityTouchBoard::setRotateEnable(bool on) {
    // Without a change nothing is rebuilt, so placeCell can call this after each successful drop.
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
    // Taken by reference so that the list entry itself becomes null. The old sparkles go in both
    // directions, which keeps them from piling up and leaves no pointer to a removed node.
    for (eng::Armature*& a : rotateAnimes) {
        if (a)
            a->removeFromParent();
        a = nullptr;
    }
    if (!on)
        return;
    for (int m = 0; m < nextCellsNum; ++m) {
        if (!nextCellsVec[static_cast<size_t>(m)])
            continue;
        eng::Armature* a = eng::Armature::create("starsblast");
        if (!a)
            continue;
        a->setPosition(slotPosition(m));
        a->play("Rotate");
        addChild(a, 2);
        rotateAnimes[static_cast<size_t>(m)] = a;
    }
}

void ActivityTouchBoard::showRotateAnimes() {
    for (eng::Armature* a : rotateAnimes)
        if (a)
            a->setVisible(rotateEnable);
}

void ActivityTouchBoard::hideRotateAnimes() {
    for (eng::Armature* a : rotateAnimes)
        if (a)
            a->setVisible(false);
}

void ActivityTouchBoard::doPlayStarAddEffect(eng::Ref*) {
    if (rotateButton)
        rotateButton->addStep();
}

void ActivityTouchBoard::onRotateButtonGlobalPos(eng::Ref*) {
    // The button's position is relative to its parent, so the parent has to do the conversion.
    // Without a parent nothing is stored.
    if (rotateButton && rotateButton->getParent())
        ActivityGameData::getIntance()->setRotateBtnPos(
            rotateButton->getParent()->convertToWorldSpace(rotateButton->getPosition()));
}

void ActivityTouchBoard::onGameOverNotified(eng::Ref*) {
    // onTouchBegan tests this flag, so no new touch starts; a drag already under way can still
    // finish.
    isGameOver = true;
    if (rotateButton)
        rotateButton->setIsEnable(false);
}

void ActivityTouchBoard::onEnter() {
    Node::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    // Removing the listener first keeps it registered only once, even when the tray enters a scene
    // again.
    input.removeTouchListener(listener_);
    input.addTouchListener(listener_, this);
}

void ActivityTouchBoard::onExit() {
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(listener_);
    // With the listener gone no end event will arrive for a touch in progress. The shared flag is
    // reset here, or it would stay set after the tray has left.
    if (touching || selectCell)
        GameData::getInstance()->setIsCellTouching(false);
    touching = false;
    GameNotify::forgetAll(this);
    unscheduleAllCallbacks();
    Node::onExit();
}
