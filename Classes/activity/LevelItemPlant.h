#pragma once
// The tulips' and lilies' item: a star on a tile with the number below it.

#include "activity/LevelItem.h"

class LevelItemPlant : public LevelItem {
public:
    static LevelItemPlant* create();
    void refreshUIByLevel(int current, int count) override;

    LevelItemPlant() = default;
};
