#pragma once
// A board on a running scene with a tray, a fresh pool and fresh shared game objects, plus helpers to
// lay squares and drop pieces at board cells.

#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/TouchBoard.h"
#include "support/TestEnv.h"

namespace boardtest {

struct Posted {
    std::string name;
    int value;
    double time;
    const void* payload;
};

class BoardTest : public test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain square of colour `fileNum` at (r, c).
    Grid* put(int r, int c, bool star = false, int retain = 0, int fileNum = 1);
    // Fills the whole row / column except the listed cells.
    void fillRowExcept(int r, const std::vector<int>& freeCols);
    void fillColExcept(int c, const std::vector<int>& freeRows);
    // Builds a piece and drops it with its head on (row, col); the piece node is removed afterwards,
    // as the tray does.
    bool drop(int type, int row, int col, ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0);
    Cell* trayPiece(int slot, int type, ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0);
    int squaresOnBoard() const;
    void record(const std::string& name);
    std::vector<Posted> postedAs(const std::string& name) const;

    GameBoard* board = nullptr;
    TouchBoard* touch = nullptr;
    std::vector<Posted> posted;
};

}  // namespace boardtest
