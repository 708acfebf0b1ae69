/*
 * Holds the running level's links and values in one lazily created instance and builds the
 * snapshot from which a level is resumed. saveGameInfo first asks the screen and the top bar
 * whether the play has ended, then combines the level's definition, the stored score, the board
 * and the tray into one record. ActivityGameBoard calls it after each placement and reads the same
 * record back when it lays out a level.
 */
#include "activity/ActivityGameData.h"

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameBoard.h"
#include "activity/ActivityTouchBoard.h"
#include "board/Cell.h"
#include "board/Grid.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace {
ActivityGameData* gInstance = nullptr;
}

ActivityGameData* ActivityGameData::getIntance() {
    if (!gInstance)
        gInstance = new ActivityGameData();
    return gInstance;
}

// Drops the links and play values with the instance. The next getIntance() makes a new one, which
// reads the rotate uses back from the store.
void ActivityGameData::destroyInstance() {
    if (gInstance)
        gInstance->release();
    gInstance = nullptr;
}

ActivityGameData::ActivityGameData() {
    rotateNum_ = eng::KeyValueStore::get().getIntegerForKey(kRotateNumKey, 0);
}

void ActivityGameData::setRotateNum(int n) {
    if (n == rotateNum_)
        return;
    rotateNum_ = n;
    eng::KeyValueStore::get().setIntegerForKey(kRotateNumKey, n);
}

bool ActivityGameData::hasGameSaveStatus() const {
    return ActivityConfigMgr::getInstance()->getActivitySaveGame() != nullptr;
}

void ActivityGameData::cleanGameInfo() {
    // clearBoard measures played time from this value and takes 0 as a clock that never started.
    historyTime_ = static_cast<int>(eng::WallClock::now());
}

void ActivityGameData::saveGameInfo() {
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    if ((screenGameOver_ && screenGameOver_()) || (barSuccess_ && barSuccess_())) {
        mgr->setGameChallengeInfo(nullptr);
        return;
    }
    const int level = GameData::getInstance()->getCurActivityLevel(0);
    const ActivityConfigInfo* def = mgr->getActivityConfigInfo(level);
    if (!def) {
        eng::logWarning("ActivityGameData: level %d has no definition, its play is not saved", level);
        mgr->setGameChallengeInfo(nullptr);
        return;
    }
    // Starts from the existing snapshot, so fields not set below keep their saved values.
    ActivityConfigInfo record =
        mgr->getActivitySaveGame() ? *mgr->getActivitySaveGame() : ActivityConfigInfo();
    record.level = level;
    record.levelType = def->levelType;
    record.targetScore = def->targetScore;
    record.mapTargetTypes = def->mapTargetTypes;
    record.mapTargetCounts = def->mapTargetCounts;
    record.curScore = ActivityConfigMgr::getStoredScore();
    record.boardFileNums.clear();
    record.boardActivityTypes.clear();
    if (ActivityGameBoard* board = activityGameBoard_) {
        // Written row by row, with 0 for an empty square, as placeLayout expects.
        for (int r = 0; r < ActivityGameBoard::kSide; ++r)
            for (int c = 0; c < ActivityGameBoard::kSide; ++c) {
                const Grid* g = board->getGird(r, c);
                record.boardFileNums.push_back(g ? g->getFileNum() : 0);
                record.boardActivityTypes.push_back(g ? g->getActivityType() : 0);
            }
    }
    record.trayTypes.clear();
    record.trayFileNums.clear();
    // One entry for each tray slot from the start, so a slot without targets keeps an empty one
    // and positions still match.
    record.trayTargets.assign(ActivityConfigInfo::kTraySlots, {});
    if (ActivityTouchBoard* tray = activityTouchBoard_) {
        const std::vector<Cell*>& slots = tray->getNextCellsVec();
        for (size_t s = 0; s < slots.size(); ++s) {
            const Cell* c = slots[s];
            // An empty slot is recorded as -1 and not left out, which keeps the later pieces in
            // their own slots.
            record.trayTypes.push_back(c ? c->getType() : -1);
            record.trayFileNums.push_back(c ? c->getFileNum() : -1);
            if (c && c->hasGridsCotainTarget() && s < record.trayTargets.size())
                record.trayTargets[s] = c->getGridsTargetStatus();
        }
    }
    mgr->setGameChallengeInfo(&record);
}
