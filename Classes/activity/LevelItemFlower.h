#pragma once
// The flower garden's item: a blossom with the number, a small flower beside each won level.

#include "activity/LevelItem.h"

class LevelItemFlower : public LevelItem {
public:
    static LevelItemFlower* create();
    void refreshUIByLevel(int current, int count) override;
    bool init() override;
    void showAppearFlower(bool show, bool animate) override;
    eng::Sprite* getFlower() const { return flower_; }

    LevelItemFlower() = default;

private:
    eng::Sprite* flower_ = nullptr;
};
