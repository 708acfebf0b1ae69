// The tray of a daily challenge deals from the challenge configuration at the current score: the
// rule for the first points stops applying once they are scored.
#include <gtest/gtest.h>

#include "TrayTestSupport.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "data/GameData.h"

namespace {

using traytest::TrayTest;

class ChallengeTrayTest : public TrayTest {
protected:
    std::vector<int> deal() {
        for (int m = 0; m < 3; ++m) touch->removeCellAt(m);
        touch->createNextCells(false);
        std::vector<int> types;
        for (Cell* c : touch->getNextCellsVec()) types.push_back(c ? c->getType() : -1);
        return types;
    }
};

TEST_F(ChallengeTrayTest, TheStartRuleOfTheChallengeConfigurationEndsWithItsScoreRange) {
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    ChallengeCellTypeMgr::getInstance()->initWithData(R"({"id_groups": [[0], [9]],
        "levels": [{"min": 0, "max": -1, "group_weights": [0, 1]}],
        "force": [{"desc": "start", "need_revive": false, "need_revive_times": 0, "is_all": false,
                   "min": 0, "max": 149, "group_weights": [1, 0]}]})");
    const struct {
        int score;
        int type;
    } cases[] = {{0, 0}, {140, 0}, {150, 9}, {500, 9}, {4000, 9}};
    for (const auto& c : cases) {
        GameData::getInstance()->setCurScoreNum(c.score);
        EXPECT_EQ(deal(), std::vector<int>(3, c.type)) << "score " << c.score;
    }
}

}  // namespace
