#include "data/GameData.h"

GameData* GameData::getInstance() {
    static GameData* instance = new GameData();
    return instance;
}
