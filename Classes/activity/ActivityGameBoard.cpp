/*
 * Runs the board of an activity level, from its layout to the end of each move. initData resets
 * the state and subscribes to the end-of-level events; initView then places the squares and works
 * out the goal counts. A move has two halves: addCell settles the piece and stores its squares in
 * dropCoods, and clearBoard, 0.1 s later, clears lines, scores, refills the tray, saves and checks
 * for game over. Gems taken on the way lower targetRemainMap at once, while their flight to the
 * bar is still running.
 */
#include "activity/ActivityGameBoard.h"

#include <algorithm>
#include <cstdio>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityGameLayer.h"
#include "activity/ActivityTouchBoard.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/WallClock.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/widgets/Audio.h"

namespace {

ActivityTouchBoard* tray() {
    return ActivityGameData::getIntance()->getActivityTouchBoard();
}

int currentLevel() {
    return GameData::getInstance()->getCurActivityLevel(0);
}

const ActivityConfigInfo* currentDefinition() {
    return ActivityConfigMgr::getInstance()->getActivityConfigInfo(currentLevel());
}

}  // namespace

ActivityGameBoard* ActivityGameBoard::create(const eng::Size& size, const std::string& bgFileName) {
    return createBoard<ActivityGameBoard>(size, bgFileName);
}

// Must run before initView, which fills the grid and the goal maps that are emptied here.
void ActivityGameBoard::initData() {
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) setGird(r, c, nullptr);
    placeScore = 0;
    collectCount = 0;
    setIsGameOver(false);
    scoreTypeOrNot = true;
    targetRemainMap.clear();
    targetEnoughMap.clear();
    dropCoods.clear();
    levelWon = false;
    // The lambda reaches this class's onGameOverNotified, which ignores the event on a won level.
    // levelWon, once set by the success event, stays set until the next initData.
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kActivitySuccess, [this](eng::Ref*) { levelWon = true; });
}

void ActivityGameBoard::initView() {
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    const int level = currentLevel();
    // The progress keys read below are this level's only.
    mgr->claimLevelProgress(level);
    // No snapshot means a fresh start; a resumed level does not report its start again.
    if (!mgr->getActivitySaveGame()) {
        CPlatformDelegate::doEventByName("challenge_start");
        ActivityConfigMgr::doActivityEvent("challenge_start", level);
        CPlatformDelegate::doEventByName(CPlatformDelegate::isNetworkConnected() ? "challenge_online"
                                                                                 : "challenge_offline");
    }
    placeLayout();
    const ActivityConfigInfo* def = mgr->getActivityConfigInfo(level);
    if (!def) {
        eng::logWarning("ActivityGameBoard: level %d is not defined, the board has no goal", level);
        return;
    }
    const size_t n = std::min(def->mapTargetTypes.size(), def->mapTargetCounts.size());
    // What is left is the goal minus the gems already stored: a goal of 10 with 4 stored leaves 6.
    // The shorter of the two lists sets how many goals are read.
    for (size_t i = 0; i < n; ++i)
        targetRemainMap[def->targetFileNum(i)] =
            def->mapTargetCounts[i] - ActivityConfigMgr::getStoredTarget(def->targetFileNum(i));
    // Counted after placeLayout, since it reads the placed squares. A goal is covered when stored
    // gems plus those on the board reach it: with a goal of 10 and 4 stored, 6 on the board give
    // true and 5 give false.
    const std::map<int, int> onBoard = getBoardContainTarget();
    for (size_t i = 0; i < n; ++i) {
        const int t = def->targetFileNum(i);
        auto it = onBoard.find(t);
        targetEnoughMap[t] = ActivityConfigMgr::getStoredTarget(t) + (it == onBoard.end() ? 0 : it->second) >=
                             def->mapTargetCounts[i];
    }
}

// A saved snapshot wins over the level's start layout. With neither, the backgrounds are still
// drawn and the board stays empty.
void ActivityGameBoard::placeLayout() {
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    const ActivityConfigInfo* source = mgr->getActivitySaveGame();
    if (!source)
        source = mgr->getActivityConfigInfo(currentLevel());
    GameCache* pool = GameCache::getInstance();
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            eng::Sprite* bg = eng::Sprite::create("cells/bg.png");
            bg->setPosition(getPositionByRowCol(r, c));
            addChild(bg, -1);
            if (!source)
                continue;
            // The lists are stored row by row, so with 10 columns row 2, column 3 is entry 23.
            // Cells past the end of either list stay empty.
            const size_t k = static_cast<size_t>(r * kSide + c);
            if (k >= source->boardFileNums.size() || k >= source->boardActivityTypes.size())
                continue;
            const int f = source->boardFileNums[k], a = source->boardActivityTypes[k];
            if (f <= 0 || a <= 0)
                continue;
            Grid* g = pool->getGrid(f, false, 0, CELL_TYPE_ACTIVITY, a);
            if (!g)
                continue;
            g->setPosition(getPositionByRowCol(r, c));
            g->setRow(r);
            g->setCol(c);
            addChild(g, 1);
            setGird(r, c, g);
        }
}

// ---- fit tests ----------------------------------------------------------------------------------------

bool ActivityGameBoard::testCanPlayCell(Cell* piece, bool withRotate) const {
    ActivityTouchBoard* t = tray();
    if (!piece || !t)
        return false;
    // Only owned rotate uses let a turned piece count; collected steps do not, unlike the classic game.
    const RotateButton* rb = t->getRotateButton();
    // withRotate merely allows turning; without a rotate use in hand the piece is tested as it
    // lies.
    const bool rotate = withRotate && rb && rb->getRotateNum() > 0;
    return testCanPlay_erraticCell(piece, rotate);
}

PieceTray* ActivityGameBoard::feedingTray() const {
    return tray();
}

// ---- the drop ------------------------------------------------------------------------------------------

bool ActivityGameBoard::addCell(Cell* piece) {
    if (!piece)
        return false;
    int row = 0, col = 0;
    // Both tests come before any change made here, so a refused drop leaves the score and the
    // stored squares as they were.
    if (!headCellFor(piece, row, col) || !testCanPlayCellAtRowCol(piece, row, col))
        return false;
    lastDropPos = worldPositionOf(piece);
    setEffectPos(lastDropPos);
    Audio::getInstance()->playEffect("audio/blockplace.mp3");
    settleDroppedSquares();
    // Copied because the clearing runs later and needs the squares of this very drop.
    dropCoods = getPlaceCoods();
    // Ten points per square, so a piece of four brings 40 before any line bonus.
    placeScore = piece->getGirdCount() * 10;
    // Touch stays off until clearBoard turns it on again, so that no second drop replaces
    // dropCoods and placeScore in between.
    GameData::getInstance()->setIsDisableTouchState(true);
    scheduleOnce([this](float dt) { clearBoard(dt); }, 0.1f, "clearBoard");
    const int level = currentLevel();
    char key[40];
    std::snprintf(key, sizeof key, "first_add_cell_%d", level);
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // A missing key reads as true, so the first piece placed on a level sends the event and later
    // ones do not.
    if (store.getBoolForKey(key, true)) {
        store.setBoolForKey(key, false);
        CPlatformDelegate::doEventVauleInt("activity_level_play", "game_in_level", level);
    }
    return true;
}

void ActivityGameBoard::clearBoard(float) {
    GameData* data = GameData::getInstance();
    // Reset before the lines are swept, because it spaces out the gems of this move.
    collectCount = 0;
    data->setIsDisableTouchState(false);

    // Rows and columns are both found before anything is cleared; otherwise clearing a row would
    // open a gap in a full column that crosses it.
    const FullLines full = fullLinesThrough(dropCoods);
    dropCoods.clear();
    eng::Vec2 effect = getEffectPos();
    const eng::Vec2 origin =
        getPosition() - eng::Vec2(getContentSize().width / 2, getContentSize().height / 2);
    int lines = 0;
    for (const std::vector<Pos>& row : full.rows) {
        clearRow(row);
        ++lines;
        // The last cleared row sets the height of the effect and the last cleared column its x; a
        // direction without a cleared line keeps the drop position.
        effect.y = 32.f + kPitch * row.front().row + origin.y;
    }
    for (const std::vector<Pos>& col : full.cols) {
        clearCol(col);
        ++lines;
        effect.x = 32.f + kPitch * col.front().col + origin.x;
    }
    setEffectPos(effect);
    GameNotify::post(GameEvents::kRefreshCell);

    const int bonus = getScoreAddToClearLines(lines);
    placeScore += bonus;
    creditMovePoints(placeScore);
    // The order matters: lines are cleared and the tray is refilled before the fit test, so it
    // judges the new pieces on the board as it now stands.
    if (ActivityTouchBoard* t = tray())
        t->createNextCells(false);
    const bool fits = testHasLoactionToPlayCells(true);

    if (lines >= 1) {
        Audio::getInstance()->playExplodeEffect();
        if (scoreTypeOrNot)
            showScoreAddEffect(bonus);
        if (lines >= 2) {
            ActivityGameData::getIntance()->setCleanLine(lines);
            showGoodEffect(lines);
        }
    }
    if (data->getIsRotatePackOpen() && data->canShowPackage() && CAdsDelegate::isRewardedAdLoaded()) {
        const int c = data->rotatePackageCount(lines);
        const ActivityConfigInfo* def = currentDefinition();
        bool wonNow = false;
        if (def && def->isScoreLevel()) {
            // The snapshot is renewed further down, so this move's points are added by hand: 950
            // saved plus 60 now reaches a target of 1000, and no rotate offer is made.
            const ActivityConfigInfo* snap = ActivityConfigMgr::getInstance()->getActivitySaveGame();
            wonNow = (snap ? snap->curScore : 0) + placeScore >= def->targetScore;
        } else if (def) {
            wonNow = checkIsLevelGameOver();
        }
        if (def && c >= 1 && !getIsGameOver() && !wonNow) {
            CPlatformDelegate::doEventByName("activity_spin_show");
            GameNotify::postInt(GameEvents::kShowRotatePackage, c);
        }
    }
    // Posted before the save and the final check, so a success reported in answer to this score is
    // already known to both.
    GameNotify::postInt(GameEvents::kScore, placeScore);
    ActivityGameData* play = ActivityGameData::getIntance();
    play->saveGameInfo();
    const int now = static_cast<int>(eng::WallClock::now());
    // A play whose clock never started (no level screen) adds nothing.
    const int since = play->getHistoryTime() > 0 ? now - play->getHistoryTime() : 0;
    // Summed in 64 bits and clamped, so a long total cannot overflow and a clock set back cannot
    // make it negative. 100 s used plus 30 s since the last move gives 130.
    const long long used = static_cast<long long>(data->getCurGameUsedTime()) + since;
    data->setCurGameUsedTime(static_cast<int>(std::clamp(used, 0LL, 2147483647LL)));
    play->setHistoryTime(now);
    // A placement that reached the goal ends the level as a win; the level's top bar has already
    // taken it from "score" or will from "collect_target", so no failure flow may follow it.
    if (!fits && !getIsGameOver() && !isLevelWon())
        GameNotify::post(GameEvents::kOver);
}

void ActivityGameBoard::clearRow(const std::vector<Pos>& entries) {
    sweepLine(entries, true, [this](int r, int c, int lock, float delay, bool outer) {
        return clearSquare(r, c, lock, delay, outer);
    });
}

// A square shared with a row cleared earlier may already be gone; clearSquare then finds an empty
// cell and returns false.
void ActivityGameBoard::clearCol(const std::vector<Pos>& entries) {
    sweepLine(entries, false, [this](int r, int c, int lock, float delay, bool outer) {
        return clearSquare(r, c, lock, delay, outer);
    });
}

bool ActivityGameBoard::clearSquare(int r, int c, int lockArg, float delay, bool outer) {
    Grid* g = getGird(r, c);
    if (!g)
        return false;
    // A lock absorbs the hit: the square stays in its cell and false tells the sweep that nothing
    // was removed.
    if (g->removeOneLock(lockArg))
        return false;
    // The cell is freed before the animation starts, so fit tests count it as empty while the
    // square is still visible.
    setGird(r, c, nullptr);
    if (g->getActivityType() == 5) {
        playCollectTargetAni(g, outer ? delay : 0.f);
        return true;
    }
    blastSquare(g, delay);
    return true;
}

void ActivityGameBoard::flyStarToRotateButton(const eng::Vec2& world) {
    if (ActivityGameLayer* screen = ActivityGameData::getIntance()->getActivityGameLayer())
        screen->doStarFlyAni(world);
}

void ActivityGameBoard::playCollectTargetAni(Grid* square, float delay) {
    if (!square)
        return;
    // Copied, along with order below, because the callback runs after collectCount has moved on
    // and should not depend on the square.
    const int t = square->getFileNum();
    square->setLocalZOrder(1000);
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    const std::string key = ActivityConfigMgr::targetKey(t);
    // Stored before the flight, so leaving the level while the gem is in the air does not lose it.
    store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + 1);
    eng::Vec2 world;
    if (!targetPoint_ || !targetPoint_(t, world))
        world = convertToWorldSpace(eng::Vec2(getContentSize().width / 2, getContentSize().height + 80.f));
    const eng::Vec2 dest = convertToNodeSpace(world);
    // Each gem taken earlier in the move adds 0.05 s: the third one, with a delay of 0.1, waits
    // 0.1 + 2 * 0.05 = 0.2 s.
    const float wait = delay + collectCount * 0.05f;
    const int order = collectCount + 1;
    showGridAniAndRecycle(
        square, eng::Sequence::create(
                    {eng::DelayTime::create(wait), eng::ScaleTo::create(0.3f, 1.6f),
                     eng::ScaleTo::create(0.2f, 1.5f), eng::DelayTime::create(0.5f),
                     eng::Spawn::create(eng::MoveTo::create(0.3f, dest), eng::ScaleTo::create(0.3f, 0.8f)),
                     eng::CallFunc::create([t, order]() {
                         // The gems of one placement sound one after another, in the order they were taken.
                         const int n = order < 6 ? order : order % 6;
                         char sound[40];
                         std::snprintf(sound, sizeof sound, "audio/starAdd%d.mp3", n);
                         Audio::getInstance()->playEffect(sound);
                         // Sent on arrival, 1.3 s after the wait, so listeners learn of the gem
                         // later than targetRemainMap does.
                         GameNotify::postInt(GameEvents::kCollectTarget, t);
                     })}));
    Audio::getInstance()->playEffect("audio/elimitorcollect1.mp3");
    ++collectCount;
    // A gem that is no goal gets a new entry at -1, which checkIsLevelGameOver treats as reached.
    --targetRemainMap[t];
}

// ---- the goal ---------------------------------------------------------------------------------------------

std::map<int, int> ActivityGameBoard::getBoardContainTarget() const {
    std::map<int, int> out;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (const Grid* g = getGird(r, c); g && g->getActivityType() == 5)
                ++out[g->getFileNum()];
    return out;
}

bool ActivityGameBoard::isLevelWon() const {
    // A score level is won when its bar says so ("activity_success" comes with the "score" that wins);
    // the gems of a collection level are still flying to the bar when the move ends.
    const ActivityConfigInfo* def = currentDefinition();
    // The collect-level test is needed because a score level has no goal counts, and an empty map
    // counts as complete.
    return levelWon || (def && def->isCollectLevel() && checkIsLevelGameOver());
}

bool ActivityGameBoard::checkIsLevelGameOver() const {
    for (const auto& [t, left] : targetRemainMap)
        if (left > 0)
            return false;
    return true;
}

void ActivityGameBoard::onGameOverNotified(eng::Ref* p) {
    // Keeps the base class's game-over handling away from a level that is already won.
    if (isLevelWon())
        return;
    GameBoard::onGameOverNotified(p);
}

void ActivityGameBoard::onExit() {
    GameBoard::onExit();
}
