// Reading the saved classic game text: the phone's own texts, short and partial texts, and damaged
// texts, which must give the documented fallbacks and never crash.
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayerData.h"
#include "support/TestEnv.h"

namespace {

// Builds saved-game texts by hand, has GameLayerData parse them, and checks what its getters then
// return. A text holds up to five sections split by ';': score, 100 board squares, tray entries,
// game-over mark and rotate values. Squares and tray entries are split by commas, the parts inside
// them by '&', and star flags by apostrophes. This helper writes the board section, one given
// square and then 99 copies of another, so a test can spell out only the square it looks at. The
// tests share one GameLayerData object, and what a text leaves out keeps its earlier value there,
// so the order of setters and loads matters.
std::string board(const std::string& first, const std::string& rest = "0&0") {
    std::string text = first;
    for (int k = 1; k < 100; ++k) text += "," + rest;
    return text;
}

class GameInfoTextTest : public test::EngineTest {
protected:
    // Goes through the key-value store, so the real reading path runs. Tests keep the returned
    // pointer and read it again after a later load, which works because getIntance() hands out the
    // same object.
    GameLayerData* load(const std::string& text) {
        eng::KeyValueStore::get().setStringForKey("gameInfo", text);
        GameLayerData::getIntance()->loadGameInfo();
        return GameLayerData::getIntance();
    }
};

TEST_F(GameInfoTextTest, PhoneExampleReadsBackEveryField) {
    GameLayerData* d = load("120;" + board("5&0") + ";9&5&'0'1'0'0,-1&-1,0&2&'0,;0;1&4");
    EXPECT_EQ(d->getSavedGameScore(), 120);
    EXPECT_EQ(d->getSavedFileNum(0, 0), 5);
    EXPECT_FALSE(d->getSavedStar(0, 0));
    EXPECT_EQ(d->getSavedFileNum(9, 9), 0);
    EXPECT_EQ(d->getSavedNextTypes(), (std::vector<int>{9, -1, 0}));
    EXPECT_EQ(d->getSavedNextFileNums(), (std::vector<int>{5, -1, 2}));
    ASSERT_EQ(d->getSavedNextStars().size(), 3u);
    EXPECT_EQ(d->getSavedNextStars()[0], (std::vector<bool>{false, true, false, false}));
    // "-1&-1" has no star part, yet it stays in the list with an empty star list, so one index
    // means the same slot in all three lists.
    EXPECT_TRUE(d->getSavedNextStars()[1].empty());
    EXPECT_EQ(d->getSavedNextStars()[2], (std::vector<bool>{false}));
    EXPECT_FALSE(d->getIsGameOver());
    EXPECT_EQ(d->getRotateNum(), 1);
    EXPECT_EQ(d->getRotateCurStep(), 4);
    EXPECT_TRUE(d->hasGameSaveStatus());
}

TEST_F(GameInfoTextTest, BoardIsReadRowZeroFirstWithStarsAndMinusOneForMissingSquares) {
    // Square 37 is row 3, column 7; only 40 entries, so squares 40 to 99 are missing.
    std::string squares;
    for (int k = 0; k < 40; ++k) squares += (k ? "," : "") + std::string(k == 37 ? "6&1" : "0&0");
    GameLayerData* d = load("10;" + squares + ";;0");
    // Index = row * 10 + column. Read column first, (3, 7) would be square 73, which is missing,
    // and give -1.
    EXPECT_EQ(d->getSavedFileNum(3, 7), 6);
    EXPECT_TRUE(d->getSavedStar(3, 7));
    EXPECT_EQ(d->getSavedFileNum(1, 3), 0);
    // Square 39 is the last one present, and (4, 0) below is the first missing one.
    EXPECT_EQ(d->getSavedFileNum(3, 9), 0);
    EXPECT_EQ(d->getSavedFileNum(4, 0), -1);
    EXPECT_EQ(d->getSavedFileNum(9, 9), -1);
    EXPECT_FALSE(d->getSavedStar(9, 9));
    EXPECT_TRUE(d->hasGameSaveStatus());
}

struct Resumable {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string text;
    bool resumable;
};
// googletest finds this by argument type and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const Resumable& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class ResumableTest : public GameInfoTextTest, public testing::WithParamInterface<Resumable> {};

// Resuming needs a score above zero, at least one filled square and a zero mark. Each false case
// breaks exactly one of these, so a failure points at its rule.
TEST_P(ResumableTest, OnlyAScoredBoardWithoutGameOverMarkIsResumed) {
    EXPECT_EQ(load(GetParam().text)->hasGameSaveStatus(), GetParam().resumable);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResumableTest,
    testing::Values(Resumable{"EmptyBoard", "120;" + board("0&0") + ";;0", false},
                    Resumable{"NoScore", "0;" + board("4&1") + ";;0", false},
                    Resumable{"MinusOneSquaresAreEmpty", "50;" + board("-1&0", "-1&0") + ";;0", false},
                    Resumable{"SavedOnGameOver", "50;" + board("4&0") + ";;1", false},
                    Resumable{"SavedAfterRevive", "50;" + board("4&0") + ";;0", true},
                    Resumable{"AnyNonZeroMarkIsOver", "50;" + board("4&0") + ";;-2", false},
                    Resumable{"ScoreWithLeadingBlanks", "  \t 9;" + board("4&0") + ";;0", true}),
    [](const testing::TestParamInfo<Resumable>& i) { return std::string(i.param.name); });

TEST_F(GameInfoTextTest, ThreeSectionTextKeepsGameOverMarkAndRotateValues) {
    GameLayerData* d = GameLayerData::getIntance();
    // Set before loading, because the text ends after the tray section: a loader that reset absent
    // sections would lose these three values.
    d->setIsGameOver(true);
    d->setRotateNum(3);
    d->setRotateCurStep(2);
    load("80;" + board("2&1") + ";1&3&'1,");
    EXPECT_EQ(d->getSavedGameScore(), 80);
    EXPECT_EQ(d->getSavedFileNum(0, 0), 2);
    EXPECT_TRUE(d->getSavedStar(0, 0));
    EXPECT_EQ(d->getSavedNextTypes(), (std::vector<int>{1}));
    EXPECT_TRUE(d->getIsGameOver());
    EXPECT_EQ(d->getRotateNum(), 3);
    EXPECT_EQ(d->getRotateCurStep(), 2);
}

TEST_F(GameInfoTextTest, RotateSectionWithOneNumberChangesNothing) {
    GameLayerData* d = GameLayerData::getIntance();
    d->setRotateNum(3);
    d->setRotateCurStep(2);
    // A lone "5" is not taken even as the first value; the pair changes together or not at all.
    load("80;" + board("2&1") + ";;0;5");
    EXPECT_EQ(d->getRotateNum(), 3);
    EXPECT_EQ(d->getRotateCurStep(), 2);
    // With three numbers the first two count and the 9 is ignored.
    load("80;" + board("2&1") + ";;0;5&1&9");
    EXPECT_EQ(d->getRotateNum(), 5);
    EXPECT_EQ(d->getRotateCurStep(), 1);
}

TEST_F(GameInfoTextTest, TooShortTextsLeaveThePreviousSavedGame) {
    GameLayerData* d = load("120;" + board("5&0") + ";9&5&'0'1'0'0,;0;1&4");
    // Fewer than three sections rejects the whole text before anything is stored: the last one has
    // a valid score and board, but neither 999 nor the 3 gets through.
    for (const std::string& text : std::vector<std::string>{"", "999", "999;" + board("3&1")}) {
        load(text);
        EXPECT_EQ(d->getSavedGameScore(), 120) << text;
        EXPECT_EQ(d->getSavedFileNum(0, 0), 5) << text;
        EXPECT_EQ(d->getSavedNextTypes(), (std::vector<int>{9})) << text;
    }
}

TEST_F(GameInfoTextTest, TrayListsAreCutToTheSlotCount) {
    GameLayerData* d = load("10;" + board("1&0") + ";1&1,2&2&'1,3&3,4&4,5&5,;0;0&0");
    EXPECT_EQ(d->getSavedNextTypes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d->getSavedNextFileNums(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d->getSavedNextStars().size(), 3u);
    EXPECT_TRUE(logged("kept the first 3"));
}

TEST_F(GameInfoTextTest, TrayEntriesWithoutTwoPartsAreSkippedAndStarTextIsLenient) {
    // "7" has one part and is skipped; a star text without apostrophes is one flag; doubled
    // apostrophes give empty pieces that are skipped; "x" reads as 0.
    GameLayerData* d = load("10;" + board("1&0") + ";7,2&3&1,4&5&''1''0'x,6&7&,;0;0&0");
    // Skipping comes before the cut to three slots: four entries are written, and "6&7&" still
    // gets the last slot.
    EXPECT_EQ(d->getSavedNextTypes(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(d->getSavedNextFileNums(), (std::vector<int>{3, 5, 7}));
    ASSERT_EQ(d->getSavedNextStars().size(), 3u);
    EXPECT_EQ(d->getSavedNextStars()[0], (std::vector<bool>{true}));
    // "''1''0'x" splits into "1", "0" and "x" once the empty pieces are dropped, hence true,
    // false, false.
    EXPECT_EQ(d->getSavedNextStars()[1], (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(d->getSavedNextStars()[2].empty());
}

TEST_F(GameInfoTextTest, NumbersAreReadUpToTheFirstNonDigit) {
    GameLayerData* d = load(" 12abc;" + board(" 7x&1y", "&") + ";  3z&-1q,;1junk;4 &\t5");
    // Leading blanks and a minus sign are accepted too: "  3z&-1q" gives 3 and -1.
    EXPECT_EQ(d->getSavedGameScore(), 12);
    EXPECT_EQ(d->getSavedFileNum(0, 0), 7);
    EXPECT_TRUE(d->getSavedStar(0, 0));
    EXPECT_EQ(d->getSavedFileNum(0, 1), 0);  // "&": two empty pieces
    EXPECT_EQ(d->getSavedNextTypes(), (std::vector<int>{3}));
    EXPECT_EQ(d->getSavedNextFileNums(), (std::vector<int>{-1}));
    EXPECT_TRUE(d->getIsGameOver());
    EXPECT_EQ(d->getRotateNum(), 4);
    EXPECT_EQ(d->getRotateCurStep(), 5);
    // Numbers beyond the int range are clamped, not wrapped, and a score to the score range.
    load("99999999999999999999;" + board("1&0") + ";;0");
    EXPECT_EQ(d->getSavedGameScore(), GameData::kMaxScore);
}

// Damaged texts: each must load without crashing and leave every field in range of its rules.
class DamagedTextTest : public GameInfoTextTest, public testing::WithParamInterface<std::string> {};

// The three tray lists are read by the same slot index, so a damaged entry must be added to all of
// them or to none.
TEST_P(DamagedTextTest, LoadsWithoutCrashingAndKeepsTheTrayListsAligned) {
    GameLayerData* d = load(GetParam());
    const size_t n = d->getSavedNextTypes().size();
    EXPECT_LE(n, 3u);
    EXPECT_EQ(d->getSavedNextFileNums().size(), n);
    EXPECT_EQ(d->getSavedNextStars().size(), n);
    // The values don't matter here; each square must be readable however few entries the text had.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) (void)d->getSavedFileNum(r, c);
    d->hasGameSaveStatus();
}

// The board ends at character 403. Lengths 10 and 330 stop inside it, leaving two sections; 405
// leaves the tray as "9", one part only; 412 cuts the star list after '0'1.
std::string truncatedPhoneText(size_t len) {
    std::string text = "120;" + board("5&0") + ";9&5&'0'1'0'0,-1&-1,0&2&'0,;0;1&4";
    return text.substr(0, len);
}

// The text with zero bytes is given its length, 5, since a plain literal would end at the first
// zero.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedTextTest,
                         testing::Values(";", ";;", ";;;;;;;;", "&&&", ",,,;,,,;,,,", "'''", "-;-;-;-;-",
                                         "1;2;3", "1;&;&;&;&", "1;" + std::string(5000, ','),
                                         std::string("1;\0;\0", 5), "\xff\xfe;\x80;\x81;1;2&3",
                                         truncatedPhoneText(10), truncatedPhoneText(330),
                                         truncatedPhoneText(405), truncatedPhoneText(412),
                                         "1;1&1;-1&-1&'1'1'1'1'1'1'1'1'1'1'1'1,;0;-5&-7"));

}  // namespace
