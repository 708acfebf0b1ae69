#pragma once
// The daily challenge's generator ("db/typesChallenge.json"); its star rate is used for new pieces.

#include "board/generator/BaseCellTypeMgr.h"

class ChallengeCellTypeMgr : public BaseCellTypeMgr {
public:
    static ChallengeCellTypeMgr* getInstance();
    void init(const std::string& file) override;

private:
    ChallengeCellTypeMgr() : BaseCellTypeMgr("ChallengeCellTypeMgr") {}
};
