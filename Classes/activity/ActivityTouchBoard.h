#pragma once
// The tray of an activity level: the next pieces (activity pieces from the activity generator), the
// drag onto the activity board with its shadow, the fly-back of a rejected piece, the refill with
// the forced one-square piece, the rotate button with the activity's own rotate uses, and the gem
// supply: while a goal still lacks gems (collected plus on the board), each refill puts one gem
// into one new piece. A level resumed from its snapshot gets its saved pieces back. It stops on
// "over" and on "activity_success". Touches arrive through a touch listener on the tray node, in
// design coordinates, so a finger, a bot and an input script take the same path.

#include <map>
#include <vector>

#include "board/TouchBoard.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class Cell;
class RotateButton;
namespace eng {
class Armature;
class Touch;
class TouchListener;
}  // namespace eng

// A slot's touch band and piece position, as the classic tray's PosInfo.
using activityPosInfo = PosInfo;

class ActivityTouchBoard : public eng::Node {
public:
    static ActivityTouchBoard* create(const eng::Size& size, float rotateBtnBaseY);

    bool init() override;
    void initData();
    void initListener();
    void initView();

    // Refills every slot when all are empty (slot 0 gets the one-square piece when forceSmall), with
    // one gem in one random slot while a goal lacks gems.
    void createNextCells(bool forceSmall);
    int getNextCellKind() const;
    const std::vector<Cell*>& getNextCellsVec() const { return nextCellsVec; }
    const std::vector<int>& getNextCellsType() const { return nextCellsType; }
    const std::vector<int>& getNextCellsFileNum() const { return nextCellsFileNum; }
    const std::map<int, activityPosInfo>& getSlotPos() const { return slotPos; }
    eng::Vec2 slotPosition(int slot) const;
    // Puts a piece into a slot (the slot's previous piece goes); null empties it.
    void setCellAt(int slot, Cell* cell);
    void removeCellAt(int slot);
    // Pieces of three or more squares that do not fill their box (the L-like ones).
    int getLShapeNums() const;

    // Some goal still lacks gems (a goal supplied in full by the start layout never does).
    bool needRandomTargetGrid() const;
    // The gem picture to supply next, or -1.
    int randomTargetType() const;
    int getNeedRandomTargetGrid() const { return needRandomTargetGrid_; }
    void setNeedRandomTargetGrid(int v) { needRandomTargetGrid_ = v; }
    bool getCanStartTouch() const { return canStartTouch; }
    void setCanStartTouch(bool v) { canStartTouch = v; }

    // Design-space points for a finger: on the piece of `slot`, and where to let go so its head
    // square lands on board cell (row, col). False for an empty slot, no board or a cell off it.
    bool getSlotTouchPoint(int slot, eng::Vec2& out) const;
    bool getDropTouchPoint(int slot, int row, int col, eng::Vec2& out) const;

    void refreshCellsPlaceStatus();
    void delayRefreshCells();
    void setSelectCell(const eng::Vec2& point);
    void placeCell();
    void selMoveEnd_callBack();
    void moveEnd_callBack();
    void setRotateEnable(bool on);
    bool getRotateEnable() const { return rotateEnable; }
    // The sparkle over each piece while rotate mode is on.
    void showRotateAnimes();
    void hideRotateAnimes();

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);
    void onGameOverNotified(eng::Ref*);
    // A star reached the rotate button: one step ("fly_star_finish").
    void doPlayStarAddEffect(eng::Ref*);
    // Hands the rotate button's world position to the running play ("rotate_globel_pos").
    void onRotateButtonGlobalPos(eng::Ref*);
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

    ActivityTouchBoard() = default;

protected:
    ~ActivityTouchBoard() override;

private:
    void computeSlotLayout();
    int slotAt(float x) const;
    // Deals new pieces into every slot; `target` (or -1) goes into one random slot.
    void fillSlots(bool forceSmall, int target, bool slide);
    bool restoreFromSnapshot();
    eng::Vec2 heldPiecePosition(const eng::Vec2& fingerInTray, const Cell* piece) const;
    void followFinger(const eng::Vec2& fingerInTray);
    void turnSelectedPiece();

    int needRandomTargetGrid_ = -1;
    bool canStartTouch = true;
    bool isSelSellMoving = false;
    bool isGameOver = false;
    bool touching = false;
    bool rotateEnable = false;
    bool isRefilling = false;
    bool isRotateDrag = false;
    RotateButton* rotateButton = nullptr;
    std::vector<Cell*> nextCellsVec;
    std::vector<int> nextCellsFileNum;
    std::vector<int> nextCellsType;
    std::map<int, activityPosInfo> slotPos;
    int nextCellsNum = 3;
    Cell* selectCell = nullptr;
    float liftOffsetY = 0.f;
    float rotateBtnBaseY = 0.f;
    eng::Vec2 touchStart;
    std::vector<eng::Armature*> rotateAnimes;
    eng::TouchListener* listener_ = nullptr;
};
