// The saved classic game against a live board and tray: what a move's save writes, what a load
// gives back, the daily challenge's own save and discarding a game.
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Cell.h"
#include "board/RotateButton.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/WallClock.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"

namespace {

// The default tells a key that was not written from one holding an empty text, which is what
// discarding a game leaves behind.
std::string storedText() {
    return eng::KeyValueStore::get().getStringForKey("gameInfo", "<none>");
}

// The phone's example: 120 points, a plain square of picture 5 in the first cell, the rest empty,
// a tray of a four-square piece with a star on its second square, an empty slot and a single
// square, not over, one rotation and 4 steps.
std::string phoneExample() {
    // One entry here, 98 from the loop and one on the line after it make 100 squares; the last is
    // added apart because no comma may follow it.
    std::string text = "120;5&0,";
    for (int k = 1; k < 99; ++k) text += "0&0,";
    text += "0&0;9&5&'0'1'0'0,-1&-1,0&2&'0,;0;1&4";
    return text;
}

class SavedGameTest : public boardtest::BoardTest {
protected:
    // The holder and the game data are fetched anew at each use. Tests destroy these instances
    // midway to act out a restart, and a pointer kept in the fixture would then dangle.
    GameLayerData* saved() { return GameLayerData::getIntance(); }
    GameData* data() { return GameData::getInstance(); }

    // Lays out the game of the phone's example on the live board and tray.
    void buildPhoneExampleGame() {
        // The arguments are row, column, star, retain count and picture, so this is the "5&0" at
        // the start of the example text.
        put(0, 0, false, 0, 5);
        Cell* four = Cell::create(9, 5, ROTATE_DIRECTION_0, false);
        four->updateGridsStarStatus({false, true, false, false});
        touch->setCellAt(0, four);
        // A slot without a piece is what the save writes as "-1&-1".
        touch->removeCellAt(1);
        touch->setCellAt(2, Cell::create(0, 2, ROTATE_DIRECTION_0, false));
        // The rotate numbers are set on the tray's button, not on the holder, because the save
        // takes them from there.
        touch->getRotateButton()->setRotateNum(1);
        touch->getRotateButton()->setCurSteps(4);
        data()->setCurScoreNum(120);
    }
};

TEST_F(SavedGameTest, MoveSaveWritesThePhoneGamesTextByteForByte) {
    buildPhoneExampleGame();
    saved()->saveGameInfo();
    // The whole text is compared, so the comma after the third tray entry and the apostrophe
    // before each flag count as much as the numbers.
    EXPECT_EQ(storedText(), phoneExample());
}

TEST_F(SavedGameTest, SaveThenLoadGivesBackBoardTrayScoreAndRotateState) {
    put(0, 0, false, 0, 5);
    put(3, 7, true, 0, 2);
    put(9, 9, true, 0, 7);
    // Square 9,0 is filled while 0,9 stays empty, and likewise 3,7 and 7,3, so a save or load that
    // swapped rows and columns would fail below.
    put(9, 0, false, 0, 1);
    Cell* a = Cell::create(17, 4, ROTATE_DIRECTION_0, false);
    std::vector<bool> aStars(9, false);
    // Stars on the first and last of the nine flags show that neither end of the list gets lost.
    aStars[0] = aStars[8] = true;
    a->updateGridsStarStatus(aStars);
    touch->setCellAt(0, a);
    touch->setCellAt(1, Cell::create(12, 6, ROTATE_DIRECTION_0, false));
    touch->removeCellAt(2);
    touch->getRotateButton()->setRotateNum(2);
    touch->getRotateButton()->setCurSteps(5);
    data()->setCurScoreNum(4321);
    saved()->saveGameInfo();

    // A fresh process: a new holder reads the text back.
    GameLayerData::destroyInstance();
    // Since the old holder is gone, the values checked from here on can only come from the stored
    // text, not from what was still in memory.
    saved()->loadGameInfo();
    EXPECT_EQ(saved()->getSavedGameScore(), 4321);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            Grid* g = board->getGird(r, c);
            SCOPED_TRACE(testing::Message() << "square " << r << "," << c);
            // An empty square is a null grid on the live board but picture 0 in the saved game; -1
            // would mean that the text had no entry for it.
            EXPECT_EQ(saved()->getSavedFileNum(r, c), g ? g->getFileNum() : 0);
            EXPECT_EQ(saved()->getSavedStar(r, c), g ? g->getIsStarGrid() : false);
        }
    }
    EXPECT_EQ(saved()->getSavedNextTypes(), (std::vector<int>{17, 12, -1}));
    EXPECT_EQ(saved()->getSavedNextFileNums(), (std::vector<int>{4, 6, -1}));
    ASSERT_EQ(saved()->getSavedNextStars().size(), 3u);
    EXPECT_EQ(saved()->getSavedNextStars()[0], aStars);
    // No stars were set on this piece, so the live piece itself gives the expected flags.
    EXPECT_EQ(saved()->getSavedNextStars()[1], touch->getNextCellsVec()[1]->getGridsStarStatus());
    EXPECT_TRUE(saved()->getSavedNextStars()[2].empty());
    EXPECT_EQ(saved()->getRotateNum(), 2);
    EXPECT_EQ(saved()->getRotateCurStep(), 5);
    EXPECT_FALSE(saved()->getIsGameOver());
    EXPECT_TRUE(saved()->hasGameSaveStatus());
}

TEST_F(SavedGameTest, BoardBuiltAfterARestartShowsTheSavedSquares) {
    put(0, 0, false, 0, 5);
    put(5, 2, true, 0, 3);
    put(9, 9, false, 0, 7);
    data()->setCurScoreNum(250);
    saved()->saveGameInfo();

    // The app starts again: the saved game is read, and a new board resumes it.
    GameLayerData::destroyInstance();
    // The game data goes too; otherwise the score of 250 set above would still be there and the
    // check below would pass without a resume.
    GameData::destroyInstance();
    saved()->setIsToturialGuided(true);
    saved()->loadGameInfo();
    ASSERT_TRUE(saved()->hasGameSaveStatus());
    // No separate resume call follows: creating the board is expected to fill its squares from the
    // holder and to put the score back, so the load must come first.
    GameBoard* resumed = GameBoard::create(eng::Size(660, 660), "img/board/board.png");
    scene()->addChild(resumed);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 250);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            Grid* was = board->getGird(r, c);
            Grid* now = resumed->getGird(r, c);
            SCOPED_TRACE(testing::Message() << "square " << r << "," << c);
            // Stops at the first square that is filled on one board only, so that testing `now`
            // alone is enough before both pointers are used.
            ASSERT_EQ(now != nullptr, was != nullptr);
            if (now) {
                EXPECT_EQ(now->getFileNum(), was->getFileNum());
                EXPECT_EQ(now->getIsStarGrid(), was->getIsStarGrid());
            }
        }
    }
    resumed->removeFromParent();
}

TEST_F(SavedGameTest, TrayBuiltAfterARestartHoldsTheSavedPiecesAndRotateState) {
    buildPhoneExampleGame();
    saved()->saveGameInfo();

    GameLayerData::destroyInstance();
    saved()->setIsToturialGuided(true);
    saved()->loadGameInfo();
    TouchBoard* resumed = TouchBoard::create(eng::Size(700, 214), 0.f);
    scene()->addChild(resumed);
    // The tray gets this extra call once it is in the scene, and its slots and rotate button are
    // compared only afterwards. The holder must have loaded the game by then.
    resumed->initSlots();
    const std::vector<Cell*>& was = touch->getNextCellsVec();
    const std::vector<Cell*>& now = resumed->getNextCellsVec();
    ASSERT_EQ(now.size(), was.size());
    for (size_t m = 0; m < now.size(); ++m) {
        SCOPED_TRACE(testing::Message() << "slot " << m);
        // Slot 1 is empty in the example, so both sides must be null there; the loop then passes
        // over it instead of reading through a null piece.
        ASSERT_EQ(now[m] != nullptr, was[m] != nullptr);
        if (!now[m])
            continue;
        EXPECT_EQ(now[m]->getType(), was[m]->getType());
        EXPECT_EQ(now[m]->getFileNum(), was[m]->getFileNum());
        EXPECT_EQ(now[m]->getGridsStarStatus(), was[m]->getGridsStarStatus());
    }
    ASSERT_NE(resumed->getRotateButton(), nullptr);
    EXPECT_EQ(resumed->getRotateButton()->getRotateNum(), 1);
    EXPECT_EQ(resumed->getRotateButton()->getCurSteps(), 4);
    resumed->removeFromParent();
}

TEST_F(SavedGameTest, WithoutBoardOrTrayTheSaveHasEmptySquaresAndNoTrayOrRotateSection) {
    put(4, 4, true, 0, 3);
    // The square put at 4,4 is still on the live board, but the save reaches board and tray only
    // through the holder's links. With both null it writes 100 empty squares, an empty tray
    // section, mark 0 and no fifth section.
    saved()->setGameBoard(nullptr);
    saved()->setTouchBoard(nullptr);
    data()->setCurScoreNum(7);
    saved()->saveGameInfo();
    std::string expected = "7;";
    for (int k = 0; k < 99; ++k) expected += "0&0,";
    expected += "0&0;;0";
    EXPECT_EQ(storedText(), expected);
}

// The game-over mark is the screen's flag. A screen object stands in for the running game screen;
// it is not set up (the board and tray of the fixture are used), only its flag is read.
class SavedGameWithScreenTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        screen = new GameLayer();  // clears the holder's links, as the real screen does
        // The links have to be set after the screen is constructed. In the other order the save
        // would find no board or tray and write empty squares.
        saved()->setGameBoard(board);
        saved()->setTouchBoard(touch);
        saved()->setGameLayer(screen);
    }
    void TearDown() override {
        // The holder's link is cleared before the screen is released, so it does not point at a
        // freed object while the base fixture cleans up.
        saved()->setGameLayer(nullptr);
        screen->release();
        SavedGameTest::TearDown();
    }
    GameLayer* screen = nullptr;
};

TEST_F(SavedGameWithScreenTest, SaveOnGameOverIsNotResumedAndTheSaveAfterAReviveIs) {
    buildPhoneExampleGame();
    // Two flags are involved: the save writes the screen's, while the holder's own is the one that
    // a load fills in and hasGameSaveStatus looks at.
    screen->setIsGameOver(true);
    saved()->setIsGameOver(true);
    saved()->saveGameInfo();
    std::string over = phoneExample();
    // The text ends in "0;1&4", so the character five from the end is the game-over mark.
    over.replace(over.size() - 5, 1, "1");  // ...,;1;1&4
    EXPECT_EQ(storedText(), over);
    GameLayerData::destroyInstance();
    saved()->loadGameInfo();
    EXPECT_TRUE(saved()->getIsGameOver());
    EXPECT_FALSE(saved()->hasGameSaveStatus());

    // The revive clears both flags and saves the continued game.
    saved()->setGameBoard(board);
    // The holder was created anew above and has no links, so board, tray and screen must be handed
    // to it again before it can save the continued game.
    saved()->setTouchBoard(touch);
    saved()->setGameLayer(screen);
    screen->setIsGameOver(false);
    saved()->setIsGameOver(false);
    saved()->saveGameInfo();
    EXPECT_EQ(storedText(), phoneExample());
    // This load replaces the mark with the stored 0, and the same holder that refused the game
    // before now offers it for resuming.
    saved()->loadGameInfo();
    EXPECT_TRUE(saved()->hasGameSaveStatus());
}

TEST_F(SavedGameWithScreenTest, HoldersStaleMarkDoesNotEndANewGamesSave) {
    // A game-over text was loaded at start-up; a new game is then played on the screen.
    saved()->setIsGameOver(true);
    buildPhoneExampleGame();
    // The holder says over and the screen says not over; the expected mark is 0, so the screen
    // decides.
    saved()->saveGameInfo();
    EXPECT_EQ(storedText(), phoneExample());
    // Without a screen the mark is 0 whatever the holder says.
    saved()->setGameLayer(nullptr);
    // Now the flags are the other way round for the screen, but it is no longer linked, so its
    // flag must not reach the text.
    screen->setIsGameOver(true);
    saved()->saveGameInfo();
    EXPECT_EQ(storedText(), phoneExample());
}

TEST_F(SavedGameTest, ChallengeSaveGoesToTheDaysRecordAndNeverTouchesTheClassicText) {
    // The classic text is in place beforehand, so any write to it by the challenge saves below
    // would show up in the comparison.
    eng::KeyValueStore::get().setStringForKey("gameInfo", phoneExample());
    data()->setGameMode(GameMode::DailyChallenge);
    data()->setChallengeKey("2026,12,23");
    ChallengeInfo old;
    // The board and tray say nothing about these two fields. The save must take them over from the
    // day's earlier record, which the last checks on `rec` confirm.
    old.transferType = 4;
    old.spareLists = {{1, 2}};
    DailyChallengeMgr::getInstance()->setGameChallengeInfo("2026,12,23", &old);

    put(0, 0, true, 2, 5);
    put(0, 1, false, -3, 6);  // a negative retain count is a plain square
    Cell* piece = Cell::create(9, 3, ROTATE_DIRECTION_0, false);
    piece->updateGridsStarStatus({true, false, false, true});
    touch->setCellAt(0, piece);
    touch->removeCellAt(1);
    touch->removeCellAt(2);
    touch->getRotateButton()->setRotateNum(1);
    touch->getRotateButton()->setCurSteps(3);
    data()->setCurScoreNum(90);
    saved()->saveGameInfo();

    EXPECT_EQ(storedText(), phoneExample());
    const ChallengeInfo* rec = DailyChallengeMgr::getInstance()->getGameChallengeInfo("2026,12,23");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->dateKey, "2026,12,23");
    EXPECT_EQ(rec->score, 90);
    ASSERT_EQ(rec->levels.size(), 100u);
    // The level is the retain count plus one, leaving 0 for an empty square: count 2 gives 3. The
    // count of -3 at square 1 is treated as 0 and gives 1.
    EXPECT_EQ(rec->levels[0], 3);
    EXPECT_EQ(rec->colours[0], 5);
    EXPECT_EQ(rec->stars[0], 1);
    EXPECT_EQ(rec->levels[1], 1);
    EXPECT_EQ(rec->colours[1], 6);
    EXPECT_EQ(rec->stars[1], 0);
    EXPECT_EQ(rec->levels[2], 0);
    EXPECT_EQ(rec->trayTypes, (std::vector<int32_t>{9, -1, -1}));
    EXPECT_EQ(rec->trayColours, (std::vector<int32_t>{3, -1, -1}));
    EXPECT_EQ(rec->trayStars[0], (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(rec->trayStars[1].empty());
    EXPECT_EQ(rec->rotateCount, 1);
    EXPECT_EQ(rec->rotateSteps, 3);
    EXPECT_EQ(rec->transferType, 4);
    EXPECT_EQ(rec->spareLists, old.spareLists);

    // Game over in the challenge removes the day's saved game, and the classic text still stands.
    GameLayer* screen = new GameLayer();
    // Constructing the screen cleared the holder's links, so they are set again before the
    // game-over save.
    saved()->setGameBoard(board);
    saved()->setTouchBoard(touch);
    saved()->setGameLayer(screen);
    screen->setIsGameOver(true);
    saved()->saveGameInfo();
    // The record is gone after this save, so `rec` from above is not used any more.
    EXPECT_EQ(DailyChallengeMgr::getInstance()->getGameChallengeInfo("2026,12,23"), nullptr);
    EXPECT_EQ(storedText(), phoneExample());
    saved()->setGameLayer(nullptr);
    screen->release();
}

TEST_F(SavedGameTest, CleanInClassicForgetsTheGameAndTheReviveBookkeeping) {
    eng::KeyValueStore::get().setStringForKey("gameInfo", phoneExample());
    saved()->loadGameInfo();
    ASSERT_TRUE(saved()->hasGameSaveStatus());
    // These are all set away from the values expected after the clean, so each check below shows a
    // real reset.
    data()->setHasLoadVedioAds(true);
    data()->setReviveBeforeScore(300);
    data()->setReviveLaterAddScore(40);
    data()->setUseReviveTimes(2);
    data()->setChallengeFinish(true);
    // Moves the clock on from the time of the load, so the history time can equal the present only
    // if the clean restarted it.
    eng::WallClock::advanceBy(500);

    saved()->cleanGameInfo();
    EXPECT_FALSE(saved()->hasGameSaveStatus());
    EXPECT_EQ(saved()->getSavedGameScore(), 0);
    // After a clean the squares read 0, meaning empty, not the -1 of squares that a text left out.
    EXPECT_EQ(saved()->getSavedFileNum(0, 0), 0);
    EXPECT_TRUE(saved()->getSavedNextTypes().empty());
    EXPECT_TRUE(saved()->getSavedNextFileNums().empty());
    EXPECT_EQ(storedText(), "");
    EXPECT_FALSE(data()->getHasLoadVedioAds());
    EXPECT_EQ(data()->getReviveBeforeScore(), 0);
    EXPECT_EQ(data()->getReviveLaterAddScore(), 0);
    EXPECT_EQ(data()->getUseReviveTimes(), 0);
    EXPECT_FALSE(data()->getChallengeFinish());
    EXPECT_EQ(saved()->getHistoryTime(), static_cast<int>(eng::WallClock::now()));

    // A load of the now empty text leaves the discarded state alone.
    saved()->loadGameInfo();
    // The empty text has too few sections to be a game, so the load changes nothing and the old
    // game does not come back.
    EXPECT_FALSE(saved()->hasGameSaveStatus());
}

TEST_F(SavedGameTest, CleanInChallengeKeepsTheClassicGameAndOnlyRestartsTheClock) {
    eng::KeyValueStore::get().setStringForKey("gameInfo", phoneExample());
    saved()->loadGameInfo();
    // The mode is switched after the load, so a classic game is in memory while the clean runs in
    // challenge mode.
    data()->setGameMode(GameMode::DailyChallenge);
    data()->setUseReviveTimes(1);
    data()->setChallengeFinish(true);
    eng::WallClock::advanceBy(77);

    saved()->cleanGameInfo();
    EXPECT_TRUE(saved()->hasGameSaveStatus());
    EXPECT_EQ(saved()->getSavedGameScore(), 120);
    EXPECT_EQ(saved()->getSavedNextTypes().size(), 3u);
    EXPECT_EQ(storedText(), phoneExample());
    // The revive count survives here, unlike in classic mode, whereas the finish flag and the play
    // clock are reset in both modes.
    EXPECT_EQ(data()->getUseReviveTimes(), 1);
    EXPECT_FALSE(data()->getChallengeFinish());
    EXPECT_EQ(saved()->getHistoryTime(), static_cast<int>(eng::WallClock::now()));
}

TEST_F(SavedGameTest, LoadRestartsThePlayClockOnlyWhenItReadsAGame) {
    const int start = saved()->getHistoryTime();
    EXPECT_EQ(start, static_cast<int>(eng::WallClock::now()));
    eng::WallClock::advanceBy(60);
    saved()->loadGameInfo();  // nothing stored
    EXPECT_EQ(saved()->getHistoryTime(), start);
    // Score and board alone make two sections, one short of a game, so the clock must stay as it
    // was although some text is stored.
    eng::KeyValueStore::get().setStringForKey("gameInfo", "5;1&0");
    saved()->loadGameInfo();  // too short to be a game
    EXPECT_EQ(saved()->getHistoryTime(), start);
    eng::KeyValueStore::get().setStringForKey("gameInfo", phoneExample());
    saved()->loadGameInfo();
    // The clock moved on by 60 just once, before the two loads that read nothing; the full 60
    // appears only now that a game is read.
    EXPECT_EQ(saved()->getHistoryTime(), start + 60);
}

TEST_F(SavedGameTest, TutorialFlagIsReadAtCreationAndWrittenAtEveryCall) {
    // The fixture marked the tutorial done; a new holder reads that back.
    GameLayerData::destroyInstance();
    EXPECT_TRUE(saved()->getIsToturialGuided());
    // Written even when the value in memory does not change.
    eng::KeyValueStore::get().setBoolForKey("toturialGuided", false);
    // Memory already holds true while the store was changed to false behind its back. A setter
    // that skipped equal values would leave false there, and the next start would take the
    // tutorial as not done.
    saved()->setIsToturialGuided(true);
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey("toturialGuided", false));
    saved()->setIsToturialGuided(false);
    GameLayerData::destroyInstance();
    // The new holder can only know this from the store, so false was written as well, not just
    // kept in memory.
    EXPECT_FALSE(saved()->getIsToturialGuided());
}

TEST_F(SavedGameTest, FreshHolderStartsFromTheDescribedDefaults) {
    GameLayerData::destroyInstance();
    GameLayerData* d = saved();
    EXPECT_EQ(d->getGameBoard(), nullptr);
    EXPECT_EQ(d->getTouchBoard(), nullptr);
    EXPECT_EQ(d->getGameLayer(), nullptr);
    EXPECT_EQ(d->getTutorialStep(), 0);
    EXPECT_FALSE(d->getIsLoadingReplace());
    EXPECT_EQ(d->getSavedGameScore(), 0);
    EXPECT_FALSE(d->getIsGameOver());
    EXPECT_EQ(d->getRotateNum(), 0);
    EXPECT_EQ(d->getRotateCurStep(), 0);
    EXPECT_EQ(d->getCleanLine(), 0);
    EXPECT_EQ(d->getRotateBtnPos().x, 0.f);
    EXPECT_EQ(d->getAniStartPos().y, 0.f);
    EXPECT_EQ(d->getStarMoveAct(), nullptr);
    // The live list has its three empty slots from the start, so it can be indexed by slot at
    // once, while the saved tray lists stay empty until a game is loaded.
    EXPECT_EQ(d->getNextCellsVec(), std::vector<Cell*>(3, nullptr));
    EXPECT_TRUE(d->getSavedNextTypes().empty());
    EXPECT_FALSE(d->hasGameSaveStatus());
}

TEST_F(SavedGameTest, NextCellsVecKeepsSlotPlacesAndDropsStaleEntries) {
    Cell* a = trayPiece(0, 0);
    Cell* c = trayPiece(2, 1);
    // The null in the middle must stay; closing the gap would move `c` from slot 2 to slot 1.
    saved()->setNextCellsVec({a, nullptr, c});
    EXPECT_EQ(saved()->getNextCellsVec(), (std::vector<Cell*>{a, nullptr, c}));
    // A shorter list empties the slots it does not reach.
    saved()->setNextCellsVec({nullptr});
    // One entry was passed, yet three slots come back, and `c` is gone from slot 2 although the
    // new list did not mention that slot.
    EXPECT_EQ(saved()->getNextCellsVec(), std::vector<Cell*>(3, nullptr));
}

}  // namespace
