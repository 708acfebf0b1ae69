// Dealing pieces: the refill with its single-square retry and its end on a full board, and the
// start of a game from nothing, from a saved classic game and from a saved daily challenge.

#include <string>

#include "TrayTestSupport.h"
#include "app/GameEvents.h"
#include "board/RotateButton.h"
#include "challenge/ChallengeInfo.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "game/GameLayerData.h"

namespace {

using traytest::TrayTest;

class TrayRefillTest : public TrayTest {
protected:
    // Counts the occupied slots. An emptied slot stays in the vector as a null entry, so its size
    // cannot tell how many pieces are left.
    int pieces() const {
        int n = 0;
        for (Cell* c : touch->getNextCellsVec()) n += c ? 1 : 0;
        return n;
    }
};

TEST_F(TrayRefillTest, ASetThatFitsNowhereIsDealtAgainWithTheSingleSquareFirst) {
    // With (5, 5) as the only gap, a piece of two or more squares fits nowhere, so a dealt set is
    // playable only if it holds a type 0. Several seeds keep the result from resting on one lucky
    // draw.
    fillAllExcept({{5, 5}});  // only the single square fits
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        eng::Random::get().seed(seed);
        // A refill deals only into an empty tray, so the set left by the previous seed has to go
        // first.
        for (int m = 0; m < 3; ++m) touch->removeCellAt(m);
        touch->createNextCells(false);
        EXPECT_TRUE(board->testHasLoactionToPlayCells(false)) << "seed " << seed;
        const Cell* first = touch->getNextCellsVec()[0];
        ASSERT_NE(first, nullptr);
        // The single square counts in whichever slot it lands, so all three are searched.
        const bool someSingle = first->getType() == 0 || touch->getNextCellsVec()[1]->getType() == 0 ||
                                touch->getNextCellsVec()[2]->getType() == 0;
        EXPECT_TRUE(someSingle) << "seed " << seed;
        // The list of types is kept beside the pieces and has to agree with them after a new deal.
        EXPECT_EQ(touch->getNextCellsType()[0], first->getType());
    }
}

TEST_F(TrayRefillTest, OnAFullBoardTheRefillEndsAndTheGameOverTestDecides) {
    // Not even a single square fits here, so no number of new deals could give a playable set. The
    // refill must still stop with three pieces and one refresh post, and the move test then
    // reports that nothing can be played.
    fillAllExcept({});
    record(GameEvents::kRefreshCell);
    touch->createNextCells(false);
    EXPECT_EQ(pieces(), 3);
    EXPECT_EQ(postedAs(GameEvents::kRefreshCell).size(), 1u);
    EXPECT_FALSE(board->testHasLoactionToPlayCells(true));
}

TEST_F(TrayRefillTest, RefillsOnlyAnEmptyTrayAndBlocksTouchesWhileSliding) {
    // One piece in the last slot is enough to make the refill do nothing: the count stays at 1 and
    // the slot keeps the same object.
    Cell* kept = trayPiece(2, 0);
    touch->createNextCells(false);
    EXPECT_EQ(pieces(), 1);
    EXPECT_EQ(touch->getNextCellsVec()[2], kept);
    touch->removeCellAt(2);
    // Set after the refused refill, so the drop from 2 to 1 belongs to the one call that really
    // deals.
    GameData::getInstance()->setRemainLowTypeNum(2);
    touch->createNextCells(false);
    EXPECT_EQ(pieces(), 3);
    EXPECT_EQ(GameData::getInstance()->getRemainLowTypeNum(), 1);
    EXPECT_TRUE(touch->getIsRefilling());
    // The finger goes down and up before any time passes, while the pieces are still sliding in,
    // and must select nothing.
    down(slotPoint(0));
    EXPECT_EQ(touch->getSelectCell(), nullptr) << "no touch during the slide";
    up(slotPoint(0));
    advance(0.35);
    EXPECT_FALSE(touch->getIsRefilling());
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(touch->getNextCellsVec()[m]->getPosition(), touch->slotPosition(m)) << "slot " << m;
}

TEST_F(TrayRefillTest, ABrandNewGameDealsThreePiecesWithoutARefresh) {
    record(GameEvents::kRefreshCell);
    touch->initSlots();
    // Longer than the 0.15 s after which a restored tray has posted its refresh, so the missing
    // post is not just a late one.
    advance(0.3);
    EXPECT_EQ(pieces(), 3);
    EXPECT_TRUE(postedAs(GameEvents::kRefreshCell).empty());
    for (int m = 0; m < 3; ++m) EXPECT_FLOAT_EQ(touch->getNextCellsVec()[m]->getScale(), 0.5f);
}

// A saved text: an empty board with score 120, the given tray entries, rotations and steps.
std::string savedText(const std::string& tray, const std::string& rotate) {
    std::string text = "120;";
    // One hundred entries with commas between them; the last, k = 99, ends in a semicolon to close
    // the field.
    for (int k = 0; k < 100; ++k) text += k == 99 ? "0&0;" : "0&0,";
    // The tray text brings its own comma after each entry, so callers end it with one.
    return text + tray + ";0;" + rotate;
}

TEST_F(TrayRefillTest, ASavedClassicTrayIsRestoredAndCutToTheSlots) {
    // Entry "9&3&'0" must come back as type 9 with file number 3, and "11&2&'0'1'0'0" as type 11
    // with a star on its second square only. "-1&-1" marks an empty slot, and "2&4" gives two
    // rotations and four steps.
    GameLayerData* layerData = GameLayerData::getIntance();
    // Four stored entries: one more than the tray has slots.
    ASSERT_TRUE(layerData->readGameInfoText(savedText("9&3&'0,-1&-1,11&2&'0'1'0'0,0&5&'1,", "2&4")));
    record(GameEvents::kRefreshCell);
    touch->initSlots();
    ASSERT_NE(touch->getNextCellsVec()[0], nullptr);
    EXPECT_EQ(touch->getNextCellsVec()[0]->getType(), 9);
    EXPECT_EQ(touch->getNextCellsVec()[0]->getFileNum(), 3);
    EXPECT_EQ(touch->getNextCellsVec()[1], nullptr) << "an empty stored slot stays empty";
    ASSERT_NE(touch->getNextCellsVec()[2], nullptr);
    EXPECT_EQ(touch->getNextCellsVec()[2]->getType(), 11);
    EXPECT_EQ(touch->getNextCellsVec()[2]->getGridsStarStatus(),
              (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(touch->getNextCellsVec().size(), 3u);
    EXPECT_EQ(touch->getRotateButton()->getRotateNum(), 2);
    EXPECT_EQ(touch->getRotateButton()->getCurSteps(), 4);
    // The refresh comes late: none directly after initSlots, exactly one once 0.15 s have passed.
    EXPECT_TRUE(postedAs(GameEvents::kRefreshCell).empty());
    advance(0.15);
    EXPECT_EQ(postedAs(GameEvents::kRefreshCell).size(), 1u);
}

TEST_F(TrayRefillTest, UnusableStoredSlotsStayEmptyAndAllEmptyMeansNewPieces) {
    GameLayerData* layerData = GameLayerData::getIntance();
    ASSERT_TRUE(layerData->readGameInfoText(savedText("77&3&'0,-1&-1,4&0&'0,", "0&0")));
    record(GameEvents::kRefreshCell);
    touch->initSlots();
    EXPECT_TRUE(logged("type 77")) << "an unknown stored piece is named in the log";
    EXPECT_EQ(pieces(), 3) << "nothing restorable: a new set";
    // Although the pieces are new, the game was loaded from a save, so the delayed refresh is
    // posted, unlike in a brand-new game.
    advance(0.15);
    EXPECT_EQ(postedAs(GameEvents::kRefreshCell).size(), 1u);
}

TEST_F(TrayRefillTest, ASavedChallengeTrayLongerThanTheSlotsIsCut) {
    // Mode and key are set before initSlots, which reads them to find the saved challenge. The key
    // has to match the one the save is stored under.
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    GameData::getInstance()->setChallengeKey("20261223");
    ChallengeInfo saved;
    saved.dateKey = "20261223";
    saved.score = 40;
    // Types, colours and stars run in parallel by slot. The -1 leaves slot 2 empty, and entries 3
    // and 4 lie beyond the three slots and are dropped.
    saved.trayTypes = {0, 9, -1, 11, 0};
    saved.trayColours = {2, 3, -1, 4, 5};
    saved.trayStars = {{true}, {false, false}, {}, {}, {}};
    saved.rotateCount = 1;
    saved.rotateSteps = 5;
    DailyChallengeMgr::getInstance()->setGameChallengeInfo("20261223", &saved);
    touch->initSlots();
    EXPECT_EQ(touch->getNextCellsVec().size(), 3u);
    ASSERT_NE(touch->getNextCellsVec()[0], nullptr);
    // The saved colour comes back as the file number, here 2.
    EXPECT_EQ(touch->getNextCellsVec()[0]->getFileNum(), 2);
    EXPECT_EQ(touch->getNextCellsVec()[0]->getGridsStarStatus(), std::vector<bool>{true});
    EXPECT_EQ(touch->getNextCellsVec()[1]->getType(), 9);
    EXPECT_EQ(touch->getNextCellsVec()[2], nullptr);
    EXPECT_EQ(touch->getRotateButton()->getRotateNum(), 1);
    EXPECT_EQ(touch->getRotateButton()->getCurSteps(), 5);
}

}  // namespace
