#pragma once
// The board fixture with the tray moved below the board, a finger driven through the input
// dispatcher, and a fake platform that can report a rewarded video as ready.

#include <memory>

#include "board/BoardTestSupport.h"
#include "engine/JniFakeRegistry.h"

namespace traytest {

class TrayTest : public boardtest::BoardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Finger 1 through the dispatcher, in design coordinates.
    void down(const eng::Vec2& p);
    void move(const eng::Vec2& p);
    void up(const eng::Vec2& p);
    // Down on the slot's piece, a hold while it lifts, a drag in a few steps, and up at the point that
    // puts the head square on (row, col).
    void dragTo(int slot, int row, int col);
    eng::Vec2 slotPoint(int slot);
    eng::Vec2 dropPoint(int slot, int row, int col);
    // Every cell filled but the listed ones.
    void fillAllExcept(const std::vector<std::pair<int, int>>& freeCells);
    void setVideoReady(bool ready);

    std::shared_ptr<eng::JniFakeRegistry> platform;
};

}  // namespace traytest
