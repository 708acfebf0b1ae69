/*
 * Keeps one never-freed activity generator whose init loads the piece tables, then runs any
 * load-finished callback.
 */
#include "board/generator/ActivityCellTypeMgr.h"

ActivityCellTypeMgr* ActivityCellTypeMgr::getInstance() {
    static ActivityCellTypeMgr* instance = new ActivityCellTypeMgr();
    return instance;
}

void ActivityCellTypeMgr::init(const std::string& file) {
    loadConfiguration(file);
    if (auto cb = getLoadFinishCallback())
        cb();
}
