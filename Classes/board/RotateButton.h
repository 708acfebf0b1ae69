#pragma once
// The rotate power-up button of the tray: stored rotations and the star steps collected toward the
// next one. The board asks it whether a turned piece may count in the game-over test.

#include "engine/Node.h"

class RotateButton : public eng::Node {
public:
    static RotateButton* create();
    static RotateButton* create(int rotateNum, int curSteps);

    int getRotateNum() const { return rotateNum; }
    void setRotateNum(int n) { rotateNum = n; }
    int getCurSteps() const { return curSteps; }
    void setCurSteps(int s) { curSteps = s; }

    RotateButton() = default;

protected:
    ~RotateButton() override = default;

private:
    int rotateNum = 0;
    int curSteps = 0;
};
