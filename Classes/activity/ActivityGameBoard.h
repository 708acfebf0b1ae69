#pragma once
// The 10 x 10 board of an activity level. It places, clears and scores as the classic board (whose
// placement tests, drag shadow, place hints, line effects, game-over greying and the pieces of the
// drop and the clearing it reuses) and adds what a level needs: the start layout or the saved
// snapshot, gems that are collected when their line clears and fly to the target bar, the goal's
// remaining counts, and the activity's rotate rule (only owned rotate uses let a turned piece
// count). It has no tutorial, revive, idle light or magnet. The drop and the one-piece fit test
// override the classic ones, so the shared tray core holds it as a GameBoard; set-up, the move's
// resolution and the line clearing below still hide the classic operations of the same name.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/GameBoard.h"

class ActivityGameBoard : public GameBoard {
public:
    static ActivityGameBoard* create(const eng::Size& size, const std::string& bgFileName);

    void initData();
    void initView();

    // ---- moves ----
    bool addCell(Cell* piece) override;
    void clearBoard(float = 0.f);
    void clearRow(const std::vector<Pos>& entries);
    void clearCol(const std::vector<Pos>& entries);
    void playCollectTargetAni(Grid* square, float delay);

    // ---- the fit test with the activity's rotate rule (testHasLoactionToPlayCells goes through it) ----
    bool testCanPlayCell(Cell* piece, bool withRotate) const override;

    // ---- the goal ----
    // Gems now on the board, by picture number.
    std::map<int, int> getBoardContainTarget() const;
    // Every goal count reached (a score level has none, so it is true there).
    bool checkIsLevelGameOver() const;
    // This level is won: by its bar's success or, on a collection level, by the gems now flying.
    bool isLevelWon() const;
    const std::map<int, int>& getTargetRemainMap() const { return targetRemainMap; }
    const std::map<int, bool>& getTargetEnoughMap() const { return targetEnoughMap; }

    // Where a collected gem of picture `t` flies, in world space. The level's top bar sets it; without
    // one the gem flies to the top of the board.
    void setTargetPointQuery(std::function<bool(int, eng::Vec2&)> query) { targetPoint_ = std::move(query); }

    void onGameOverNotified(eng::Ref*);

    int getPlaceScore() const { return placeScore; }
    int getCollectCount() const { return collectCount; }
    bool getScoreTypeOrNot() const { return scoreTypeOrNot; }
    void setScoreTypeOrNot(bool v) { scoreTypeOrNot = v; }
    const eng::Vec2& getLastDropPos() const { return lastDropPos; }

    void onExit() override;

    ActivityGameBoard() = default;

protected:
    ~ActivityGameBoard() override = default;

    // The activity tray.
    PieceTray* feedingTray() const override;
    // Through the level screen (activity squares are dealt without stars, but one that has one flies).
    void flyStarToRotateButton(const eng::Vec2& world) override;

private:
    bool clearSquare(int r, int c, int lockArg, float delay, bool outer);
    void placeLayout();

    int placeScore = 0;
    int collectCount = 0;
    std::map<int, int> targetRemainMap;
    std::map<int, bool> targetEnoughMap;
    bool scoreTypeOrNot = true;
    bool levelWon = false;
    eng::Vec2 lastDropPos;
    std::vector<Pos> dropCoods;
    std::function<bool(int, eng::Vec2&)> targetPoint_;
};
