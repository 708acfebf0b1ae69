/*
 * Gives the base generator's drawing a separate shared instance, reached through getInstance
 * because the constructor is private.
 */
#pragma once
// The activity levels' generator ("db/typesActivity.json").

#include "board/generator/BaseCellTypeMgr.h"

class ActivityCellTypeMgr : public BaseCellTypeMgr {
public:
    static ActivityCellTypeMgr* getInstance();
    void init(const std::string& file) override;

private:
    ActivityCellTypeMgr() : BaseCellTypeMgr("ActivityCellTypeMgr") {}
};
