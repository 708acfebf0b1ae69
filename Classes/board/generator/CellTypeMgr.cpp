#include "board/generator/CellTypeMgr.h"

CellTypeMgr* CellTypeMgr::getInstance() {
    static CellTypeMgr* instance = new CellTypeMgr();
    return instance;
}
