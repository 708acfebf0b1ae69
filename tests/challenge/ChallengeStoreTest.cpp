// The daily challenge's stored texts: won days, per-day saved games and the month cups; and the
// challenge piece configuration following the score.
#include <gtest/gtest.h>

#include "board/generator/ChallengeCellTypeMgr.h"
#include "challenge/DailyChallengeMgr.h"
#include "engine/KeyValueStore.h"
#include "support/TestEnv.h"

namespace {

// Covers what the manager keeps in the key-value store: the states of days, unfinished games and
// month cups. The tests write through the manager or put text straight into the store, then
// rebuild the manager so that the values they check have to come from the stored text. Parsing a
// saved game and naming a cup are also tested directly, without the store. The last test stands
// apart and checks which piece ids the challenge configuration forces at a given score.
class ChallengeStoreTest : public test::EngineTest {
protected:
    DailyChallengeMgr* mgr() { return DailyChallengeMgr::getInstance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::get(); }
    // A fresh manager that reads the store again, as at the next start.
    DailyChallengeMgr* restart() {
        // Destroying the manager drops its state in memory, so later answers must come from the
        // store. Pointers obtained from the old manager must not be used after this call.
        DailyChallengeMgr::destroyInstance();
        DailyChallengeMgr* m = DailyChallengeMgr::getInstance();
        m->loadAchievementInfos();
        m->loadGameChallengeInfos();
        return m;
    }
};

TEST_F(ChallengeStoreTest, WonDaysAreReadFromTheirTextAndRewrittenOnChange) {
    // Parts are split at | and hold a date and a state joined by &. State 1 is a won day, 2 is
    // played but not won, and 0 is the same as no entry. That leaves two won days and three played
    // ones.
    store().setStringForKey("challenge_states",
                            "2021,3,15&1|2021,3,16&1|2021,3,17|junk&&|2021,3,18&0|2021,3,19&2");
    DailyChallengeMgr* m = restart();
    EXPECT_EQ(m->getChallengeState("2021,3,15"), 1);
    EXPECT_EQ(m->getChallengeState("2021,3,16"), 1);
    EXPECT_EQ(m->getChallengeState("2021,3,17"), 0) << "a part without & is ignored";
    EXPECT_EQ(m->getChallengeState("2021,3,18"), 0);
    EXPECT_EQ(m->getChallengeState("1999,1,1"), 0);
    EXPECT_EQ(m->getFinishChallengeCount(), 2);
    EXPECT_EQ(m->getPlayedChallengeCount(), 3) << "a day in any state but 0 was played";

    m->setChallengeState("2022,1,2", 1);
    // The change is in the store at once, without a separate save. The whole text is rewritten,
    // which also drops the malformed parts and the day in state 0.
    EXPECT_EQ(store().getStringForKey("challenge_states"), "2021,3,15&1|2021,3,16&1|2021,3,19&2|2022,1,2&1");
    EXPECT_EQ(restart()->getFinishChallengeCount(), 3);
}

TEST_F(ChallengeStoreTest, ASavedSquareTextReadsBackAsColourLevelAndStar) {
    // The last digit before & is the level and the digits before it are the colour, so 122&1 is
    // colour 12, level 2, with a star.
    std::string squares = "122&1,00&0,31,75&0";
    // Starts at 4 because the text above already holds four squares, which brings the board to
    // 100.
    for (int k = 4; k < 100; ++k) squares += ",00&0";
    // The fields after the squares are the tray, the spare lists, the transfer type, the rotate
    // steps and the rotate count. The tray entry 7 has no & and is dropped, which leaves two
    // pieces. The empty parts around | and the part that is too short give no game, so one
    // remains.
    const std::string text = "|2021,3,15;840;" + squares + ";5&2&'0'1'0,-1&-1&,7;1:2,,3;-1;4;2||short;1";
    const auto games = DailyChallengeMgr::parseGameChallengeInfos(text);
    ASSERT_EQ(games.size(), 1u);
    const ChallengeInfo& g = games.at("2021,3,15");
    EXPECT_EQ(g.score, 840);
    EXPECT_EQ(g.colours[0], 12);
    EXPECT_EQ(g.levels[0], 2);
    EXPECT_EQ(g.stars[0], 1);
    EXPECT_EQ(g.colours[1], 0);
    EXPECT_EQ(g.levels[1], 0);
    EXPECT_EQ(g.colours[2], 3);
    EXPECT_EQ(g.levels[2], 1);
    EXPECT_EQ(g.stars[2], 0) << "a square without & has no star";
    EXPECT_EQ(g.levels[3], 5);
    EXPECT_EQ(g.trayTypes, (std::vector<int32_t>{5, -1}));
    EXPECT_EQ(g.trayColours, (std::vector<int32_t>{2, -1}));
    ASSERT_EQ(g.trayStars.size(), 2u);
    EXPECT_EQ(g.trayStars[0], (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(g.trayStars[1].empty());
    // Commas separate the lists and colons the numbers within one, and an empty list keeps its
    // place between its neighbours.
    EXPECT_EQ(g.spareLists, (std::vector<std::vector<int32_t>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(g.transferType, -1);
    EXPECT_EQ(g.rotateSteps, 4);
    EXPECT_EQ(g.rotateCount, 2);
}

TEST_F(ChallengeStoreTest, SavedGamesRoundTripThroughTheStore) {
    ChallengeInfo game;
    game.dateKey = "2026,12,23";
    game.score = 1230;
    game.levels.assign(100, 0);
    game.colours.assign(100, 0);
    game.stars.assign(100, 0);
    game.colours[0] = 12;
    game.levels[0] = 3;
    game.stars[0] = 1;
    game.colours[55] = 4;
    game.levels[55] = 12;  // no such level in a game: it is written as 9
    // The middle slot is an empty one: -1 for type and colour, and no stars. It must survive the
    // trip, or the third piece would move up a slot.
    game.trayTypes = {7, -1, 22};
    game.trayColours = {3, -1, 5};
    game.trayStars = {{true, false}, {}, {false, false, true}};
    game.rotateSteps = 3;
    game.rotateCount = 1;
    mgr()->setGameChallengeInfo(game.dateKey, &game);
    ChallengeInfo other = game;
    other.dateKey = "2026,12,22";
    other.score = 5;
    // A second day is stored so that the removal below can show that it touches one day only.
    mgr()->setGameChallengeInfo(other.dateKey, &other);

    // This pointer belongs to the manager that the next restart destroys, so it is used only
    // before that.
    const ChallengeInfo* back = restart()->getGameChallengeInfo("2026,12,23");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->score, 1230);
    EXPECT_EQ(back->colours[0], 12);
    EXPECT_EQ(back->levels[0], 3);
    EXPECT_EQ(back->stars[0], 1);
    EXPECT_EQ(back->colours[55], 4);
    EXPECT_EQ(back->levels[55], 9);
    EXPECT_EQ(back->trayTypes, game.trayTypes);
    EXPECT_EQ(back->trayColours, game.trayColours);
    EXPECT_EQ(back->trayStars, game.trayStars);
    EXPECT_EQ(back->rotateSteps, 3);
    EXPECT_EQ(back->rotateCount, 1);
    // The game never set this field, so -1 is its default, and it is stored and read back as such.
    EXPECT_EQ(back->transferType, -1);
    ASSERT_NE(mgr()->getGameChallengeInfo("2026,12,22"), nullptr);
    EXPECT_EQ(mgr()->getGameChallengeInfo("2026,12,22")->score, 5);

    // A null game removes the day's entry, and the restart that follows proves that it is gone
    // from the store too.
    mgr()->setGameChallengeInfo("2026,12,23", nullptr);
    EXPECT_EQ(restart()->getGameChallengeInfo("2026,12,23"), nullptr);
    EXPECT_NE(mgr()->getGameChallengeInfo("2026,12,22"), nullptr) << "other days keep their game";
    mgr()->setGameChallengeInfo("2026,12,22", nullptr);
    EXPECT_EQ(store().getStringForKey("game_challenge_infos"), "");
}

TEST_F(ChallengeStoreTest, EveryMonthOfTheDataHasItsCup) {
    // No puzzle data is loaded here: the table of cups exists without it, with ten years of twelve
    // months.
    const auto cups = mgr()->getAchievementInfos();
    EXPECT_EQ(cups.size(), 120u) << "January 2021 to December 2030";
    const struct {
        int month;
        const char* id;
    } known[] = {{202101, "corvanta.cup.202101"}, {202207, "corvanta.cup.202207"},
                 {202312, "corvanta.cup.202312"}, {202401, "corvanta.cup.202401"},
                 {202612, "corvanta.cup.202612"}, {203012, "corvanta.cup.203012"}};
    for (const auto& k : known) {
        SCOPED_TRACE(k.month);
        EXPECT_EQ(DailyChallengeMgr::achievementIdOf(k.month), k.id);
        EXPECT_EQ(DailyChallengeMgr::monthOfAchievementId(k.id), k.month);
        ASSERT_TRUE(cups.count(k.month));
        const AchievementInfo& c = cups.at(k.month);
        EXPECT_EQ(c.identifier, k.id);
        EXPECT_EQ(c.name, "no define");
        EXPECT_EQ(c.description, "no define");
        EXPECT_EQ(c.value1, -1);
        EXPECT_EQ(c.value2, -1);
        // A cup that no list has mentioned yet has state -1 and counts as locked.
        EXPECT_EQ(c.state, -1);
        EXPECT_FALSE(c.unlocked);
    }
    // The month is padded to two digits here, unlike in the date keys of days.
    EXPECT_EQ(cups.at(202103).month, "2021-03");
    // The values lie before the first month, in a month 13, after the last month and at zero. Each
    // gives an empty id, and an unknown id gives month 0 in turn.
    for (int outside : {202012, 202013, 203101, 0})
        EXPECT_EQ(DailyChallengeMgr::achievementIdOf(outside), "") << outside;
    EXPECT_EQ(DailyChallengeMgr::monthOfAchievementId("corvanta.cup.203101"), 0);
}

TEST_F(ChallengeStoreTest, AnUnlockedCupInTheListWinsEveryDayOfItsMonth) {
    // Entries end with ╏ and their fields are split by ┃: id, name, description, two values and
    // the state. State 0 means unlocked, so March is unlocked and April with state 2 is not.
    const std::string list =
        "corvanta.cup.202103┃March┃All of March┃3┃4┃0╏corvanta.cup.202104┃April┃d┃0┃0┃2╏unknown┃x┃y┃1┃1┃0╏"
        "corvanta.cup.202105┃short";
    mgr()->applyAchievementInfos(list);
    const auto cups = mgr()->getAchievementInfos();
    EXPECT_TRUE(cups.at(202103).unlocked);
    EXPECT_EQ(cups.at(202103).name, "March");
    EXPECT_EQ(cups.at(202103).value1, 3);
    EXPECT_EQ(cups.at(202103).value2, 4);
    EXPECT_FALSE(cups.at(202104).unlocked);
    EXPECT_EQ(cups.at(202104).state, 2);
    EXPECT_EQ(cups.at(202105).name, "no define") << "an entry with fewer than six fields is ignored";
    // All 31 days of March come from the cup alone, as no puzzles are loaded and no day was set as
    // won.
    EXPECT_EQ(mgr()->getFinishChallengeCount(), 31);
    EXPECT_EQ(mgr()->getChallengeState("2021,3,31"), 1);
    EXPECT_EQ(mgr()->getChallengeState("2021,4,1"), 0);
    EXPECT_NE(store().getStringForKey("challenge_states").find("2021,3,31&1"), std::string::npos);

    // The text written after a service answer reads back the same.
    const std::string text = mgr()->buildAchievementInfosText();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with January 2021, still at its defaults.
    EXPECT_EQ(text.rfind("corvanta.cup.202101┃no define┃no define┃-1┃-1┃-1╏", 0), 0u);
    // The test stores the text itself, under the key from which the restarted manager then loads
    // its cups.
    store().setStringForKey("achievement_info", text);
    const auto again = restart()->getAchievementInfos();
    EXPECT_EQ(again.at(202103).name, "March");
    EXPECT_TRUE(again.at(202103).unlocked);
    EXPECT_EQ(again.at(202104).state, 2);
}

TEST_F(ChallengeStoreTest, AMonthIsUnlockedOnce) {
    EXPECT_TRUE(mgr()->unlockAchievement(2025, 12));
    EXPECT_TRUE(mgr()->getAchievementInfos().at(202512).unlocked);
    // The result is true only for the call that changes the cup, so a caller can tell a new unlock
    // from a repeated one.
    EXPECT_FALSE(mgr()->unlockAchievement(2025, 12));
    EXPECT_TRUE(logged("already unlock lockAchievement 202512"));
    EXPECT_FALSE(mgr()->unlockAchievement(2035, 1)) << "no cup for a month outside the table";
    mgr()->setSelYear(2021);
    mgr()->setSelMonth(2);
    // Without arguments the month is taken from the selection, here February 2021.
    EXPECT_TRUE(mgr()->unlockAchievement());
    EXPECT_TRUE(mgr()->getAchievementInfos().at(202102).unlocked);
}

TEST_F(ChallengeStoreTest, TheChallengeForceRuleFollowsTheScore) {
    ChallengeCellTypeMgr* types = ChallengeCellTypeMgr::getInstance();
    // Each group holds one id, so weights of 1 and 0 leave a single possible result and no chance
    // is involved. A max of -1 means no upper limit.
    types->initWithData(R"({"id_groups": [[0], [1]],
        "levels": [{"min": 0, "max": -1, "group_weights": [0, 1]}],
        "force": [{"desc": "start", "need_revive": false, "need_revive_times": 0, "is_all": false,
                   "min": 0, "max": 149, "group_weights": [1, 0]},
                  {"desc": "late", "need_revive": false, "need_revive_times": 0, "is_all": true,
                   "min": 3000, "max": -1, "group_weights": [0, 1]}]})");
    // Both ends of a range belong to it: 149 still falls under the first rule and 3000 already
    // under the second. Between them no rule applies and the list is empty.
    const struct {
        int score;
        std::vector<int> ids;
    } cases[] = {{0, {0}}, {149, {0}}, {150, {}}, {2000, {}}, {3000, {1}}, {9000, {1}}};
    types->setAdsLoadState(true);  // an is_all rule needs a rewarded video at hand
    for (const auto& c : cases) EXPECT_EQ(types->getForceRandomIdsAtScore(c.score), c.ids) << c.score;
}

}  // namespace
