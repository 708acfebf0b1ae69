#pragma once
// The running classic game as the screens share it: links to the board, tray and screen of the game
// on screen, the tutorial progress and the saved game. One instance for the life of the process.
//
// This holds what the board needs today; loading the saved text and the rest of the saved-game
// handling grow here with the saved-game work.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class GameBoard;
class TouchBoard;
class Cell;
namespace eng {
class Node;
}

class GameLayerData : public eng::Ref {
public:
    static GameLayerData* getIntance();
    // Tests: drops the instance so the next getIntance() reads the store again.
    static void destroyInstance();

    virtual GameBoard* getGameBoard() const { return gameBoard; }
    virtual void setGameBoard(GameBoard* b) { gameBoard = b; }
    virtual TouchBoard* getTouchBoard() const { return touchBoard; }
    virtual void setTouchBoard(TouchBoard* t) { touchBoard = t; }
    virtual eng::Node* getGameLayer() const { return gameLayer; }
    virtual void setGameLayer(eng::Node* l) { gameLayer = l; }
    virtual bool getIsToturialGuided() const { return isToturialGuided; }
    // Written through under "toturialGuided" at every call.
    virtual void setIsToturialGuided(bool done);
    virtual int getTutorialStep() const { return tutorialStep; }
    virtual void setTutorialStep(int s) { tutorialStep = s; }
    virtual int getSavedGameScore() const { return savedGameScore; }
    virtual void setSavedGameScore(int s) { savedGameScore = s; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool over) { isGameOver = over; }
    virtual int getRotateCurStep() const { return rotateCurStep; }
    virtual void setRotateCurStep(int s) { rotateCurStep = s; }
    virtual int getRotateNum() const { return rotateNum; }
    virtual void setRotateNum(int n) { rotateNum = n; }
    virtual int getHistoryTime() const { return historyTime; }
    virtual void setHistoryTime(int t) { historyTime = t; }
    virtual int getCleanLine() const { return cleanLine; }
    virtual void setCleanLine(int l) { cleanLine = l; }

    // Saved board, [row][column] like the board's own array; 0 or -1 = empty.
    int getSavedFileNum(int row, int col) const;
    bool getSavedStar(int row, int col) const;
    void setSavedSquare(int row, int col, int fileNum, bool star);

    // Resets to three empty slots, then copies each non-null entry to the same index.
    void setNextCellsVec(const std::vector<Cell*>& cells);
    const std::vector<Cell*>& getNextCellsVec() const { return nextCellsVec; }

    // A saved board square, a score and no game-over mark.
    bool hasGameSaveStatus() const;
    // Writes the running game under "gameInfo" (the daily challenge keeps its own save).
    void saveGameInfo();
    void saveChallengeInfo();

protected:
    GameLayerData();
    ~GameLayerData() override = default;

private:
    GameBoard* gameBoard = nullptr;
    TouchBoard* touchBoard = nullptr;
    eng::Node* gameLayer = nullptr;
    bool isToturialGuided = false;
    int tutorialStep = 0;
    int savedGameScore = 0;
    bool isGameOver = false;
    int savedFileNums[10][10] = {};
    bool savedStars[10][10] = {};
    int rotateCurStep = 0;
    int rotateNum = 0;
    int historyTime = 0;
    int cleanLine = 0;
    std::vector<Cell*> nextCellsVec = std::vector<Cell*>(3, nullptr);
};
