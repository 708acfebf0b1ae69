// The result and the rules of an activity level over the real app, on the pack's season 5 (open on
// the pinned clock; special levels 5, 15, 30, 45, 60, 80 of 80): what each look shows, where the
// result's buttons lead, the board check, the goal's numbers, and one drawn frame of each.

#include <gtest/gtest.h>

#include <map>

#include "ActivityDialogsSupport.h"
#include "activity/ActivityConfigInfo.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityDialogParams.h"
#include "activity/ActivityEnterView.h"
#include "activity/ActivityOverDialog.h"
#include "activity/ActivityTipView.h"
#include "activity/ProgressNode.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "engine/Armature.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/Base/DialogMgr.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

using activitydialogs::ActivityDialogScreen;

// Opens results on the pinned season and reaches into their nodes. The parameterised next-button
// test builds on it as well.
class ActivityOverDialogTest : public ActivityDialogScreen {
protected:
    // The result as the top bar shows it: the player's level is already the next one after a win.
    ActivityOverDialog* showResult(bool won, int level, std::function<void(ActivityOverDialog&)> fill = {}) {
        // The dialog works out its level from this value, so it is set before the dialog is
        // created. A win on level 3 stores 4 and must still show 3; a loss on 3 stores 3.
        GameData::getInstance()->setCurActivityLevel(won ? level + 1 : level);
        ActivityOverDialog* d = ActivityOverDialog::create(won, std::move(fill));
        // An ASSERT can only stand in a function without a return value, so this one notes the
        // failure and hands null to the caller.
        EXPECT_NE(nullptr, d);
        if (!d)
            return nullptr;
        DialogMgr::getInstance()->show(d);
        advance(0.5);
        return d;
    }
    // Passes a null dialog on as a null node, so a test can look up a path and assert once on the
    // result.
    static eng::Node* child(ActivityOverDialog* d, const char* path) {
        return d ? d->getNodeByPath(path) : nullptr;
    }
    // The language picture or sprite the next button carries, by its frame name.
    static bool nextCarries(ActivityOverDialog* d, eng::SpriteFrame* frame) {
        eng::Node* next = child(d, "btn_node/btn_next");
        if (!next)
            return false;
        for (eng::Node* c : next->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (frame && s->getSpriteFrame() == frame)
                    return true;
        return false;
    }
    int season() { return ActivityConfigMgr::getInstance()->getCurActivityId(); }
};

TEST_F(ActivityOverDialogTest, TheResultAndThePreviewOpenByNameWithTheirParams) {
    GameData::getInstance()->setCurActivityLevel(4);
    for (const bool won : {true, false}) {
        ActivityOverParams params;
        params.isSuccess = won;
        auto* d = dynamic_cast<ActivityOverDialog*>(
            DialogMgr::getInstance()->show(DialogNames::kActivityOver, &params));
        ASSERT_NE(nullptr, d) << won;
        EXPECT_EQ(won, d->getIsSuccess());
        EXPECT_EQ(DialogNames::kActivityOver, d->getName());
        // Both results use the same name, so the first has to be gone before the second is opened
        // and looked at.
        DialogMgr::getInstance()->close(d);
        advance(1.0);
    }
    ActivityEnterParams season;
    season.activityId = 5;
    auto* preview = dynamic_cast<ActivityEnterView*>(
        DialogMgr::getInstance()->show(DialogNames::kActivityEnter, &season));
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(5, preview->getActivityId());
    EXPECT_EQ(DialogNames::kActivityEnter, preview->getName());
}

TEST_F(ActivityOverDialogTest, TheSeasonOfTheClockIsTheOneShown) {
    EXPECT_EQ(5, season());
    advance(1.0);
    // The set-up has stored today's date as the day of the last preview, which keeps the home
    // screen from opening it. Without that it would lie over each of these tests.
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->getDialog("activity_enter_view"))
        << "no preview over the home";
    ActivityOverDialog* d = showResult(true, 3);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(DialogNames::kActivityOver, d->getName());
    EXPECT_EQ(d, DialogMgr::getInstance()->getDialog(DialogNames::kActivityOver));
    EXPECT_EQ(5, d->getActivityId());
    // The stored level is already 4 after the win; the dialog has to step back by one.
    EXPECT_EQ(3, d->getShownLevel());
    auto* desc = dynamic_cast<eng::ui::Text*>(child(d, "lab_desc"));
    ASSERT_NE(nullptr, desc);
    EXPECT_EQ("Completed level 3", desc->getString());
    DialogMgr::getInstance()->close(d);
    advance(1.0);
    ActivityOverDialog* lost = showResult(false, 3);
    ASSERT_NE(nullptr, lost);
    auto* lostDesc = dynamic_cast<eng::ui::Text*>(child(lost, "lab_desc"));
    ASSERT_NE(nullptr, lostDesc);
    EXPECT_EQ("Level 3", lostDesc->getString()) << "a lost level is not called completed";
}

// One row of the table below: a result, and all that its next button must show and do.
struct NextCase {
    const char* name;
    bool won;
    int level;
    eSceneType target;
    bool special;  // the map plays the reward show
    bool restartSent;
    bool nextNumber;  // the button shows the next level's number (else "Congrats" or "Restart")
};

// The fixture has no parameter of its own, so the interface is mixed in here and the plain tests
// stay plain.
class ResultNextTest : public ActivityOverDialogTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(ResultNextTest, TheNextButtonLeadsWhereTheLevelSays) {
    const NextCase c = GetParam();
    ActivityOverDialog* d = showResult(c.won, c.level);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(c.level, d->getShownLevel());
    // Won: no home button and no board check; lost: both.
    for (const char* n : {"btn_node/btn_home", "btn_node/sp_check"}) {
        ASSERT_NE(nullptr, child(d, n)) << n;
        // A won result offers only the way forward. After a loss the player may go home or hold
        // the check to see the board.
        EXPECT_EQ(!c.won, child(d, n)->isVisible()) << n;
    }
    auto* next = dynamic_cast<eng::ui::Button*>(child(d, "btn_node/btn_next"));
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(c.won ? "btn_activity_next.png" : "btn_restart.png", next->getNormalPicture());
    auto* number = dynamic_cast<eng::Label*>(next->getChildByName(ActivityOverDialog::kNextLevelLabel));
    // The label exists only when a win leads on to another level. In the other cases it must be
    // missing altogether, not just empty.
    EXPECT_EQ(c.nextNumber, number != nullptr);
    if (number) {
        EXPECT_EQ(std::to_string(c.level + 1), number->getString());
    }
    if (c.won && !c.nextNumber) {
        EXPECT_TRUE(nextCarries(d, getLanguageFrame("lable_congrats_")));
    }
    if (!c.won) {
        EXPECT_TRUE(nextCarries(d, getLanguageFrame("label_restart_")));
    }
    // 300 above the centre of the buttons' row.
    eng::Node* row = child(d, "btn_node");
    auto* diamond = dynamic_cast<eng::Armature*>(row->getChildByName(ActivityOverDialog::kDiamondName));
    ASSERT_NE(nullptr, diamond);
    EXPECT_EQ(c.won ? "goodjob" : "Unfortunately", diamond->getCurrentMotion());
    EXPECT_FLOAT_EQ(row->getContentSize().height / 2 + 300.f, diamond->getPositionY());

    sm()->setActivitySpecial(false);
    mapWithRewardShow = -1;
    tap(next);
    advance(1.5);  // the loading view's switch
    EXPECT_EQ(c.target, sm()->getTargetType());
    // If the map were never built the note would stay -1 and match neither 0 nor 1, so this also
    // proves that the switch took place.
    if (c.target == SCENE_LEVEL_HOME) {
        EXPECT_EQ(c.special ? 1 : 0, mapWithRewardShow) << "the map was asked for the reward show";
    }
    // The event is expected exactly when a lost level is played again. The line is matched up to
    // its end, so a restart of level 80 cannot pass for one of level 8.
    EXPECT_EQ(c.restartSent,
              sent("doEventVauleInt\tactivity_level_restart\tgame_in_level\t" + std::to_string(c.level)))
        << analytics();
}

// A win leads to the next level, except on a special or the last level, where the map plays the
// reward first. A loss repeats the level, even on 5 and 80. Level 81 is past the pack's 80, so
// there is nothing to repeat: it leads to the map without a reward and without a restart event.
INSTANTIATE_TEST_SUITE_P(
    Levels, ResultNextTest,
    ::testing::Values(
        NextCase{"WonPlaysTheNextLevel", true, 3, SCENE_ACTIVITY_GAME, false, false, true},
        NextCase{"LostPlaysItAgain", false, 3, SCENE_ACTIVITY_GAME, false, true, false},
        NextCase{"WonSpecialShowsTheReward", true, 5, SCENE_LEVEL_HOME, true, false, false},
        NextCase{"WonLastLevelGoesToTheMap", true, 80, SCENE_LEVEL_HOME, true, false, false},
        NextCase{"LostSpecialPlaysItAgain", false, 5, SCENE_ACTIVITY_GAME, false, true, false},
        NextCase{"LostLastLevelPlaysItAgain", false, 80, SCENE_ACTIVITY_GAME, false, true, false},
        NextCase{"UndefinedLevelCountsAsTheLast", false, 81, SCENE_LEVEL_HOME, false, false, false}),
    [](const ::testing::TestParamInfo<NextCase>& i) { return std::string(i.param.name); });

TEST_F(ActivityOverDialogTest, ALevelWithoutDefinitionIsLoggedAndEndsOnTheMap) {
    // A win on 81 stores 82, and neither level is defined. The dialog must still be built and
    // offer a way out.
    ActivityOverDialog* d = showResult(true, 81);
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(d->isLastLevel());
    EXPECT_TRUE(logged("level 81 of activity 5 has no definition")) << "an error, not an ended app";
    EXPECT_TRUE(nextCarries(d, getLanguageFrame("lable_congrats_")));
    tap(child(d, "btn_node/btn_next"));
    // The target is known right after the tap, so there is no need to wait for the loading view.
    EXPECT_EQ(SCENE_LEVEL_HOME, sm()->getTargetType());
}

TEST_F(ActivityOverDialogTest, HomeLeadsToTheMap) {
    ActivityOverDialog* d = showResult(false, 4);
    ASSERT_NE(nullptr, d);
    tap(child(d, "btn_node/btn_home"));
    EXPECT_EQ(SCENE_LEVEL_HOME, sm()->getTargetType());
    // Going home after a loss must not ask the map for the reward show.
    EXPECT_FALSE(sm()->getActivitySpecial());
}

// The check lets the player look at the board beneath. The dialog becomes invisible but must keep
// receiving the touch, or it would never learn that the finger was lifted.
TEST_F(ActivityOverDialogTest, HoldingTheCheckHidesTheDialogUntilTheFingerLifts) {
    ActivityOverDialog* d = showResult(false, 4);
    ASSERT_NE(nullptr, d);
    eng::Node* check = child(d, "btn_node/sp_check");
    touchDown(check);
    EXPECT_FALSE(d->isVisible());
    advance(1.0);
    EXPECT_FALSE(d->isVisible()) << "hidden for as long as the finger stays";
    touchUp(check);
    EXPECT_TRUE(d->isVisible());
    touchDown(check);
    EXPECT_FALSE(d->isVisible());
    // The system can take a touch away without a lift, and the dialog has to come back then too.
    // The id 8 is the one the touch helpers use, and the position lies away from the picture
    // because it must not matter.
    director()->getInputDispatcher().touchCancelled(8, eng::Vec2());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(SCENE_HOME, sm()->getTargetType()) << "the check leads nowhere";
}

// Level 12 collects two kinds of targets. The counts come first from the store and the level's
// definition, and later from the numbers handed over, which replace both sides.
TEST_F(ActivityOverDialogTest, ACollectionLevelShowsEachTargetWithItsCounts) {
    const ActivityConfigInfo* info = ActivityConfigMgr::getInstance()->getActivityConfigInfo(12);
    ASSERT_NE(nullptr, info);
    ASSERT_EQ(ActivityConfigInfo::kCollectLevel, info->levelType);
    const std::vector<int> files = ActivityOverDialog::targetFileNums(info->mapTargetTypes);
    ASSERT_EQ(2u, files.size());
    // Stored under the file number of the first target before the dialog exists. The second target
    // has nothing stored and must read 0.
    eng::KeyValueStore::get().setIntegerForKey(("player_activity_target_" + std::to_string(files[0])).c_str(),
                                               3);
    ActivityOverDialog* d = showResult(false, 12);
    ASSERT_NE(nullptr, d);
    for (size_t i = 0; i < files.size(); ++i) {
        eng::Label* label = d->getTargetCountLabel(files[i]);
        ASSERT_NE(nullptr, label) << files[i];
        EXPECT_EQ((i == 0 ? "3/" : "0/") + std::to_string(info->mapTargetCounts[i]), label->getString());
        // Two labels at a distance of 180 lie 90 to each side of the middle.
        EXPECT_FLOAT_EQ(i == 0 ? -90.f : 90.f, label->getPositionX()) << "180 apart, centred";
    }
    EXPECT_EQ(nullptr, d->getScoreBar());
    // Both maps are keyed by file number: the first holds what was collected, the second what is
    // asked for.
    d->setGameData(std::map<int, int>{{files[0], 7}, {files[1], 2}},
                   std::map<int, int>{{files[0], 9}, {files[1], 4}});
    EXPECT_EQ("7/9", d->getTargetCountLabel(files[0])->getString());
    EXPECT_EQ("2/4", d->getTargetCountLabel(files[1])->getString());
}

// 400 of 800 fills half the bar. 1200 of 800 would be 150 percent and is held at 100, and a target
// of 0 gives 0 instead of a division by zero.
TEST_F(ActivityOverDialogTest, AScoreLevelFillsItsBarFromWhatTheBarGives) {
    ActivityOverDialog* d =
        showResult(false, 1, [](ActivityOverDialog& dialog) { dialog.setGameData(400, 800); });
    ASSERT_NE(nullptr, d);
    ASSERT_NE(nullptr, d->getScoreBar());
    ASSERT_NE(nullptr, d->getScoreBar()->getBar()) << "the bar entered the scene";
    EXPECT_FLOAT_EQ(50.f, d->getScoreBar()->getBar()->getPercentage());
    EXPECT_EQ("400", d->getScoreLabel()->getString());
    EXPECT_EQ("800", d->getTargetLabel()->getString());
    d->setGameData(1200, 800);
    EXPECT_FLOAT_EQ(100.f, d->getScoreBar()->getPercentage());
    d->setGameData(5, 0);
    EXPECT_FLOAT_EQ(0.f, d->getScoreBar()->getPercentage()) << "no target, no fill";
}

// A code gives its tens digit: 25 gives 2, 77 gives 7, and 129 gives 2 as the hundreds do not
// count. The code 31 has no number of its own and repeats the one before it: 1 after 15, and 0
// when it comes first.
TEST(ActivityOverDialogFiles, TargetFileNumbersComeFromTargetCodes) {
    const struct {
        std::vector<int> codes, files;
    } cases[] = {
        {{25, 45}, {2, 4}}, {{15, 31, 77}, {1, 1, 7}}, {{31, 25}, {0, 2}}, {{}, {}}, {{129}, {2}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.files, ActivityOverDialog::targetFileNums(c.codes));
}

TEST_F(ActivityOverDialogTest, DrawnWonAndLost) {
    if (!canRender())
        GTEST_SKIP() << "no offscreen GL context";
    const struct {
        bool won;
        int level;  // 1 and 8 are score levels, 12 and 13 gem levels
        const char* name;
    } cases[] = {{true, 1, "activity_over_won_score"},
                 {false, 8, "activity_over_lost_score"},
                 {true, 13, "activity_over_won_collection"},
                 {false, 12, "activity_over_lost_collection"}};
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& c : cases) {
        ActivityOverDialog* d = showResult(c.won, c.level, [&c](ActivityOverDialog& dialog) {
            // Only score levels need numbers from here: a win is put 120 above the target, a loss
            // at a third of it. The collection levels show their own counts.
            const ActivityConfigInfo* info = ActivityConfigMgr::getInstance()->getActivityConfigInfo(c.level);
            if (info && info->levelType == ActivityConfigInfo::kScoreLevel)
                dialog.setGameData(c.won ? info->targetScore + 120 : info->targetScore / 3,
                                   info->targetScore);
        });
        ASSERT_NE(nullptr, d) << c.name;
        advance(0.6);
        frames.push_back(render(c.name));
        ASSERT_FALSE(frames.back().empty());
        // Closed and given time to leave, so the next frame shows one result and not two.
        d->close();
        advance(0.5);
    }
    // There are no reference pictures. Each frame is compared with the one before it, which
    // catches a scene that was not redrawn or a result that looks the same in two cases.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i - 1], frames[i]) << cases[i].name;
}

class ActivityTipViewTest : public ActivityDialogScreen {};

TEST_F(ActivityTipViewTest, OpensByNameWithTheRulesAndTheirDemonstration) {
    auto* tip = dynamic_cast<ActivityTipView*>(DialogMgr::getInstance()->show(DialogNames::kActivityTip));
    ASSERT_NE(nullptr, tip);
    advance(0.3);
    // A scale still short of 1 would mean that the opening animation has not ended.
    EXPECT_FLOAT_EQ(1.f, tip->getNodeByPath("root")->getScale()) << "the pop has settled";
    auto* title = dynamic_cast<eng::Sprite*>(tip->getNodeByPath("root/title"));
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(getLanguageFrame("label_tips_"), title->getSpriteFrame());
    ASSERT_NE(nullptr, tip->getDemo());
    EXPECT_EQ("Animation1", tip->getDemo()->getCurrentMotion());
    EXPECT_TRUE(tip->getDemo()->isPlaying());
    auto* text = dynamic_cast<eng::ui::Text*>(tip->getNodeByPath("root/describe_txt"));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(getLocalString("activity_tip"), text->getString());
    // A text set on a single line would run past this width, so the check fails if the wrapping is
    // lost.
    EXPECT_LE(text->getContentSize().width, 541.f) << "the rules wrap inside the panel";
}

// The classic mode has to come first. The analytics log is read as a whole, so once the activity
// pass has written its line, a later classic pass would find it there and fail.
TEST_F(ActivityTipViewTest, ClosingCountsOnlyDuringALevel) {
    for (GameMode mode : {GameMode::Classic, GameMode::Activity}) {
        GameData::getInstance()->setGameMode(mode);
        auto* tip = dynamic_cast<ActivityTipView*>(DialogMgr::getInstance()->show(DialogNames::kActivityTip));
        ASSERT_NE(nullptr, tip);
        advance(0.3);
        tap(tip->getNodeByPath("root/btn_close"));
        advance(0.5);
        EXPECT_EQ(nullptr, DialogMgr::getInstance()->getDialog(DialogNames::kActivityTip));
        EXPECT_EQ(mode == GameMode::Activity, sent("doEventByName\tactivity_level_guide_close"))
            << analytics();
    }
    // The mode lives in the shared player data and not in the dialog, so it is put back by hand.
    GameData::getInstance()->setGameMode(GameMode::Classic);
}

TEST_F(ActivityTipViewTest, Drawn) {
    if (!canRender())
        GTEST_SKIP() << "no offscreen GL context";
    ASSERT_NE(nullptr, DialogMgr::getInstance()->show(DialogNames::kActivityTip));
    // Waits longer than the 0.3 s after which the pop has settled, so the frame shows the panel at
    // full size.
    advance(0.6);
    EXPECT_FALSE(render("activity_tip").empty());
}

}  // namespace
