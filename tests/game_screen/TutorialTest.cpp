// The first-run lesson on the real game screen: the prepared boards, the targets, the lesson piece,
// the drop's own cell, the rotate lesson, the hand, the skip button and the classic game after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "support/kit/Files.h"
#include "ui/Base/DialogMgr.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Each test starts with the lesson unfinished at step 0 and opens the real screen itself. Events
// the screen posts are collected in posted, so a test can check what was announced as well as what
// the board, tray and store hold.
class TutorialTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A skip raised in the base set-up does not stop this function by itself, so it has to
        // leave before touching the game's data.
        if (IsSkipped())
            return;
        // This flag decides what the screen opens as: false gives the lesson, true a classic game.
        // Both values must be set before open, because the screen builds its board and piece from
        // them.
        GameLayerData::getIntance()->setIsToturialGuided(false);
        GameLayerData::getIntance()->setTutorialStep(0);
        for (const char* name : {GameEvents::kScore, GameEvents::kRefreshCell, GameEvents::kToturialFinish,
                                 GameEvents::kCleanLine})
            GameNotify::observe(this, name, [this, name](eng::Ref* p) {
                // The loop variable is captured by value, so each observer keeps its own event
                // name after the loop has moved on. The number beside it lets a test read the
                // points of a score event.
                posted.emplace_back(name, GameNotify::intOf(p, -1));
            });
    }
    void TearDown() override {
        // The observers write into this fixture's vector, so they are dropped before the base
        // class takes the screen down.
        GameNotify::forgetAll(this);
        GameScreenTest::TearDown();
    }

    GameLayerData* lesson() const { return GameLayerData::getIntance(); }
    GameBoard* board() const { return gameLayer()->getGameBoard(); }
    TouchBoard* tray() const { return gameLayer()->getTouchBoard(); }
    // The lesson uses only the middle of the three slots. The result is null between a good drop
    // and the building of the next step, and the screen must be open because the tray is reached
    // through it.
    Cell* lessonPiece() const { return tray()->getNextCellsVec()[1]; }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& p : posted) n += p.first == name;
        return n;
    }
    // Counts placed squares only: the blinking targets are children of the board but not in its
    // grid, so getGird returns null for their cells.
    int squares() const {
        int n = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) n += board()->getGird(r, c) ? 1 : 0;
        return n;
    }
    // The scan goes row by row, so an expected list must be sorted by row and then column to
    // compare equal.
    Cells starCells() const {
        Cells out;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (Grid* g = board()->getGird(r, c); g && g->getIsStarGrid())
                    out.emplace_back(r, c);
        return out;
    }
    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
    // A node's position is measured in its parent's space, so the parent does the conversion.
    // Comparing on screen is what allows the hand, a child of the game layer, to be matched with
    // pieces and board cells.
    static eng::Vec2 onScreen(const eng::Node* n) {
        return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    }
    eng::Vec2 cellOnScreen(int row, int col) const {
        return board()->convertToWorldSpace(GameBoard::getPositionByRowCol(row, col));
    }
    void tapAt(const eng::Vec2& at) {
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(4, at);
        // One frame passes between press and release, and the point does not move, so this is a
        // tap and not a drag.
        frames(1);
        input.touchEnded(4, at);
    }
    void tapCentreOf(eng::Node* node) {
        // Half the content size is the centre in the node's own space, whatever its anchor point
        // is.
        const eng::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }
    // Steps 0 and 1 played as the lesson asks, up to the last step's piece with its rotation earned.
    void playToTheRotateLesson() {
        // The waits matter: the second piece exists only once step 1 is built. The three stars of
        // each of these two steps add up to the six that make one rotation.
        ASSERT_TRUE(placePiece(1, 4, 5));
        advance(1.0);
        ASSERT_TRUE(placePiece(1, 4, 4));
        advance(2.0);  // the step is built 1 s after the drop, the stars land 1.5 s after their blast
        ASSERT_EQ(lesson()->getTutorialStep(), 2);
    }

    // In the order of posting and never emptied during a test, so a count covers everything since
    // set-up, including screens opened earlier.
    std::vector<std::pair<std::string, int>> posted;
};

void expectNear(const eng::Vec2& got, const eng::Vec2& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

TEST_F(TutorialTest, EachStepShowsItsBoardTargetsAndPieceAndItsDropEmptiesTheBoard) {
    // The boards are lines lacking just the targets. Steps 0 and 1 have three separate lines, 3 x
    // 10 - 3 = 27 squares. Step 2 has two rows crossing two columns, 20 + 20 - 4 = 36 cells, less
    // 3 targets = 33.
    const struct {
        int step, squares;
        Cells stars, targets;
        int targetColour, pieceType, pieceColour;
        bool liftable;
        int headRow, headCol;
    } cases[] = {
        {0, 27, {{1, 6}, {5, 5}, {9, 4}}, {{4, 4}, {4, 5}, {4, 6}}, 2, 8, 2, true, 4, 5},
        {1, 27, {{3, 1}, {4, 5}, {5, 9}}, {{3, 4}, {4, 4}, {5, 4}}, 1, 7, 1, true, 4, 4},
        {2, 33, {}, {{4, 4}, {5, 4}, {5, 5}}, 5, 3, 5, false, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Setting the step before opening makes each case start from a freshly built screen,
        // independent of how far the drop of the case before it got.
        lesson()->setTutorialStep(c.step);
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
        EXPECT_EQ(squares(), c.squares);
        EXPECT_EQ(starCells(), c.stars);
        // Fatal on a mismatch, because the loop below indexes the guide cells by the expected
        // count.
        ASSERT_EQ(board()->getGuideCells().size(), c.targets.size());
        for (size_t k = 0; k < c.targets.size(); ++k) {
            const Grid* target = board()->getGuideCells()[k];
            const auto [row, col] = c.targets[k];
            EXPECT_EQ(target->getParent(), board());
            expectNear(target->getPosition(), GameBoard::getPositionByRowCol(row, col), "target square");
            EXPECT_EQ(target->getFileNum(), c.targetColour);
            EXPECT_FALSE(target->getIsStarGrid());
            EXPECT_EQ(board()->getGird(row, col), nullptr) << "a target square is no placed square";
            // The targets blink, so their opacity depends on the moment of the check and only its
            // range can be tested.
            EXPECT_GE(target->getOpacity(), 20);
            EXPECT_LE(target->getOpacity(), 100);
        }
        const std::vector<Cell*>& slots = tray()->getNextCellsVec();
        EXPECT_EQ(slots[0], nullptr);
        EXPECT_EQ(slots[2], nullptr);
        ASSERT_NE(lessonPiece(), nullptr);
        EXPECT_EQ(lessonPiece()->getType(), c.pieceType);
        EXPECT_EQ(lessonPiece()->getFileNum(), c.pieceColour);
        EXPECT_EQ(lessonPiece()->getIsPlaceaAvailable(), c.liftable);
        EXPECT_NE(board()->getChildByName("skipBtn"), nullptr);
        if (!c.liftable)
            continue;  // the last step's piece is turned first (below)
        // The head cell is the one the piece is steered by: the middle target for the two straight
        // pieces, as in (4, 5) for targets (4, 4) to (4, 6).
        ASSERT_TRUE(placePiece(1, c.headRow, c.headCol));
        // Read before the next step is built, a second after the drop; later the board would hold
        // that step's squares.
        EXPECT_EQ(squares(), 0) << "the drop clears every line it closes";
        EXPECT_TRUE(board()->getGuideCells().empty());
        EXPECT_EQ(lesson()->getTutorialStep(), c.step + 1);
        EXPECT_EQ(lesson()->getCleanLine(), 3);
    }
    EXPECT_EQ(count(GameEvents::kScore), 0) << "lesson moves score nothing";
    EXPECT_EQ(savedText(), "") << "and leave no saved game";
}

TEST_F(TutorialTest, StepZeroRefusesTheHeadAtFourFourWhereThePieceWouldFit) {
    open("GameLayer");
    Cell* piece = lessonPiece();
    ASSERT_NE(piece, nullptr);
    // Columns 4 to 6 are the filled ones, so (4, 3) is free and the ordinary fitting rule accepts
    // this head. The lesson must still refuse it, since column 6 would stay open.
    ASSERT_TRUE(board()->testCanPlayCellAtRowCol(piece, 4, 4)) << "(4, 3) to (4, 5) are free";
    // True here means that the drag was carried out, not that the board took the piece; the checks
    // that follow tell the two apart.
    ASSERT_TRUE(placePiece(1, 4, 4));
    ASSERT_EQ(lessonPiece(), piece) << "the piece went back to its slot";
    expectNear(piece->getPosition(), tray()->slotPosition(1), "back in the middle slot");
    EXPECT_EQ(squares(), 27);
    EXPECT_EQ(board()->getGuideCells().size(), 3u) << "the targets keep blinking";
    EXPECT_EQ(lesson()->getTutorialStep(), 0);
    EXPECT_EQ(count(GameEvents::kRefreshCell), 0);
    EXPECT_EQ(tray()->getTutorialHand(), nullptr) << "a refused drop does not bring the hand back";

    ASSERT_TRUE(placePiece(1, 4, 5));
    EXPECT_EQ(squares(), 0);
    EXPECT_EQ(lesson()->getTutorialStep(), 1);
    EXPECT_EQ(count(GameEvents::kRefreshCell), 1);
    // One event for the whole drop, not one for each of the three columns.
    EXPECT_EQ(count(GameEvents::kCleanLine), 1) << "three columns: the lesson's banner";
    EXPECT_EQ(tray()->getNextCellsVec()[1], nullptr) << "the next step waits a second";
    advance(1.0);
    EXPECT_EQ(squares(), 27);
    ASSERT_NE(lessonPiece(), nullptr);
    EXPECT_EQ(lessonPiece()->getType(), 7);
    EXPECT_NE(tray()->getTutorialHand(), nullptr) << "the new step shows its hand at once";
}

TEST_F(TutorialTest, TheHandDemonstratesTheDragAndGoesWhenThePieceIsLifted) {
    open("GameLayer");
    eng::Node* hand = tray()->getTutorialHand();
    ASSERT_NE(hand, nullptr) << "shown when the tray's entry ends";
    EXPECT_EQ(hand->getParent(), gameLayer());
    EXPECT_EQ(hand->getLocalZOrder(), 101);
    expectNear(hand->getAnchorPoint(), eng::Vec2(0.38f, 1.f), "fingertip anchor");

    // Shown again: it starts under the piece and reaches the head's target cell after 1.2 s.
    tray()->showTutorialHand(0.f);
    // Fetched again after each showing, so that the checks do not depend on the earlier node still
    // being the hand.
    hand = tray()->getTutorialHand();
    const eng::Vec2 from = onScreen(lessonPiece()) + eng::Vec2(0, -20);
    expectNear(onScreen(hand), from, "at the piece");
    // Just past the 1.2 s of the drag, so the hand has arrived at the target.
    advance(1.25);
    expectNear(onScreen(hand), cellOnScreen(4, 5), "at the target");

    // A showing while a finger is on the tray does nothing.
    tray()->setTouching(true);
    tray()->showTutorialHand(0.f);
    ASSERT_NE(tray()->getTutorialHand(), nullptr);
    // A restarted showing would have put the hand back under the piece, so finding it at the
    // target proves that the call was ignored.
    expectNear(onScreen(tray()->getTutorialHand()), cellOnScreen(4, 5), "still where it was");
    // The flag was set by hand with no finger down, so it is cleared by hand before the real touch
    // below.
    tray()->setTouching(false);

    // Lifting the piece takes the hand away; dropping it in the wrong place does not bring it back.
    eng::Vec2 at;
    ASSERT_TRUE(tray()->getSlotTouchPoint(1, at));
    eng::InputDispatcher& input = director()->getInputDispatcher();
    input.touchBegan(4, at);
    frames(1);
    EXPECT_EQ(tray()->getTutorialHand(), nullptr);
    input.touchMoved(4, at + eng::Vec2(0, 40));
    input.touchEnded(4, at + eng::Vec2(0, 40));
    // Leaves time for the piece to return to its slot and for a hand to reappear if the refused
    // drop had wrongly asked for one.
    advance(1.0);
    EXPECT_EQ(tray()->getTutorialHand(), nullptr);
    expectNear(lessonPiece()->getPosition(), tray()->slotPosition(1), "back in its slot");
}

TEST_F(TutorialTest, TheRotateLessonTurnsThePieceAndItsDropEndsTheLessonInAClassicGame) {
    open("GameLayer");
    playToTheRotateLesson();
    RotateButton* rotate = tray()->getRotateButton();
    EXPECT_EQ(rotate->getRotateNum(), 1) << "six stars, one rotation";
    EXPECT_EQ(rotate->getCurSteps(), 0);
    Cell* piece = lessonPiece();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getType(), 3);
    EXPECT_FALSE(piece->getIsPlaceaAvailable());
    ASSERT_NE(tray()->getTutorialHand(), nullptr);
    expectNear(onScreen(tray()->getTutorialHand()), tray()->getRotateButtonGlobalPos() + eng::Vec2(0, -20),
               "tapping on the rotate button");

    // Spends the earned rotation: the count falls from 1 to 0 and turning is enabled. All five
    // turns below are made on that single rotation.
    tapCentreOf(rotate);
    EXPECT_TRUE(tray()->getRotateEnable());
    EXPECT_EQ(rotate->getRotateNum(), 0);
    EXPECT_EQ(tray()->getTutorialHand(), nullptr);
    advance(0.5);
    ASSERT_NE(tray()->getTutorialHand(), nullptr);
    expectNear(onScreen(tray()->getTutorialHand()), onScreen(piece) + eng::Vec2(0, -20),
               "tapping on the piece");

    // Each tap turns it a quarter; only the corner the targets draw can be lifted.
    const struct {
        int type;
        bool liftable;
    } turns[] = {{4, true}, {5, false}, {6, false}, {3, false}, {4, true}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.type);
        tapAt(onScreen(piece));
        // Lets a turn finish before its type is read and the next tap comes.
        advance(0.3);
        EXPECT_EQ(piece->getType(), t.type);
        EXPECT_EQ(piece->getIsPlaceaAvailable(), t.liftable);
    }
    // The hand comes back 0.25 s after the turn as the drag to (5, 4).
    advance(1.35);
    // With the 0.3 s after the last tap, 1.65 s have passed: enough for the turn, the 0.25 s pause
    // and the 1.2 s drag.
    ASSERT_NE(tray()->getTutorialHand(), nullptr);
    expectNear(onScreen(tray()->getTutorialHand()), cellOnScreen(5, 4), "dragging to the target");

    ASSERT_TRUE(placePiece(1, 5, 4));
    EXPECT_EQ(count(GameEvents::kToturialFinish), 1);
    EXPECT_TRUE(lesson()->getIsToturialGuided());
    // The mark is checked in the stored values as well as in memory, since only the stored one
    // outlasts a restart.
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey("toturialGuided", false));
    EXPECT_EQ(lesson()->getCleanLine(), 4) << "two rows and two columns";
    EXPECT_EQ(squares(), 0);
    EXPECT_EQ(count(GameEvents::kScore), 0);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 0);
    EXPECT_EQ(savedText(), "");
    for (Cell* c : tray()->getNextCellsVec()) EXPECT_NE(c, nullptr) << "the first real pieces";
    EXPECT_EQ(board()->getChildByName("skipBtn"), nullptr);
    EXPECT_EQ(tray()->getTutorialHand(), nullptr);
    EXPECT_NE(analytics().find("doEventByName\tgame_course_finish\n"), std::string::npos);

    // The game goes on as a classic game on the empty board: a move scores and is saved.
    advance(0.5);
    ASSERT_TRUE(placePiece(0, 4, 4));
    ASSERT_EQ(count(GameEvents::kScore), 1);
    // Keeps the number of the last score event. The score started at 0, so this one move's points
    // must equal the first field of the saved game.
    int points = -1;
    for (const auto& p : posted)
        if (p.first == GameEvents::kScore)
            points = p.second;
    EXPECT_GE(points, 10);
    EXPECT_EQ(savedText().substr(0, savedText().find(';')), std::to_string(points));
}

TEST_F(TutorialTest, TheBackKeyWaitsForTheLessonToEnd) {
    open("GameLayer");
    GameLayer* screen = gameLayer();
    eng::InputDispatcher& input = director()->getInputDispatcher();
    // Press and release together make one complete key stroke, whichever of the two the screen
    // reacts to.
    input.keyPressed(eng::KeyCode::Back);
    input.keyReleased(eng::KeyCode::Back);
    advance(1.5);
    // The same pointer means that the screen was neither left nor rebuilt.
    EXPECT_EQ(gameLayer(), screen);
    EXPECT_EQ(DialogMgr::getInstance()->getTrackedCount(), 0u) << "no question to leave";
    EXPECT_EQ(squares(), 27);
    ASSERT_TRUE(placePiece(1, 4, 5)) << "the lesson goes on";
    EXPECT_EQ(lesson()->getTutorialStep(), 1);
}

TEST_F(TutorialTest, SkipDuringStepOneMarksTheLessonDoneAndOpensAClassicGame) {
    open("GameLayer");
    ASSERT_TRUE(placePiece(1, 4, 5));
    advance(1.0);
    ASSERT_EQ(lesson()->getTutorialStep(), 1);
    eng::Node* skip = board()->getChildByName("skipBtn");
    ASSERT_NE(skip, nullptr);
    ASSERT_NE(skip->getChildByName("btn_skip"), nullptr) << "the name input scripts press";
    tapCentreOf(skip->getChildByName("btn_skip"));
    advance(1.5);
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_TRUE(lesson()->getIsToturialGuided());
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey("toturialGuided", false));
    const std::string log = analytics();
    const size_t skipAt = log.find("doEventByName\tgame_course_skip\n");
    const size_t finishAt = log.find("doEventByName\tgame_course_finish\n");
    ASSERT_NE(skipAt, std::string::npos) << log;
    ASSERT_NE(finishAt, std::string::npos) << log;
    EXPECT_LT(skipAt, finishAt);
    // Searching from the finish entry onwards proves that the classic game began after the lesson
    // was marked done.
    EXPECT_NE(log.find("doEventByName\tgame_playing\n", finishAt), std::string::npos) << "a classic game";
    EXPECT_EQ(squares(), 0);
    EXPECT_EQ(board()->getChildByName("skipBtn"), nullptr);
    for (Cell* c : tray()->getNextCellsVec()) EXPECT_NE(c, nullptr);

    // Once done, the skip does nothing.
    GameLayer* screen = gameLayer();
    // Called directly because the button has left the board and can no longer be tapped.
    board()->onSkipClicked(nullptr);
    advance(1.5);
    EXPECT_EQ(gameLayer(), screen);
    const std::string after = analytics();
    // The search begins just past the first skip entry, so only a second one would be found. The
    // earlier offset still fits because entries are added at the end of the log.
    EXPECT_EQ(after.find("game_course_skip", skipAt + std::string("doEventByName\tgame_course_skip").size()),
              std::string::npos);
}

}  // namespace
