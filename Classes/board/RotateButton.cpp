#include "board/RotateButton.h"

RotateButton* RotateButton::create() {
    return create(0, 0);
}

RotateButton* RotateButton::create(int rotateNum, int curSteps) {
    auto* b = new RotateButton();
    b->rotateNum = rotateNum;
    b->curSteps = curSteps;
    if (!b->init()) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}
