// Reading the daily puzzles: the record layout, short and missing files, the today clamp, month gaps
// and the date helpers.
#include <gtest/gtest.h>

#include "ChallengeTestSupport.h"
#include "challenge/DailyChallengeMgr.h"
#include "support/TestEnv.h"

namespace {

using challenge_test::Rec;

// Feeds small hand-built puzzle records to the shared manager and checks the calendar that comes
// out. A loading test sets today's date first, because the load clamps that date to the last
// record and fills empty months up to it. The bytes then go in through a file or directly, and the
// results are read back by date key, by month or through the selected month. The counter shows how
// often loading reported its end.
class ChallengeDataTest : public test::EngineTest {
protected:
    DailyChallengeMgr* mgr() { return DailyChallengeMgr::getInstance(); }
    int callbacks = 0;
    void SetUp() override {
        test::EngineTest::SetUp();
        // The callback captures this fixture, so it is valid only while the current test object
        // lives. Setting it in every SetUp points the shared manager at the running test's
        // counter.
        mgr()->setLoadFinishCallback([this] { ++callbacks; });
    }
    // Uses one fixed name in the test's data directory, so a second call in a test overwrites the
    // first file. An empty vector still creates a file, of zero bytes, which differs from a
    // missing one.
    std::string fixture(const std::vector<unsigned char>& bytes) {
        const std::string path = dataDir() + "/DailyChallenge.bin";
        challenge_test::writeFile(path, bytes);
        return path;
    }
};

TEST_F(ChallengeDataTest, RecordsAreReadAsLaidOutAndAShortLastRecordIsIgnored) {
    std::vector<unsigned char> bytes =
        challenge_test::records({{2022, 5, 18, 1200, 3}, {2022, 5, 19, -2, 0}, {2022, 5, 20, 32000, 7}});
    // The three whole records take 624 bytes, so the file has 724, which is 3 * 208 + 100. The
    // remainder of 100 is the number expected in the log.
    bytes.insert(bytes.end(), 100, 0x11);  // a cut-off fourth record
    mgr()->setToday(2022, 5, 25);
    mgr()->initData(fixture(bytes));

    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(logged("short record of 100 bytes"));
    const ChallengeInfo* a = mgr()->getChallengeInfo("2022,5,18");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->dateKey, "2022,5,18");
    EXPECT_EQ(a->score, 1200);
    ASSERT_EQ(a->colours.size(), 100u);
    ASSERT_EQ(a->levels.size(), 100u);
    // The support code colours only the first row, so square 9 is the last with colour 3 and
    // square 10 is empty. Levels there repeat 1, 2, 3, which gives square 2 level 3.
    EXPECT_EQ(a->colours[0], 3);
    EXPECT_EQ(a->colours[9], 3);
    EXPECT_EQ(a->colours[10], 0);
    EXPECT_EQ(a->levels[0], 1);
    EXPECT_EQ(a->levels[2], 3);
    EXPECT_EQ(a->levels[99], 0) << "the reserved byte after the levels is not a level";
    // A record has no bytes for stars, so a day read from the data gets a full list of 100 zeros.
    EXPECT_EQ(std::count(a->stars.begin(), a->stars.end(), 0), 100);
    // The target is stored as the bytes FE FF. Read without a sign it would be 65534.
    EXPECT_EQ(mgr()->getChallengeInfo("2022,5,19")->score, -2) << "the target is signed";
    EXPECT_EQ(mgr()->getChallengeInfo("2022,5,20")->score, 32000);
    EXPECT_EQ(mgr()->getChallengeInfo("2022,5,21"), nullptr);
    EXPECT_EQ(mgr()->getMonthChallengeInfos(2022, 5).size(), 3u);
    // Today was set to the 25th, after the last record, so the load moved it back to the 20th.
    EXPECT_EQ(mgr()->getTodayKey(), "2022,5,20");
    EXPECT_EQ(mgr()->getTodayChallengeInfo(), mgr()->getChallengeInfo("2022,5,20"));
}

TEST_F(ChallengeDataTest, MissingOrEmptyFileKeepsAnEmptyCalendarAndStillFinishesLoading) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        // Both traces are reset in each round. Otherwise the empty-file round would count two
        // callbacks, and its log check could pass on the message of the missing-file round.
        callbacks = 0;
        clearLog();
        mgr()->setToday(2025, 12, 23);
        const std::string path = missing ? dataDir() + "/nowhere.bin" : fixture({});
        mgr()->initData(path);
        EXPECT_EQ(callbacks, 1) << "the splash waits for this callback";
        EXPECT_TRUE(logged("is missing or empty"));
        EXPECT_TRUE(mgr()->getAllMonthChallengeInfosVec().empty());
        EXPECT_EQ(mgr()->getTodayChallengeInfo(), nullptr);
        // With no records there is no last date to clamp to, so the date that was set stays.
        EXPECT_EQ(mgr()->getTodayKey(), "2025,12,23");
    }
}

TEST_F(ChallengeDataTest, ALaterRecordOfTheSameDateReplacesTheEarlierOne) {
    mgr()->setToday(2021, 1, 31);
    mgr()->initDataFromBytes(challenge_test::records({{2021, 1, 3, 500, 1}, {2021, 1, 3, 900, 2}}));
    ASSERT_NE(mgr()->getChallengeInfo("2021,1,3"), nullptr);
    EXPECT_EQ(mgr()->getChallengeInfo("2021,1,3")->score, 900);
    // The colour is checked as well as the target, to show that the board is replaced along with
    // the score.
    EXPECT_EQ(mgr()->getChallengeInfo("2021,1,3")->colours[0], 2);
}

TEST_F(ChallengeDataTest, RecordsWithNoSuchDateAreSkipped) {
    mgr()->setToday(2021, 4, 30);
    // Only the first record has a real date. The others fail on month 13, on 31 April, on day 0
    // and on 29 February in a year that is not a leap year, which makes the four counted in the
    // log.
    mgr()->initDataFromBytes(challenge_test::records(
        {{2021, 4, 1, 100}, {2021, 13, 1, 100}, {2021, 4, 31, 100}, {2021, 4, 0, 100}, {2021, 2, 29, 100}}));
    EXPECT_EQ(mgr()->getMonthChallengeInfos(2021, 4).size(), 1u);
    EXPECT_EQ(mgr()->getChallengeInfo("2021,2,29"), nullptr);
    EXPECT_TRUE(logged("4 records with no such date were skipped"));
}

TEST_F(ChallengeDataTest, IceDeeperThanASavedGameCanHoldIsReadAsNineLayers) {
    std::vector<unsigned char> bytes = challenge_test::records({{2021, 4, 1, 100, 3}});
    const int levels[] = {9, 10, 12, 200};  // squares 0..3 of the first row
    // The levels start at byte 105, after four bytes of year and month, one of day and 100 of
    // colours.
    for (int c = 0; c < 4; ++c) bytes[105 + c] = static_cast<unsigned char>(levels[c]);
    mgr()->setToday(2021, 4, 30);
    mgr()->initDataFromBytes(bytes);
    const ChallengeInfo* day = mgr()->getChallengeInfo("2021,4,1");
    ASSERT_NE(day, nullptr);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(day->levels[static_cast<size_t>(c)], 9) << c;
    EXPECT_EQ(day->levels[4], bytes[109]) << "levels of 9 and below stay";
    EXPECT_TRUE(logged("3 squares with a level above 9 were read as 9"));
    // Written into a saved game and read back, every square keeps its ice.
    ChallengeInfo game = *day;
    // In a saved square the last digit is the level and the digits before it are the colour.
    // Colour 3 with level 12 would give 312, which reads back as colour 31 and level 2, so a level
    // has to fit one digit.
    const auto back =
        DailyChallengeMgr::parseGameChallengeInfos(DailyChallengeMgr::encodeGameChallengeInfo(game));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.begin()->second.levels, day->levels);
}

struct ClampCase {
    int y, m, d;
    const char* today;
};

TEST_F(ChallengeDataTest, TodayIsClampedToTheLastRecord) {
    // The data ends on 2022-05-20.
    const ClampCase cases[] = {{2022, 7, 2, "2022,5,20"},    {2022, 5, 10, "2022,5,10"},
                               {2022, 5, 25, "2022,5,20"},   {2023, 1, 1, "2022,5,20"},
                               {2021, 12, 31, "2021,12,31"}, {2022, 4, 30, "2022,4,30"}};
    // Dates after 2022-05-20 move back to it. Earlier ones stay, even those before the first
    // record, such as 2021-12-31.
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.today);
        mgr()->setToday(c.y, c.m, c.d);
        // A year that cannot be right is planted here, so the checks below pass only if the load
        // itself sets the selection to the clamped today.
        mgr()->setSelYear(1999);
        mgr()->initDataFromBytes(challenge_test::records({{2022, 5, 19, 100}, {2022, 5, 20, 100}}));
        EXPECT_EQ(mgr()->getTodayKey(), c.today);
        EXPECT_EQ(mgr()->getSelYear(), mgr()->getTodayYear());
        EXPECT_EQ(mgr()->getSelMonth(), mgr()->getTodayMonth());
    }
}

TEST_F(ChallengeDataTest, MonthsWithoutRecordsUpToTodayAreFilledWithEmptyDays) {
    mgr()->setToday(2021, 3, 15);
    mgr()->initDataFromBytes(challenge_test::records({{2021, 1, 1, 100, 1}, {2021, 3, 15, 100, 1}}));
    const auto feb = mgr()->getMonthChallengeInfos(2021, 2);
    ASSERT_EQ(feb.size(), 28u);
    for (size_t i = 0; i < feb.size(); ++i) {
        EXPECT_EQ(feb[i]->dateKey, "2021,2," + std::to_string(i + 1));
        EXPECT_EQ(feb[i]->score, 0);
        // A filled day has no squares at all, unlike a record's 100, so code must check for an
        // empty list before it indexes the board.
        EXPECT_TRUE(feb[i]->levels.empty());
    }
    EXPECT_EQ(mgr()->getMonthChallengeInfos(2021, 1).size(), 1u) << "a month with records is not filled";
    EXPECT_TRUE(mgr()->getMonthChallengeInfos(2021, 4).empty()) << "nothing after today's month";
}

TEST_F(ChallengeDataTest, DateKeysAndMonthLengths) {
    EXPECT_EQ(DailyChallengeMgr::makeDateKey(2021, 3, 5), "2021,3,5");
    // The first number is year * 100 + month, and the second is the day.
    EXPECT_EQ(DailyChallengeMgr::getDateKey("2021,3,15"), std::make_pair(202103, 15));
    EXPECT_EQ(DailyChallengeMgr::getDateKey(2030, 12, 31), std::make_pair(203012, 31));
    // Text with too few or too many parts, without numbers or with another separator gives the
    // pair 0, 0 and not a partly read date.
    for (const char* bad : {"", "2021,3", "2021,3,15,1", "a,b,c", "2021;3;15"})
        EXPECT_EQ(DailyChallengeMgr::getDateKey(bad), std::make_pair(0, 0)) << bad;
    // 2100 is divisible by 100 but not by 400, so it is no leap year, while 2000 is one. A month
    // outside the year has 0 days.
    const int lengths[][3] = {{2024, 2, 29}, {2100, 2, 28},  {2000, 2, 29}, {2023, 2, 28},
                              {2021, 4, 30}, {2021, 12, 31}, {2021, 13, 0}};
    for (const auto& l : lengths)
        EXPECT_EQ(DailyChallengeMgr::getDaysInMonth(l[0], l[1]), l[2]) << l[0] << "-" << l[1];
}

TEST_F(ChallengeDataTest, TheSelectionMovesAcrossYears) {
    mgr()->setToday(2022, 2, 10);
    mgr()->initDataFromBytes(
        challenge_test::records({{2021, 12, 1, 100}, {2022, 2, 1, 100}, {2022, 2, 10, 100}}));
    mgr()->setSelYear(2022);
    mgr()->setSelMonth(1);
    // The lists come in the order previous, selected and next month: December 2021, January 2022
    // and February 2022.
    const auto vec = mgr()->getMonthChallengeInfosVec();
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_EQ(vec[0].size(), 1u);
    EXPECT_EQ(vec[1].size(), 31u) << "January has no records: filled";
    EXPECT_EQ(vec[2].size(), 2u);
    EXPECT_EQ(mgr()->getSelMonth(), 1) << "the three lists do not move the selection";
    EXPECT_EQ(mgr()->getPreviousMonthChallengeInfos(true).size(), 1u);
    EXPECT_EQ(mgr()->getSelYear(), 2021);
    EXPECT_EQ(mgr()->getSelMonth(), 12);
    // With false the next month is only looked at: January's 31 days come back while the selection
    // stays on December.
    EXPECT_EQ(mgr()->getNextMonthChallengeInfos(false).size(), 31u);
    EXPECT_EQ(mgr()->getSelMonth(), 12);
    // Two steps lead from December 2021 over January to February 2022.
    mgr()->getNextMonthChallengeInfos(true);
    mgr()->getNextMonthChallengeInfos(true);
    EXPECT_EQ(mgr()->getSelMonth(), 2);
    EXPECT_EQ(mgr()->getCurrentMonthChallengeInfos(false).size(), 2u);
    mgr()->setSelMonth(5);
    // With true the selection leaves May, which has no data, and returns to today's month.
    EXPECT_EQ(mgr()->getCurrentMonthChallengeInfos(true).size(), 2u);
    EXPECT_EQ(mgr()->getSelMonth(), 2);
}

}  // namespace
