// The challenge calendar, its result and the trophy hall on the real screens: where a month's days
// fall, the progress ring, a complete month's cup, taps beside the grid, the stale finished flag,
// the result's two faces and the hall's order of cups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../challenge/ChallengeTestSupport.h"
#include "GameScreenTestSupport.h"
#include "app/Screens.h"
#include "challenge/ChallengeView.h"
#include "challenge/CupDisplayDialog.h"
#include "challenge/DailyChallengeMgr.h"
#include "challenge/MonthItem.h"
#include "challenge/MonthPageView.h"
#include "challenge/OverChallengeView.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/GameLayer.h"
#include "support/kit/Process.h"
#include "ui/Base/DialogMgr.h"

namespace {

using challenge_test::Rec;

// Fixture for the tests that open the real calendar. SetUp gives the manager its days before any
// screen opens; a test then sets its own key, won days or saved game, calls open() and reads the
// result back through page(), text() and the nodes on the layer. The helpers look at the current
// layer anew on every call, so what they return follows each screen change and is null or a marker
// while another screen is up.
class ChallengeScreenTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        screentest::GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        // November and December 2026 with a board and a target of 600 on every day; today is
        // 2026-12-10.
        std::vector<Rec> recs;
        // Month and day count come from the manager's own calendar, so the data holds 30 + 31 = 61
        // days without a gap. The statuses "30/30" and "0/31" expected below rest on this.
        for (int month = 11; month <= 12; ++month)
            for (int d = 1; d <= DailyChallengeMgr::getDaysInMonth(2026, month); ++d)
                recs.push_back(Rec{2026, month, d, 600, 2});
        mgr()->setToday(2026, 12, 10);
        mgr()->initDataFromBytes(challenge_test::records(recs));
        GameData::getInstance()->setChallengeKey("");
    }
    // Fetched on each call and not kept in a member, because one test destroys the instance
    // halfway and must get the new one from the next call.
    DailyChallengeMgr* mgr() const { return DailyChallengeMgr::getInstance(); }
    ChallengeView* calendar() const { return dynamic_cast<ChallengeView*>(sm()->getCurrentLayer()); }
    // Null when the calendar is not the current layer or has no page view, so tests assert on the
    // result before using it.
    MonthItem* page() const {
        ChallengeView* v = calendar();
        return v && v->getPageView() ? v->getPageView()->getCurMonthItem() : nullptr;
    }
    // A missing label gives the marker text, so a wrong path fails the comparison with something
    // readable in place of a crash on null.
    std::string text(const char* path) const {
        auto* t = dynamic_cast<eng::ui::Text*>(calendar() ? calendar()->getNodeByPath(path) : nullptr);
        return t ? t->getString() : "<none>";
    }
    // Counts the unlock calls in the whole analytics log of this test's data directory. The count
    // adds up over screen visits, which is what lets a test tell one unlock from one per visit.
    // The tab in the pattern ends the name, so a longer call name does not match.
    int unlocksSent() const {
        const std::string log = kit::readFile(dataDir() + "/analytics.log");
        int n = 0;
        for (size_t at = log.find("unlockAchievement\t"); at != std::string::npos;
             at = log.find("unlockAchievement\t", at + 1))
            ++n;
        return n;
    }
};

// Cells run row by row from Sunday, so day d sits in cell firstCell + d - 1. For January 2022 that
// is 6 + 31 - 1 = 36, which is row 5, column 1 counted from 0.
TEST_F(ChallengeScreenTest, DaysFallOnTheirWeekdayColumns) {
    const struct {
        int year, month, firstCell;
    } cases[] = {
        {2022, 1, 6},   // a Saturday: day 1 top right, day 31 in cell 36
        {2023, 1, 0},   // a Sunday
        {2026, 12, 2},  // a Tuesday
        {2024, 2, 4},   // a Thursday, with a 29th
        {2021, 8, 0},   // a Sunday with 31 days: the sixth row is needed
    };
    MonthItem* item = MonthItem::create();
    ASSERT_NE(item, nullptr);
    // The item is added to no parent here, so this reference is what holds it through all the
    // cases.
    eng::RefPtr<MonthItem> keep(item);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(MonthItem::weekdayOf(c.year, c.month, 1), c.firstCell);
        // The same item is filled again for each month, so squares left over from a longer month
        // before it would be caught by the count of visible cells. The month is packed as year *
        // 100 + month, for example 202201.
        item->initItem(20301231, c.year * 100 + c.month, nullptr);
        const std::vector<eng::Node*>& cells = item->getMonthContent()->getChildren();
        const int days = DailyChallengeMgr::getDaysInMonth(c.year, c.month);
        for (int d = 1; d <= days; ++d) {
            eng::Node* cell = cells[static_cast<size_t>(c.firstCell + d - 1)];
            EXPECT_EQ(item->getItemDay(d), cell) << d;
            EXPECT_EQ(cell->getName(), "day_" + std::to_string(d));
            EXPECT_TRUE(cell->isVisible());
        }
        // The loop above proves only that the right cells show. Counting over all cells also
        // proves that those before day 1 and after the last day are hidden: after the 31 days of
        // December 2026, February 2024 must show 29.
        int shown = 0;
        for (eng::Node* cell : cells) shown += cell->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, days) << "only the month's days show";
    }
}

// The ring's share is the saved score over the day's target: 150 * 100 / 600 = 25. The saved game
// is put in before the calendar opens, so the page finds it when it is filled.
TEST_F(ChallengeScreenTest, ADayInPlayShowsItsShareOfTheTargetAsARing) {
    ChallengeInfo saved;
    saved.dateKey = "2026,12,5";
    saved.score = 150;
    mgr()->setGameChallengeInfo(saved.dateKey, &saved);
    open("ChallengeLayer");
    MonthItem* item = page();
    ASSERT_NE(item, nullptr);
    // Rings are found by a name that ends in the day's key. The key has no leading zeros, so the
    // 5th is "2026,12,5"; a padded key would find nothing.
    auto* ring = dynamic_cast<eng::ProgressTimer*>(
        item->getMonthContent()->getChildByName("challenge_ring_2026,12,5"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_FLOAT_EQ(ring->getPercentage(), 25.f);
    EXPECT_EQ(item->getMonthContent()->getChildByName("challenge_ring_2026,12,6"), nullptr)
        << "a day without a saved game has no ring";
    EXPECT_EQ(text("_root/date"), "2026.12");
    // A day in play counts as not won, so the status stays at 0 although one ring shows.
    EXPECT_EQ(text("_root/status"), "0/31");
}

// The challenge key lies in November while today is 10 December, so the calendar must open on the
// key's month. With all 30 days won, the first visit unlocks the cup and the second must notice
// that this is done already.
TEST_F(ChallengeScreenTest, AMonthWonWholeShowsItsCupAndUnlocksItOnce) {
    for (int d = 1; d <= 30; ++d) mgr()->setChallengeState(DailyChallengeMgr::makeDateKey(2026, 11, d), 1);
    GameData::getInstance()->setChallengeKey("2026,11,30");
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        open("ChallengeLayer");
        MonthItem* item = page();
        ChallengeView* view = calendar();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(item->getMonthNumber(), 202611);
        EXPECT_EQ(text("_root/status"), "30/30");
        eng::Node* cup = view->getNodeByPath("_root/cup");
        eng::Node* light = view->getNodeByPath("_root/cup_light");
        ASSERT_NE(cup, nullptr);
        ASSERT_NE(light, nullptr);
        EXPECT_TRUE(cup->isVisible()) << "a complete month shows its cup whole";
        EXPECT_TRUE(light->isVisible());
        // The analytics log is not cleared between visits, so the expected count is 1 both times;
        // a second unlock would make it 2 on the second visit.
        EXPECT_EQ(unlocksSent(), 1) << "the cup goes to the game service once";
        // Leaving for the home screen ends this visit, so the next open() is a real second entry.
        open("HomeLayer");
    }
    // The second visit leaves this line in the log, which shows that the unlock was reached again
    // and turned away, not just skipped.
    EXPECT_TRUE(logged("already unlock lockAchievement 202611"));
    // The map is keyed by year * 100 + month. at() throws when the month has no entry, so a
    // missing cup fails the test too.
    EXPECT_TRUE(mgr()->getAchievementInfos().at(202611).unlocked);
}

// An unfinished month shows the progress fill in place of the whole cup and sends no unlock. Each
// won day has a star on the page, named after its key.
TEST_F(ChallengeScreenTest, AHalfWonMonthFillsItsCupAndKeepsItLocked) {
    for (int d = 1; d <= 5; ++d) mgr()->setChallengeState(DailyChallengeMgr::makeDateKey(2026, 12, d), 1);
    open("ChallengeLayer");
    ChallengeView* view = calendar();
    MonthItem* item = page();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(text("_root/status"), "5/31");
    eng::Node* cup = view->getNodeByPath("_root/cup");
    eng::ProgressTimer* fill = view->getCupProgress();
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(cup->isVisible());
    EXPECT_TRUE(fill->isVisible());
    // 500 / 31 is about 16.13; the expected value is exactly 16, so the share is cut to a whole
    // percent.
    EXPECT_FLOAT_EQ(fill->getPercentage(), 16.f);  // 5 * 100 / 31
    EXPECT_EQ(unlocksSent(), 0);
    for (int d = 1; d <= 5; ++d)
        EXPECT_NE(item->getMonthContent()->getChildByName("challenge_star_2026,12," + std::to_string(d)),
                  nullptr);
}

// Today is moved to the 31st, so that no day of the month is closed for lying ahead and only the
// won days steer the choice. The last case walks over a won neighbour: from the 5th, the 6th is
// won as well, so the selection lands on the 7th.
TEST_F(ChallengeScreenTest, OpeningOnAWonDayMovesTheSelectionToAnOpenOne) {
    mgr()->setToday(2026, 12, 31);
    std::vector<Rec> recs;
    for (int d = 1; d <= 31; ++d) recs.push_back(Rec{2026, 12, d, 600, 2});
    mgr()->initDataFromBytes(challenge_test::records(recs));
    const struct {
        const char* current;
        std::vector<int> won;
        const char* selected;
    } cases[] = {
        {"2026,12,29", {29}, "2026,12,30"},  // forward first
        {"2026,12,30", {30}, "2026,12,29"},  // never forward to the 31st: back from the 30th
        {"2026,12,31", {31}, "2026,12,30"},  // the 31st itself, then back
        {"2026,12,31", {}, "2026,12,31"},    // an open day stays
        {"2026,12,5", {1, 2, 3, 4, 5, 6}, "2026,12,7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        for (int d = 1; d <= 31; ++d)
            for (int w : c.won)
                if (w == d)
                    mgr()->setChallengeState(DailyChallengeMgr::makeDateKey(2026, 12, d), 1);
        // The key and the won days must be in place before the calendar opens, because the
        // selection is settled on opening.
        GameData::getInstance()->setChallengeKey(c.current);
        open("ChallengeLayer");
        ChallengeView* view = calendar();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getCurTaskKey(), c.selected);
        open("HomeLayer");
        // Day states only ever go from 0 to 1; the next case starts from a fresh store text.
        eng::KeyValueStore::get().setStringForKey(DailyChallengeMgr::kStatesKey, "");
        // The old instance still has this case's won days in memory, so resetting the stored text
        // alone is not enough. The next mgr() call works on a new instance, which needs today and
        // the day records again.
        DailyChallengeMgr::destroyInstance();
        mgr()->setToday(2026, 12, 31);
        mgr()->initDataFromBytes(challenge_test::records(recs));
    }
}

// The table taps straight through the strip's tapAt, then one touch goes through the input
// dispatcher, so both the hit test and the way leading to it are covered.
TEST_F(ChallengeScreenTest, ATapBesideTheGridSelectsNothing) {
    open("ChallengeLayer");
    ChallengeView* view = calendar();
    MonthItem* item = page();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(item, nullptr);
    MonthPageView* strip = view->getPageView();
    ASSERT_NE(strip, nullptr);
    // This starting selection is the one that each miss in the table has to leave untouched.
    EXPECT_EQ(view->getCurTaskKey(), "2026,12,10");
    eng::Node* grid = item->getMonthContent();
    // Size of the grid in its own coordinates. y grows upwards, so the top row lies just below h
    // and the last row just above 0.
    const float w = MonthItem::kColumns * MonthItem::kCellWidth,
                h = MonthItem::kRows * MonthItem::kCellHeight;
    // tapAt and the dispatcher take world positions, while the table is written in grid
    // coordinates.
    auto at = [grid](float x, float y) { return grid->convertToWorldSpace(eng::Vec2(x, y)); };
    // Day 1 of December 2026 is in cell 2 (top row); day 31 in cell 32 (fifth row).
    const struct {
        const char* what;
        float x, y;
        const char* key;  // the selected day after the tap, "" for none
    } cases[] = {
        {"left of the first column", -10.f, h - 30.f, ""},
        {"right of the last column", w + 10.f, h - 30.f, ""},
        {"below the last row", 2.5f * MonthItem::kCellWidth, -8.f, ""},
        {"above the first row", 2.5f * MonthItem::kCellWidth, h + 8.f, ""},
        {"an empty cell before day 1", 0.5f * MonthItem::kCellWidth, h - 30.f, ""},
        {"a day after today", 6.5f * MonthItem::kCellWidth, h - 1.5f * MonthItem::kCellHeight, ""},
        {"day 3", 4.5f * MonthItem::kCellWidth, h - 0.5f * MonthItem::kCellHeight, "2026,12,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool hit = strip->tapAt(at(c.x, c.y));
        // A first character other than the terminator means that the row names a day, so the tap
        // must report a hit.
        EXPECT_EQ(hit, *c.key != 0);
        EXPECT_EQ(view->getCurTaskKey(), *c.key ? c.key : "2026,12,10");
    }
    // A finger lifted beside the grid, inside the strip, selects nothing either.
    eng::InputDispatcher& input = director()->getInputDispatcher();
    // Left of the grid at half the height of its last row. Press and release use the same finger
    // number and place, so this is a plain tap with no drag.
    const eng::Vec2 beside = at(-12.f, 0.5f * MonthItem::kCellHeight);
    input.touchBegan(4, beside);
    frames(1);
    input.touchEnded(4, beside);
    // Time for anything that acts only some frames after the release to show itself before the
    // check.
    advance(0.5);
    EXPECT_EQ(view->getCurTaskKey(), "2026,12,3");
    // The choice of day 3 was also written to GameData, and the missed tap changed neither copy.
    EXPECT_EQ(GameData::getInstance()->getChallengeKey(), "2026,12,3");
}

// The flag, the mode and the key are set before the game opens, because the start is what has to
// clear the flag. Were it kept, the new game would begin marked as finished.
TEST_F(ChallengeScreenTest, AStaleFinishedFlagIsClearedWhenADayStarts) {
    // A classic game in the store (the start then takes the saved-game branch) and a finished flag
    // left over from an earlier game.
    eng::KeyValueStore::get().setStringForKey("gameInfo", screentest::savedGameText(40, {{0, 0}}));
    eng::KeyValueStore::get().setBoolForKey("toturialGuided", true);
    GameData* data = GameData::getInstance();
    data->setGameMode(GameMode::DailyChallenge);
    data->setChallengeKey("2026,12,8");
    data->setChallengeFinish(true);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_FALSE(data->getChallengeFinish());
    // The stale flag must not have turned the day into a won one on its way out.
    EXPECT_EQ(mgr()->getChallengeState("2026,12,8"), 0);
}

// A reached target gives a celebration without replay button or percent that removes itself; a
// missed one counts a percent up and enables its buttons late. 99.5 must read "99%": the fraction
// is cut, so a missed day does not show as 100%.
TEST_F(ChallengeScreenTest, TheResultCelebratesAReachedTargetAndCountsUpAMissedOne) {
    const struct {
        float percent;
        bool won;
        const char* shown;  // the percent label after counting, "" when hidden
    } cases[] = {{100.f, true, ""}, {99.5f, false, "99%"}, {25.f, false, "25%"}};
    // Done before the loop, since each case asks DialogMgr for the result dialog.
    registerGameDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        open("ChallengeLayer");
        // The celebration takes itself off the screen, and its parent is read after that, so the
        // test needs a reference of its own.
        eng::RefPtr<OverChallengeView> view(dynamic_cast<OverChallengeView*>(
            DialogMgr::getInstance()->showOverChallengeDialog(c.percent >= 100.f, c.percent)));
        if (!view) {
            // Recorded without ending the test, so the remaining cases still run.
            ADD_FAILURE() << "no result dialog";
            continue;
        }
        EXPECT_EQ(view->getFinishState(), c.won);
        auto* replay = dynamic_cast<eng::ui::Button*>(view->getNodeByPath("btn_over_replay"));
        eng::Node* percent = view->getNodeByPath("percent");
        ASSERT_NE(replay, nullptr);
        ASSERT_NE(percent, nullptr);
        if (c.won) {
            EXPECT_FALSE(replay->isVisible());
            EXPECT_FALSE(percent->isVisible());
            advance(3.0);
            EXPECT_EQ(view->getParent(), nullptr) << "the celebration removes itself at its end";
            continue;
        }
        advance(1.0);
        EXPECT_FALSE(replay->isEnabled()) << "the buttons wait 2.5 s";
        // Now 4 s after opening: the wait of 2.5 s is over and the label has reached its final
        // number.
        advance(3.0);
        EXPECT_TRUE(replay->isEnabled());
        auto* label = dynamic_cast<eng::ui::Text*>(view->getNodeByPath("percent"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.shown);
        // The missed result stays up until it is closed, so it is cleared before the next case
        // opens its own.
        DialogMgr::getInstance()->clear();
    }
}

// isRateDue is asked directly, with no screen open. At n = 3 one won day or a best of 5000 is
// enough, while 4999 with none won is not. 8 and 13 are due with one won day, 9 is not, and 2 is
// not even with a best of 9000.
TEST_F(ChallengeScreenTest, TheRatingPromptAfterAWonDay) {
    const struct {
        int n, won, best;
        bool due;
    } cases[] = {{3, 1, 0, true},  {3, 0, 4999, false}, {3, 0, 5000, true}, {8, 1, 0, true},
                 {13, 1, 0, true}, {9, 1, 0, false},    {2, 2, 9000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(OverChallengeView::isRateDue(c.n, c.won, c.best), c.due)
            << c.n << " " << c.won << " " << c.best;
}

// March and July 2021 are the unlocked cups. They must come first in month order, followed by the
// ten locked ones, also in month order.
TEST_F(ChallengeScreenTest, TheTrophyHallPutsUnlockedCupsFirst) {
    mgr()->applyAchievementInfos(DailyChallengeMgr::achievementIdOf(202103) + "┃March┃d┃1┃1┃0╏" +
                                 DailyChallengeMgr::achievementIdOf(202107) + "┃July┃d┃1┃1┃0");
    open("ChallengeLayer");
    ASSERT_NE(calendar(), nullptr);
    sm()->gotoCupDisplay();
    advance(0.5);
    auto* hall = dynamic_cast<CupDisplayDialog*>(sm()->getCurrentLayer());
    ASSERT_NE(hall, nullptr);
    eng::ui::PageView* years = hall->getPageView();
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(hall->getPageYear(0), 2021);
    eng::ui::Widget* first = years->getPage(0);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> order;
    // Child order is the order of display here; hidden children are left out, so only the twelve
    // cups are compared.
    for (eng::Node* n : first->getChildren())
        if (n->isVisible())
            order.push_back(n->getName());
    const std::vector<std::string> want = {"cup_2021_03", "cup_2021_07", "cup_2021_01", "cup_2021_02",
                                           "cup_2021_04", "cup_2021_05", "cup_2021_06", "cup_2021_08",
                                           "cup_2021_09", "cup_2021_10", "cup_2021_11", "cup_2021_12"};
    EXPECT_EQ(order, want);
    // Three columns a column step apart, rows a row step apart.
    const std::vector<eng::Node*>& items = first->getChildren();
    // items[0] and items[1] are neighbours in the top row. items[3] opens the second row, and as y
    // grows upwards its position is subtracted from that of items[0] to give a positive step.
    EXPECT_FLOAT_EQ(items[1]->getPosition().x - items[0]->getPosition().x, CupDisplayDialog::kColumnStep);
    EXPECT_FLOAT_EQ(
        items[0]->getPosition().y - items[3]->getPosition().y,
        CupDisplayDialog::rowStepFor(director()->getFrameSize().width, director()->getFrameSize().height));
    // The step grows by 22 each time while the height grows by 160 and then by 120, so all three
    // window shapes need their own check.
    const struct { float w, h, step; } steps[] = {{720, 1280, 242}, {720, 1440, 264}, {720, 1560, 286}};
    for (const auto& s : steps) EXPECT_FLOAT_EQ(CupDisplayDialog::rowStepFor(s.w, s.h), s.step) << s.h;
}

}  // namespace
