#pragma once
// The running classic game as the screens share it: links to the board, tray and screen of the game
// on screen, the tutorial progress, the play clock and the saved game. One instance for the life of
// the process.
//
// The saved classic game lives in the player store under "gameInfo" as one text, rewritten after
// every move (its layout is in docs/FORMATS.md). The saved-game fields here are only refreshed from
// that text by loadGameInfo(); between loads they keep what the last load or discard left.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class GameBoard;
class GameLayer;
class TouchBoard;
class Cell;
namespace eng {
class Action;
}

class GameLayerData : public eng::Ref {
public:
    static GameLayerData* getIntance();
    // Tests: drops the instance so the next getIntance() reads the store again.
    static void destroyInstance();

    // Tray slots a saved game can hold; longer stored tray lists are cut to this.
    static constexpr int kSlotCount = 3;

protected:
    GameLayerData();
    ~GameLayerData() override = default;

public:
    virtual GameBoard* getGameBoard() const { return gameBoard; }
    virtual void setGameBoard(GameBoard* b) { gameBoard = b; }
    virtual TouchBoard* getTouchBoard() const { return touchBoard; }
    virtual void setTouchBoard(TouchBoard* t) { touchBoard = t; }
    virtual GameLayer* getGameLayer() const { return gameLayer; }
    virtual void setGameLayer(GameLayer* l) { gameLayer = l; }
    virtual bool getIsToturialGuided() const { return isToturialGuided; }
    // Written through under "toturialGuided" at every call, even when the value is unchanged.
    virtual void setIsToturialGuided(bool done);
    virtual int getTutorialStep() const { return tutorialStep; }
    virtual void setTutorialStep(int s) { tutorialStep = s; }
    virtual bool getIsLoadingReplace() const { return isLoadingReplace; }
    virtual void setIsLoadingReplace(bool on) { isLoadingReplace = on; }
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
    virtual eng::Vec2 getRotateBtnPos() const { return rotateBtnPos; }
    virtual void setRotateBtnPos(const eng::Vec2& p) { rotateBtnPos = p; }
    virtual eng::Vec2 getAniStartPos() const { return aniStartPos; }
    virtual void setAniStartPos(const eng::Vec2& p) { aniStartPos = p; }

    // Saved board, [row][column] like the board's own array; 0 or -1 = empty. Outside the board
    // reads as an empty square.
    int getSavedFileNum(int row, int col) const;
    bool getSavedStar(int row, int col) const;
    void setSavedSquare(int row, int col, int fileNum, bool star);

    // Saved tray, one entry per slot in all three lists (never more than kSlotCount): type and file
    // number -1 and no stars for an empty slot.
    const std::vector<int>& getSavedNextTypes() const { return savedNextTypes; }
    const std::vector<int>& getSavedNextFileNums() const { return savedNextFileNums; }
    const std::vector<std::vector<bool>>& getSavedNextStars() const { return savedNextStars; }

    // The pending star flight; not retained, the running action keeps itself alive.
    void setStarMoveAct(eng::Action* action) { starMoveAct = action; }
    eng::Action* getStarMoveAct() const { return starMoveAct; }

    // Resets to three empty slots, then copies each non-null entry to the same index.
    void setNextCellsVec(const std::vector<Cell*>& cells);
    const std::vector<Cell*>& getNextCellsVec() const { return nextCellsVec; }

    // A saved board square, a score and no game-over mark.
    bool hasGameSaveStatus() const;
    // Writes the running game under "gameInfo"; in the daily challenge the day's saved game in the
    // challenge data is written instead and "gameInfo" is left alone.
    void saveGameInfo();
    void saveChallengeInfo();
    // Reads "gameInfo" into the saved-game fields. Never fails: missing or unreadable parts give
    // -1, false or 0, or leave the previous values. Restarts the play clock when a text was read.
    void loadGameInfo();
    // Classic mode: forgets the saved game (fields and stored text) and the revive bookkeeping.
    // Every mode: restarts the play clock and clears the challenge-finished flag.
    void cleanGameInfo();

    // The text saveGameInfo() stores for the running classic game.
    std::string buildGameInfoText() const;
    // Reads a stored text into the saved-game fields by the rules of loadGameInfo(), play clock
    // aside; false (nothing changed) for an empty text or one of fewer than three sections.
    bool readGameInfoText(const std::string& text);

private:
    // The game screen's game-over flag; false when no screen is registered.
    bool screenReportsGameOver() const;

    GameBoard* gameBoard = nullptr;
    TouchBoard* touchBoard = nullptr;
    GameLayer* gameLayer = nullptr;
    bool isToturialGuided = false;
    int tutorialStep = 0;
    bool isLoadingReplace = false;
    int savedGameScore = 0;
    bool isGameOver = false;
    int savedFileNums[10][10] = {};
    bool savedStars[10][10] = {};
    std::vector<int> savedNextTypes;
    std::vector<int> savedNextFileNums;
    std::vector<std::vector<bool>> savedNextStars;
    int rotateCurStep = 0;
    int rotateNum = 0;
    int historyTime = 0;
    int cleanLine = 0;
    eng::Vec2 rotateBtnPos;
    eng::Vec2 aniStartPos;
    std::vector<Cell*> nextCellsVec = std::vector<Cell*>(3, nullptr);
    eng::Action* starMoveAct = nullptr;
};
