// The magnet on the board: the pull (columns close up toward row 0 in order, the fall timed by the
// longest drop), the clearing of the rows it completes, the cascade, ice, and that it scores nothing.
#include <gtest/gtest.h>

#include <vector>

#include "BoardTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayerData.h"

namespace {

using boardtest::BoardTest;

class GameBoardMagnetTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        for (const char* e : {GameEvents::kScore, GameEvents::kRefreshCell, GameEvents::kOver}) record(e);
    }
    // Posts "start_use_magnet" as the button does and returns the game time it was posted at.
    double useMagnet() {
        const double at = director()->getTime();
        GameNotify::post(GameEvents::kStartUseMagnet);
        return at;
    }
    std::vector<Grid*> rowOf(int r) const {
        std::vector<Grid*> out;
        for (int c = 0; c < 10; ++c) out.push_back(board->getGird(r, c));
        return out;
    }
};

struct Pull {
    std::vector<int> rows;  // rows of column 4 holding a square before the pull
    int drop;               // the longest fall, in rows
};

class MagnetPullTest : public GameBoardMagnetTest, public testing::WithParamInterface<Pull> {};

TEST_P(MagnetPullTest, EachColumnClosesUpInOrderAndTheClearingWaitsForTheLongestFall) {
    std::vector<Grid*> before;
    for (int r : GetParam().rows) before.push_back(put(r, 4, false, 0, 1 + r % 7));
    put(6, 8);  // another column: its fall of 6 rows sets the wait unless column 4 falls further
    const int drop = std::max(GetParam().drop, 6);
    const double start = useMagnet();
    EXPECT_TRUE(board->getIsMagnetRunning());

    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(board->getGird(static_cast<int>(k), 4), before[k]) << "square " << k << " keeps its place";
        EXPECT_EQ(before[k]->getTargetRow(), static_cast<int>(k));
    }
    for (size_t r = before.size(); r < 10; ++r) EXPECT_EQ(board->getGird(static_cast<int>(r), 4), nullptr);
    EXPECT_NE(board->getGird(0, 8), nullptr);

    advance(1.0);
    const auto refresh = postedAs(GameEvents::kRefreshCell);
    ASSERT_EQ(refresh.size(), 1u) << "no row is full: one refresh when the pull has landed";
    EXPECT_NEAR(refresh[0].time - start, drop * 0.05, 1.0 / 60 + 1e-6);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(before[k]->getPosition(), GameBoard::getPositionByRowCol(static_cast<int>(k), 4));
    EXPECT_FALSE(board->getIsMagnetRunning());
    EXPECT_TRUE(postedAs(GameEvents::kScore).empty());
    EXPECT_TRUE(postedAs(GameEvents::kOver).empty());
}

INSTANTIATE_TEST_SUITE_P(Columns, MagnetPullTest,
                         testing::Values(Pull{{2, 5, 9}, 7},  // ends in rows 0, 1, 2; 0.35 s
                                         Pull{{9}, 9}, Pull{{0, 1, 2}, 0}, Pull{{0, 9}, 8}, Pull{{}, 0},
                                         Pull{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0}));

TEST_F(GameBoardMagnetTest, RowsThePullFillsClearWithoutPointsAndTheBoardPullsAgain) {
    GameData::getInstance()->setCurScoreNum(500);
    // Columns 1-9 hold two squares each, column 0 three: the pull fills rows 0 and 1 and leaves the
    // top square of column 0 (colour 5) on row 2, which falls to row 0 once they have cleared.
    for (int c = 1; c < 10; ++c) {
        put(3, c);
        put(7, c);
    }
    put(2, 0);
    put(5, 0);
    Grid* last = put(9, 0, false, 0, 5);
    const double start = useMagnet();
    advance(2.0);

    EXPECT_EQ(squaresOnBoard(), 1);
    EXPECT_EQ(board->getGird(0, 0), last);
    EXPECT_EQ(last->getPosition(), GameBoard::getPositionByRowCol(0, 0));
    const auto refresh = postedAs(GameEvents::kRefreshCell);
    // One per cleared row, 0.35 s after the start, then the last after the second fall of 2 rows.
    ASSERT_EQ(refresh.size(), 3u);
    EXPECT_NEAR(refresh[0].time - start, 0.35, 1.0 / 60 + 1e-6);
    EXPECT_EQ(refresh[1].time, refresh[0].time);
    EXPECT_NEAR(refresh[2].time - refresh[0].time, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(postedAs(GameEvents::kScore).empty());
    EXPECT_TRUE(postedAs(GameEvents::kOver).empty());
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 500);
    EXPECT_EQ(GameCache::getInstance()->getIdleGirds().size(), 20u)
        << "the cleared squares go back to the pool";
}

TEST_F(GameBoardMagnetTest, AnIcedSquareStaysInItsRowAndTheCascadeRunsUntilNoRowIsFull) {
    // Row 0 full with one layer of ice at column 3; row 1 full but for column 3. The first round
    // clears row 0 but the iced square; the pull then fills row 0 again, and the second round takes
    // the square that has lost its ice.
    fillRowExcept(0, {3});
    Grid* iced = put(0, 3, false, 1);
    fillRowExcept(1, {3});
    useMagnet();
    advance(0.05);
    EXPECT_EQ(board->getGird(0, 3), iced);
    EXPECT_EQ(iced->getRetainTimes(), 0);
    EXPECT_TRUE(board->canClearRow(0)) << "the pull closed row 0 up again around the iced square";
    advance(2.0);
    EXPECT_EQ(squaresOnBoard(), 0);
    EXPECT_EQ(postedAs(GameEvents::kRefreshCell).size(), 3u);
}

TEST_F(GameBoardMagnetTest, AnIcedSquareThatOutlastsTheRowEndsTheCascadeWithTheRowNotFull) {
    fillRowExcept(0, {6});
    Grid* iced = put(0, 6, false, 1);
    useMagnet();
    advance(2.0);
    EXPECT_EQ(squaresOnBoard(), 1);
    EXPECT_EQ(board->getGird(0, 6), iced);
    EXPECT_FALSE(board->canClearRow(0));
    EXPECT_EQ(postedAs(GameEvents::kRefreshCell).size(), 2u);
}

TEST_F(GameBoardMagnetTest, ClearingARowBlastsLeftToRightThreeHundredthsApartAndCountsStars) {
    fillRowExcept(0, {2, 7});
    put(0, 2, true);
    put(0, 7, true);
    const std::vector<Grid*> row = rowOf(0);
    std::vector<double> gone(10, -1);
    const double start = director()->getTime();
    board->clearRow(0);
    EXPECT_EQ(board->getStarGirdsNum(), 2);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(board->getGird(0, c), nullptr);
    for (int f = 0; f < 60; ++f) {
        frames(1);
        for (int c = 0; c < 10; ++c)
            if (gone[c] < 0 && row[c]->getBlastTimes() > 0)
                gone[c] = director()->getTime() - start;
    }
    for (int c = 0; c < 10; ++c) EXPECT_NEAR(gone[c], 0.03 * (c + 1), 1.0 / 60 + 1e-6) << "column " << c;
}

TEST_F(GameBoardMagnetTest, TheEndOfTheCascadeSavesTheBoardItLeaves) {
    GameData::getInstance()->setCurScoreNum(120);
    trayPiece(0, 0);
    put(4, 2, true, 0, 6);
    put(8, 2, false, 0, 3);
    put(5, 7, false, 0, 2);
    useMagnet();
    advance(1.0);
    const std::string saved = eng::KeyValueStore::get().getStringForKey("gameInfo", "");
    GameLayerData* d = GameLayerData::getIntance();
    ASSERT_TRUE(d->readGameInfoText(saved)) << saved;
    EXPECT_EQ(d->getSavedGameScore(), 120);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const Grid* g = board->getGird(r, c);
            EXPECT_EQ(d->getSavedFileNum(r, c), g ? g->getFileNum() : 0) << r << "," << c;
            EXPECT_EQ(d->getSavedStar(r, c), g && g->getIsStarGrid()) << r << "," << c;
        }
    EXPECT_EQ(d->getSavedFileNum(0, 2), 6);
    EXPECT_TRUE(d->getSavedStar(0, 2));
    EXPECT_EQ(d->getSavedFileNum(1, 2), 3);
    EXPECT_EQ(d->getSavedFileNum(0, 7), 2);
}

TEST_F(GameBoardMagnetTest, AMoveStillResolvingWhenThePullLandsKeepsItsLineAndItsSave) {
    // Nothing to pull, so the magnet would clear on the next frame, while a drop that completes
    // row 0 still waits for its resolution: the row is the move's, and a save then would hold the
    // full row and the emptied tray.
    trayPiece(1, 0);
    fillRowExcept(0, {5});
    useMagnet();
    ASSERT_TRUE(drop(0, 0, 5));
    frames(1);
    EXPECT_TRUE(board->getIsMagnetRunning());
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey("gameInfo", ""), "");
    advance(0.5);
    EXPECT_FALSE(board->getIsMagnetRunning());
    const auto scores = postedAs(GameEvents::kScore);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 10 + 100) << "the move scored the row it completed";
    GameLayerData* d = GameLayerData::getIntance();
    ASSERT_TRUE(d->readGameInfoText(eng::KeyValueStore::get().getStringForKey("gameInfo", "")));
    for (int c = 0; c < 10; ++c) EXPECT_EQ(d->getSavedFileNum(0, c), 0) << c;
}

}  // namespace
