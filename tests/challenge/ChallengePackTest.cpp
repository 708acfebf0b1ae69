// The shipped daily puzzles: one valid record for every day from 2021-01-01 to 2030-12-31, in order.
#include <gtest/gtest.h>

#include "ChallengeTestSupport.h"
#include "challenge/DailyChallengeMgr.h"
#include "engine/FileUtils.h"
#include "support/TestEnv.h"

namespace {

// Checks the built puzzle file twice: first its raw bytes, record by record against a walk through
// the calendar, then the result of loading it through the manager. SetUp points the file system at
// the built assets before it reads the bytes, and skips the tests when there are none.
class ChallengePackTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "no built asset pack";
        eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
        bytes = eng::FileUtils::get().getData("db/DailyChallenge.bin");
    }
    std::vector<unsigned char> bytes;
};

TEST_F(ChallengePackTest, EveryDayIsThereInOrderWithAPlayableBoard) {
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.size() % 208, 0u);
    // Counts days and records together, so a missing, repeated or misplaced record shows up as a
    // wrong date at its index.
    size_t i = 0;
    int iceByWeekday[7] = {}, daysByWeekday[7] = {};
    int weekday = 4;  // 2021-01-01 was a Friday (0 = Monday)
    for (int y = 2021; y <= 2030; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DailyChallengeMgr::getDaysInMonth(y, m);
                 ++d, ++i, weekday = (weekday + 1) % 7) {
                // Stops the test before the pointer below can run past the end of the data.
                ASSERT_LT(i * 208, bytes.size()) << y << "-" << m << "-" << d << " is missing";
                const unsigned char* r = bytes.data() + i * 208;
                // The lowest byte comes first: 202101 is stored as 75 15 03 00 in hexadecimal.
                const int mn = r[0] | (r[1] << 8) | (r[2] << 16) | (r[3] << 24);
                ASSERT_EQ(mn, y * 100 + m) << "record " << i;
                ASSERT_EQ(r[4], d) << "record " << i;
                // The cast restores the sign, so a negative target fails the check below and does
                // not pass as a large number.
                const int target = static_cast<int16_t>(r[206] | (r[207] << 8));
                EXPECT_GE(target, 100);
                int filled = 0;
                // A line starts as full and loses that mark at its first empty square. Square 37,
                // for example, counts for row 3 and column 7.
                bool rowFull[10], colFull[10];
                std::fill(rowFull, rowFull + 10, true);
                std::fill(colFull, colFull + 10, true);
                for (int k = 0; k < 100; ++k) {
                    const int colour = r[5 + k], level = r[105 + k];
                    ASSERT_LE(colour, 7);
                    ASSERT_LE(level, 9) << "a level must fit one digit of a saved game";
                    ASSERT_EQ(colour == 0, level == 0) << "square " << k << " of record " << i;
                    filled += colour ? 1 : 0;
                    // Level 1 is a plain filled square, so only levels from 2 up count as ice.
                    iceByWeekday[weekday] += level >= 2 ? 1 : 0;
                    rowFull[k / 10] = rowFull[k / 10] && colour;
                    colFull[k % 10] = colFull[k % 10] && colour;
                }
                ++daysByWeekday[weekday];
                EXPECT_GT(filled, 0);
                for (int k = 0; k < 10; ++k)
                    ASSERT_FALSE(rowFull[k] || colFull[k]) << "a full line in record " << i;
            }
    EXPECT_EQ(i * 208, bytes.size()) << "nothing after 2030-12-31";
    // Ice grows over the week: Sunday's boards carry more than Monday's.
    EXPECT_GT(iceByWeekday[6] * daysByWeekday[0], 3 * iceByWeekday[0] * daysByWeekday[6]);
}

TEST_F(ChallengePackTest, TheManagerReadsThePackWhole) {
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    bool finished = false;
    // The callback holds a reference to a local variable, so it must not be called after this test
    // has returned.
    mgr->setLoadFinishCallback([&] { finished = true; });
    mgr->setToday(2026, 12, 24);
    mgr->initData(DailyChallengeMgr::kDataFile);
    EXPECT_TRUE(finished);
    // Ten years of twelve months, each with its own list.
    EXPECT_EQ(mgr->getAllMonthChallengeInfosVec().size(), 120u);
    EXPECT_EQ(mgr->getTodayKey(), "2026,12,24");
    ASSERT_NE(mgr->getTodayChallengeInfo(), nullptr);
    EXPECT_GT(mgr->getTodayChallengeInfo()->score, 0);
    EXPECT_EQ(mgr->getMonthChallengeInfos(2024, 2).size(), 29u);
    EXPECT_FALSE(logged("short record"));
}

}  // namespace
