#include "game/GameLayerData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "data/split.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/GameLayer.h"

namespace {
GameLayerData* gInstance = nullptr;

constexpr int kSide = 10;
constexpr int kSquares = kSide * kSide;
// Rotations a saved game may hold, and the rotate button's steps per rotation.
constexpr int kMaxRotations = 999;
constexpr int kStepsPerRotation = 6;

// Every number of the saved text is read this way: leading white space skipped, reading stops at the
// first character that cannot continue the number, no number at all gives 0. Values beyond int are
// clamped rather than left to wrap.
int readDecimal(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

int nowSeconds() {
    return static_cast<int>(eng::WallClock::now());
}
}  // namespace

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
      historyTime(nowSeconds()) {}

void GameLayerData::setIsToturialGuided(bool done) {
    isToturialGuided = done;
    eng::KeyValueStore::get().setBoolForKey("toturialGuided", done);
}

int GameLayerData::getSavedFileNum(int row, int col) const {
    if (row < 0 || row >= kSide || col < 0 || col >= kSide)
        return 0;
    return savedFileNums[row][col];
}

bool GameLayerData::getSavedStar(int row, int col) const {
    if (row < 0 || row >= kSide || col < 0 || col >= kSide)
        return false;
    return savedStars[row][col];
}

void GameLayerData::setSavedSquare(int row, int col, int fileNum, bool star) {
    if (row < 0 || row >= kSide || col < 0 || col >= kSide)
        return;
    savedFileNums[row][col] = fileNum;
    savedStars[row][col] = star;
}

void GameLayerData::setNextCellsVec(const std::vector<Cell*>& cells) {
    nextCellsVec.assign(kSlotCount, nullptr);
    for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(kSlotCount); ++i)
        if (cells[i])
            nextCellsVec[i] = cells[i];
}

bool GameLayerData::hasGameSaveStatus() const {
    bool anySquare = false;
    for (const auto& row : savedFileNums)
        for (int f : row) anySquare = anySquare || f >= 1;
    return anySquare && savedGameScore >= 1 && !isGameOver;
}

bool GameLayerData::screenReportsGameOver() const {
    // The screen's flag, not the holder's mark: the mark may still hold what the last load read
    // while a new game is running.
    return gameLayer && gameLayer->getIsGameOver();
}

// ---- Saving ------------------------------------------------------------------------------------

std::string GameLayerData::buildGameInfoText() const {
    std::string text = std::to_string(GameData::getInstance()->getCurScoreNum()) + ";";
    text.reserve(512);
    for (int k = 0; k < kSquares; ++k) {
        Grid* g = gameBoard ? gameBoard->getGird(k / kSide, k % kSide) : nullptr;
        if (g) {
            text += std::to_string(g->getFileNum());
            text += g->getIsStarGrid() ? "&1" : "&0";
        } else {
            text += "0&0";
        }
        text += k == kSquares - 1 ? ';' : ',';
    }
    if (touchBoard) {
        for (Cell* c : touchBoard->getNextCellsVec()) {
            if (!c) {
                text += "-1&-1,";
                continue;
            }
            text += std::to_string(c->getType()) + "&" + std::to_string(c->getFileNum()) + "&";
            for (bool s : c->getGridsStarStatus()) text += s ? "'1" : "'0";
            text += ',';
        }
    }
    text += ';';
    text += screenReportsGameOver() ? '1' : '0';
    if (touchBoard) {
        RotateButton* rb = touchBoard->getRotateButton();
        text += ";" + std::to_string(rb ? rb->getRotateNum() : 0) + "&" +
                std::to_string(rb ? rb->getCurSteps() : 0);
    }
    return text;
}

void GameLayerData::saveGameInfo() {
    if (GameData::getInstance()->getGameMode() == GameMode::DailyChallenge) {
        saveChallengeInfo();
        return;
    }
    eng::KeyValueStore::get().setStringForKey("gameInfo", buildGameInfoText());
}

void GameLayerData::saveChallengeInfo() {
    GameData* data = GameData::getInstance();
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    const std::string key = data->getChallengeKey();
    // Only reached from a running screen; without one the holder's own mark stands in for it.
    const bool over = gameLayer ? screenReportsGameOver() : isGameOver;
    if (over) {
        mgr->setGameChallengeInfo(key, nullptr);
        return;
    }
    ChallengeInfo record;
    if (const ChallengeInfo* old = mgr->getGameChallengeInfo(key))
        record = *old;
    record.dateKey = key;
    record.score = data->getCurScoreNum();
    record.levels.assign(kSquares, 0);
    record.colours.assign(kSquares, 0);
    record.stars.assign(kSquares, 0);
    for (int k = 0; k < kSquares && gameBoard; ++k) {
        if (Grid* g = gameBoard->getGird(k / kSide, k % kSide)) {
            // A negative retain count is a plain square, the same as 0.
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
    // The transfer type of an existing record is kept as it was.
    mgr->setGameChallengeInfo(key, &record);
}

// ---- Loading -----------------------------------------------------------------------------------

bool GameLayerData::readGameInfoText(const std::string& text) {
    if (text.empty())
        return false;
    const std::vector<std::string> sections = split(text, ";");
    if (sections.size() < 3) {
        eng::logWarning("GameLayerData: saved game text has %zu sections, kept the previous saved game",
                        sections.size());
        return false;
    }
    // The numbers that feed arithmetic are held to sane ranges (a tampered text gets a log line).
    savedGameScore = GameData::saneRange(readDecimal(sections[0]), 0, GameData::kMaxScore, "saved score");

    const std::vector<std::string> squares = split(sections[1], ",");
    // A damaged board section reads as empty squares where it gives none: such a game has nothing
    // to continue, and a new one starts.
    if (squares.size() < static_cast<size_t>(kSquares))
        eng::logWarning("GameLayerData: saved board holds %zu of %d squares, the rest read as empty",
                        squares.size(), kSquares);
    for (int k = 0; k < kSquares; ++k) {
        int file = -1;
        bool star = false;
        if (squares.size() > static_cast<size_t>(k)) {
            const std::vector<std::string> parts = split(squares[k], "&");
            if (parts.size() >= 2) {
                file = readDecimal(parts[0]);
                star = readDecimal(parts[1]) == 1;
            }
        }
        savedFileNums[k / kSide][k % kSide] = file;
        savedStars[k / kSide][k % kSide] = star;
    }

    savedNextTypes.clear();
    savedNextFileNums.clear();
    savedNextStars.clear();
    bool cut = false;
    for (const std::string& entry : split(sections[2], ",")) {
        const std::vector<std::string> parts = split(entry, "&");
        if (parts.size() < 2)
            continue;  // the empty piece after the closing "," lands here
        if (savedNextTypes.size() >= static_cast<size_t>(kSlotCount)) {
            cut = true;
            break;
        }
        savedNextTypes.push_back(readDecimal(parts[0]));
        savedNextFileNums.push_back(readDecimal(parts[1]));
        std::vector<bool> stars;
        if (parts.size() >= 3) {
            for (const std::string& flag : split(parts[2], "'"))
                if (!flag.empty())
                    stars.push_back(readDecimal(flag) == 1);
        }
        savedNextStars.push_back(stars);
    }
    if (cut)
        eng::logWarning("GameLayerData: saved tray holds more than %d pieces, kept the first %d", kSlotCount,
                        kSlotCount);

    if (sections.size() > 3)
        isGameOver = readDecimal(sections[3]) != 0;
    if (sections.size() > 4) {
        const std::vector<std::string> rotate = split(sections[4], "&");
        if (rotate.size() >= 2) {
            rotateNum = GameData::saneRange(readDecimal(rotate[0]), 0, kMaxRotations, "saved rotations");
            // Steps run 0 to 5 on the way to the next rotation.
            rotateCurStep =
                GameData::saneRange(readDecimal(rotate[1]), 0, kStepsPerRotation - 1, "saved rotate steps");
        }
    }
    return true;
}

void GameLayerData::loadGameInfo() {
    // An empty or too short text keeps everything as it was, the play clock included.
    if (readGameInfoText(eng::KeyValueStore::get().getStringForKey("gameInfo", "")))
        historyTime = nowSeconds();
}

void GameLayerData::cleanGameInfo() {
    GameData* data = GameData::getInstance();
    if (data->getGameMode() == GameMode::Classic) {
        for (auto& row : savedFileNums)
            for (int& f : row) f = 0;
        savedGameScore = 0;
        savedNextTypes.clear();
        savedNextFileNums.clear();
        // Emptied with the other two so the three tray lists keep one length.
        savedNextStars.clear();
        eng::KeyValueStore::get().setStringForKey("gameInfo", "");
        data->setHasLoadVedioAds(false);
        data->setReviveBeforeScore(0);
        data->setReviveLaterAddScore(0);
        data->setUseReviveTimes(0);
    }
    historyTime = nowSeconds();
    data->setChallengeFinish(false);
}
