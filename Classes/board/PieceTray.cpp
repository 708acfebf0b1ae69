/*
 * Runs a tray of waiting pieces: it deals them into slots, lets one be lifted and dragged onto a
 * board, and sends it back when the board refuses it. A touch passes from onTouchBegan through
 * setSelectCell to followFinger, then ends in placeCell, or in turnSelectedPiece for a tap in
 * rotate mode. selectCell is the piece in hand, while isSelSellMoving and isRefilling shut out new
 * touches as pieces travel. Subclasses supply the board, the pieces and the start. Fit marks are
 * refreshed through the refresh event, which a refill posts and the tray itself observes.
 */
#include "board/PieceTray.h"

#include <cmath>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/BoardBits.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Random.h"
#include "engine/Touch.h"
#include "ui/widgets/Audio.h"

namespace {

// Separate tags let one movement be stopped or looked up without disturbing the others on the same
// piece.
constexpr int kLiftTag = 7101;   // the held piece's move to or from the finger
constexpr int kScaleTag = 7102;  // its scale change alongside
constexpr int kTurnTag = 7103;   // the quarter turn of a tap in rotate mode
// Measured on each axis alone: from (100, 50), a finger at (109, 59) is still tapping, while one
// at (110, 50) is dragging.
constexpr float kRotateDragDistance = 10.f;
constexpr float kPiecePitch = 66.f;

}  // namespace

// The observers registered in initData capture this, so they must be gone before the tray is. The
// listener's release pairs with the retain in initListener. The button's release gives up a
// reference that setRotateButton does not take by itself, so whoever stores the button must hand
// one over.
PieceTray::~PieceTray() {
    GameNotify::forgetAll(this);
    if (listener_)
        listener_->release();
    if (rotateButton)
        rotateButton->release();
}

// The order matters: initView may deal the first pieces, which needs the slot vectors sized by
// initData. The content size must be set before this runs, as createTray does, because the lift is
// computed from it.
bool PieceTray::init() {
    if (!Node::init())
        return false;
    initListener();
    initData();
    initView();
    return true;
}

void PieceTray::initListener() {
    listener_ = eng::TouchListener::createSwallowingFor(this);
    listener_->retain();
}

// Sizes every per-slot vector alike, so one slot index is valid in all of them; -1 marks a slot
// with no type or file number. The subclass's own events are registered last, once the slots
// exist.
void PieceTray::initData() {
    const int n = GameData::getInstance()->getNextCellsNum();
    nextCellsNum = n > 0 ? n : 3;
    nextCellsVec.assign(nextCellsNum, nullptr);
    nextCellsFileNum.assign(nextCellsNum, -1);
    nextCellsType.assign(nextCellsNum, -1);
    rotateAnimes.assign(nextCellsNum, nullptr);
    liftOffsetY = 0.6f * getContentSize().height;
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRefreshCell, [this](eng::Ref*) { refreshCellsPlaceStatus(); });
    GameNotify::observe(this, GameEvents::kFlyStarFinish, [this](eng::Ref* p) { doPlayStarAddEffect(p); });
    observeGameEvents();
}

// ---- slots ---------------------------------------------------------------------------------------------

void PieceTray::computeSlotLayout() {
    // Spreads the slots evenly from 20% to 82.8% of the width, with touch bands that meet halfway
    // between neighbours. For width 1000 and 3 slots, h is 314, the centres are 200, 514 and 828,
    // and the bands are (43, 357), (357, 671) and (671, 985). Until this has run, slotAt finds no
    // slot and nothing can be picked up.
    slotPos.clear();
    const eng::Size s = getContentSize();
    const float h = nextCellsNum > 1 ? (0.828f * s.width - 0.2f * s.width) / (nextCellsNum - 1) : s.width;
    for (int m = 0; m < nextCellsNum; ++m) {
        PosInfo p;
        p.x = 0.2f * s.width + m * h;
        p.y = s.height / 2;
        p.touchEdgeX = p.x + h / 2;
        p.width = h;
        slotPos[m] = p;
    }
}

// Without a stored layout it works out the same position by the same formula, so pieces can be
// placed before computeSlotLayout runs.
eng::Vec2 PieceTray::slotPosition(int slot) const {
    auto it = slotPos.find(slot);
    if (it != slotPos.end())
        return eng::Vec2(it->second.x, it->second.y);
    const eng::Size s = getContentSize();
    const float h = nextCellsNum > 1 ? (0.828f * s.width - 0.2f * s.width) / (nextCellsNum - 1) : 0.f;
    return eng::Vec2(0.2f * s.width + slot * h, s.height / 2);
}

// Both ends of a band are exclusive, so a point exactly on the edge between two slots belongs to
// neither and gives -1.
int PieceTray::slotAt(float x) const {
    for (const auto& [m, p] : slotPos)
        if (x > p.touchEdgeX - p.width && x < p.touchEdgeX)
            return m;
    return -1;
}

// The slot number becomes the piece's tag, which placeCell reads back to know which slot to empty
// or return to. The recorded type and file number are left as they were; the caller keeps those up
// to date. A null cell just empties the slot.
void PieceTray::setCellAt(int slot, Cell* cell) {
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

// Both the slot and selectCell drop their pointers before the piece leaves the tray, since removal
// may destroy it. The parent test leaves alone a piece that has already moved elsewhere.
void PieceTray::removeCellAt(int slot) {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()))
        return;
    if (Cell* c = nextCellsVec[slot]) {
        nextCellsVec[slot] = nullptr;
        if (c == selectCell)
            selectCell = nullptr;
        if (c->getParent() == this)
            c->removeFromParent();
    }
}

// ---- dealing -------------------------------------------------------------------------------------------

void PieceTray::dealSlots(bool forceSingleFirst, bool slide) {
    eng::Random& rnd = eng::Random::get();
    beforeDeal();
    const float width = getContentSize().width;
    for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m) {
        // The kind is drawn before the direction: the order of the draws is the game's sequence.
        const int type = (m == 0 && forceSingleFirst) ? 0 : getNextCellKind();
        const auto dir = static_cast<ROTATE_DIRECTION_TYPE>(rnd.nextInt(0, 3));
        Cell* c = makePiece(m, type, dir);
        setCellAt(m, c);
        if (!c)
            continue;
        // Recorded per deal, so a second deal overwrites the first one's numbers; the types are
        // recorded by createNextCells once the final set is known.
        nextCellsFileNum[m] = c->getFileNum();
        if (slide) {
            const eng::Vec2 target = slotPosition(m);
            // Starts one full tray width to the right of its slot. The slide lasts as long as the
            // 0.3 s during which createNextCells keeps touches out.
            c->setPosition(target.x + width, target.y);
            c->runAction(eng::EaseOut::create(eng::MoveTo::create(0.3f, target), 0.3f));
        }
    }
}

// Does nothing while even one slot is filled. beforeRefill runs once, whereas beforeDeal runs
// again if the set has to be redealt. With no board registered, the first set stands untested.
void PieceTray::createNextCells(bool forceSingleFirst) {
    for (Cell* c : nextCellsVec)
        if (c)
            return;
    beforeRefill();
    dealSlots(forceSingleFirst, true);
    if (GameBoard* b = dropBoard()) {
        // A set that fits nowhere is dealt again with the single square first. On a board with no
        // empty cell even that cannot fit: keep the set and let the game-over test end the game.
        const bool anyEmpty = (~b->getOccupancy() & BoardBits::allCells()) != 0;
        if (anyEmpty && !b->testHasLoactionToPlayCells(false)) {
            for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m) removeCellAt(m);
            dealSlots(true, true);
        }
    }
    GameData* data = GameData::getInstance();
    // Counted down once per refill and only after a possible second deal, so a redeal does not use
    // up an extra step.
    if (data->getRemainLowTypeNum() >= 1)
        data->setRemainLowTypeNum(data->getRemainLowTypeNum() - 1);
    for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m)
        nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
    // Blocks onTouchBegan until the pieces have slid in; otherwise a piece could be picked up
    // while its slide still moves it.
    isRefilling = true;
    scheduleOnce([this](float) { moveEnd_callBack(); }, 0.3f, "refilling");
    GameNotify::post(GameEvents::kRefreshCell);
}

void PieceTray::delayRefreshCells() {
    GameNotify::post(GameEvents::kRefreshCell);
}

// ---- fit marking and hint ------------------------------------------------------------------------------

void PieceTray::markFitsAndHint(GameBoard* b) {
    // Every piece gets its fit flag in this pass, even when no hint follows. Turned fits are
    // looked for only with at least one rotation in hand, and only the first such piece is
    // remembered.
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
            if (!rotateCandidate && hasRotation && b->testCanPlayCell(c, true))
                rotateCandidate = c;
            continue;
        }
        eng::Vec2 pos;
        bool multiple = false;
        // Only the first piece with exactly one spot is kept here. A second one falls to the else
        // branch and counts as free, so two pieces with one spot each give freePieces 1 and no
        // hint: the player still has a choice.
        if (!singleSpot && b->testGetSingleAvailablePosForCell(c, pos, multiple) && !multiple) {
            singleSpot = c;
            singlePos = pos;
        } else {
            ++freePieces;
        }
    }
    // One move left in the whole tray (or only a turned piece): show where. A piece that fits
    // nowhere unturned has no unturned spot, so the turned one is the only hint it can give.
    if (freePieces > 0)
        return;
    eng::Vec2 pos;
    ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0;
    if (singleSpot)
        b->addGuideCell(singleSpot->getCoodsByHeadCood(
            Pos(static_cast<int32_t>(singlePos.x), static_cast<int32_t>(singlePos.y))));
    else if (rotateCandidate && b->testGetFirstAvailablePosForCellByRotate(rotateCandidate, pos, dir))
        b->addGuideCell(rotateCandidate->getCoodsByHeadCood(
            Pos(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)), dir));
}

// ---- touch path ----------------------------------------------------------------------------------------

bool PieceTray::getSlotTouchPoint(int slot, eng::Vec2& out) const {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()) || !nextCellsVec[slot])
        return false;
    out = convertToWorldSpace(slotPosition(slot));
    return true;
}

// Raises the piece clear of the finger: 60% of the tray height plus half the piece's extent. With
// a tray 200 high and getColGirdsNum() of 3, that is 120 + 3 * 66 / 2 = 219 above the finger.
// getDropTouchPoint undoes the same offset, so both must keep using this one method.
eng::Vec2 PieceTray::heldPiecePosition(const eng::Vec2& fingerInTray, const Cell* piece) const {
    const float half = piece ? piece->getColGirdsNum() * kPiecePitch / 2 : 0.f;
    return eng::Vec2(fingerInTray.x, fingerInTray.y + liftOffsetY + half);
}

bool PieceTray::getDropTouchPoint(int slot, int row, int col, eng::Vec2& out) const {
    GameBoard* b = dropBoard();
    if (!b || slot < 0 || slot >= static_cast<int>(nextCellsVec.size()) || !nextCellsVec[slot])
        return false;
    if (row < 0 || col < 0 || row >= GameBoard::kSide || col >= GameBoard::kSide)
        return false;
    const Cell* piece = nextCellsVec[slot];
    // The board reads the head cell under the piece's head square; aim the piece there, then take
    // back the lift to find the finger.
    const eng::Vec2 pieceInBoard = GameBoard::getPositionByRowCol(row, col) - piece->getHeadPosition();
    const eng::Vec2 pieceInTray = convertToNodeSpace(b->convertToWorldSpace(pieceInBoard));
    // For a finger at the origin the result is the bare offset, which can then be subtracted from
    // any target position.
    const eng::Vec2 lift = heldPiecePosition(eng::Vec2(0, 0), piece);
    out = convertToWorldSpace(pieceInTray - lift);
    return true;
}

// Once the tests pass, a touch inside the tray is claimed even if it hits no piece. Only a touch
// that really holds one sets the shared cell-touching flag.
bool PieceTray::onTouchBegan(eng::Touch* touch) {
    GameData* data = GameData::getInstance();
    if (!canStartTouching() || !data->canOperate() || isGameOver || isRefilling || selectCell ||
        isSelSellMoving)
        return false;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    const eng::Size s = getContentSize();
    if (!eng::Rect(0, 0, s.width, s.height).containsPoint(p))
        return false;
    touchStart = p;
    // Must be cleared before setSelectCell, which reads it to tell a tap from a drag.
    isRotateDrag = false;
    setSelectCell(p);
    touching = true;
    if (selectCell)
        data->setIsCellTouching(true);
    return true;
}

// In rotate mode before any drag, the piece is only remembered and stays in its slot; otherwise it
// is lifted to the finger.
void PieceTray::setSelectCell(const eng::Vec2& point) {
    const int slot = slotAt(point.x);
    Cell* c = slot >= 0 ? nextCellsVec[slot] : nullptr;
    if (!c)
        return;
    // Handled ahead of the fit test, so a greyed piece can still be tapped and turned, which may
    // be what makes it fit.
    const bool rotateTap = rotateEnable && !isRotateDrag;
    if (rotateTap) {
        selectCell = c;
        hideRotateAnimes();
        return;
    }
    if (!c->getIsPlaceaAvailable()) {
        if (selectCell == c)
            selectCell = nullptr;
        return;
    }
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
    // Stays set until the lift ends in selMoveEnd_callBack or is cut short by followFinger or
    // placeCell.
    isSelSellMoving = true;
    onPieceLifted();
    if (GameBoard* b = dropBoard())
        b->cleanGuideCell();
}

void PieceTray::followFinger(const eng::Vec2& fingerInTray) {
    // The piece follows the finger exactly, also while it is still rising to it: a move that arrives
    // during the lift must not be lost.
    if (selectCell->getActionByTag(kLiftTag)) {
        // A stopped sequence never reaches its callback, so the moving flag has to be cleared here
        // by hand.
        selectCell->stopActionByTag(kLiftTag);
        isSelSellMoving = false;
    }
    selectCell->setPosition(heldPiecePosition(fingerInTray, selectCell));
    if (GameBoard* b = dropBoard())
        b->tempoPlaceCell(selectCell);
}

void PieceTray::onTouchMoved(eng::Touch* touch) {
    if (!selectCell)
        return;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!rotateEnable || isRotateDrag) {
        if (selectCell->getIsPlaceaAvailable())
            followFinger(p);
        return;
    }
    if (std::fabs(p.x - touchStart.x) >= kRotateDragDistance ||
        std::fabs(p.y - touchStart.y) >= kRotateDragDistance) {
        // Set before setSelectCell is called again, so that this time it lifts the piece instead
        // of treating the touch as another tap.
        isRotateDrag = true;
        Cell* held = selectCell;
        if (!keepTappedPieceOnEmptyDrag)
            selectCell = nullptr;
        setSelectCell(p);
        if (selectCell != held || !held->getIsPlaceaAvailable())
            selectCell = nullptr;  // a greyed piece can be turned but not dragged
    }
}

// The piece is let go at once, and the callback keeps its own pointer to it. The animation turns
// only the node; at its end that angle goes back to 0 and rotate() turns the piece itself, so the
// picture does not jump.
void PieceTray::turnSelectedPiece() {
    Cell* c = selectCell;
    selectCell = nullptr;
    c->stopActionByTag(kTurnTag);
    auto* turn = eng::Sequence::create(eng::RotateBy::create(0.15f, 90.f), eng::CallFunc::create([this, c] {
                                           c->setRotation(0.f);
                                           c->rotate();
                                           onPieceTurned(c);
                                       }));
    turn->setTag(kTurnTag);
    c->runAction(turn);
    Audio::getInstance()->playEffect("audio/rotate.mp3");
}

void PieceTray::onTouchEnded(eng::Touch* touch) {
    touching = false;
    if (selectCell) {
        if (!rotateEnable || isRotateDrag) {
            // Moves the piece to the release point first, as the last move event may have come
            // from elsewhere and the board judges the piece by where it is.
            if (selectCell->getIsPlaceaAvailable())
                followFinger(convertToNodeSpace(touch->getLocation()));
            placeCell();
        } else {
            turnSelectedPiece();
        }
    }
    GameData::getInstance()->setIsCellTouching(false);
    onTouchFinished();
}

// Unlike a normal end, the piece is not moved to the touch's point and no tap turns it: it is
// offered to the board where it stands, and flies back if refused.
void PieceTray::onTouchCancelled(eng::Touch*) {
    touching = false;
    if (selectCell)
        placeCell();
    GameData::getInstance()->setIsCellTouching(false);
    onTouchFinished();
}

void PieceTray::placeCell() {
    Cell* c = selectCell;
    if (!c)
        return;
    c->stopActionByTag(kLiftTag);
    const int slot = c->getTag();
    GameBoard* b = dropBoard();
    if (b && b->addCell(c)) {
        // Runs while the slot and selectCell still hold the piece, so an override can look at it
        // there.
        onPiecePlaced();
        b->cleanTempoShadowCell(false);
        selectCell = nullptr;
        // The slot is emptied before removeFromParent, which may destroy the piece; c must not be
        // used after that call.
        if (slot >= 0 && slot < static_cast<int>(nextCellsVec.size()) && nextCellsVec[slot] == c) {
            nextCellsVec[slot] = nullptr;
            nextCellsType[slot] = -1;
            nextCellsFileNum[slot] = -1;
        }
        c->removeFromParent();
        isSelSellMoving = false;
        if (rotateEnable)
            setRotateEnable(false);  // placing a piece ends rotate mode
        return;
    }
    if (b)
        b->cleanTempoShadowCell(true);
    flyBack(c, slot);
}

// Restores what setCellAt set up: slot position, half scale and no rotation. All actions are
// stopped first, so a lift, growth or turn still running cannot pull against the return.
void PieceTray::flyBack(Cell* c, int slot) {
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
    // Keeps the next touch out for the 0.1 s of the return, until selMoveEnd_callBack clears it.
    isSelSellMoving = true;
    selectCell = nullptr;
    Audio::getInstance()->playEffect("audio/blockwrong.mp3");
    if (rotateEnable) {
        isRotateDrag = false;
        showRotateAnimes();
    }
}

void PieceTray::selMoveEnd_callBack() {
    isSelSellMoving = false;
}

void PieceTray::moveEnd_callBack() {
    isRefilling = false;
}

// ---- rotate mode --------------------------------------------------------------------------------------

void PieceTray::addRotateAnimes() {
    // Expects the old sparkles to have been removed: the stored pointer is overwritten, and an
    // earlier armature would stay on the tray out of reach of removeRotateAnimes.
    for (int m = 0; m < nextCellsNum; ++m) {
        if (!nextCellsVec[m])
            continue;
        eng::Armature* a = eng::Armature::create("starsblast");
        if (!a)
            continue;
        a->setPosition(slotPosition(m));
        a->play("Rotate");
        addChild(a, 2);
        rotateAnimes[m] = a;
    }
}

void PieceTray::removeRotateAnimes() {
    for (eng::Armature*& a : rotateAnimes) {
        if (a)
            a->removeFromParent();
        a = nullptr;
    }
}

// Follows rotateEnable, so a call outside rotate mode hides the sparkles instead.
void PieceTray::showRotateAnimes() {
    for (eng::Armature* a : rotateAnimes)
        if (a)
            a->setVisible(rotateEnable);
}

void PieceTray::hideRotateAnimes() {
    for (eng::Armature* a : rotateAnimes)
        if (a)
            a->setVisible(false);
}

// The button's position is in its parent's space, hence the conversion through the parent. Without
// a button on a parent the answer is (0, 0).
eng::Vec2 PieceTray::getRotateButtonGlobalPos() const {
    if (!rotateButton || !rotateButton->getParent())
        return eng::Vec2(0, 0);
    return rotateButton->getParent()->convertToWorldSpace(rotateButton->getPosition());
}

// ---- events -------------------------------------------------------------------------------------------

void PieceTray::onGameOverNotified(eng::Ref*) {
    // Stops new touches only; a piece already in hand can still be dropped. The flag holds until
    // setIsGameOver(false).
    isGameOver = true;
    if (rotateButton)
        rotateButton->setIsEnable(false);
}

void PieceTray::doPlayStarAddEffect(eng::Ref*) {
    if (rotateButton)
        rotateButton->addStep();
}

void PieceTray::onEnter() {
    Node::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    // Removing first keeps the listener registered once, even if it was already there.
    input.removeTouchListener(listener_);
    input.addTouchListener(listener_, this);
}

void PieceTray::onExit() {
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(listener_);
    // A tray that leaves the screen under a finger must not keep the other controls locked.
    if (touching || selectCell)
        GameData::getInstance()->setIsCellTouching(false);
    touching = false;
    GameNotify::forgetAll(this);
    Node::onExit();
}
