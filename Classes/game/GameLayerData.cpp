#include "game/GameLayerData.h"

#include <string>

#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/WallClock.h"

namespace {
GameLayerData* gInstance = nullptr;
}

GameLayerData* GameLayerData::getIntance() {
    if (!gInstance)
        gInstance = new GameLayerData();
    return gInstance;
}

void GameLayerData::destroyInstance() {
    if (gInstance)
        gInstance->release();
    gInstance = nullptr;
}

GameLayerData::GameLayerData()
    : isToturialGuided(eng::KeyValueStore::get().getBoolForKey("toturialGuided", false)),
      historyTime(static_cast<int>(eng::WallClock::now())) {}

void GameLayerData::setIsToturialGuided(bool done) {
    isToturialGuided = done;
    eng::KeyValueStore::get().setBoolForKey("toturialGuided", done);
}

int GameLayerData::getSavedFileNum(int row, int col) const {
    if (row < 0 || row > 9 || col < 0 || col > 9)
        return 0;
    return savedFileNums[row][col];
}

bool GameLayerData::getSavedStar(int row, int col) const {
    if (row < 0 || row > 9 || col < 0 || col > 9)
        return false;
    return savedStars[row][col];
}

void GameLayerData::setSavedSquare(int row, int col, int fileNum, bool star) {
    if (row < 0 || row > 9 || col < 0 || col > 9)
        return;
    savedFileNums[row][col] = fileNum;
    savedStars[row][col] = star;
}

void GameLayerData::setNextCellsVec(const std::vector<Cell*>& cells) {
    nextCellsVec.assign(3, nullptr);
    for (size_t i = 0; i < cells.size() && i < 3; ++i)
        if (cells[i])
            nextCellsVec[i] = cells[i];
}

bool GameLayerData::hasGameSaveStatus() const {
    bool anySquare = false;
    for (const auto& row : savedFileNums)
        for (int f : row) anySquare = anySquare || f >= 1;
    return anySquare && savedGameScore >= 1 && !isGameOver;
}

void GameLayerData::saveGameInfo() {
    GameData* data = GameData::getInstance();
    if (data->getGameMode() == 1) {
        saveChallengeInfo();
        return;
    }
    std::string text = std::to_string(data->getCurScoreNum()) + ";";
    for (int k = 0; k < 100; ++k) {
        Grid* g = gameBoard ? gameBoard->getGird(k / 10, k % 10) : nullptr;
        text += g ? std::to_string(g->getFileNum()) + "&" + (g->getIsStarGrid() ? "1" : "0") : "0&0";
        text += k == 99 ? ";" : ",";
    }
    if (touchBoard) {
        for (Cell* c : touchBoard->getNextCellsVec()) {
            if (!c) {
                text += "-1&-1,";
                continue;
            }
            text += std::to_string(c->getType()) + "&" + std::to_string(c->getFileNum()) + "&";
            for (bool s : c->getGridsStarStatus()) text += s ? "'1" : "'0";
            text += ",";
        }
    }
    text += ";";
    text += isGameOver ? "1" : "0";
    if (touchBoard) {
        RotateButton* rb = touchBoard->getRotateButton();
        text += ";" + std::to_string(rb ? rb->getRotateNum() : 0) + "&" +
                std::to_string(rb ? rb->getCurSteps() : 0);
    }
    eng::KeyValueStore::get().setStringForKey("gameInfo", text);
}

void GameLayerData::saveChallengeInfo() {
    GameData* data = GameData::getInstance();
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    const std::string key = data->getChallengeKey();
    if (isGameOver) {
        mgr->setGameChallengeInfo(key, nullptr);
        return;
    }
    ChallengeInfo record;
    if (const ChallengeInfo* old = mgr->getGameChallengeInfo(key))
        record = *old;
    record.dateKey = key;
    record.score = data->getCurScoreNum();
    record.levels.assign(100, 0);
    record.colours.assign(100, 0);
    record.stars.assign(100, 0);
    for (int k = 0; k < 100 && gameBoard; ++k) {
        if (Grid* g = gameBoard->getGird(k / 10, k % 10)) {
            record.levels[k] = static_cast<int8_t>((g->getRetainTimes() > 0 ? g->getRetainTimes() : 0) + 1);
            record.colours[k] = static_cast<int8_t>(g->getFileNum());
            record.stars[k] = g->getIsStarGrid() ? 1 : 0;
        }
    }
    record.trayTypes.clear();
    record.trayColours.clear();
    record.trayStars.clear();
    if (touchBoard) {
        for (Cell* c : touchBoard->getNextCellsVec()) {
            record.trayTypes.push_back(c ? c->getType() : -1);
            record.trayColours.push_back(c ? c->getFileNum() : -1);
            record.trayStars.push_back(c ? c->getGridsStarStatus() : std::vector<bool>());
        }
        if (RotateButton* rb = touchBoard->getRotateButton()) {
            record.rotateSteps = rb->getCurSteps();
            record.rotateCount = rb->getRotateNum();
        }
    }
    mgr->setGameChallengeInfo(key, &record);
}
