#pragma once
// What every tray does, whichever game it feeds: the slots of pieces waiting to be dragged onto a
// board, the touch path (pick-up, follow with the board's shadow preview, drop or fly back), the
// place marking and its hint, rotate mode with a tap turning a piece, and the refill rule (an empty
// tray only; a set that fits nowhere is dealt again with the single square first).
//
// A game's tray (the classic `TouchBoard`, the activity's `ActivityTouchBoard`) derives from it and
// says what differs: which board it drops onto (`dropBoard`), which pieces it deals
// (`getNextCellKind`, `makePiece`), how it starts (`initView`) and the small hooks below, each
// named for the moment it runs. The board's own drop and fit tests are virtual, so the core holds
// the board as a `GameBoard` and still gets the activity's rules on an activity board.
//
// Touches arrive through an eng::TouchListener on the tray node, in design coordinates, so a finger,
// the --autoplay bot and an input script all take the same path.

#include <map>
#include <vector>

#include "board/CellShapes.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class Cell;
class GameBoard;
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

class PieceTray : public eng::Node {
public:
    bool init() override;
    // The slots (GameData::getNextCellsNum(), 3 when unset), the lift and the events the tray follows.
    void initData();
    void initListener();
    // The rotate button and the first pieces: each game starts its own way.
    virtual void initView() = 0;

    // Refills every slot when all are empty; slot 0 gets the single square when forceSingleFirst.
    void createNextCells(bool forceSingleFirst);
    virtual int getNextCellKind() const = 0;
    const std::vector<Cell*>& getNextCellsVec() const { return nextCellsVec; }
    const std::vector<int>& getNextCellsFileNum() const { return nextCellsFileNum; }
    const std::vector<int>& getNextCellsType() const { return nextCellsType; }
    const std::map<int, PosInfo>& getSlotPos() const { return slotPos; }
    // Puts a piece into a slot (restoring a saved tray); the slot's previous piece is removed.
    void setCellAt(int slot, Cell* cell);
    // Empties a slot, as a drop does once the board has taken the piece.
    void removeCellAt(int slot);
    // Slot m's piece position in the tray.
    virtual eng::Vec2 slotPosition(int slot) const;

    // Design-space point of the piece in slot `slot`: where a finger goes down to pick it up.
    // False for an empty or unknown slot.
    bool getSlotTouchPoint(int slot, eng::Vec2& out) const;
    // Design-space point where a finger that picked up the piece of `slot` must let go so that the
    // piece's head square lands on board cell (row, col) (the lift above the finger included).
    // False without a board, for an empty slot or a cell off the board.
    bool getDropTouchPoint(int slot, int row, int col, eng::Vec2& out) const;

    // Greys the pieces that fit nowhere and shows where, when one move is left ("refresh_cell").
    virtual void refreshCellsPlaceStatus() = 0;
    void delayRefreshCells();
    // Picks up the piece of the slot under `point` (tray space).
    void setSelectCell(const eng::Vec2& point);
    // Drops the held piece: the board takes it, or it slides back to its slot.
    void placeCell();
    void selMoveEnd_callBack();
    void moveEnd_callBack();

    bool getRotateEnable() const { return rotateEnable; }
    virtual void setRotateEnable(bool on) = 0;
    // The sparkle over each piece while rotate mode is on.
    void showRotateAnimes();
    void hideRotateAnimes();
    const std::vector<eng::Armature*>& getRotateAnimes() const { return rotateAnimes; }
    eng::Vec2 getRotateButtonGlobalPos() const;

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);

    void onGameOverNotified(eng::Ref*);
    // A star reached the rotate button: one step ("fly_star_finish").
    void doPlayStarAddEffect(eng::Ref*);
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

protected:
    PieceTray() = default;
    ~PieceTray() override;

    // The usual create: size and rotate button base first, as init() reads them.
    template <class Tray>
    static Tray* createTray(const eng::Size& size, float rotateBtnBaseY) {
        auto* t = new Tray();
        t->setContentSize(size);
        t->rotateBtnBaseY = rotateBtnBaseY;
        if (!t->init()) {
            t->release();
            return nullptr;
        }
        t->autorelease();
        return t;
    }

    // ---- what each game says ----
    // The board the pieces drop onto and are tested against; null when none is registered.
    virtual GameBoard* dropBoard() const = 0;
    // Builds the piece a deal puts into `slot`.
    virtual Cell* makePiece(int slot, int type, ROTATE_DIRECTION_TYPE dir) = 0;
    // The events beyond the shared ones ("over", "refresh_cell", "fly_star_finish").
    virtual void observeGameEvents() {}
    // A refill is about to deal into the empty tray.
    virtual void beforeRefill() {}
    // A deal is about to build its pieces (after beforeRefill, and before each retry).
    virtual void beforeDeal() {}
    // A touch may start at all (beyond the shared tests).
    virtual bool canStartTouching() const { return true; }
    // A piece was lifted to the finger.
    virtual void onPieceLifted() {}
    // The board has just taken the held piece.
    virtual void onPiecePlaced() {}
    // A quarter turn of a tap in rotate mode has landed on `piece`.
    virtual void onPieceTurned(Cell* piece) = 0;
    // A touch on the tray ended or was cancelled.
    virtual void onTouchFinished() {}

    // ---- shared pieces ----
    void computeSlotLayout();
    int slotAt(float x) const;
    // Deals a piece into every slot (the single square into slot 0 when forceSingleFirst); `slide`
    // brings them in from the right.
    void dealSlots(bool forceSingleFirst, bool slide);
    // Greys the pieces that do not fit unturned and, when no piece has more than one spot, marks the
    // single spot (or where a turned piece fits, with a rotation owned) on the board.
    void markFitsAndHint(GameBoard* b);
    // The sparkles over the pieces of rotate mode: added on every filled slot, or all removed.
    void addRotateAnimes();
    void removeRotateAnimes();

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
    float liftOffsetY = 0.f;
    bool isRefilling = false;
    eng::Vec2 touchStart;
    bool isRotateDrag = false;
    float rotateBtnBaseY = 0.f;
    std::vector<eng::Armature*> rotateAnimes;
    // In rotate mode a tap that turns into a drag picks up the piece under the finger. Where that
    // picks up nothing (no piece there, or a greyed one) the classic tray keeps the tapped piece in
    // hand; the activity tray lets it go.
    bool keepTappedPieceOnEmptyDrag = true;

private:
    // Where the held piece sits for a finger at `fingerInTray`.
    eng::Vec2 heldPiecePosition(const eng::Vec2& fingerInTray, const Cell* piece) const;
    void followFinger(const eng::Vec2& fingerInTray);
    void turnSelectedPiece();
    void flyBack(Cell* piece, int slot);

    eng::TouchListener* listener_ = nullptr;
};
