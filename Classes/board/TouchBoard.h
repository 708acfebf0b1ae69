#pragma once
// The tray: the slots of pieces waiting to be dragged onto the board, and the rotate button.
//
// What is here is what the board relies on: the slots, the refill after a move, the hand-over of the
// pieces on "next_cells" and the rotate button. Dragging and the rotate mode grow here with the tray
// work.

#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"

class Cell;
class RotateButton;

class TouchBoard : public eng::Node {
public:
    static TouchBoard* create(const eng::Size& size, float rotateBtnBaseY);

    bool init() override;
    void initData();
    void initView();

    // Refills every slot when all are empty; slot 0 gets the single square when forceSingleFirst.
    void createNextCells(bool forceSingleFirst);
    int getNextCellKind() const;
    const std::vector<Cell*>& getNextCellsVec() const { return nextCellsVec; }
    RotateButton* getRotateButton() const { return rotateButton; }
    // Puts a piece into a slot (restoring a saved tray); the slot's previous piece is removed.
    void setCellAt(int slot, Cell* cell);
    // Empties a slot, as a drop does once the board has taken the piece.
    void removeCellAt(int slot);
    // Slot m's piece position in the tray.
    eng::Vec2 slotPosition(int slot) const;

    void onNextCellsVec(eng::Ref*);
    void onExit() override;

    TouchBoard() = default;

protected:
    ~TouchBoard() override;

private:
    void fillSlots(bool forceSingleFirst);

    std::vector<Cell*> nextCellsVec;  // children of the tray, null for an empty slot
    RotateButton* rotateButton = nullptr;
    float rotateBtnBaseY = 0.f;
    bool isRefilling = false;
};
