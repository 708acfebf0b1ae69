#pragma once
// The daily challenge's generator ("db/typesChallenge.json"); its star rate is used for new pieces.

#include "board/generator/BaseCellTypeMgr.h"

class ChallengeCellTypeMgr : public BaseCellTypeMgr {
public:
    static ChallengeCellTypeMgr* getInstance();
    void init(const std::string& file) override;
    // A force draw at the challenge's current score. A challenge has no revives, so every rule,
    // with or without is_all, tests the score itself (never the points since a revive, always 0).
    std::vector<int> getForceRandomIdsAtScore(int score) { return getForceRandomIds(0, score, 2); }

private:
    ChallengeCellTypeMgr() : BaseCellTypeMgr("ChallengeCellTypeMgr") {}
};
