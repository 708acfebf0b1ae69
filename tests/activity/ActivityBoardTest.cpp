// The activity board: its start from the level's layout, lines that clear only through placed
// squares, iced and plain gems, the points of a placement, gems flying to the bar, the rotate rule,
// the end of a level (won moves never fail), and the snapshot taken after every placement.
#include <gtest/gtest.h>

#include "ActivityBoardSupport.h"
#include "app/GameEvents.h"
#include "board/RotateButton.h"
#include "engine/InputDispatcher.h"
#include "engine/WallClock.h"

namespace {

using activity_test::ActivityBoardTest;

// Tests call start() themselves, so that they can write stored values before the board and tray
// are built from them.
class ActivityBoard : public ActivityBoardTest {
protected:
    // The tests that check stored gem counts call this before start(), so that the counts in the
    // store are taken as this level's own.
    void ownProgress() {
        eng::KeyValueStore::get().setStringForKey(ActivityConfigMgr::kProgressOwnerKey, "0:1");
    }
    // Leaves one known piece in slot 0, so whether a move is left depends on that shape and not on
    // the pieces the tray dealt.
    void trayOnly(int type) {
        for (int m = 0; m < 3; ++m) tray->removeCellAt(m);
        tray->setCellAt(0, Cell::createActivityType(type, 3, -1, ROTATE_DIRECTION_0, false));
    }
};

TEST_F(ActivityBoard, TheStartLayoutAndTheGoalComeFromTheLevel) {
    ownProgress();
    eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::targetKey(6), 1);
    // The second field, 2, makes this a gem level, and the third pairs a gem code with the number
    // wanted. The layout runs row by row with ten codes to a row, so 47, the eleventh, lands on
    // (1, 0).
    start("1|2|65,3,45,2,35,1|31,42,50,05,65,0,0,0,0,0,47,35;");
    EXPECT_EQ(squaresOnBoard(), 5);
    ASSERT_NE(board->getGird(0, 0), nullptr);
    EXPECT_EQ(board->getGird(0, 0)->getActivityType(), 1);
    EXPECT_EQ(board->getGird(0, 1)->getFileNum(), 4);
    EXPECT_EQ(board->getGird(0, 2), nullptr) << "kind 0 leaves the square empty";
    EXPECT_EQ(board->getGird(0, 3), nullptr) << "picture 0 leaves the square empty";
    EXPECT_EQ(board->getGird(0, 4)->getActivityType(), 5);
    EXPECT_EQ(board->getGird(1, 0)->getActivityType(), 5) << "an iced gem is a gem";
    EXPECT_EQ(board->getBoardContainTarget(), (std::map<int, int>{{3, 1}, {4, 1}, {6, 1}}));
    // Three gems of picture 6 are wanted and one is already stored, which leaves 2.
    EXPECT_EQ(board->getTargetRemainMap(), (std::map<int, int>{{3, 1}, {4, 2}, {6, 2}}))
        << "the goal less what was collected before";
    // This compares what remains with the gems on the board: picture 3 needs 1 and has 1, while
    // pictures 4 and 6 each need 2 and have 1.
    EXPECT_EQ(board->getTargetEnoughMap(), (std::map<int, bool>{{3, true}, {4, false}, {6, false}}));
    EXPECT_FALSE(board->checkIsLevelGameOver());
    EXPECT_EQ(count("doEventByName: challenge_start_1"), 1u);
    EXPECT_EQ(count("doEventByName: challenge_start"), 2u) << "the plain and the levelled name";
}

TEST_F(ActivityBoard, LinesClearOnlyThroughPlacedSquaresAndIceGuardsAGem) {
    ownProgress();
    start("1|2|65,2|;");
    record(GameEvents::kCollectTarget);
    fillRowExcept(0, {});  // a full row from the start stays
    fillRowExcept(1, {9});
    put(1, 3, 65);
    put(1, 4, 66);  // a gem under one layer of ice
    // A single square far from both rows makes the board look for lines without giving row 0 a
    // placed square.
    ASSERT_TRUE(drop(0, 5, 5));
    advance(0.2);
    EXPECT_NE(board->getGird(0, 0), nullptr) << "no placed square in row 0";
    ASSERT_TRUE(drop(0, 1, 9));
    advance(0.2);
    EXPECT_NE(board->getGird(0, 5), nullptr);
    EXPECT_EQ(board->getGird(1, 3), nullptr) << "the plain gem is collected";
    ASSERT_NE(board->getGird(1, 4), nullptr) << "the iced gem loses its ice and stays";
    // The store is updated with the placement, but the event waits until the gem reaches the bar.
    // The two are therefore checked at different times.
    EXPECT_EQ(ActivityConfigMgr::getStoredTarget(6), 1) << "counted at once";
    EXPECT_EQ(board->getTargetRemainMap().at(6), 1);
    EXPECT_TRUE(postedAs(GameEvents::kCollectTarget).empty()) << "still flying";
    advance(2.0);
    ASSERT_EQ(postedAs(GameEvents::kCollectTarget).size(), 1u);
    EXPECT_EQ(postedAs(GameEvents::kCollectTarget)[0].value, 6);

    // Occupied squares are skipped, so the gem left at (1, 4) stays and only the cleared squares
    // around it are filled again.
    fillRowExcept(1, {9});
    ASSERT_TRUE(drop(0, 1, 9));
    advance(2.5);
    EXPECT_EQ(board->getGird(1, 4), nullptr) << "no ice left: collected";
    EXPECT_EQ(ActivityConfigMgr::getStoredTarget(6), 2);
    EXPECT_TRUE(board->checkIsLevelGameOver());
    EXPECT_EQ(postedAs(GameEvents::kCollectTarget).size(), 2u);
}

TEST_F(ActivityBoard, APlacementScoresItsSquaresAndItsLinesInOneEvent) {
    // A second field of 1 makes this a score level; 100000 is far above what the test scores, so
    // the goal cannot end it.
    start("1|1|100000|;");
    record(GameEvents::kScore);
    record(GameEvents::kCleanLine);
    fillRowExcept(0, {0});
    fillRowExcept(1, {0});
    // Column 0 stays open at rows 0 to 3, just the four squares the piece covers. Rows 2 and 3
    // hold nothing else, so three lines are completed and not five.
    fillColExcept(0, {0, 1, 2, 3});
    ASSERT_TRUE(drop(10, 0, 0));  // four up from (0, 0): rows 0 and 1 and column 0
    advance(0.2);
    ASSERT_EQ(postedAs(GameEvents::kScore).size(), 1u);
    // The four placed squares give 10 points each, and the bonus is the one for three lines at
    // once.
    EXPECT_EQ(postedAs(GameEvents::kScore)[0].value, 40 + GameBoard::getScoreAddToClearLines(3));
    EXPECT_EQ(postedAs(GameEvents::kCleanLine).size(), 1u);
    EXPECT_EQ(ActivityGameData::getIntance()->getCleanLine(), 3);
    ASSERT_TRUE(drop(0, 5, 5));
    advance(0.2);
    ASSERT_EQ(postedAs(GameEvents::kScore).size(), 2u);
    EXPECT_EQ(postedAs(GameEvents::kScore)[1].value, 10) << "a placement without lines scores too";
}

TEST_F(ActivityBoard, SevenGemsOfOnePlacementArriveOneAfterAnotherWithTheirSounds) {
    ownProgress();
    start("1|2|15,20|;");
    record(GameEvents::kCollectTarget);
    // Gems fill columns 0 to 6 and plain squares 7 and 8, so the drop on column 9 takes all seven
    // gems together. The goal of 20 is still unmet afterwards.
    for (int c = 0; c < 7; ++c) put(0, c, 15);
    fillRowExcept(0, {9});
    ASSERT_TRUE(drop(0, 0, 9));
    advance(3.0);
    const auto events = postedAs(GameEvents::kCollectTarget);
    ASSERT_EQ(events.size(), 7u);
    for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].time, events[i - 1].time);
    // Seven arrivals share six sounds: number 1 plays twice and the other five once each.
    EXPECT_EQ(count("Audio::playEffect:audio/starAdd1.mp3 >>"), 2u);
    for (int n : {0, 2, 3, 4, 5}) EXPECT_EQ(count("audio/starAdd" + std::to_string(n) + ".mp3 >>"), 1u) << n;
    // All seven are taken at the drop: their collect sound starts once (seven copies at one
    // instant would only clip), the arrivals each sound on their own.
    EXPECT_EQ(count("audio/elimitorcollect1.mp3 >>"), 1u);
    EXPECT_EQ(ActivityConfigMgr::getStoredTarget(1), 7);
}

// A turned fit keeps the game going only while a rotate use is left; with none, the same board is
// over.
TEST_F(ActivityBoard, APieceThatFitsOnlyTurnedCountsOnlyWithAnOwnedRotateUse) {
    for (const int uses : {0, 1}) {
        SCOPED_TRACE(uses);
        posted.clear();
        start("1|1|100000|;");
        record(GameEvents::kOver);
        // Everything is full except column 9 in rows 0 to 3, an upright gap of four.
        for (int r = 0; r < 10; ++r) fillRowExcept(r, r < 4 ? std::vector<int>{9} : std::vector<int>{});
        // The drop on (6, 0) must complete no line, since a cleared one would make room. The hole
        // at (6, 5) keeps row 6 open and the one at (7, 0) keeps column 0 open.
        board->setGird(6, 0, nullptr);
        board->setGird(6, 5, nullptr);
        board->setGird(7, 0, nullptr);
        trayOnly(11);  // four in a row: the free column takes it only turned
        tray->getRotateButton()->setRotateNum(uses);
        ASSERT_TRUE(drop(0, 6, 0));
        advance(0.2);
        EXPECT_EQ(postedAs(GameEvents::kOver).size(), uses == 0 ? 1u : 0u);
        // The next pass observes the event again; without this, one failure could be recorded
        // twice.
        GameNotify::forgetAll(this);
    }
}

TEST_F(ActivityBoard, AnOwnedRotateUseShowsWhereTheTurnedPieceGoesAndATapTurnsIt) {
    // Stored before start(), because the tray's rotate button takes its number when the tray is
    // built.
    eng::KeyValueStore::get().setIntegerForKey(ActivityGameData::kRotateNumKey, 1);
    start("1|1|100000|;");
    for (int r = 0; r < 10; ++r) fillRowExcept(r, r < 4 ? std::vector<int>{9} : std::vector<int>{});
    board->setGird(6, 0, nullptr);
    board->setGird(6, 5, nullptr);
    board->setGird(7, 0, nullptr);
    trayOnly(11);
    ASSERT_EQ(tray->getRotateButton()->getRotateNum(), 1) << "the activity's own uses";
    tray->refreshCellsPlaceStatus();
    EXPECT_FALSE(tray->getNextCellsVec()[0]->getIsPlaceaAvailable());
    EXPECT_EQ(board->getGuideGirds().size(), 4u) << "the hint shows the free column";

    // Using the button spends the stored use at once and only switches turning on; the piece
    // itself turns with the tap below.
    tray->getRotateButton()->useRotate(false);
    EXPECT_TRUE(tray->getRotateEnable());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey(ActivityGameData::kRotateNumKey, -1), 0);
    eng::Vec2 at;
    ASSERT_TRUE(tray->getSlotTouchPoint(0, at));
    // The tap goes through the scene's input dispatcher, so the tray's own touch handling is what
    // turns the piece.
    auto& input = director()->getInputDispatcher();
    input.touchBegan(1, at);
    input.touchEnded(1, at);
    advance(0.3);
    Cell* turned = tray->getNextCellsVec()[0];
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getType(), 10) << "four in a row turned upright";
    EXPECT_TRUE(turned->getIsPlaceaAvailable());
}

TEST_F(ActivityBoard, AWinningMoveNeverAlsoFails) {
    struct Case {
        const char* what;
        const char* level;
        bool wins;
    } cases[] = {{"the last gem", "1|2|15,1|;", true},
                 {"a gem short", "1|2|15,2|;", false},
                 {"the score", "1|1|50|;", true},
                 {"a score short", "1|1|5000|;", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posted.clear();
        ownProgress();
        // The store outlasts a pass. Without the reset, the gem collected in the first case would
        // add to the second and meet its goal of 2.
        eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::targetKey(1), 0);
        start(c.level);
        record(GameEvents::kOver);
        // The score level's bar: it posts the success with the score that reaches the goal.
        const int goal = mgr()->getActivityConfigInfo(1)->targetScore;
        GameNotify::observe(this, GameEvents::kScore, [goal](eng::Ref* p) {
            if (goal > 0 && GameNotify::intOf(p, 0) >= goal)
                GameNotify::post(GameEvents::kActivitySuccess);
        });
        // Rows 1 to 9 are full, so the drop on (0, 9) completes row 0 and column 9 together. What
        // opens up is one square wide, and the 3 x 3 piece has no place: only a win can keep the
        // level from failing.
        for (int r = 1; r < 10; ++r) fillRowExcept(r, {});
        fillRowExcept(0, {9});
        // The filling put a plain square here, which has to go before the gem takes its place.
        board->getGird(0, 3)->removeFromParent();
        board->setGird(0, 3, nullptr);
        put(0, 3, 15);
        trayOnly(17);  // the 3 x 3 square: no room once a row and a column are free
        ASSERT_TRUE(drop(0, 0, 9));
        // Long enough for the gem to land and for a late failure to show up.
        advance(3.0);
        EXPECT_EQ(postedAs(GameEvents::kOver).size(), c.wins ? 0u : 1u);
        EXPECT_EQ(board->getIsGameOver(), !c.wins) << "the greying follows the failure only";
        GameNotify::forgetAll(this);
    }
}

TEST_F(ActivityBoard, EveryPlacementIsSavedAndALevelResumesFromIt) {
    ownProgress();
    start("1|2|65,5|31,31,65;");
    ASSERT_TRUE(drop(0, 5, 5));
    advance(0.5);
    const std::string saved = eng::KeyValueStore::get().getStringForKey("game_activity_infos_0", "");
    ASSERT_FALSE(saved.empty());
    // Level 1, goal kind 2, an empty third field, then the board with 00 for an empty square.
    EXPECT_EQ(saved.substr(0, 16), "1;2;;31,31,65,00");
    const auto snap = ActivityConfigMgr::parseSnapshot(saved);
    ASSERT_NE(snap, nullptr);
    // Squares are stored row by row, so (5, 5) is 5 * 10 + 5 = 55.
    EXPECT_EQ(snap->boardActivityTypes[55], 1) << "the placed square";
    std::vector<int> types;
    // An empty slot is kept as -1, so the lists compare slot by slot.
    for (Cell* c : tray->getNextCellsVec()) types.push_back(c ? c->getType() : -1);
    EXPECT_EQ(snap->trayTypes, types);

    // The app starts again: the layout and the pieces come back, and no new start is reported.
    mgr()->loadActivityGameInfos();
    ASSERT_NE(mgr()->getActivitySaveGame(), nullptr);
    // build() and not start(): the definitions stay loaded, and the board takes its squares from
    // the save, three from the layout and the one placed.
    build();
    EXPECT_EQ(squaresOnBoard(), 4);
    EXPECT_NE(board->getGird(5, 5), nullptr);
    std::vector<int> again;
    for (Cell* c : tray->getNextCellsVec()) again.push_back(c ? c->getType() : -1);
    EXPECT_EQ(again, types);
    EXPECT_EQ(count("doEventByName: challenge_start_1"), 1u);
    EXPECT_EQ(board->getTargetRemainMap().at(6), 5) << "the goal still comes from the definition";
}

TEST_F(ActivityBoard, PlayTimeCountsFromTheStartOfThePlay) {
    start("1|1|100000|;");
    GameData* data = GameData::getInstance();
    data->setCurGameUsedTime(0);
    ASSERT_TRUE(drop(0, 2, 2));
    advance(0.2);
    EXPECT_EQ(data->getCurGameUsedTime(), 0) << "a play clock that never started adds nothing";
    // This starts the play clock. The next placement then adds the 30 seconds that passed and
    // moves the history time to now, from where later time counts.
    ActivityGameData::getIntance()->cleanGameInfo();
    eng::WallClock::advanceBy(30);
    ASSERT_TRUE(drop(0, 4, 4));
    advance(0.2);
    EXPECT_EQ(data->getCurGameUsedTime(), 30);
    EXPECT_EQ(ActivityGameData::getIntance()->getHistoryTime(), static_cast<int>(eng::WallClock::now()));
}

TEST_F(ActivityBoard, ALevelWithoutADefinitionStartsEmptyAndIsNotSaved) {
    // Empty level text defines no level at all, so there is no goal left to meet and the level
    // counts as over, though the board still accepts a piece.
    start("");
    EXPECT_EQ(squaresOnBoard(), 0);
    EXPECT_TRUE(logged("level 1 is not defined"));
    EXPECT_TRUE(board->checkIsLevelGameOver());
    ASSERT_TRUE(drop(0, 2, 2));
    advance(0.2);
    EXPECT_TRUE(logged("level 1 has no definition, its play is not saved"));
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey("game_activity_infos_0", "x"), "");
}

}  // namespace
