#pragma once
// The tray of the classic game and the daily challenge: the slots of pieces waiting to be dragged
// onto the board, and the rotate button.
//
// A touch that starts on a slot picks its piece up (lifted above the finger so the finger does not
// hide it, and shown at the board's size), the piece follows the finger with a live preview on the
// board, and letting go drops it: the board takes it or it slides back to its slot. Pieces that fit
// nowhere are greyed and cannot be picked up. In rotate mode (bought with the rotate button) a tap
// turns a piece a quarter turn and a drag still places it; placing a piece ends rotate mode.
//
// All of that is the shared tray core (PieceTray). What is the classic game's own lives here: the
// classic singletons (GameLayerData's board and screen), the piece generators of the classic game
// and of the daily challenge, the restored tray of a saved game or challenge, the first-run
// lesson's piece and hand, revive, and the magnet's highlight.

#include "board/PieceTray.h"

class TouchBoard : public PieceTray {
public:
    static TouchBoard* create(const eng::Size& size, float rotateBtnBaseY);

    void initView() override;
    // The start of a game: a restored tray (daily challenge or saved classic game) or new pieces.
    // initView runs it when a game screen is registered; a tray on its own starts empty.
    void initSlots();

    int getNextCellKind() const override;

    // Greys the pieces that fit nowhere, shows the hint when one move is left, posts
    // "magnet_highlight".
    void refreshCellsPlaceStatus() override;
    void setRotateEnable(bool on) override;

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

    void onGameReviveNotified(eng::Ref*);
    void onToturialFinishNotified(eng::Ref*);
    void onRotateButtonGlobalPos(eng::Ref*);
    void onNextCellsVec(eng::Ref*);

    TouchBoard() = default;

protected:
    ~TouchBoard() override = default;

    GameBoard* dropBoard() const override;
    Cell* makePiece(int slot, int type, ROTATE_DIRECTION_TYPE dir) override;
    void observeGameEvents() override;
    void onPieceLifted() override;
    void onPiecePlaced() override;
    void onPieceTurned(Cell* piece) override;
    void onTouchFinished() override;

private:
    // Restores one slot from stored type, colour and star flags; false for an empty stored slot.
    bool restoreSlot(int slot, int type, int fileNum, const std::vector<bool>& stars);
    void restoreRotateButton(int num, int steps);
    // 0.1 s after the first deal: the pieces' place status and, for a resumed game, its game-over test.
    void afterRestore(bool resumed);
    void onRotateUsed();
    void removeTutorialHand();
    // Shows the hand after `delay`, replacing a showing still pending.
    void scheduleTutorialHand(float delay);

    eng::Node* tutorialHand = nullptr;
};
