#pragma once
// The classic game's piece generator ("db/<Types_cfg>.json").

#include "board/generator/BaseCellTypeMgr.h"

class CellTypeMgr : public BaseCellTypeMgr {
public:
    static CellTypeMgr* getInstance();

private:
    CellTypeMgr() : BaseCellTypeMgr("CellTypeMgr") {}
};
