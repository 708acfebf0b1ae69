#pragma once
// The three prepared moves a first-time player is led through: for each step the board it starts
// from, the piece the tray offers, the type that piece must have to be picked up and dropped, the
// cell its head square must land on and the blinking target squares that show where it goes.
//
// Step 0 teaches a sideways drop that clears three columns, step 1 a drop straight down that
// clears three rows, step 2 the rotate power-up: its piece (type 3) fits only once turned to
// type 4, with the rotation that the six stars of steps 0 and 1 have just earned. Every correct
// drop empties its board.

#include "board/Pos.h"

namespace TutorialSteps {

constexpr int kStepCount = 3;
constexpr int kCells = 100;
constexpr int kTargetCount = 3;

struct Step {
    int trayType;      // the piece dealt into the middle slot
    int pieceColour;   // its colour (file number)
    int expectedType;  // the type it must have to be lifted and dropped
    Pos headTarget;    // the board cell its head square must land on
    Pos targets[kTargetCount];
    int targetColour;
    // Row-major, row 0 (the bottom row) first: colour per cell (0 = empty) and star flag per cell.
    int colours[kCells];
    int stars[kCells];
};

// The step's table; a step out of 0 to 2 reads as the nearest one.
const Step& step(int s);

}  // namespace TutorialSteps
