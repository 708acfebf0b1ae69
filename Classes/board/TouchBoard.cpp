/*
 * Deals pieces into the tray's slots, drags them to the board, turns them in rotate mode and
 * brings them back in a resumed game. A touch picks a slot by its x, the piece rises and follows
 * the finger, and the drop asks the board to take it or sends it home. nextCellsVec holds raw
 * pointers while the node tree keeps the pieces alive; the type, file number and marker lists
 * share its slot index. The fit flags decide what can be dragged, so they need a refresh after
 * each deal. Timed flags refuse new touches while pieces move.
 */
#include "board/TouchBoard.h"

#include <cmath>
#include <cstdio>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/CellShapes.h"
#include "board/GameBoard.h"
#include "board/RotateButton.h"
#include "board/generator/CellTypeMgr.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "challenge/ChallengeInfo.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Touch.h"
#include "engine/WallClock.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/widgets/Audio.h"

namespace {

constexpr int kLiftTag = 7101;   // the held piece's move to or from the finger
constexpr int kScaleTag = 7102;  // its scale change alongside
constexpr int kTurnTag = 7103;   // the quarter turn of a tap in rotate mode
constexpr float kRotateDragDistance = 10.f;
constexpr float kPiecePitch = 66.f;

// Looked up on each use rather than kept, and it can be null: a tray can stand on its own without
// a game screen, so the callers here test the result first.
GameBoard* board() {
    return GameLayerData::getIntance()->getGameBoard();
}

bool inChallenge() {
    return GameData::getInstance()->getGameMode() == GameMode::DailyChallenge;
}

}  // namespace

// baseY has to be stored before init(), because initView() places the rotate button from it.
// Returns null when init fails; otherwise the tray is autoreleased and the caller must add or
// retain it.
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

// The observers capture this, so they are dropped before anything else goes. The listener and the
// button were each retained once by this class and are released once here; both can be null if
// init stopped early.
TouchBoard::~TouchBoard() {
    GameNotify::forgetAll(this);
    if (listener_)
        listener_->release();
    if (rotateButton)
        rotateButton->release();
}

// initData() must run before initView(): the layout and the first deal need the slot count and the
// lists already sized to it. The listener is only built here; it starts to receive touches in
// onEnter().
bool TouchBoard::init() {
    if (!Node::init())
        return false;
    listener_ = eng::TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](eng::Touch* t, eng::InputEvent*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](eng::Touch* t, eng::InputEvent*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](eng::Touch* t, eng::InputEvent*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](eng::Touch* t, eng::InputEvent*) { onTouchCancelled(t); };
    initData();
    initView();
    return true;
}

// A missing or non-positive slot count falls back to 3. All four lists get that same length, so
// one slot number indexes them all, with null or -1 meaning empty.
void TouchBoard::initData() {
    const int n = GameData::getInstance()->getNextCellsNum();
    nextCellsNum = n > 0 ? n : 3;
    nextCellsVec.assign(nextCellsNum, nullptr);
    nextCellsFileNum.assign(nextCellsNum, -1);
    nextCellsType.assign(nextCellsNum, -1);
    rotateAnimes.assign(nextCellsNum, nullptr);
    // The gap kept between finger and held piece, so the finger does not cover it: a tray 200 high
    // lifts by 120.
    liftOffsetY = 0.6f * getContentSize().height;
    GameNotify::observe(this, GameEvents::kNextCells, [this](eng::Ref* p) { onNextCellsVec(p); });
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRefreshCell, [this](eng::Ref*) { refreshCellsPlaceStatus(); });
    GameNotify::observe(this, GameEvents::kToturialFinish,
                        [this](eng::Ref* p) { onToturialFinishNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    GameNotify::observe(this, GameEvents::kFlyStarFinish, [this](eng::Ref* p) { doPlayStarAddEffect(p); });
    GameNotify::observe(this, GameEvents::kRotateGlobelPos,
                        [this](eng::Ref* p) { onRotateButtonGlobalPos(p); });
}

// The button is made before initSlots(), which may restore its rotations and steps. If it cannot
// be created the tray still works, which is why later code tests rotateButton for null.
void TouchBoard::initView() {
    rotateButton = RotateButton::create();
    if (rotateButton) {
        rotateButton->retain();  // it may live on the game screen rather than in the tray
        rotateButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        rotateButton->setUseRotateCallback([this](RotateButton*) { onRotateUsed(); });
        if (eng::Node* screen = GameLayerData::getIntance()->getGameLayer()) {
            rotateButton->setPosition(70.f, rotateBtnBaseY + 3.f);
            screen->addChild(rotateButton, 2);
        } else {
            rotateButton->setPosition(70.f, getContentSize().height + 50.f);
            addChild(rotateButton, 1);
        }
    }
    computeSlotLayout();
    // A tray on its own (no game screen) starts empty and fills at the first refill.
    if (GameLayerData::getIntance()->getGameLayer())
        initSlots();
}

// Slot centres run from 20% to 82.8% of the width, and each slot's touch zone is one pitch wide
// around its centre. With width 1000 and three slots the pitch is 628 / 2 = 314, the centres are
// 200, 514 and 828, and the zones run 43 to 357, 357 to 671 and 671 to 985. A single slot has no
// pitch to divide by and takes the whole width.
void TouchBoard::computeSlotLayout() {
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

// Returns true only if a piece was really built and put in the slot. On bad data the slot is left
// as it was, so initSlots() empties all slots before calling this. The piece is created at
// direction 0, and an empty star list leaves its stars untouched.
bool TouchBoard::restoreSlot(int slot, int type, int fileNum, const std::vector<bool>& stars) {
    if (type < 0 || fileNum < 1)
        return false;
    Cell* c = CellShapes::isValidType(type) ? Cell::create(type, fileNum, ROTATE_DIRECTION_0, true) : nullptr;
    if (!c) {
        eng::logWarning("TouchBoard: stored piece type %d colour %d cannot be built; slot %d left empty",
                        type, fileNum, slot);
        return false;
    }
    if (!stars.empty())
        c->updateGridsStarStatus(stars);
    setCellAt(slot, c);
    return true;
}

// Negative stored values become 0, and steps are cut to less than one full rotation: with six
// steps per rotation, 8 becomes 2 and no extra rotation is granted. The bar fills 0.9 seconds
// later, by a timer that runs on the button itself.
void TouchBoard::restoreRotateButton(int num, int steps) {
    if (!rotateButton)
        return;
    rotateButton->setRotateNum(num < 0 ? 0 : num);
    rotateButton->setCurSteps(steps < 0 ? 0 : steps % rotateButton->getMAXSteps());
    rotateButton->scheduleOnce([b = rotateButton](float) { b->updateProgressByAni(b->getCurSteps()); }, 0.9f,
                               "restoreProgress");
}

// Fills the tray once at start: from the lesson, from the stored challenge or classic game, or
// with a fresh random deal. If even one stored piece comes back, the others stay empty, since
// those slots may have been played already; a fresh deal happens only when nothing was restored.
void TouchBoard::initSlots() {
    GameLayerData* layerData = GameLayerData::getIntance();
    for (int m = 0; m < nextCellsNum; ++m) removeCellAt(m);
    // The flag reads as "lesson done": while it is false the lesson is still running. The same
    // test is used throughout this class.
    if (!layerData->getIsToturialGuided()) {
        // The lesson deals its own piece; the other slots stay empty.
        for (int m = 0; m < nextCellsNum; ++m) {
            nextCellsFileNum[m] = 0;
            nextCellsType[m] = 0;
        }
        createNextCellsByTutorial();
        return;
    }
    bool restoredAny = false;
    bool postAtEnd = false;
    // A resumed game: its board may leave no room for what the tray holds or is dealt now.
    bool resumed = false;
    if (inChallenge()) {
        const ChallengeInfo* info = DailyChallengeMgr::getInstance()->getGameChallengeInfo(
            GameData::getInstance()->getChallengeKey());
        if (info) {
            resumed = true;
            // Stored lists longer than the tray are cut to the slot count.
            const size_t n = std::min(
                {info->trayTypes.size(), info->trayColours.size(), static_cast<size_t>(nextCellsNum)});
            for (size_t m = 0; m < n; ++m) {
                const std::vector<bool> stars =
                    m < info->trayStars.size() ? info->trayStars[m] : std::vector<bool>();
                // The |= form still calls restoreSlot() once restoredAny is true; a
                // short-circuiting || would stop after the first piece that came back.
                restoredAny |=
                    restoreSlot(static_cast<int>(m), info->trayTypes[m], info->trayColours[m], stars);
            }
            restoreRotateButton(info->rotateCount, info->rotateSteps);
        }
    } else if (GameData::getInstance()->getGameMode() == GameMode::Classic) {
        resumed = layerData->hasGameSaveStatus();
        const std::vector<int>& types = layerData->getSavedNextTypes();
        const std::vector<int>& files = layerData->getSavedNextFileNums();
        const std::vector<std::vector<bool>>& stars = layerData->getSavedNextStars();
        // Unlike the challenge branch, which cuts to the shorter list, a classic tray counts as
        // stored only if both lists have the same length. Three types with two file numbers
        // restore no piece, and the tray is dealt fresh.
        const bool trayStored = !types.empty() && types.size() == files.size();
        if (trayStored) {
            const size_t n = std::min(types.size(), static_cast<size_t>(nextCellsNum));
            for (size_t m = 0; m < n; ++m)
                restoredAny |= restoreSlot(static_cast<int>(m), types[m], files[m],
                                           m < stars.size() ? stars[m] : std::vector<bool>());
            postAtEnd = true;
        }
        // The power-up's rotations and steps belong to the game, stored tray or not.
        if (trayStored || resumed)
            restoreRotateButton(layerData->getRotateNum(), layerData->getRotateCurStep());
    }
    if (restoredAny) {
        for (int m = 0; m < nextCellsNum; ++m) {
            // The lists are rebuilt from the pieces that really exist, so a stored entry that
            // could not be built reads -1 and not its old type.
            nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
            nextCellsFileNum[m] = nextCellsVec[m] ? nextCellsVec[m]->getFileNum() : -1;
        }
        scheduleOnce([this, resumed](float) { afterRestore(resumed); }, 0.1f, "restoreRefresh");
        return;
    }
    eng::Random& rnd = eng::Random::get();
    for (int m = 0; m < nextCellsNum; ++m) {
        const int type = getNextCellKind();
        // The file number is passed as -1, so the one the piece ended up with is read back from it
        // below.
        Cell* c = Cell::create(type, -1, static_cast<ROTATE_DIRECTION_TYPE>(rnd.nextInt(0, 3)), true);
        setCellAt(m, c);
        nextCellsType[m] = type;
        nextCellsFileNum[m] = c ? c->getFileNum() : -1;
    }
    if (postAtEnd || resumed)
        scheduleOnce([this, resumed](float) { afterRestore(resumed); }, 0.1f, "restoreRefresh");
}

// Runs shortly after the first deal. The refresh comes first so the fit flags match the board. For
// a resumed game the board is then tested, and kOver is posted if no piece can be played; this
// tray hears that post too and locks itself in onGameOverNotified().
void TouchBoard::afterRestore(bool resumed) {
    GameNotify::post(GameEvents::kRefreshCell);
    if (!resumed || isGameOver)
        return;
    // No move resolves a resumed game's first deal, so its game-over test runs here: with a stored
    // rotation or collected steps counting as in any other test.
    GameBoard* b = board();
    if (b && !b->getIsGameOver() && !b->testHasLoactionToPlayCells(true)) {
        eng::logTrace("TouchBoard: nothing the resumed tray holds fits the board; the game is over");
        GameNotify::post(GameEvents::kOver);
    }
}

// Falls back to the same formula as computeSlotLayout() for a slot that is not in the map. With a
// single slot the pitch is 0 here and the full width there, but slot 0 gets the same centre either
// way.
eng::Vec2 TouchBoard::slotPosition(int slot) const {
    auto it = slotPos.find(slot);
    if (it != slotPos.end())
        return eng::Vec2(it->second.x, it->second.y);
    const eng::Size s = getContentSize();
    const float h = nextCellsNum > 1 ? (0.828f * s.width - 0.2f * s.width) / (nextCellsNum - 1) : 0.f;
    return eng::Vec2(0.2f * s.width + slot * h, s.height / 2);
}

// Only x counts; the caller has already checked that the point is inside the tray. Both bounds are
// strict, so a point exactly on the line between two zones belongs to neither and gives -1, as
// does one outside them all.
int TouchBoard::slotAt(float x) const {
    for (const auto& [m, p] : slotPos)
        if (x > p.touchEdgeX - p.width && x < p.touchEdgeX)
            return m;
    return -1;
}

// Replaces whatever the slot held; a null cell just empties it, and a slot out of range is
// ignored. The slot number becomes the node's tag, which placeCell() reads to find the way home.
// Half scale is the resting size. The type and file number lists are not touched, so callers
// update them.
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
    // The slot and selectCell are cleared before the node leaves its parent, because that may free
    // the piece and neither pointer may outlive it.
    if (Cell* c = nextCellsVec[slot]) {
        nextCellsVec[slot] = nullptr;
        if (c == selectCell)
            selectCell = nullptr;
        if (c->getParent() == this)
            c->removeFromParent();
    }
}

// Picks the type for one new piece. Forced candidates win; only when there are none does the wider
// list for the score apply, and type 0 is used if that is empty too. The choice is even among the
// listed ids. The rewarded ad state is handed over first, so the manager has it before building
// its lists.
int TouchBoard::getNextCellKind() const {
    GameData* data = GameData::getInstance();
    const bool challenge = inChallenge();
    BaseCellTypeMgr* mgr = challenge ? static_cast<BaseCellTypeMgr*>(ChallengeCellTypeMgr::getInstance())
                                     : static_cast<BaseCellTypeMgr*>(CellTypeMgr::getInstance());
    mgr->setAdsLoadState(CAdsDelegate::isRewardedAdLoaded());
    std::vector<int> ids =
        challenge ? ChallengeCellTypeMgr::getInstance()->getForceRandomIdsAtScore(data->getCurScoreNum())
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
        if (!c)
            continue;
        nextCellsFileNum[m] = c->getFileNum();
        const eng::Vec2 target = slotPosition(m);
        // Each piece starts one tray width to the right of its slot and slides in;
        // createNextCells() refuses touches for the same 0.3 seconds.
        c->setPosition(target.x + width, target.y);
        c->runAction(eng::EaseOut::create(eng::MoveTo::create(0.3f, target), 0.3f));
    }
}

// Deals a new set only when every slot is empty, so calling it after each placed piece does no
// harm: with one piece left it returns at once.
void TouchBoard::createNextCells(bool forceSingleFirst) {
    for (Cell* c : nextCellsVec)
        if (c)
            return;
    fillSlots(forceSingleFirst);
    if (GameBoard* b = board()) {
        // A set that fits nowhere is dealt again with the single square first. On a board with no
        // empty cell even that cannot fit: keep the set and let the game-over test end the game.
        const bool anyEmpty = (~b->getOccupancy() & BoardBits::allCells()) != 0;
        if (anyEmpty && !b->testHasLoactionToPlayCells(false)) {
            for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m) removeCellAt(m);
            fillSlots(true);
        }
    }
    GameData* data = GameData::getInstance();
    // Counts down once per deal, however many pieces or redeals it took, and stops at 0. A revive
    // sets it to 3, so the next three deals use it up.
    if (data->getRemainLowTypeNum() >= 1)
        data->setRemainLowTypeNum(data->getRemainLowTypeNum() - 1);
    for (int m = 0; m < static_cast<int>(nextCellsVec.size()); ++m)
        nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
    isRefilling = true;
    scheduleOnce([this](float) { moveEnd_callBack(); }, 0.3f, "refilling");
    GameNotify::post(GameEvents::kRefreshCell);
}

void TouchBoard::delayRefreshCells() {
    GameNotify::post(GameEvents::kRefreshCell);
}

// ---- fit marking and hint ---------------------------------------------------------------------------

void TouchBoard::refreshCellsPlaceStatus() {
    GameBoard* b = board();
    if (!b)
        return;
    if (!GameLayerData::getIntance()->getIsToturialGuided()) {
        // The lesson's piece goes by its type alone, and the lesson shows its own targets.
        for (Cell* c : nextCellsVec)
            if (c)
                c->setIsPlaceaAvailable(checkTutorialCellAvailable(c));
        return;
    }
    // Only a rotation already stored counts for the hint, not one the player could still earn from
    // a video.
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
        if (fits) {
            eng::Vec2 pos;
            bool multiple = false;
            // Only the first piece with a single spot is kept as the hint; a second one counts as
            // free. So one such piece beside two that fit nowhere gives a hint, while two such
            // pieces give freePieces 1 and no hint.
            if (!singleSpot && b->testGetSingleAvailablePosForCell(c, pos, multiple) && !multiple) {
                singleSpot = c;
                singlePos = pos;
            } else {
                ++freePieces;
            }
        } else if (!rotateCandidate && hasRotation && b->testCanPlayCell(c, true)) {
            rotateCandidate = c;
        }
    }
    if (freePieces == 0) {
        Cell* hinted = singleSpot ? singleSpot : rotateCandidate;
        if (hinted) {
            eng::Vec2 pos;
            bool multiple = false;
            ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0;
            if (hinted == singleSpot) {
                // The head cell comes back as a Vec2 and is cast to whole coordinates, from which
                // the piece lists the cells to mark.
                b->addGuideCell(hinted->getCoodsByHeadCood(
                    Pos(static_cast<int32_t>(singlePos.x), static_cast<int32_t>(singlePos.y))));
            } else if (b->testGetSingleAvailablePosForCell(hinted, pos, multiple) && !multiple) {
                b->addGuideCell(hinted->getCoodsByHeadCood(
                    Pos(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y))));
            } else if (hasRotation && b->testGetFirstAvailablePosForCellByRotate(hinted, pos, dir)) {
                b->addGuideCell(hinted->getCoodsByHeadCood(
                    Pos(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)), dir));
            }
        }
    }
    // Posted on each refresh outside the lesson, with 0 as well as 1, so a highlight is also
    // switched off again.
    GameNotify::postInt(GameEvents::kMagnetHighlight, b->testHasTwoDisabledCell() ? 1 : 0);
}

// ---- touch path ----------------------------------------------------------------------------------------

bool TouchBoard::getSlotTouchPoint(int slot, eng::Vec2& out) const {
    if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size()) || !nextCellsVec[slot])
        return false;
    out = convertToWorldSpace(slotPosition(slot));
    return true;
}

// Maps a finger to the held piece's position. Half the piece's extent is added to the lift so that
// larger pieces rise further: in a tray 200 high, a piece with getColGirdsNum() of 3 sits 120 + 99
// = 219 above the finger. The result is the finger plus an offset that does not depend on it, and
// getDropTouchPoint() relies on this.
eng::Vec2 TouchBoard::heldPiecePosition(const eng::Vec2& fingerInTray, const Cell* piece) const {
    const float half = piece ? piece->getColGirdsNum() * kPiecePitch / 2 : 0.f;
    return eng::Vec2(fingerInTray.x + dragOffsetX, fingerInTray.y + liftOffsetY + half);
}

// The inverse of a drop: the world point where the finger must be for the piece's head to land on
// the given row and column. Returns false and leaves out untouched for an empty slot, no board or
// a cell off the board. It does not check that the piece fits there.
bool TouchBoard::getDropTouchPoint(int slot, int row, int col, eng::Vec2& out) const {
    GameBoard* b = board();
    if (!b || slot < 0 || slot >= static_cast<int>(nextCellsVec.size()) || !nextCellsVec[slot])
        return false;
    if (row < 0 || col < 0 || row >= GameBoard::kSide || col >= GameBoard::kSide)
        return false;
    const Cell* piece = nextCellsVec[slot];
    // The board reads the head cell under the piece's head square; aim the piece there, then take
    // back the lift to find the finger.
    const eng::Vec2 pieceInBoard = GameBoard::getPositionByRowCol(row, col) - piece->getHeadPosition();
    const eng::Vec2 pieceInTray = convertToNodeSpace(b->convertToWorldSpace(pieceInBoard));
    // A finger at the origin yields the bare lift, which can then be subtracted.
    const eng::Vec2 lift = heldPiecePosition(eng::Vec2(0, 0), piece);
    out = convertToWorldSpace(pieceInTray - lift);
    return true;
}

// Refused while the game is over, a refill slides in, a piece is held or one is still moving, so
// at most one piece is handled at a time. A touch inside the tray is claimed even if it picks
// nothing, and the listener swallows it so nodes below do not get it.
bool TouchBoard::onTouchBegan(eng::Touch* touch) {
    GameData* data = GameData::getInstance();
    if (!data->canOperate() || isGameOver || isRefilling || selectCell || isSelSellMoving)
        return false;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    const eng::Size s = getContentSize();
    if (!eng::Rect(0, 0, s.width, s.height).containsPoint(p))
        return false;
    touchStart = p;
    // Must be reset before setSelectCell(), which reads it to tell a tap from a drag in rotate
    // mode.
    isRotateDrag = false;
    setSelectCell(p);
    touching = true;
    if (selectCell)
        data->setIsCellTouching(true);
    return true;
}

// Called at touch down and again when a rotate-mode touch turns into a drag. In the tap case it
// only remembers the piece, greyed or not, since turning may make it fit. Otherwise the piece must
// be playable, and it is raised over its neighbours, grown to full size and sent to the finger.
void TouchBoard::setSelectCell(const eng::Vec2& point) {
    const int slot = slotAt(point.x);
    Cell* c = slot >= 0 ? nextCellsVec[slot] : nullptr;
    if (!c)
        return;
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
    // Tagged so that followFinger() and placeCell() can stop the move without stopping the growth.
    auto* lift = eng::Sequence::create(eng::MoveTo::create(0.1f, heldPiecePosition(point, c)),
                                       eng::CallFunc::create([this] { selMoveEnd_callBack(); }));
    lift->setTag(kLiftTag);
    c->runAction(lift);
    auto* grow = eng::ScaleTo::create(0.1f, 1.f);
    grow->setTag(kScaleTag);
    c->runAction(grow);
    c->setIsInTouchStatus(true);
    isSelSellMoving = true;
    if (!GameLayerData::getIntance()->getIsToturialGuided())
        removeTutorialHand();
    if (GameBoard* b = board())
        b->cleanGuideCell();
}

void TouchBoard::followFinger(const eng::Vec2& fingerInTray) {
    // The piece follows the finger exactly, also while it is still rising to it: a move that arrives
    // during the lift must not be lost.
    if (selectCell->getActionByTag(kLiftTag)) {
        selectCell->stopActionByTag(kLiftTag);
        // Stopping the lift also drops its callback, so the flag has to be cleared here; left set,
        // it would refuse the following touches.
        isSelSellMoving = false;
    }
    selectCell->setPosition(heldPiecePosition(fingerInTray, selectCell));
    if (GameBoard* b = board())
        b->tempoPlaceCell(selectCell);
}

void TouchBoard::onTouchMoved(eng::Touch* touch) {
    if (!selectCell)
        return;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!rotateEnable || isRotateDrag) {
        if (selectCell->getIsPlaceaAvailable())
            followFinger(p);
        return;
    }
    // Either axis is enough: 9 across and 9 up is still a tap that will turn the piece, while 10
    // across alone makes it a drag.
    if (std::fabs(p.x - touchStart.x) >= kRotateDragDistance ||
        std::fabs(p.y - touchStart.y) >= kRotateDragDistance) {
        isRotateDrag = true;
        Cell* held = selectCell;
        setSelectCell(p);
        if (selectCell != held || !held->getIsPlaceaAvailable())
            selectCell = nullptr;  // a greyed piece can be turned but not dragged
    }
}

// Spins the node a quarter turn, then swaps that for a real change of shape: the rotation goes
// back to 0 and rotate() turns the piece itself. Without the reset the turn would show twice. The
// fit flag is recomputed afterwards because it belonged to the old direction. Rotate mode stays
// on, so the piece can be turned again.
void TouchBoard::turnSelectedPiece() {
    Cell* c = selectCell;
    selectCell = nullptr;
    c->stopActionByTag(kTurnTag);
    auto* turn = eng::Sequence::create(eng::RotateBy::create(0.15f, 90.f), eng::CallFunc::create([this, c] {
                                           c->setRotation(0.f);
                                           c->rotate();
                                           if (!GameLayerData::getIntance()->getIsToturialGuided()) {
                                               c->setIsPlaceaAvailable(checkTutorialCellAvailable(c));
                                               scheduleTutorialHand(0.25f);
                                           } else {
                                               GameBoard* b = board();
                                               c->setIsPlaceaAvailable(b && b->testCanPlayCell(c, false));
                                           }
                                           scheduleOnce([this](float) { showRotateAnimes(); }, 0.1f,
                                                        "rotateAnimesBack");
                                       }));
    turn->setTag(kTurnTag);
    c->runAction(turn);
    Audio::getInstance()->playEffect("audio/rotate.mp3");
}

void TouchBoard::onTouchEnded(eng::Touch* touch) {
    touching = false;
    if (selectCell) {
        if (!rotateEnable || isRotateDrag) {
            if (selectCell->getIsPlaceaAvailable())
                followFinger(convertToNodeSpace(touch->getLocation()));
            placeCell();
        } else {
            turnSelectedPiece();
        }
    }
    GameData::getInstance()->setIsCellTouching(false);
    if (rotateEnable)
        showRotateAnimes();
}

// Goes straight to placeCell() with the piece where the last move left it, so it may still land on
// the board; no turn is made.
void TouchBoard::onTouchCancelled(eng::Touch*) {
    touching = false;
    if (selectCell)
        placeCell();
    GameData::getInstance()->setIsCellTouching(false);
    if (rotateEnable)
        showRotateAnimes();
}

// Offers the held piece to the board. If accepted, the slot is emptied and rotate mode ends, so
// one rotation covers any number of turns but a single placement. If refused, the piece glides
// back to its slot at half size, touches wait until it arrives, and rotate mode stays on.
void TouchBoard::placeCell() {
    Cell* c = selectCell;
    if (!c)
        return;
    c->stopActionByTag(kLiftTag);
    const int slot = c->getTag();
    GameBoard* b = board();
    if (b && b->addCell(c)) {
        GameData* data = GameData::getInstance();
        eng::KeyValueStore& store = eng::KeyValueStore::get();
        // Reported once per store, at the first piece ever placed in challenge mode. Whole minutes
        // are sent, so 150 elapsed seconds give "2".
        if (inChallenge() && !store.getBoolForKey("first_put_cell", false)) {
            store.setBoolForKey("first_put_cell", true);
            const long long used = eng::WallClock::now() - GameLayerData::getIntance()->getHistoryTime();
            char minutes[24];
            std::snprintf(minutes, sizeof minutes, "%d", static_cast<int>(used / 60));
            CPlatformDelegate::doEventVauleByStrings("challenge_play", "in_challenge", "duration",
                                                     data->getChallengeKey(), minutes);
        }
        b->cleanTempoShadowCell(false);
        selectCell = nullptr;
        // The slot is cleared before the node is removed, because removal may free the piece. The
        // pointer check makes sure the slot still holds this very piece.
        if (slot >= 0 && slot < static_cast<int>(nextCellsVec.size()) && nextCellsVec[slot] == c) {
            nextCellsVec[slot] = nullptr;
            nextCellsType[slot] = -1;
            nextCellsFileNum[slot] = -1;
        }
        c->removeFromParent();
        isSelSellMoving = false;
        if (rotateEnable) {
            isRotateDrag = false;
            setRotateEnable(false);
        }
        return;
    }
    if (b)
        b->cleanTempoShadowCell(true);
    // A turn or growth may still be running; all of it is stopped and the rotation reset, so the
    // piece comes home straight and at one steady speed.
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
    isSelSellMoving = true;
    selectCell = nullptr;
    Audio::getInstance()->playEffect("audio/blockwrong.mp3");
    if (rotateEnable) {
        isRotateDrag = false;
        showRotateAnimes();
    }
}

void TouchBoard::selMoveEnd_callBack() {
    isSelSellMoving = false;
}

void TouchBoard::moveEnd_callBack() {
    isRefilling = false;
}

// ---- rotate mode --------------------------------------------------------------------------------------

void TouchBoard::onRotateUsed() {
    setRotateEnable(true);
}

// Does nothing if the mode is unchanged; a second switch-on would otherwise overwrite the marker
// pointers and leave the first markers in the tray. Switching on puts a marker over each filled
// slot, and switching off removes them and lets the button redraw its progress and video offer.
void TouchBoard::setRotateEnable(bool on) {
    if (rotateEnable == on)
        return;
    rotateEnable = on;
    if (on) {
        if (rotateButton)
            rotateButton->setIsInRotateStatus(true);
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
        if (!GameLayerData::getIntance()->getIsToturialGuided()) {
            removeTutorialHand();
            scheduleTutorialHand(0.5f);
        }
        return;
    }
    isRotateDrag = false;
    if (rotateButton)
        rotateButton->setIsInRotateStatus(false);
    for (eng::Armature*& a : rotateAnimes) {
        if (a)
            a->removeFromParent();
        a = nullptr;
    }
    if (rotateButton) {
        rotateButton->updateProgressView();
        rotateButton->updateVideoAdsView();
    }
}

// Takes its visibility from rotateEnable, so the delayed call after a turn cannot bring markers
// back once the mode has ended.
void TouchBoard::showRotateAnimes() {
    for (eng::Armature* a : rotateAnimes)
        if (a)
            a->setVisible(rotateEnable);
}

void TouchBoard::hideRotateAnimes() {
    for (eng::Armature* a : rotateAnimes)
        if (a)
            a->setVisible(false);
}

// Returns (0, 0) when there is no button or it has no parent. The conversion goes through the
// button's own parent, which may be the game screen and not this tray.
eng::Vec2 TouchBoard::getRotateButtonGlobalPos() const {
    if (!rotateButton || !rotateButton->getParent())
        return eng::Vec2(0, 0);
    return rotateButton->getParent()->convertToWorldSpace(rotateButton->getPosition());
}

// ---- events -------------------------------------------------------------------------------------------

void TouchBoard::onGameOverNotified(eng::Ref*) {
    isGameOver = true;
    if (rotateButton)
        rotateButton->setIsEnable(false);
}

// Ignored unless the game was over. The flags are refreshed at once because the board may have
// changed since the last test. The low-type count set here is used up by the next three deals.
void TouchBoard::onGameReviveNotified(eng::Ref*) {
    if (!isGameOver)
        return;
    isGameOver = false;
    if (rotateButton)
        rotateButton->setIsEnable(true);
    refreshCellsPlaceStatus();
    GameData::getInstance()->setRemainLowTypeNum(3);
}

// The timer is cancelled first, so a hand still waiting to appear cannot show up after the
// removal.
void TouchBoard::onToturialFinishNotified(eng::Ref*) {
    unschedule("tutorialHand");
    removeTutorialHand();
}

void TouchBoard::doPlayStarAddEffect(eng::Ref*) {
    if (rotateButton)
        rotateButton->addStep();
}

// A notification returns nothing to its sender, so the answer is left in GameLayerData to be read
// from there. onNextCellsVec() answers in the same way with the raw piece pointers, which stay
// valid only as long as the tray keeps those pieces.
void TouchBoard::onRotateButtonGlobalPos(eng::Ref*) {
    GameLayerData::getIntance()->setRotateBtnPos(getRotateButtonGlobalPos());
}

void TouchBoard::onNextCellsVec(eng::Ref*) {
    GameLayerData::getIntance()->setNextCellsVec(nextCellsVec);
}

void TouchBoard::onEnter() {
    Node::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    // Removing first keeps the listener registered once even if the tray enters again, so no touch
    // is handled twice.
    input.removeTouchListener(listener_);
    input.addTouchListener(listener_, this);
}

void TouchBoard::onExit() {
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(listener_);
    // A tray that leaves the screen under a finger must not keep the other controls locked.
    if (touching || selectCell)
        GameData::getInstance()->setIsCellTouching(false);
    touching = false;
    // Each observer made in initData() ends here, so no event reaches a tray that has left the
    // screen. Node::onExit() runs last, mirroring onEnter(), where the base call comes first.
    GameNotify::forgetAll(this);
    Node::onExit();
}
