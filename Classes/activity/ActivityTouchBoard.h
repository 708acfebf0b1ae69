#pragma once
// The tray of an activity level: the shared tray core (PieceTray: slots, the drag onto the board
// with its shadow, the fly-back of a rejected piece, the refill with the forced one-square piece,
// rotate mode) dropping onto the activity board, with what a level adds: activity pieces from the
// activity generator, the activity's own rotate uses, and the gem supply: while a goal still lacks
// gems (collected plus on the board), each refill puts one gem into one new piece. A level resumed
// from its snapshot gets its saved pieces back. It stops on "over" and on "activity_success".

#include "board/PieceTray.h"

class ActivityGameBoard;

// A slot's touch band and piece position, as the classic tray's PosInfo.
using activityPosInfo = PosInfo;

class ActivityTouchBoard : public PieceTray {
public:
    static ActivityTouchBoard* create(const eng::Size& size, float rotateBtnBaseY);

    void initView() override;

    int getNextCellKind() const override;
    eng::Vec2 slotPosition(int slot) const override;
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

    // Also keeps the activity's rotate uses and steps in ActivityGameData.
    void refreshCellsPlaceStatus() override;
    void setRotateEnable(bool on) override;
    // Hands the rotate button's world position to the running play ("rotate_globel_pos").
    void onRotateButtonGlobalPos(eng::Ref*);
    void onExit() override;

    ActivityTouchBoard() { keepTappedPieceOnEmptyDrag = false; }

protected:
    ~ActivityTouchBoard() override = default;

    GameBoard* dropBoard() const override;
    Cell* makePiece(int slot, int type, ROTATE_DIRECTION_TYPE dir) override;
    void observeGameEvents() override;
    void beforeRefill() override;
    void beforeDeal() override;
    bool canStartTouching() const override { return canStartTouch; }
    void onPieceTurned(Cell* piece) override;

private:
    bool restoreFromSnapshot();

    int needRandomTargetGrid_ = -1;
    int gemCarrier_ = -1;  // the slot whose new piece carries the supplied gem in this deal
    bool canStartTouch = true;
};
