/*
 * Checks how piece types are drawn at random from a JSON configuration, from parsing through to
 * the three shipped files. The inline cases load text with initWithData and then ask for a draw by
 * weights, by score or by the force rules. Where the result depends on the random source,
 * seedForDraw has to run directly before the draw, with the sum of the weights as its range.
 * Several failures show only as a fallback or an empty list, so the cases also look for the
 * matching log line. A separate table runs the static configuration check, which reports a fault
 * by its place in the text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "board/generator/CellTypeMgr.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "support/TestEnv.h"

namespace {

// A generator instance of its own per test (the three game instances are process-wide).
class TestMgr : public BaseCellTypeMgr {
public:
    // This name starts the error line that the manager logs for an unusable file, and the test on
    // the named file and fault compares it.
    TestMgr() : BaseCellTypeMgr("TestMgr") {}
};

// Seeds the random source so that its next draw from [1, sum] is `r`.
void seedForDraw(int sum, int r) {
    // Tries seeds in turn until the first draw from the range gives r. That trial has used up the
    // draw, so the same seed is set again before returning. The sum must equal the total of the
    // weights under test, or the draw is made from another range and r means nothing.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        eng::Random::get().seed(seed);
        if (eng::Random::get().nextInt(1, sum) == r) {
            eng::Random::get().seed(seed);
            return;
        }
    }
    // FAIL leaves only this helper, so the calling test would carry on with the last seed tried,
    // but it is marked as failed.
    FAIL() << "no seed gives " << r;
}

class CellTypeMgrTest : public test::EngineTest {
protected:
    TestMgr mgr;
};

TEST_F(CellTypeMgrTest, WeightedChoiceWalksTheWeights) {
    mgr.initWithData(R"({"id_groups": [[0], [1], [2]]})");
    seedForDraw(4, 2);  // weights 1, 0, 3: r = 2 > 1 -> 1; 0 < 1 -> 1; 1 <= 3 -> group 2
    EXPECT_EQ(mgr.getRandomIds({1, 0, 3}), std::vector<int>{2});
    // rand_weight is what remains of the draw once the groups before the chosen one are taken off:
    // 2 - 1 - 0 = 1, which is within the 3 of group 2.
    EXPECT_TRUE(logged("BaseCellTypeMgr::getRandomIds rand_weight:1, toindex:2"));
    // A draw equal to a weight still belongs to that group: 1 <= 1 picks group 0. Draws 2 to 4 go
    // to group 2, and group 1 with weight 0 gets none.
    seedForDraw(4, 1);
    EXPECT_EQ(mgr.getRandomIds({1, 0, 3}), std::vector<int>{0});
}

TEST_F(CellTypeMgrTest, MissingGroupIsSkippedWithConfigErrorAndEmptyGroupsToo) {
    mgr.initWithData(R"({"id_groups": [[], [5]]})");
    seedForDraw(3, 1);
    // r = 1 lands on group 0 (empty: skipped), then group 1.
    EXPECT_EQ(mgr.getRandomIds({1, 1, 1}), std::vector<int>{5});
    EXPECT_TRUE(logged("group 0 is empty"));
    // The range is 3 because the weight of the group that does not exist counts in the sum as
    // well. Drawing 3 lands on that group, and the caller gets an empty list.
    seedForDraw(3, 3);
    EXPECT_TRUE(mgr.getRandomIds({1, 1, 1}).empty()) << "group 2 does not exist";
    EXPECT_TRUE(logged("config error !!!"));
}

TEST_F(CellTypeMgrTest, ZeroSumWeightsDrawNothingInsteadOfDividingByZero) {
    mgr.initWithData(R"({"id_groups": [[0], [1]],
                         "levels": [{"min": 0, "max": -1, "group_weights": [0, 0]}]})");
    // An all-zero list and an empty list both sum to 0. The outcome does not depend on the random
    // source, so no seed is set.
    EXPECT_TRUE(mgr.getRandomIds({0, 0}).empty());
    EXPECT_TRUE(mgr.getRandomIds({}).empty());
    EXPECT_TRUE(logged("weights sum to 0"));
    // Score 100 lies in the open-ended level, but both its weights are 0, so the level draws
    // nothing and the fallback answers.
    EXPECT_EQ(mgr.getCanRandomIds(100), std::vector<int>{0}) << "falls back to group 0";
}

TEST_F(CellTypeMgrTest, LevelMaxIsInclusiveAndALaterLevelIsReachedOnlyWhenTheFirstDrawsNothing) {
    // Each weight list has a single non-zero weight, so the result is the same for any draw and
    // needs no seed. Two levels start at 101: the 5 in the first of them stands for group 3 while
    // the groups end at 2, so the search goes on to the level after it.
    mgr.initWithData(R"({"id_groups": [[10], [11], [12]],
        "levels": [{"min": 0, "max": 100, "group_weights": [1]},
                   {"min": 101, "max": 200, "group_weights": [0, 0, 0, 5]},
                   {"min": 101, "max": -1, "group_weights": [0, 1]}]})");
    EXPECT_EQ(mgr.getCanRandomIds(100), std::vector<int>{10});
    EXPECT_EQ(mgr.getCanRandomIds(101), std::vector<int>{11})
        << "the first 101 level points at a missing group";
    // 999999 is above the 200 of the second level, so the third level, open-ended through its max
    // of -1, is the one that covers it.
    EXPECT_EQ(mgr.getCanRandomIds(999999), std::vector<int>{11});
    // The line shows five weights, and places past the end of the level's list print as -1.
    EXPECT_TRUE(
        logged("BaseCellTypeMgr.getCanRandomIds cur_score:100, range:(0, 100), weights(1, -1, -1 ,-1, -1)"));
}

struct ForceCase {
    bool adsReady;
    // Passed to getForceRandomIds in this order. An is_all rule compares already + fresh with its
    // range, the other kind compares fresh alone. reviveLeft is 2 before the first revive and 1
    // after it.
    int already, fresh, reviveLeft;
    bool applies;
    const char* why;
};

class ForceRules : public CellTypeMgrTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceRules, ApplyOnlyUnderTheirConditions) {
    mgr.initWithData(R"({"id_groups": [[0], [7], [9]], "force": [
        {"desc": "after revive", "need_revive": true, "min": 0, "max": 100, "group_weights": [0, 1]},
        {"desc": "video", "is_all": true, "need_revive_times": 1, "min": 1000, "max": -1, "group_weights": [0, 0, 1]}]})");
    const ForceCase& c = GetParam();
    // Whether a video is ready is state of the manager and not an argument of the query, so it is
    // set first.
    mgr.setAdsLoadState(c.adsReady);
    // Both rules put their only non-zero weight on a group that exists, so a rule that applies
    // cannot come back empty by chance of the draw.
    EXPECT_EQ(!mgr.getForceRandomIds(c.already, c.fresh, c.reviveLeft).empty(), c.applies) << c.why;
}

// The last four cases keep fresh above 100, the max of the need_revive rule, so the video rule
// alone decides them. With 900 and 150 the total of 1050 is in range, which leaves the missing
// revive as the only reason for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceRules,
    ::testing::Values(ForceCase{false, 500, 50, 2, false,
                                "need_revive never applies before the first revive"},
                      ForceCase{false, 500, 50, 1, true, "after one revive, 50 new points"},
                      ForceCase{false, 500, 150, 1, false, "past the rule's max"},
                      ForceCase{false, 900, 200, 1, false, "is_all ignored without a video"},
                      ForceCase{true, 900, 200, 1, true, "is_all sums both scores: 1100"},
                      ForceCase{true, 900, 150, 0, false, "the video rule needs one revive left"},
                      ForceCase{true, 700, 200, 2, false, "900 in all is below 1000"}));

TEST_F(CellTypeMgrTest, ParsingSkipsWrongElementsAndKeepsOrder) {
    mgr.initWithData(R"({"version": 7, "star_rate": 0.25,
        "id_groups": [[1, 2.9, "x"], "not a group", [3]],
        "levels": [5, {"min": 10, "max": 20, "group_weights": [1, "a", 2, -4]}],
        "force": [{"desc": "d", "need_revive": true, "need_revive_times": 1, "is_all": true,
                   "min": 1, "max": 2, "group_weights": [3]}, "nope"]})");
    ASSERT_EQ(mgr.getIdGroups().size(), 2u);
    // A real number is cut to its whole part, 2.9 to 2, while a string is dropped.
    EXPECT_EQ(mgr.getIdGroups()[0], (std::vector<int>{1, 2}));
    // The string between the two arrays takes up no index, so [3] becomes group 1.
    EXPECT_EQ(mgr.getIdGroups()[1], (std::vector<int>{3}));
    ASSERT_EQ(mgr.getLevels().size(), 1u);
    // From [1, "a", 2, -4] the string is dropped and the 2 moves up a place, while the negative
    // weight stays in the list as 0.
    EXPECT_EQ(mgr.getLevels()[0].weights, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(logged("negative weight -4"));
    ASSERT_EQ(mgr.getForces().size(), 1u);
    EXPECT_TRUE(mgr.getForces()[0].need_revive);
    EXPECT_EQ(mgr.getForces()[0].need_revive_times, 1);
    EXPECT_FLOAT_EQ(mgr.getStarRate(), 0.25f);
    EXPECT_EQ(mgr.getVersion(), 7);
}

TEST_F(CellTypeMgrTest, BadTextChangesNothingAndMissingFilesDrawSingleSquares) {
    mgr.initWithData(R"({"id_groups": [[4]]})");
    mgr.initWithData("{ not json");
    mgr.initWithData("[1, 2]");
    // Neither text that fails to parse nor a root that is an array clears what an earlier call
    // loaded.
    EXPECT_EQ(mgr.getIdGroups().size(), 1u);
    EXPECT_TRUE(logged("is not JSON"));

    // A manager that was given no configuration still has to answer a draw, here with the single
    // id 0.
    TestMgr fresh;
    EXPECT_EQ(fresh.getCanRandomIds(0), std::vector<int>{0});
    EXPECT_TRUE(logged("BaseCellTypeMgr:getCanRandomIds error!!!!!!!"));

    int called = 0;
    // Set before init because the callback runs within that call: the count is 1 straight
    // afterwards. A file that cannot be found still ends in the loaded state, so whoever waits for
    // the callback is not left hanging.
    fresh.setLoadFinishCallback([&] { ++called; });
    fresh.init("db/does_not_exist.json");
    EXPECT_TRUE(fresh.getIsLoaded());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(fresh.getCanRandomIds(0), std::vector<int>{0});
}

// The shipped configurations: every id a real piece type, every weight list drawable, every score
// from 0 up covered by a level.
class ShippedConfig : public CellTypeMgrTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedConfig, IsCompleteAndDrawable) {
    // Points the file lookup at the assets folder of the source tree, where the parameter paths
    // such as db/types_v1.json are found.
    eng::FileUtils::get().setAssetRoots({std::string(CORVANTA_SOURCE_DIR) + "/assets"});
    mgr.init(GetParam());
    ASSERT_FALSE(mgr.getIdGroups().empty()) << GetParam();
    for (const auto& g : mgr.getIdGroups()) {
        EXPECT_FALSE(g.empty());
        for (int id : g) EXPECT_TRUE(id >= 0 && id <= 39) << id;
    }
    std::set<int> seen;
    for (const auto& g : mgr.getIdGroups()) seen.insert(g.begin(), g.end());
    // The set counts an id once even if several groups hold it. As the ids lie between 0 and 39, a
    // size of 40 means that none is left out.
    EXPECT_EQ(seen.size(), 40u) << "every piece type can appear";
    // The min that the next level must have, starting at score 0. A level from 0 to 99 sets it to
    // 100, so both a gap and an overlap fail.
    int next = 0;
    for (const LevelInfo& lv : mgr.getLevels()) {
        EXPECT_EQ(lv.min, next) << "levels are contiguous";
        EXPECT_EQ(lv.weights.size(), mgr.getIdGroups().size());
        next = lv.max + 1;
        // -1 stands for no upper limit, so there is no next min to derive from it.
        if (lv.max == -1)
            break;
    }
    EXPECT_EQ(mgr.getLevels().back().max, -1) << "the last level is open-ended";
    for (int score : {0, 499, 500, 5000, 250000}) EXPECT_FALSE(mgr.getCanRandomIds(score).empty());
    // A level that points at a missing group or has no weight can be hidden by a fallback that
    // still returns ids, so the log is checked as well.
    EXPECT_FALSE(logged("config error"));
    EXPECT_FALSE(logged("sum to 0"));
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedConfig,
                         ::testing::Values("db/types_v1.json", "db/typesChallenge.json",
                                           "db/typesActivity.json"));

}  // namespace

namespace {

// What the draws need of a configuration; each case names the fault the check must report.
struct ShapeCase {
    // Also used as the suffix of the generated test name, so it may hold only letters and digits
    // and must differ from case to case.
    const char* name;
    const char* text;
    // Searched for as a part of the error text, so the wording around it is free to change.
    const char* fault;  // empty: the configuration is usable
};
// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigurationShape : public CellTypeMgrTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ConfigurationShape, IsCheckedWithThePlaceOfTheFault) {
    std::string error;
    const bool ok = BaseCellTypeMgr::checkConfiguration(GetParam().text, error);
    if (!*GetParam().fault) {
        EXPECT_TRUE(ok) << error;
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
    }
}

const char* const kLevel = R"("levels":[{"min":0,"max":-1,"group_weights":[1,2]}])";

// The usable case also fixes two allowances: a force rule may have weights that are all 0, which
// is refused for a level, and a max of -1 is not taken as lying below min.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationShape,
    ::testing::Values(
        ShapeCase{
            "Usable",
            R"({"version":1,"id_groups":[[0,1],[39]],"levels":[{"min":0,"max":99,"group_weights":[1,0]},{"min":100,"max":-1,"group_weights":[0,3]}],"force":[{"desc":"x","need_revive":true,"need_revive_times":1,"is_all":false,"min":0,"max":50,"group_weights":[0,0]}],"star_rate":0.1})",
            ""},
        ShapeCase{"NotJson", "{", "not JSON"}, ShapeCase{"NotAnObject", "[1]", "not a JSON object"},
        ShapeCase{"GroupsAsAnObject", R"({"id_groups":{"a":[1]},"levels":[]})", "id_groups"},
        ShapeCase{"NoGroups", R"({"levels":[{"min":0,"max":-1,"group_weights":[1]}]})", "id_groups"},
        ShapeCase{"EmptyGroup", R"({"id_groups":[[0],[]],"levels":[]})", "id_groups[1]"},
        ShapeCase{"NotAPieceType", R"({"id_groups":[[0,40]],"levels":[]})", "piece type"},
        ShapeCase{"NoLevels", R"({"id_groups":[[0]]})", "levels"},
        ShapeCase{"LevelsAsAnObject", R"({"id_groups":[[0]],"levels":{"min":0}})", "levels"},
        ShapeCase{"LevelWithoutMax", R"({"id_groups":[[0]],"levels":[{"min":0,"group_weights":[1]}]})",
                  "levels[0].max"},
        ShapeCase{"MaxBelowMin", R"({"id_groups":[[0]],"levels":[{"min":5,"max":2,"group_weights":[1]}]})",
                  "below min"},
        ShapeCase{"RealWeight", R"({"id_groups":[[0]],"levels":[{"min":0,"max":-1,"group_weights":[1.5]}]})",
                  "group_weights[0]"},
        ShapeCase{"NegativeWeight",
                  R"({"id_groups":[[0]],"levels":[{"min":0,"max":-1,"group_weights":[-1,2]}]})", "negative"},
        ShapeCase{"WeightsSumToZero",
                  R"({"id_groups":[[0]],"levels":[{"min":0,"max":-1,"group_weights":[0]}]})", "add up to 0"},
        ShapeCase{"WeightForAMissingGroup",
                  R"({"id_groups":[[0]],"levels":[{"min":0,"max":-1,"group_weights":[1,1]}]})", "group 1"},
        ShapeCase{"ScoreZeroUncovered",
                  R"({"id_groups":[[0]],"levels":[{"min":10,"max":-1,"group_weights":[1]}]})", "score 0"},
        ShapeCase{"ForceNotAnArray",
                  R"({"id_groups":[[0],[1]],"levels":[{"min":0,"max":-1,"group_weights":[1,2]}],"force":{}})",
                  "force"},
        ShapeCase{
            "ForceFlagNotBool",
            R"({"id_groups":[[0],[1]],"levels":[{"min":0,"max":-1,"group_weights":[1,2]}],"force":[{"min":0,"max":1,"group_weights":[1],"is_all":1}]})",
            "force[0].is_all"},
        ShapeCase{
            "StarRateOutOfRange",
            R"({"id_groups":[[0],[1]],"levels":[{"min":0,"max":-1,"group_weights":[1,2]}],"star_rate":2})",
            "star_rate"}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

// A broken file is read again at every refill; it is reported once, not once per refill.
TEST_F(CellTypeMgrTest, ABrokenConfigurationIsReportedOnceHoweverOftenItIsDrawnFrom) {
    eng::FileUtils::get().setAssetRoots({dataDir()});
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // init reads it. absent.json is deliberately not written, to cover a file that cannot be read.
    std::ofstream(dataDir() + "/broken.json") << R"({"id_groups": {"a": [1]}, "levels": 3})";
    for (const char* file : {"broken.json", "absent.json"}) {
        TestMgr m;
        m.init(file);
        // Drops what the first init logged. From here on, a second init and twenty draws must add
        // no line with the file's name.
        clearLog();
        m.init(file);
        for (int refill = 0; refill < 20; ++refill)
            EXPECT_EQ(m.getCanRandomIds(refill * 100), std::vector<int>{0});
        int lines = 0;
        for (const auto& l : logLines()) lines += l.find(file) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 0) << file << ": reported at the first read only";
    }
}

TEST_F(CellTypeMgrTest, ABrokenConfigurationIsAnErrorNamingTheFileAndTheFault) {
    eng::FileUtils::get().setAssetRoots({dataDir()});
    // Only group 0 exists, so the weight at index 1 has nothing to refer to, and the message has
    // to give that index.
    std::ofstream(dataDir() + "/broken.json")
        << R"({"id_groups": [[0]], "levels": [{"min": 0, "max": -1, "group_weights": [0, 5]}]})";
    TestMgr m;
    m.init("broken.json");
    EXPECT_TRUE(
        logged("error: TestMgr: piece configuration broken.json is unusable (levels[0].group_weights[1] "
               "weighs group 1, which does not exist)"));
}

}  // namespace

namespace {

TEST_F(CellTypeMgrTest, ANumberPastTheIntRangeIsNoPieceTypeAndIsSkipped) {
    // Converting a double outside the int range to int is undefined in C++, so such a number has
    // to be dropped before the conversion. 2.9 is in range and is still cut to 2.
    mgr.initWithData(R"({"id_groups": [[1, 1e300, -1e300, 2.9, 3]]})");
    ASSERT_EQ(mgr.getIdGroups().size(), 1u);
    EXPECT_EQ(mgr.getIdGroups()[0], (std::vector<int>{1, 2, 3}));
}

}  // namespace
