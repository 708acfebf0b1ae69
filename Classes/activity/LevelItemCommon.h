#pragma once
// The Christmas, sun and Valentine looks' item: a round button with the number in its state's colour.

#include "activity/LevelItem.h"

class LevelItemCommon : public LevelItem {
public:
    static LevelItemCommon* create();
    void refreshUIByLevel(int current, int count) override;

    LevelItemCommon() = default;
};
