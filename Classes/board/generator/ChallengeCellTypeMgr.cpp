/*
 * Loads the daily challenge's configuration through the shared loader, then runs the load callback
 * if set.
 */
#include "board/generator/ChallengeCellTypeMgr.h"

ChallengeCellTypeMgr* ChallengeCellTypeMgr::getInstance() {
    static ChallengeCellTypeMgr* instance = new ChallengeCellTypeMgr();
    return instance;
}

void ChallengeCellTypeMgr::init(const std::string& file) {
    loadConfiguration(file);
    if (auto cb = getLoadFinishCallback())
        cb();
}
