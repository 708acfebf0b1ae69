#pragma once
// The 10 x 10 playing field of the classic game and the daily challenge: the placed squares, the
// placement tests, the drop and its resolution (clearing, points, game over) and the board-side
// effects. It talks to the rest of the game through broadcast events.
//
// The activity board derives from it. What differs there is virtual (the drop, the fit test of one
// piece, the tray the tests read, where a cleared star flies), so a tray holds either board as a
// GameBoard; the pieces both boards' drops and clears share are the protected helpers below.
//
// The placement tests run on a 100-bit occupancy mask kept beside `boardGirds` and on the shift
// lists each piece builds with its squares, so the scans allocate nothing.

#include <functional>
#include <string>
#include <vector>

#include "board/BoardBits.h"
#include "board/Pos.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class Cell;
class Grid;
class PieceTray;
namespace eng {
class ClippingNode;
class FiniteTimeAction;
class Sprite;
}  // namespace eng

class GameBoard : public eng::Node {
public:
    static constexpr int kSide = 10;
    static constexpr float kPitch = 66.f;

    static GameBoard* create(const eng::Size& size, const std::string& bgFileName);

    void initData();
    void initView();

    static eng::Vec2 getPositionByRowCol(int row, int col);
    // Line bonus of a move: 0, 100, 300, 600, 1000, 1500, then 2100 from six lines on.
    static int getScoreAddToClearLines(int lines);

    // ---- placement tests (queries) ----
    bool isBoardEmptyFor(const std::vector<Pos>& cells) const;
    // Records the piece's cells for that head in `placeCoods`.
    bool testCanPlayCellAtRowCol(Cell* piece, int row, int col);
    bool isBoardEmptyForCell(Cell* piece, Pos head, bool withRotate) const;
    bool testCanPlay_erraticCell(Cell* piece, bool withRotate) const;
    // The piece fits somewhere; turned too when withRotate and a rotation counts (the board's rule).
    virtual bool testCanPlayCell(Cell* piece, bool withRotate) const;
    bool testCanPlayCell(Cell* piece, int, int, bool withRotate) const;
    // Some piece of the feeding tray fits (by testCanPlayCell).
    bool testHasLoactionToPlayCells(bool withRotate) const;
    bool testHasTwoDisabledCell() const;
    // pos.x = row, pos.y = column of the only fitting head.
    bool testGetSingleAvailablePosForCell(Cell* piece, eng::Vec2& pos, bool& multiple) const;
    bool testGetFirstAvailablePosForCellByRotate(Cell* piece, eng::Vec2& pos,
                                                 ROTATE_DIRECTION_TYPE& dir) const;
    bool canClearRow(int r) const;
    bool canClearCol(int c) const;
    bool canClearGird(int r, int c) const;
    void resetGirdsAndClearStones(int r, int c);

    // ---- moves ----
    // Takes the piece where it is held over the board, or refuses it (false).
    virtual bool addCell(Cell* piece);
    void clearBoard();
    void clearRow(const std::vector<Pos>& entries);
    void clearCol(const std::vector<Pos>& entries);

    // ---- magnet ----
    // Pulls every square straight down (each column closes up toward row 0, keeping its order),
    // then, once the squares have landed, clears the full rows; the pull and the clearing repeat
    // until no row is full. No points, no game-over test; the board is saved at the end.
    void onStartUseMagnet(eng::Ref*);
    // One full row after a pull: iced squares lose a layer and stay, the others blast left to
    // right 0.03 s apart; posts "refresh_cell".
    void clearRow(int r);
    void clearMagnetRow();
    // A magnet pull or its clearing is still to come.
    bool getIsMagnetRunning() const { return magnetRunning_; }

    // ---- the first-run lesson (while GameLayerData::getIsToturialGuided() is false) ----
    // Builds the current step's prepared squares and its blinking target squares.
    void createBoardInTutorial();
    // The next step on the board and in the tray (scheduled once after a step's drop).
    void createNextTutorialStep(float);
    // The skip button: ends the lesson by restarting the game screen with a classic game.
    void onSkipClicked(eng::Ref* sender);
    const std::vector<Grid*>& getGuideCells() const { return guideCells; }

    // ---- preview and hints ----
    void tempoPlaceCell(Cell* piece);
    void cleanTempoShadowCell(bool restoreColours);
    void checkShadowCellFills();
    void addGuideCell(const std::vector<Pos>& cells);
    void cleanGuideCell();

    // ---- effects ----
    void showGoodEffect(int lines);
    void showScoreAddEffect(int points, int = 0);
    void doJewelBlastEffect(eng::Node* square);
    void showGridAniAndRecycle(Grid* square, eng::FiniteTimeAction* action);

    // ---- events ----
    void onGameOverNotified(eng::Ref*);
    void onBoadDisableProgress(float);
    void onGameReviveNotified(eng::Ref*);
    void onToturialFinishNotified(eng::Ref*);
    void onStopLightAnimal(eng::Ref*);
    void onStartOutTimer(eng::Ref*);
    void onTimeOut(float);
    void playLightAnimal();
    void stopLightAnimal();
    void onStoneBgUpdate(float);

    // ---- state ----
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool v) { isGameOver = v; }
    const std::string& getBgFileName() const { return bgFileName; }
    void setBgFileName(const std::string& v) { bgFileName = v; }
    Grid* getGird(int r, int c) const;
    // Puts a square on the board at a cell (start layouts, tutorial, tests); null empties it.
    void setGird(int r, int c, Grid* g);
    BoardBits::Mask getOccupancy() const { return occupied_; }
    const std::vector<Pos>& getPlaceCoods() const { return placeCoods; }
    int getAddScore() const { return addScore; }
    int getStarGirdsNum() const { return starGirdsNum; }
    // A drop has been taken and its clearBoard is still to come (the 0.1 s gap).
    bool isResolvingMove() const { return !dropCoods_.empty(); }
    Cell* getShadowCell() const { return shadowCell; }
    bool getIsShadowFillLine() const { return isShadowFillLine; }
    const std::vector<Grid*>& getDisableGirds() const { return disableGirds; }
    const std::vector<Grid*>& getGuideGirds() const { return guideGirds; }
    const std::vector<Grid*>& getLightGirds() const { return lightGirds; }
    eng::ClippingNode* getLightClipNode() const { return lightClipNode; }
    const eng::Vec2& getEffectPos() const { return effectPos; }
    // Where the next line effects appear (a board that resolves its own moves sets it).
    void setEffectPos(const eng::Vec2& v) { effectPos = v; }
    eng::Sprite* getBgSquare(int r, int c) const;

    void onExit() override;

    GameBoard() = default;

protected:
    ~GameBoard() override;

    // The usual create of a board and of a derived one: size, centre anchor, background picture,
    // then the Board's own initData and initView (the picture lies between them, under the squares).
    template <class Board>
    static Board* createBoard(const eng::Size& size, const std::string& bgFileName);
    void addBackgroundPicture(const std::string& picture);

    // ---- what a derived board says ----
    // The tray whose pieces the fit tests go through: the classic game's.
    virtual PieceTray* feedingTray() const;
    // A cleared star square flies from `world` to the rotate button (through the game screen).
    virtual void flyStarToRotateButton(const eng::Vec2& world);

    // ---- pieces of the drop and the clearing ----
    static eng::Vec2 worldPositionOf(const eng::Node* node);
    // The board cell under the piece's head square; false when the piece is off the board.
    bool headCellFor(const Cell* piece, int& row, int& col) const;
    // Moves the squares of `placeCoods` from the held piece onto the board, each sliding into its
    // cell and growing back to full size.
    void settleDroppedSquares();
    // The full rows and columns through the drop's cells, each line's entries in order (rows by row
    // then column, columns by column then row). Both are collected before either is cleared, so a
    // square where they cross goes once.
    struct FullLines {
        std::vector<std::vector<Pos>> rows;
        std::vector<std::vector<Pos>> cols;
    };
    FullLines fullLinesThrough(const std::vector<Pos>& drop) const;
    // Clears one full line: its entries at once, then the squares beyond them outward, 0.03 s apart.
    // `clear(r, c, lockArg, delay, outer)` clears one square and says whether it went.
    using SquareClear = std::function<bool(int r, int c, int lockArg, float delay, bool outer)>;
    void sweepLine(const std::vector<Pos>& entries, bool isRow, const SquareClear& clear);
    // The idle light shows where the board's squares are: its stencil holds copies of them, made
    // when a pass starts. A clear during a pass takes them again, so the light never shines on
    // squares that have just gone.
    void copyBoardIntoLightStencil();
    void refreshLightStencil();
    // A cleared square's blast after `delay`: its effect, a shrink, then back to the pool.
    void blastSquare(Grid* square, float delay);
    // A move's points go to the score before the first revive and to the revive's sum after it.
    static void creditMovePoints(int points);

private:
    eng::Vec2 toBoardSpace(const Cell* piece) const;
    BoardBits::Mask freeCells() const { return ~occupied_ & BoardBits::allCells(); }
    bool rotationCounts() const;
    void placeBackgroundSquares(bool visible);
    void placeChallengeLayout();
    void placeSavedLayout();
    void startNewGameBackground();
    bool clearSquare(int r, int c, int lockArg, float delay);
    void returnLightGirds();
    void removeSquareForRevive(int r, int c);
    void restoreAllColours();
    void addEffectToScene(eng::Node* node, int z);
    void addSkipButton();
    void removeTutorialTargets();

    bool isGameOver = false;
    std::string bgFileName;
    int stoneBgStep = 0;
    Grid* boardGirds[kSide][kSide] = {};
    BoardBits::Mask occupied_ = 0;  // bit r * 10 + c set where boardGirds holds a square
    std::vector<Pos> placeCoods;
    std::vector<Pos> dropCoods_;  // the cells of the drop clearBoard resolves
    Cell* shadowCell = nullptr;
    bool isShadowFillLine = false;
    std::vector<Grid*> guideCells;
    std::vector<Grid*> disableGirds;
    int addScore = 0;
    eng::Vec2 effectPos;
    std::vector<Grid*> guideGirds;
    int starGirdsNum = 0;
    eng::ClippingNode* lightClipNode = nullptr;
    eng::Node* lightStencil = nullptr;
    bool isStopLight = false;
    std::vector<Grid*> lightGirds;
    eng::Sprite* bgSquares_[kSide][kSide] = {};
    bool finishedTutorialThisMove_ = false;
    bool magnetRunning_ = false;
};

template <class Board>
Board* GameBoard::createBoard(const eng::Size& size, const std::string& bgFileName) {
    auto* b = new Board();
    if (!b->init()) {
        b->release();
        return nullptr;
    }
    b->setContentSize(size);
    b->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    b->setBgFileName(bgFileName);
    b->initData();
    b->addBackgroundPicture(bgFileName);
    b->initView();
    b->autorelease();
    return b;
}
