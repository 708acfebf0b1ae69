// The activity tray: the first pieces of a level, the one gem a refill carries while a goal lacks
// gems, the forced one-square piece, and the pieces a snapshot brings back.
#include <gtest/gtest.h>

#include <set>

#include "ActivityBoardSupport.h"
#include "engine/InputDispatcher.h"
#include "engine/Random.h"

namespace {

using activity_test::ActivityBoardTest;

// Tools for tests that look inside the dealt pieces: a gem count for each slot, and a way to clear
// the tray so that the next drop or an explicit deal refills it.
class ActivityTray : public ActivityBoardTest {
protected:
    void SetUp() override {
        ActivityBoardTest::SetUp();
        eng::KeyValueStore::get().setStringForKey(ActivityConfigMgr::kProgressOwnerKey, "0:1");
    }
    // Gem squares of each slot's piece (-1 for an empty slot).
    std::vector<int> gemsPerSlot() const {
        // Keeps slot order, so the index of a count is the slot's number. The -1 tells an empty
        // slot from a piece without gems, which gives 0.
        std::vector<int> out;
        for (Cell* c : tray->getNextCellsVec()) {
            if (!c) {
                out.push_back(-1);
                continue;
            }
            int n = 0;
            // A square's status is -1 when plain and otherwise the gem's type, with 0 counted as a
            // gem too: {-1, 6, -1, -1} gives 1.
            for (int v : c->getGridsTargetStatus()) n += v >= 0 ? 1 : 0;
            out.push_back(n);
        }
        return out;
    }
    void emptyTray() {
        for (int m = 0; m < 3; ++m) tray->removeCellAt(m);
    }
};

TEST_F(ActivityTray, TheFirstPiecesCarryNoGemAndTheFirstRefillCarriesExactlyOne) {
    std::set<int> slotsSeen;
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before start() because the first deal already draws pieces; each round can then
        // be repeated exactly.
        eng::Random::get().seed(static_cast<uint32_t>(seed));
        mgr()->setGameChallengeInfo(nullptr);  // the previous round's level is not resumed
        eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::targetKey(6), 0);
        start("1|2|65,3|;");
        EXPECT_EQ(gemsPerSlot(), (std::vector<int>{0, 0, 0}));
        // The goal 65,3 asks for three gems of type 6. The board is bare and the stored count is
        // 0, so all three are still lacking although the first pieces brought none.
        EXPECT_TRUE(tray->needRandomTargetGrid());
        EXPECT_EQ(tray->randomTargetType(), 6);
        emptyTray();
        ASSERT_TRUE(drop(0, 5, 5));
        advance(0.5);
        const std::vector<int> gems = gemsPerSlot();
        int carriers = 0, gemSquares = 0;
        for (size_t s = 0; s < gems.size(); ++s) {
            carriers += gems[s] > 0 ? 1 : 0;
            gemSquares += gems[s];
            if (gems[s] > 0)
                slotsSeen.insert(static_cast<int>(s));
        }
        EXPECT_EQ(carriers, 1);
        // An empty slot would add -1, so a lone one-gem carrier beside an unfilled slot would give
        // 0 here and fail.
        EXPECT_EQ(gemSquares, 1);
        for (Cell* c : tray->getNextCellsVec())
            for (int v : c->getGridsTargetStatus())
                if (v >= 0) {
                    EXPECT_EQ(v, 6);
                }
    }
    EXPECT_GT(slotsSeen.size(), 1u) << "the slot is drawn at random";
}

TEST_F(ActivityTray, TheSupplyStopsWhenTheBoardAndTheCollectedGemsAreEnough) {
    // A goal is supplied while collected gems plus those in the layout fall short of it. With one
    // collected and one on the board, a goal of 3 lacks one and a goal of 2 lacks none. In the
    // last case the board covers the single 65, so the supply moves on to type 2 of the goal 25,2.
    // A supply of -1 means no gem is wanted.
    struct Case {
        const char* what;
        const char* level;
        int collected;
        bool need;
        int supply;
    } cases[] = {{"short", "1|2|65,3|65;", 1, true, 6},
                 {"enough with the board", "1|2|65,2|65;", 1, false, -1},
                 {"supplied by the layout", "1|2|65,1|65;", 0, false, -1},
                 {"the second goal", "1|2|65,1,25,2|65;", 0, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::targetKey(6), c.collected);
        start(c.level);
        EXPECT_EQ(tray->needRandomTargetGrid(), c.need);
        EXPECT_EQ(tray->randomTargetType(), c.supply);
    }
    // Gems counted on the board at the start: a layout that supplied a goal in full keeps it off
    // the supply even after its gem is gone.
    eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::targetKey(6), 0);
    start("1|2|65,1|65;");
    // The square leaves the scene while the board can still name it; only then is its place on the
    // board cleared.
    board->getGird(0, 0)->removeFromParent();
    board->setGird(0, 0, nullptr);
    // Counted afresh, 0 collected and 0 on the board would fall short of 1 and ask for a gem.
    EXPECT_FALSE(tray->needRandomTargetGrid());
}

TEST_F(ActivityTray, ARefillThatFitsNowhereIsDealtAgainWithTheSingleSquareFirst) {
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::get().seed(static_cast<uint32_t>(seed));
        start("1|1|100000|;");
        // Leaves (4, 4) as the only free square, so a tray without the single-square piece would
        // offer no move.
        for (int r = 0; r < 10; ++r) fillRowExcept(r, r == 4 ? std::vector<int>{4} : std::vector<int>{});
        emptyTray();
        tray->createNextCells(false);
        EXPECT_TRUE(board->testHasLoactionToPlayCells(false));
        for (Cell* c : tray->getNextCellsVec()) ASSERT_NE(c, nullptr);
    }
}

TEST_F(ActivityTray, ASnapshotBringsItsPiecesBack) {
    // Each slot is written as type&colour. A colour of 0 leaves the slot empty even with a valid
    // type, as 11&0 shows, and -1 in the expected types stands for such an empty slot.
    struct Case {
        const char* what;
        const char* tray;
        std::vector<int> types;  // -2: any piece
    } cases[] = {{"all three", "0&1,11&3,17&2", {0, 11, 17}},
                 {"an empty slot and a slot without colour", "-1&-1,11&0,3&4", {-1, -1, 3}},
                 {"a tray of empty slots is dealt anew", "-1&-1,-1&-1,-1&-1", {-2, -2, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgr()->initData("1|2|65,3|;");
        mgr()->setGameChallengeInfo(nullptr);
        // The last field holds gem marks per slot, separated by commas: slots 0 and 2 have none,
        // and slot 1 marks the second of its four squares with type 6. The text must be stored
        // before the load, and loaded before build() makes the tray.
        eng::KeyValueStore::get().setStringForKey("game_activity_infos_0",
                                                  std::string("1;2;;31;") + c.tray + ";,-1&6&-1&-1,");
        mgr()->loadActivityGameInfos();
        ASSERT_NE(mgr()->getActivitySaveGame(), nullptr);
        build();
        const auto& slots = tray->getNextCellsVec();
        for (size_t s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            if (c.types[s] == -1) {
                EXPECT_EQ(slots[s], nullptr);
                continue;
            }
            ASSERT_NE(slots[s], nullptr);
            if (c.types[s] >= 0) {
                EXPECT_EQ(slots[s]->getType(), c.types[s]);
            }
        }
        if (std::string(c.what) == "all three") {
            EXPECT_EQ(slots[1]->getGridsTargetStatus(), (std::vector<int>{-1, 6, -1, -1}))
                << "the saved mark makes the second square a gem";
        }
    }
    // A record whose lists disagree (made in memory, the text cannot say it) restores nothing.
    ActivityConfigInfo odd;
    odd.level = 1;
    odd.levelType = 2;
    // Slot 2 has a type but no colour to match.
    odd.trayTypes = {0, 11, 3};
    odd.trayFileNums = {1, 3};
    mgr()->setGameChallengeInfo(&odd);
    build();
    EXPECT_TRUE(logged("the saved tray lists 3 types and 2 colours"));
    for (Cell* c : tray->getNextCellsVec()) EXPECT_NE(c, nullptr) << "a new tray is dealt";
}

TEST_F(ActivityTray, AFingerDragsAPieceOntoAGemLineAndTheActivityBoardTakesIt) {
    // The drag runs through the shared tray core, which holds the board as a plain board: the drop
    // must still be the activity board's (the gem counted at once) and the refill the activity's.
    start("1|2|65,2|;");
    fillRowExcept(0, {9});
    // The gem replaces a plain square, so row 0 holds eight plain squares, one gem and the gap at
    // column 9 that the drop will fill.
    board->setGird(0, 3, nullptr);
    put(0, 3, 65);
    // With the dragged single square as the only piece, its drop uses up the tray and brings the
    // refill checked at the end.
    emptyTray();
    tray->setCellAt(0, Cell::createActivityType(0, 3, -1, ROTATE_DIRECTION_0, false));
    tray->refreshCellsPlaceStatus();
    eng::Vec2 from, to;
    ASSERT_TRUE(tray->getSlotTouchPoint(0, from));
    ASSERT_TRUE(tray->getDropTouchPoint(0, 0, 9, to));
    auto& input = director()->getInputDispatcher();
    input.touchBegan(1, from);
    advance(0.2);
    input.touchMoved(1, to);
    EXPECT_NE(board->getShadowCell(), nullptr) << "the preview on the board";
    input.touchEnded(1, to);
    EXPECT_EQ(board->getShadowCell(), nullptr);
    advance(0.2);
    EXPECT_EQ(board->getGird(0, 3), nullptr) << "the row cleared with its gem";
    EXPECT_EQ(ActivityConfigMgr::getStoredTarget(6), 1);
    // The goal of 2 less the one gem just cleared.
    EXPECT_EQ(board->getTargetRemainMap().at(6), 1);
    const std::vector<int> gems = gemsPerSlot();
    ASSERT_EQ(gems.size(), 3u);
    int carried = 0;
    for (int n : gems) {
        ASSERT_GE(n, 0) << "the emptied tray is dealt again";
        carried += n;
    }
    EXPECT_EQ(carried, 1) << "the goal still lacks a gem: one new piece carries it";
}

}  // namespace
