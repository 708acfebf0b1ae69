// The tray's touch path: pick-up, drag with the preview, drop and return, greyed pieces, rotate mode,
// fit marking and the hint. Every touch goes through the input dispatcher as a finger's would.

#include "TrayTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayerData.h"

namespace {

using traytest::TrayTest;

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class TrayTouchTest : public TrayTest {};

TEST_F(TrayTouchTest, DragPutsTheHeadSquareOnTheAimedCell) {
    // A single square, an upright and a flat four: the head offset and the lift both matter.
    struct Case {
        int type;
        ROTATE_DIRECTION_TYPE dir;
        int row, col;
    };
    for (const Case& c : {Case{0, ROTATE_DIRECTION_0, 4, 5}, Case{10, ROTATE_DIRECTION_0, 5, 8},
                          Case{11, ROTATE_DIRECTION_0, 9, 3}}) {
        trayPiece(1, 0);  // a second piece keeps the tray from refilling
        Cell* piece = trayPiece(0, c.type, c.dir);
        // Works out which pieces fit. It has to follow each change to the tray, because a piece
        // marked as not fitting cannot be picked up.
        touch->refreshCellsPlaceStatus();
        // Worked out before the drag, while the piece is still in its slot.
        const std::vector<Pos> expected = piece->getCoodsByHeadCood(Pos(c.row, c.col));
        dragTo(0, c.row, c.col);
        advance(0.5);
        for (const Pos& p : expected)
            EXPECT_NE(board->getGird(p.row, p.col), nullptr)
                << "type " << c.type << " at " << p.row << "," << p.col << " head "
                << piece->getHeadPosition().x << "," << piece->getHeadPosition().y;
        EXPECT_EQ(touch->getNextCellsVec()[0], nullptr) << "type " << c.type;
        EXPECT_TRUE(GameData::getInstance()->canOperate());
        // Empties slot 1 for the next round. Nothing clears the board between rounds, so the three
        // targets are chosen not to overlap.
        touch->removeCellAt(1);
    }
}

TEST_F(TrayTouchTest, TheHeldPieceIsLiftedAndShownAtBoardSizeWithAPreview) {
    Cell* piece = trayPiece(0, 0);
    trayPiece(1, 0);
    touch->refreshCellsPlaceStatus();
    const eng::Vec2 from = slotPoint(0);
    down(from);
    // Longer than the 0.1 s lift, so the piece has reached its full size and height when it is
    // measured.
    advance(0.2);
    EXPECT_EQ(touch->getSelectCell(), piece);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    // The piece's position is relative to the tray, so it is converted to world space before it is
    // compared with the finger.
    const eng::Vec2 held = touch->convertToWorldSpace(piece->getPosition());
    // 0.6 * 214 is 128.4, and with 33 for half the piece it is held 161.4 points above the finger.
    EXPECT_NEAR(held.y - from.y, 0.6f * 214 + 33.f, 0.01f) << "0.6 of the tray's height plus half the piece";
    EXPECT_FALSE(GameData::getInstance()->canOperate()) << "a held piece blocks other controls";
    move(dropPoint(0, 3, 3));
    // Either sign of a preview is accepted: a shadow piece or a list of aimed cells that is not
    // empty.
    EXPECT_EQ(board->getShadowCell() != nullptr || !board->getPlaceCoods().empty(), true);
    up(dropPoint(0, 3, 3));
    advance(0.5);
    EXPECT_NE(board->getGird(3, 3), nullptr);
}

TEST_F(TrayTouchTest, MovesDuringTheLiftAreNotLost) {
    trayPiece(0, 0);
    trayPiece(1, 0);
    touch->refreshCellsPlaceStatus();
    // No time passes between down, move and up, so the gesture is over before the lift has run.
    // The drop still has to use the finger's last point and not the slot where the piece was.
    down(slotPoint(0));
    move(dropPoint(0, 6, 2));  // no time for the 0.1 s lift
    up(dropPoint(0, 6, 2));
    advance(0.5);
    EXPECT_NE(board->getGird(6, 2), nullptr);
}

TEST_F(TrayTouchTest, ACancelledTouchDropsThePieceWhereItIs) {
    trayPiece(0, 0);
    trayPiece(1, 0);
    touch->refreshCellsPlaceStatus();
    down(slotPoint(0));
    advance(0.2);
    move(dropPoint(0, 7, 7));
    // A cancel is treated like a release at the same point: the piece is placed and the other
    // controls are freed. The id 1 is the finger that down() uses.
    director()->getInputDispatcher().touchCancelled(1, dropPoint(0, 7, 7));
    advance(0.5);
    EXPECT_NE(board->getGird(7, 7), nullptr);
    EXPECT_FALSE(touch->getTouching());
    EXPECT_TRUE(GameData::getInstance()->canOperate());
}

TEST_F(TrayTouchTest, ARefusedDropSlidesBackToItsSlot) {
    // Occupies the target cell, so the drop there has to be refused.
    put(4, 5);
    Cell* piece = trayPiece(0, 0);
    trayPiece(1, 0);
    touch->refreshCellsPlaceStatus();
    clearLog();
    dragTo(0, 4, 5);
    // Checked before any time passes, while the piece is still on its way back. After 0.3 s it
    // must be at rest with the selection cleared.
    EXPECT_TRUE(touch->getIsSelSellMoving());
    advance(0.3);
    ASSERT_EQ(touch->getNextCellsVec()[0], piece);
    EXPECT_EQ(piece->getPosition(), touch->slotPosition(0));
    // Pieces lie in the tray at half size and are held at full size, so 0.5 shows that the lift
    // was undone.
    EXPECT_FLOAT_EQ(piece->getScale(), 0.5f);
    EXPECT_FALSE(touch->getIsSelSellMoving());
    EXPECT_EQ(touch->getSelectCell(), nullptr);
    EXPECT_TRUE(logged("audio/blockwrong.mp3"));
    EXPECT_TRUE(GameData::getInstance()->canOperate());
    // It can be picked up again at once.
    dragTo(0, 4, 6);
    advance(0.5);
    EXPECT_NE(board->getGird(4, 6), nullptr);
}

TEST_F(TrayTouchTest, NoPickUpOfAGreyedPieceNorAfterGameOver) {
    // With a single free cell the flat four of type 11 fits nowhere, while the single square of
    // type 0 still does.
    fillAllExcept({{5, 5}});
    Cell* flat = trayPiece(0, 11);
    Cell* single = trayPiece(1, 0);
    touch->refreshCellsPlaceStatus();
    EXPECT_FALSE(flat->getIsPlaceaAvailable());
    EXPECT_TRUE(single->getIsPlaceaAvailable());
    down(slotPoint(0));
    advance(0.2);
    EXPECT_EQ(touch->getSelectCell(), nullptr);
    EXPECT_FLOAT_EQ(flat->getScale(), 0.5f);
    up(slotPoint(0));
    EXPECT_TRUE(GameData::getInstance()->canOperate());

    // The single square still fits, so the pick-up that fails next is refused because the game is
    // over and not because the piece is greyed.
    GameNotify::post(GameEvents::kOver);
    EXPECT_FALSE(touch->getRotateButton()->getIsEnable());
    down(slotPoint(1));
    advance(0.2);
    EXPECT_EQ(touch->getSelectCell(), nullptr);
    up(slotPoint(1));
    GameNotify::post(GameEvents::kRevive);
    EXPECT_TRUE(touch->getRotateButton()->getIsEnable());
    EXPECT_EQ(GameData::getInstance()->getRemainLowTypeNum(), 3);
    dragTo(1, 5, 5);
    advance(0.5);
    EXPECT_NE(board->getGird(5, 5), nullptr) << "after a revive the tray plays again";
}

TEST_F(TrayTouchTest, ATrayLeavingUnderAFingerFreesTheOtherControls) {
    trayPiece(0, 0);
    touch->refreshCellsPlaceStatus();
    // Holds a reference of the test's own, so the tray outlives removeFromParent and can still be
    // used below. The release further down gives it back.
    touch->retain();
    down(slotPoint(0));
    ASSERT_FALSE(GameData::getInstance()->canOperate());
    touch->removeFromParent();
    EXPECT_TRUE(GameData::getInstance()->canOperate());
    // The dispatcher still has this finger down, so the release arrives after the tray has left
    // the scene.
    up(slotPoint(0));
    // The shared pointer to the tray is cleared before the reference is given back, and the
    // fixture's own pointer is set to null after it, so neither outlives the tray.
    GameLayerData::getIntance()->setTouchBoard(nullptr);
    touch->release();
    touch = nullptr;
}

TEST_F(TrayTouchTest, TheFirstPieceEverPlacedInADailyChallengeIsReportedOnce) {
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    GameData::getInstance()->setChallengeKey("20261223");
    // Three pieces, so that two can be placed without the tray running empty and refilling.
    for (int m = 0; m < 3; ++m) trayPiece(m, 0);
    touch->refreshCellsPlaceStatus();
    dragTo(0, 2, 2);
    advance(0.5);
    // The flag is kept in the key-value store, and once it is set a later placement does not send
    // the report again.
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey("first_put_cell", false));
    EXPECT_TRUE(logged("challenge_play"));
    // Without this the report of the first placement would still be found after the second one.
    clearLog();
    dragTo(1, 2, 3);
    advance(0.5);
    EXPECT_NE(board->getGird(2, 3), nullptr);
    EXPECT_FALSE(logged("challenge_play"));
}

// Column 9, rows 0 to 3 free: a flat four fits only upright.
class RotateModeTest : public TrayTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the board has to exist before its cells can be
        // filled.
        TrayTest::SetUp();
        fillAllExcept({{0, 9}, {1, 9}, {2, 9}, {3, 9}});
    }
};

TEST_F(RotateModeTest, ATapTurnsEvenAGreyedPieceAndCostsNothing) {
    RotateButton* button = touch->getRotateButton();
    button->setRotateNum(1);
    Cell* flat = trayPiece(0, 11);
    touch->refreshCellsPlaceStatus();
    ASSERT_FALSE(flat->getIsPlaceaAvailable());
    // Entering the mode takes the stored rotation, so the count falls from 1 to 0 here. The taps
    // that follow take nothing: after three of them the count is still 0 and the use counter
    // stands at 1.
    button->useRotate(false);
    ASSERT_TRUE(touch->getRotateEnable());
    EXPECT_TRUE(button->getIsInRotateStatus());
    EXPECT_EQ(button->getRotateNum(), 0);

    // A quarter turn of the flat four (type 11) is the upright one (type 10) and back.
    const struct {
        int type;
        bool fits;
    } turns[] = {{10, true}, {11, false}, {10, true}};
    for (const auto& t : turns) {
        // Cleared on each turn, so the sound found below belongs to this tap and not to an earlier
        // one.
        clearLog();
        down(slotPoint(0));
        up(slotPoint(0));
        advance(0.3);
        EXPECT_EQ(flat->getType(), t.type);
        EXPECT_EQ(flat->getIsPlaceaAvailable(), t.fits) << "type " << t.type;
        // The turn ends with the node's angle back at 0, as the new orientation is carried by the
        // changed type.
        EXPECT_FLOAT_EQ(flat->getRotation(), 0.f);
        EXPECT_FLOAT_EQ(flat->getScale(), 0.5f) << "a tap does not lift the piece";
        EXPECT_TRUE(logged("audio/rotate.mp3"));
    }
    EXPECT_TRUE(touch->getRotateEnable());
    EXPECT_EQ(button->getRotateNum(), 0);
    EXPECT_EQ(GameData::getInstance()->getCurGameSpinUseTimes(), 1);
}

TEST_F(RotateModeTest, ADragOfTenPointsBecomesANormalDragAndPlacingEndsTheMode) {
    Cell* upright = trayPiece(0, 10);
    trayPiece(1, 0);
    touch->refreshCellsPlaceStatus();
    // Switches the mode on directly, so no stored rotation is needed.
    touch->setRotateEnable(true);
    const eng::Vec2 from = slotPoint(0);
    down(from);
    // A shift of (6, 6) is about 8.5 points long, which is short of ten.
    move(from + eng::Vec2(6, 6));
    advance(0.2);
    EXPECT_FALSE(touch->getIsRotateDrag()) << "under ten points it is still a tap";
    EXPECT_FLOAT_EQ(upright->getScale(), 0.5f);
    const eng::Vec2 to = dropPoint(0, 0, 9);
    // Exactly ten points from where the finger went down, so the limit itself already counts as a
    // drag. The lift starts only now, which is why time is advanced again before the scale is
    // checked.
    move(from + eng::Vec2(0, 10));
    EXPECT_TRUE(touch->getIsRotateDrag());
    advance(0.2);
    EXPECT_FLOAT_EQ(upright->getScale(), 1.f);
    move(to);
    up(to);
    advance(0.5);
    EXPECT_EQ(touch->getNextCellsVec()[0], nullptr);
    EXPECT_FALSE(touch->getRotateEnable());
    EXPECT_FALSE(touch->getRotateButton()->getIsInRotateStatus());
    // Placed upright in column 9, it completed rows 0 to 3.
    EXPECT_EQ(board->getGird(0, 0), nullptr);
    EXPECT_EQ(board->getGird(3, 9), nullptr);
    // Row 4 was full from the start, but the piece covers only rows 0 to 3, so this row is not
    // removed.
    EXPECT_NE(board->getGird(4, 0), nullptr);
}

// The hint: the only piece that fits, at its only spot.
struct HintCase {
    const char* name;
    // In the case with one hint square, the first entry is the cell where it must appear.
    std::vector<std::pair<int, int>> freeCells;
    std::vector<int> types;
    size_t guides;
};
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintTest : public TrayTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, ShowsHintSquaresOnlyForTheLastMove) {
    const HintCase& c = GetParam();
    fillAllExcept(c.freeCells);
    for (size_t m = 0; m < c.types.size(); ++m) trayPiece(static_cast<int>(m), c.types[m]);
    touch->refreshCellsPlaceStatus();
    // Stops the test on a wrong count, since the first guide is read by index below.
    ASSERT_EQ(board->getGuideGirds().size(), c.guides);
    if (c.guides == 1) {
        EXPECT_EQ(board->getGuideGirds()[0]->getPosition(),
                  GameBoard::getPositionByRowCol(c.freeCells[0].first, c.freeCells[0].second));
    }
    // Picking a piece up clears the hint.
    if (c.guides) {
        // In the case that shows a hint, slot 0 holds the fitting piece, so it can be picked up.
        down(slotPoint(0));
        advance(0.2);
        EXPECT_TRUE(board->getGuideGirds().empty());
        up(slotPoint(0));
    }
}

// Type 0 is a single square and type 11 a flat four, which cannot fit in single free cells. Two
// squares competing for one cell, or one square with a choice of two cells, leave the move open,
// so no hint is shown.
INSTANTIATE_TEST_SUITE_P(Cases, HintTest,
                         ::testing::Values(HintCase{"OnePieceOneSpot", {{5, 5}}, {0, 11}, 1},
                                           HintCase{"TwoPiecesFit", {{5, 5}}, {0, 0}, 0},
                                           HintCase{"OnePieceTwoSpots", {{5, 5}, {7, 2}}, {0}, 0},
                                           HintCase{"NothingFits", {{5, 5}}, {11, 11}, 0}),
                         [](const ::testing::TestParamInfo<HintCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TrayTest, HintForATurnedPieceWhenARotationIsStored) {
    fillAllExcept({{0, 9}, {1, 9}, {2, 9}, {3, 9}});
    trayPiece(0, 11);
    touch->refreshCellsPlaceStatus();
    EXPECT_TRUE(board->getGuideGirds().empty()) << "no rotation stored";
    // The flat four fits the free strip in column 9 only after a quarter turn, so the hint depends
    // on a rotation being in store. The refresh is what works the hint out, so it is called again
    // after the count changes.
    touch->getRotateButton()->setRotateNum(1);
    touch->refreshCellsPlaceStatus();
    // One guide for each square of the turned piece, and the shared x below shows that they stand
    // in one column.
    ASSERT_EQ(board->getGuideGirds().size(), 4u);
    for (Grid* g : board->getGuideGirds())
        EXPECT_FLOAT_EQ(g->getPosition().x, GameBoard::getPositionByRowCol(0, 9).x);
}

// "magnet_highlight" after every refresh: 1 when at least two pieces fit nowhere unturned.
class MagnetHighlightTest : public TrayTest,
                            public ::testing::WithParamInterface<std::pair<std::vector<int>, int>> {};

TEST_P(MagnetHighlightTest, PostsOneForTwoOrMoreGreyedPieces) {
    fillAllExcept({{5, 5}});
    // Recording has to start before the refresh is posted, or the event it triggers would be
    // missed.
    record(GameEvents::kMagnetHighlight);
    const std::vector<int>& types = GetParam().first;
    for (size_t m = 0; m < types.size(); ++m) trayPiece(static_cast<int>(m), types[m]);
    GameNotify::post(GameEvents::kRefreshCell);
    const auto seen = postedAs(GameEvents::kMagnetHighlight);
    // One refresh must post the event exactly once, also when the value is 0. It is read without
    // advancing time, so it is posted during the refresh itself.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].value, GetParam().second);
}

// With only (5, 5) free, a type 11 is greyed and a type 0 is not. The trays therefore hold 0, 1, 2
// and 3 greyed pieces, and the value changes from 0 to 1 at the second.
INSTANTIATE_TEST_SUITE_P(Trays, MagnetHighlightTest,
                         ::testing::Values(std::make_pair(std::vector<int>{0, 0, 0}, 0),
                                           std::make_pair(std::vector<int>{11, 0, 0}, 0),
                                           std::make_pair(std::vector<int>{11, 11, 0}, 1),
                                           std::make_pair(std::vector<int>{11, 11, 11}, 1)));

}  // namespace
