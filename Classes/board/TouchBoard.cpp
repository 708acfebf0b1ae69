/*
 * Fills and runs the tray of pieces for a game: from the lesson, from a stored classic or
 * challenge game, or from the random piece lists. initView builds the rotate button first and then
 * the slots, so that a stored game can put its rotations back into it. nextCellsVec, nextCellsType
 * and nextCellsFileNum run in parallel by slot. A spent rotation comes back through the button's
 * callback and switches rotate mode on; setRotateEnable keeps the tray's flag and the button's
 * status alike. During the lesson most handlers take a separate path with its own fit test and a
 * pointing hand.
 */
#include "board/TouchBoard.h"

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
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/widgets/Audio.h"

namespace {

// Looked up on each call rather than kept; the methods below that use the board test it for null
// first.
GameBoard* board() {
    return GameLayerData::getIntance()->getGameBoard();
}

bool inChallenge() {
    return GameData::getInstance()->getGameMode() == GameMode::DailyChallenge;
}

}  // namespace

TouchBoard* TouchBoard::create(const eng::Size& size, float baseY) {
    return createTray<TouchBoard>(size, baseY);
}

void TouchBoard::observeGameEvents() {
    GameNotify::observe(this, GameEvents::kNextCells, [this](eng::Ref* p) { onNextCellsVec(p); });
    GameNotify::observe(this, GameEvents::kToturialFinish,
                        [this](eng::Ref* p) { onToturialFinishNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    GameNotify::observe(this, GameEvents::kRotateGlobelPos,
                        [this](eng::Ref* p) { onRotateButtonGlobalPos(p); });
}

GameBoard* TouchBoard::dropBoard() const {
    return board();
}

void TouchBoard::initView() {
    rotateButton = RotateButton::create();
    if (rotateButton) {
        rotateButton->retain();  // it may live on the game screen rather than in the tray
        rotateButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // This callback is how a spent rotation reaches the tray: useRotate calls it, and it turns
        // rotate mode on.
        rotateButton->setUseRotateCallback([this](RotateButton*) { onRotateUsed(); });
        // On a game screen the button is placed in that screen's coordinates, just above
        // rotateBtnBaseY. Without one it becomes a child of the tray, 50 above its top edge.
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

// Rebuilds one stored piece and reports whether the slot was filled. A negative type or a colour
// below 1 means an empty slot and is passed over quietly; a type that cannot be built is logged.
bool TouchBoard::restoreSlot(int slot, int type, int fileNum, const std::vector<bool>& stars) {
    if (type < 0 || fileNum < 1)
        return false;
    Cell* c = CellShapes::isValidType(type) ? Cell::create(type, fileNum, ROTATE_DIRECTION_0, true) : nullptr;
    if (!c) {
        eng::logWarning("TouchBoard: stored piece type %d colour %d cannot be built; slot %d left empty",
                        type, fileNum, slot);
        return false;
    }
    // An empty list means no star data was stored, so the piece keeps the state it was created
    // with.
    if (!stars.empty())
        c->updateGridsStarStatus(stars);
    setCellAt(slot, c);
    return true;
}

void TouchBoard::restoreRotateButton(int num, int steps) {
    if (!rotateButton)
        return;
    rotateButton->setRotateNum(num < 0 ? 0 : num);
    // The steps are brought into the range 0 to 5, as the button expects: a stored 8 becomes 2.
    // The surplus is not turned into a rotation.
    rotateButton->setCurSteps(steps < 0 ? 0 : steps % rotateButton->getMAXSteps());
    // Scheduled on the button, so it is dropped if the button leaves the screen first. The step
    // count doubles as the speed, which makes the fill take about 20 ticks whatever the count: 4
    // steps move 0.2 per tick, half a second in all.
    rotateButton->scheduleOnce([b = rotateButton](float) { b->updateProgressByAni(b->getCurSteps()); }, 0.9f,
                               "restoreProgress");
}

void TouchBoard::initSlots() {
    GameLayerData* layerData = GameLayerData::getIntance();
    // The slots are emptied first, because the paths below do not fill each of them.
    for (int m = 0; m < nextCellsNum; ++m) removeCellAt(m);
    if (!layerData->getIsToturialGuided()) {
        // The lesson deals its own piece; the other slots stay empty.
        for (int m = 0; m < nextCellsNum; ++m) {
            nextCellsFileNum[m] = 0;
            nextCellsType[m] = 0;
        }
        createNextCellsByTutorial();
        return;
    }
    // restoredAny tells whether at least one piece came back; postAtEnd records that a tray was
    // stored even if none of it could be built.
    bool restoredAny = false;
    bool postAtEnd = false;
    // A resumed game: its board may leave no room for what the tray holds or is dealt now.
    bool resumed = false;
    if (inChallenge()) {
        const ChallengeInfo* info = DailyChallengeMgr::getInstance()->getGameChallengeInfo(
            GameData::getInstance()->getChallengeKey());
        // Without a record for this challenge the game counts as new and gets a random deal.
        if (info) {
            resumed = true;
            // Stored lists longer than the tray are cut to the slot count.
            const size_t n = std::min(
                {info->trayTypes.size(), info->trayColours.size(), static_cast<size_t>(nextCellsNum)});
            for (size_t m = 0; m < n; ++m) {
                const std::vector<bool> stars =
                    m < info->trayStars.size() ? info->trayStars[m] : std::vector<bool>();
                // The restore call stands on the right of the |=, so it runs for each slot even
                // after one has succeeded.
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
        // The two lists describe the same slots, so different lengths, say 3 types and 2 colours,
        // count as no stored tray.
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
    // One restored piece is enough to keep the stored tray as it was: the other slots stay empty
    // and are marked -1, and no new pieces are dealt into them.
    if (restoredAny) {
        for (int m = 0; m < nextCellsNum; ++m) {
            nextCellsType[m] = nextCellsVec[m] ? nextCellsVec[m]->getType() : -1;
            nextCellsFileNum[m] = nextCellsVec[m] ? nextCellsVec[m]->getFileNum() : -1;
        }
        scheduleOnce([this, resumed](float) { afterRestore(resumed); }, 0.1f, "restoreRefresh");
        return;
    }
    eng::Random& rnd = eng::Random::get();
    // Reached by new games, by the activity, and by a resumed game whose tray gave no piece. The
    // colour is read back from the built piece, since -1 leaves the choice to Cell.
    for (int m = 0; m < nextCellsNum; ++m) {
        const int type = getNextCellKind();
        Cell* c = Cell::create(type, -1, static_cast<ROTATE_DIRECTION_TYPE>(rnd.nextInt(0, 3)), true);
        setCellAt(m, c);
        nextCellsType[m] = type;
        nextCellsFileNum[m] = c ? c->getFileNum() : -1;
    }
    // A new game skips this; its first deal is not tested for game over here.
    if (postAtEnd || resumed)
        scheduleOnce([this, resumed](float) { afterRestore(resumed); }, 0.1f, "restoreRefresh");
}

void TouchBoard::afterRestore(bool resumed) {
    GameNotify::post(GameEvents::kRefreshCell);
    if (!resumed || isGameOver)
        return;
    // No move resolves a resumed game's first deal, so its game-over test runs here: with a stored
    // rotation or collected steps counting as in any other test.
    GameBoard* b = board();
    // A board that is already over is left alone, so the event is not posted a second time from
    // here.
    if (b && !b->getIsGameOver() && !b->testHasLoactionToPlayCells(true)) {
        eng::logTrace("TouchBoard: nothing the resumed tray holds fits the board; the game is over");
        GameNotify::post(GameEvents::kOver);
    }
}

int TouchBoard::getNextCellKind() const {
    GameData* data = GameData::getInstance();
    const bool challenge = inChallenge();
    BaseCellTypeMgr* mgr = challenge ? static_cast<BaseCellTypeMgr*>(ChallengeCellTypeMgr::getInstance())
                                     : static_cast<BaseCellTypeMgr*>(CellTypeMgr::getInstance());
    // The load state is passed on before the lists are asked for, so they can take it into
    // account.
    mgr->setAdsLoadState(CAdsDelegate::isRewardedAdLoaded());
    // The forced list has the first say. In the classic case its last argument is the revives left
    // out of two: 2 before one is used, 1 after the first.
    std::vector<int> ids =
        challenge ? ChallengeCellTypeMgr::getInstance()->getForceRandomIdsAtScore(data->getCurScoreNum())
                  : mgr->getForceRandomIds(data->getReviveBeforeScore(), data->getReviveLaterAddScore(),
                                           2 - data->getUseReviveTimes());
    // The general list goes by the total score, which outside the challenge is kept in two parts:
    // 500 before a revive and 120 after it give 620.
    if (ids.empty())
        ids = mgr->getCanRandomIds(challenge ? data->getCurScoreNum()
                                             : data->getReviveBeforeScore() + data->getReviveLaterAddScore());
    // With both lists empty, type 0 is dealt.
    if (ids.empty())
        return 0;
    // The upper bound is included, hence the size minus one. An id listed twice has two chances of
    // being drawn.
    return ids[eng::Random::get().nextInt(0, static_cast<int>(ids.size()) - 1)];
}

Cell* TouchBoard::makePiece(int, int type, ROTATE_DIRECTION_TYPE dir) {
    return Cell::create(type, -1, dir, true);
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
    markFitsAndHint(b);
    // Posted with 1 or 0 on each refresh outside the lesson, so observers hear of the condition
    // ending as well as starting.
    GameNotify::postInt(GameEvents::kMagnetHighlight, b->testHasTwoDisabledCell() ? 1 : 0);
}

// ---- the classic game's moments on the touch path -----------------------------------------------------

void TouchBoard::onPieceLifted() {
    if (!GameLayerData::getIntance()->getIsToturialGuided())
        removeTutorialHand();
}

void TouchBoard::onPiecePlaced() {
    // The first piece placed in a daily challenge reports how long the player took to start.
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // The stored flag limits the report to one: while it is set, later pieces return here.
    if (!inChallenge() || store.getBoolForKey("first_put_cell", false))
        return;
    store.setBoolForKey("first_put_cell", true);
    const long long used = eng::WallClock::now() - GameLayerData::getIntance()->getHistoryTime();
    char minutes[24];
    // Whole minutes, rounded down: 150 seconds are reported as 2.
    std::snprintf(minutes, sizeof minutes, "%d", static_cast<int>(used / 60));
    CPlatformDelegate::doEventVauleByStrings("challenge_play", "in_challenge", "duration",
                                             GameData::getInstance()->getChallengeKey(), minutes);
}

void TouchBoard::onPieceTurned(Cell* c) {
    if (!GameLayerData::getIntance()->getIsToturialGuided()) {
        c->setIsPlaceaAvailable(checkTutorialCellAvailable(c));
        scheduleTutorialHand(0.25f);
    } else {
        // Turning changes which squares the piece covers, so its old mark no longer holds. Without
        // a board it is marked as not fitting.
        GameBoard* b = board();
        c->setIsPlaceaAvailable(b && b->testCanPlayCell(c, false));
    }
    scheduleOnce([this](float) { showRotateAnimes(); }, 0.1f, "rotateAnimesBack");
}

void TouchBoard::onTouchFinished() {
    // Brings the turn animations back after a touch, provided rotate mode is still on.
    if (rotateEnable)
        showRotateAnimes();
}

// ---- rotate mode --------------------------------------------------------------------------------------

void TouchBoard::onRotateUsed() {
    setRotateEnable(true);
}

void TouchBoard::setRotateEnable(bool on) {
    // Repeated calls with the same value do nothing, so the animations are not added twice.
    if (rotateEnable == on)
        return;
    rotateEnable = on;
    if (on) {
        // The button is told at once, because useRotate redraws the offer right after this call
        // and reads the status there.
        if (rotateButton)
            rotateButton->setIsInRotateStatus(true);
        addRotateAnimes();
        if (!GameLayerData::getIntance()->getIsToturialGuided()) {
            // The hand for the previous lesson step goes away, and the one for turning the piece
            // follows half a second later.
            removeTutorialHand();
            scheduleTutorialHand(0.5f);
        }
        return;
    }
    isRotateDrag = false;
    if (rotateButton)
        rotateButton->setIsInRotateStatus(false);
    removeRotateAnimes();
    // The redraw comes after the status is cleared; with it still set, updateVideoAdsView would
    // keep the offer hidden. The glow and arrow return here too if a rotation is left.
    if (rotateButton) {
        rotateButton->updateProgressView();
        rotateButton->updateVideoAdsView();
    }
}

// ---- events -------------------------------------------------------------------------------------------

void TouchBoard::onGameReviveNotified(eng::Ref*) {
    // A revive counts only for a tray that has been marked as over; otherwise its state stays as
    // it is.
    if (!isGameOver)
        return;
    isGameOver = false;
    if (rotateButton)
        rotateButton->setIsEnable(true);
    // The marks date from before the revive, so the fits are worked out again.
    refreshCellsPlaceStatus();
    GameData::getInstance()->setRemainLowTypeNum(3);
}

void TouchBoard::onToturialFinishNotified(eng::Ref*) {
    // A hand still waiting on its timer is cancelled first; otherwise it would appear after the
    // lesson has ended.
    unschedule("tutorialHand");
    removeTutorialHand();
}

void TouchBoard::onRotateButtonGlobalPos(eng::Ref*) {
    // The event is a request: the answer is left in GameLayerData, where the asker can read the
    // position.
    GameLayerData::getIntance()->setRotateBtnPos(getRotateButtonGlobalPos());
}

void TouchBoard::onNextCellsVec(eng::Ref*) {
    // Answered the same way, with the tray's pieces by slot; an empty slot is a null entry.
    GameLayerData::getIntance()->setNextCellsVec(nextCellsVec);
}
