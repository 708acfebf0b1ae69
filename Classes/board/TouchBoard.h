#pragma once
// The tray: the slots of pieces waiting to be dragged onto the board, and the rotate button.
//
// A touch that starts on a slot picks its piece up (lifted above the finger so the finger does not
// hide it, and shown at the board's size), the piece follows the finger with a live preview on the
// board, and letting go drops it: the board takes it or it slides back to its slot. Pieces that fit
// nowhere are greyed and cannot be picked up. In rotate mode (bought with the rotate button) a tap
// turns a piece a quarter turn and a drag still places it; placing a piece ends rotate mode.
//
// Touches arrive through an eng::TouchListener on the tray node, in design coordinates, so a finger,
// the --autoplay bot and an input script all take the same path.

#include <map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"

class Cell;
class RotateButton;
namespace eng {
class Armature;
class Touch;
class TouchListener;
}  // namespace eng

// A slot's touch band and piece position in the tray: the band is (touchEdgeX - width, touchEdgeX).
struct PosInfo {
    float touchEdgeX = 0.f;
    float width = 0.f;
    float x = 0.f;
    float y = 0.f;
};

class TouchBoard : public eng::Node {
public:
    static TouchBoard* create(const eng::Size& size, float rotateBtnBaseY);

    bool init() override;
    void initData();
    void initView();
    // The start of a game: a restored tray (daily challenge or saved classic game) or new pieces.
    // initView runs it when a game screen is registered; a tray on its own starts empty.
    void initSlots();

    // Refills every slot when all are empty; slot 0 gets the single square when forceSingleFirst.
    void createNextCells(bool forceSingleFirst);
    int getNextCellKind() const;
    const std::vector<Cell*>& getNextCellsVec() const { return nextCellsVec; }
    const std::vector<int>& getNextCellsFileNum() const { return nextCellsFileNum; }
    const std::vector<int>& getNextCellsType() const { return nextCellsType; }
    const std::map<int, PosInfo>& getSlotPos() const { return slotPos; }
    // Puts a piece into a slot (restoring a saved tray); the slot's previous piece is removed.
    void setCellAt(int slot, Cell* cell);
    // Empties a slot, as a drop does once the board has taken the piece.
    void removeCellAt(int slot);
    // Slot m's piece position in the tray.
    eng::Vec2 slotPosition(int slot) const;

    // Design-space point of the piece in slot `slot`: where a finger goes down to pick it up.
    // False for an empty or unknown slot.
    bool getSlotTouchPoint(int slot, eng::Vec2& out) const;
    // Design-space point where a finger that picked up the piece of `slot` must let go so that the
    // piece's head square lands on board cell (row, col) (the lift above the finger included).
    // False without a board, for an empty slot or a cell off the board.
    bool getDropTouchPoint(int slot, int row, int col, eng::Vec2& out) const;

    // Greys the pieces that fit nowhere, shows the hint when one move is left, posts
    // "magnet_highlight".
    void refreshCellsPlaceStatus();
    void delayRefreshCells();
    // Picks up the piece of the slot under `point` (tray space).
    void setSelectCell(const eng::Vec2& point);
    // Drops the held piece: the board takes it, or it slides back to its slot.
    void placeCell();
    void selMoveEnd_callBack();
    void moveEnd_callBack();

    bool getRotateEnable() const { return rotateEnable; }
    void setRotateEnable(bool on);
    void showRotateAnimes();
    void hideRotateAnimes();
    const std::vector<eng::Armature*>& getRotateAnimes() const { return rotateAnimes; }
    eng::Vec2 getRotateButtonGlobalPos() const;

    // ---- the first-run lesson (while GameLayerData::getIsToturialGuided() is false) ----
    // Deals the current step's piece into the middle slot; it can be lifted only when it has the
    // step's expected type (the last step's piece must be turned first).
    void createNextCellsByTutorial();
    // Rebuilds the hand on the game screen for what the player should do next: drag the piece to
    // its target cell, tap the rotate button, or tap the piece to turn it. Does nothing while a
    // finger is on the tray.
    void showTutorialHand(float);
    // The piece has the type the current step expects.
    bool checkTutorialCellAvailable(Cell* piece) const;
    eng::Node* getTutorialHand() const { return tutorialHand; }
    // The slot the lesson deals into: the middle one.
    int getTutorialSlot() const { return nextCellsNum > 1 ? 1 : 0; }

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);

    void onGameOverNotified(eng::Ref*);
    void onGameReviveNotified(eng::Ref*);
    void onToturialFinishNotified(eng::Ref*);
    void doPlayStarAddEffect(eng::Ref*);
    void onRotateButtonGlobalPos(eng::Ref*);
    void onNextCellsVec(eng::Ref*);
    void onEnter() override;
    void onExit() override;

    bool getIsSelSellMoving() const { return isSelSellMoving; }
    void setIsSelSellMoving(bool v) { isSelSellMoving = v; }
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool v) { isGameOver = v; }
    RotateButton* getRotateButton() const { return rotateButton; }
    void setRotateButton(RotateButton* b) { rotateButton = b; }
    bool getTouching() const { return touching; }
    void setTouching(bool v) { touching = v; }
    bool getIsRefilling() const { return isRefilling; }
    bool getIsRotateDrag() const { return isRotateDrag; }
    Cell* getSelectCell() const { return selectCell; }
    float getLiftOffsetY() const { return liftOffsetY; }

    TouchBoard() = default;

protected:
    ~TouchBoard() override;

private:
    void fillSlots(bool forceSingleFirst);
    // Restores one slot from stored type, colour and star flags; false for an empty stored slot.
    bool restoreSlot(int slot, int type, int fileNum, const std::vector<bool>& stars);
    void restoreRotateButton(int num, int steps);
    // 0.1 s after the first deal: the pieces' place status and, for a resumed game, its game-over test.
    void afterRestore(bool resumed);
    void computeSlotLayout();
    int slotAt(float x) const;
    // Where the held piece sits for a finger at `fingerInTray`.
    eng::Vec2 heldPiecePosition(const eng::Vec2& fingerInTray, const Cell* piece) const;
    void followFinger(const eng::Vec2& fingerInTray);
    void turnSelectedPiece();
    void onRotateUsed();
    void removeTutorialHand();
    // Shows the hand after `delay`, replacing a showing still pending.
    void scheduleTutorialHand(float delay);

    bool isSelSellMoving = false;
    bool isGameOver = false;
    RotateButton* rotateButton = nullptr;
    bool rotateEnable = false;
    bool touching = false;
    std::vector<Cell*> nextCellsVec;  // children of the tray, null for an empty slot
    std::vector<int> nextCellsFileNum;
    std::vector<int> nextCellsType;
    std::map<int, PosInfo> slotPos;
    int nextCellsNum = 3;
    Cell* selectCell = nullptr;
    float dragOffsetX = 0.f;
    float liftOffsetY = 0.f;
    bool isRefilling = false;
    eng::Node* tutorialHand = nullptr;
    eng::Vec2 touchStart;
    bool isRotateDrag = false;
    float rotateBtnBaseY = 0.f;
    std::vector<eng::Armature*> rotateAnimes;
    eng::TouchListener* listener_ = nullptr;
};
