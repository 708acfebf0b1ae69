// The season preview over the real home screen, on the pack's seasons: each look's nodes, the
// time left of an open and of an announced season, the play button's way to the level map with
// the first-entry count, the home screen's own opening of it, and one drawn frame of each state.

#include <gtest/gtest.h>

#include "ActivityDialogsSupport.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityEnterView.h"
#include "activity/ActivityTheme.h"
#include "engine/KeyValueStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/HomeView.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

using activitydialogs::ActivityDialogScreen;

// Shows season previews over the base fixture's home screen and reads them back through node
// paths. showPreview loads the sheet, creates the view for a season number and hands it to
// DialogMgr; the tests then check its nodes or tap its buttons and look for the outcome in the
// scene target, the store and the analytics. DialogMgr, SpriteFrameCache and KeyValueStore are
// shared objects, so what one step leaves there is what the next one finds.
class ActivityEnterViewTest : public ActivityDialogScreen {
protected:
    // The preview as the home screen opens it: its sheet first.
    ActivityEnterView* showPreview(int id) {
        // Repeated on every call: the preview's close button ends with this sheet unloaded, as a
        // test below checks, so a second preview cannot count on the first one's load.
        ResourceHandler::getInstance()->toloadPlist(ActivityEnterView::kSheet);
        ActivityEnterView* v = ActivityEnterView::create(id);
        // EXPECT and a plain return instead of ASSERT, which returns void and so does not compile
        // in a function that returns a pointer. Callers must check the result before using it.
        EXPECT_NE(nullptr, v);
        if (!v)
            return nullptr;
        DialogMgr::getInstance()->show(v);
        advance(0.4);
        return v;
    }
    // Closes from the top until closeTop reports that nothing is left. Views shown earlier must
    // not be touched afterwards.
    void closeAll() {
        while (DialogMgr::getInstance()->closeTop()) advance(0.3);
        advance(0.3);
    }
    static eng::Node* node(ActivityEnterView* v, const std::string& path) { return v->getNodeByPath(path); }
    // A missing node or one that is not a text gives "<no text>", since dynamic_cast of null is
    // null, so a wrong path fails a comparison instead of crashing.
    static std::string text(ActivityEnterView* v, const std::string& path) {
        auto* t = dynamic_cast<eng::ui::Text*>(v->getNodeByPath(path));
        return t ? t->getString() : "<no text>";
    }
    // Null can mean no node at the path, a node that is not a sprite, or a sprite without a frame.
    static eng::SpriteFrame* frameOf(ActivityEnterView* v, const std::string& path) {
        auto* s = dynamic_cast<eng::Sprite*>(v->getNodeByPath(path));
        return s ? s->getSpriteFrame() : nullptr;
    }
    static eng::SpriteFrame* sheetFrame(const char* name) {
        return eng::SpriteFrameCache::get().getSpriteFrameByName(name);
    }
};

TEST(ActivityEnterViewText, TimeLeftReadsInDaysHoursAndMinutes) {
    // Units before the first non-zero one are left out, but those after it are written even when
    // zero: 1,0,0 gives "1d0h0m" while 0,5,6 gives "5h6m". With nothing left the minutes still
    // appear, as "0m".
    const struct {
        int d, h, m;
        const char* text;
    } cases[] = {
        {2, 3, 4, "2d3h4m"}, {0, 5, 6, "5h6m"}, {0, 0, 7, "7m"}, {1, 0, 0, "1d0h0m"}, {0, 0, 0, "0m"}};
    for (const auto& c : cases) EXPECT_EQ(c.text, ActivityEnterView::timeText(c.d, c.h, c.m));
}

// One season and what its look must show. tipX is a position as it stands, while textDx, textDy
// and shrink are differences from the preview without a look. title is the base name given to
// getLanguageFrame, and panelA means the time panel gets its own picture and sits 16 lower.
struct LookCase {
    int id;  // a season of the look
    int theme;
    const char* title;
    bool snow, valentine, description;
    float tipX;
    const char* tip;
    bool panelA;
    float textDx, textDy, shrink;
};

class PreviewLookTest : public ActivityEnterViewTest, public ::testing::WithParamInterface<LookCase> {};

// Measures the preview of season 0 first, so the expected values follow from the layout and not
// from fixed coordinates. For season 6 the time text must be 6 further in x and 7 in y than
// measured, with a font 2 smaller.
TEST_P(PreviewLookTest, TheSeasonsLookSetsItsNodes) {
    const LookCase c = GetParam();
    ASSERT_EQ(c.theme, ActivityTheme::themeOf(c.id));
    // The nodes as laid out, from a preview without a look.
    ActivityEnterView* plain = showPreview(0);
    ASSERT_NE(nullptr, plain);
    const float panelY = node(plain, "root/time_bg")->getPositionY();
    const eng::Vec2 textAt = node(plain, "root/time_bg/txt_time")->getPosition();
    auto* plainText = dynamic_cast<eng::ui::Text*>(node(plain, "root/time_bg/txt_time"));
    ASSERT_NE(nullptr, plainText);
    const float fontSize = plainText->getFontSize();
    // Kept by value: the plain preview is gone once closed.
    const eng::RefPtr<eng::SpriteFrame> plainPanel(frameOf(plain, "root/time_bg"));
    closeAll();

    ActivityEnterView* v = showPreview(c.id);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(ActivityEnterView::kName, v->getName());
    EXPECT_EQ(getLanguageFrame(c.title), frameOf(v, "root/title"));
    EXPECT_LE(node(v, "root/title")->getBoundingBox().size.width, ActivityEnterView::kTitleMaxWidth + 0.5f);
    EXPECT_EQ(c.snow, node(v, "root/top_snow")->isVisible());
    EXPECT_EQ(c.valentine, node(v, "root/sp_valentine")->isVisible());
    EXPECT_EQ(c.description, node(v, "root/describe_txt")->isVisible());
    EXPECT_FLOAT_EQ(c.tipX, node(v, "root/tip_img")->getPositionX());
    EXPECT_EQ(sheetFrame(c.tip), frameOf(v, "root/tip_img"));
    // Frames are compared by pointer, so an unchanged panel has to show the very frame the plain
    // preview showed.
    EXPECT_EQ(c.panelA ? sheetFrame("activity_time_4.png") : plainPanel.get(), frameOf(v, "root/time_bg"));
    EXPECT_FLOAT_EQ(panelY - (c.panelA ? 16.f : 0.f), node(v, "root/time_bg")->getPositionY());
    EXPECT_FLOAT_EQ(textAt.x + c.textDx, node(v, "root/time_bg/txt_time")->getPositionX());
    EXPECT_FLOAT_EQ(textAt.y + c.textDy, node(v, "root/time_bg/txt_time")->getPositionY());
    auto* timeText = dynamic_cast<eng::ui::Text*>(node(v, "root/time_bg/txt_time"));
    ASSERT_NE(nullptr, timeText);
    EXPECT_FLOAT_EQ(fontSize - c.shrink, timeText->getFontSize());
}

// One season stands for each theme from 1 to 6. Themes 4 to 6 change the panel; of these, 5 and 6
// also move the text sideways and shrink its font, while 4 only moves it in y.
INSTANTIATE_TEST_SUITE_P(
    Looks, PreviewLookTest,
    ::testing::Values(
        LookCase{4, 1, "lable_chr_", true, false, true, 20, "activity_di.png", false, 0, 0, 0},
        LookCase{7, 2, "lable_bs_", true, false, true, 20, "activity_di.png", false, 0, 0, 0},
        LookCase{5, 3, "lable_bv_", false, true, false, 0, "flowerf_1.png", false, 0, 0, 0},
        LookCase{2, 4, "enter_lable_flower_", false, false, false, 0, "activity_enter_di_4.png", true, 0, 4,
                 0},
        LookCase{6, 5, "label_Tulip_", false, false, false, 0, "activity_plant.png", true, 6, 7, 2},
        LookCase{3, 6, "lable_lily_", false, false, false, 0, "activity_lily.png", true, 6, 7, 2}));

TEST_F(ActivityEnterViewTest, ASeasonWithoutALookKeepsTheLayoutButStillWorks) {
    ActivityEnterView* v = showPreview(0);
    ASSERT_NE(nullptr, v);
    EXPECT_TRUE(node(v, "root/top_snow")->isVisible());
    EXPECT_FALSE(node(v, "root/sp_valentine")->isVisible());
    EXPECT_FLOAT_EQ(20.f, node(v, "root/tip_img")->getPositionX());
    // A null frame alone could also mean a missing node, but the position read just before has
    // already used this node.
    EXPECT_EQ(nullptr, frameOf(v, "root/tip_img")) << "the laid-out picture file stays";
    EXPECT_FALSE(v->getIsOpen());
    EXPECT_TRUE(node(v, "root/txt_coming")->isVisible());
    EXPECT_EQ("0m", text(v, "root/time_bg/txt_time"));
}

TEST_F(ActivityEnterViewTest, AnOpenSeasonCountsDownToItsEndAndOffersPlay) {
    // Season 5 ends 2026-03-31 23:59:59; the clock is at 2026-02-10 12:00.
    ActivityEnterView* v = showPreview(5);
    ASSERT_NE(nullptr, v);
    EXPECT_TRUE(v->getIsOpen());
    // From 10 February 12:00 to 31 March 12:00 is 49 days, 18 in February and 31 in March. The
    // remaining 11:59:59 shows as 11h59m because seconds are dropped.
    EXPECT_EQ("49d11h59m", text(v, "root/time_bg/txt_time"));
    EXPECT_TRUE(node(v, "root/btn_play")->isVisible());
    EXPECT_EQ(getLanguageFrame("label_play_"), frameOf(v, "root/btn_play/sign"));
    EXPECT_FALSE(node(v, "root/txt_coming")->isVisible());
    EXPECT_EQ(getLocalString("activity_enter_tip"), text(v, "root/describe_txt"));
}

TEST_F(ActivityEnterViewTest, PlayGoesToTheMapAndCountsTheFirstEntryOnce) {
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    ASSERT_FALSE(store.getBoolForKey(HomeView::kFirstEnterLevelViewKey, false));
    ActivityEnterView* v = showPreview(5);
    ASSERT_NE(nullptr, v);
    tap(node(v, "root/btn_play"));
    EXPECT_EQ(SCENE_LEVEL_HOME, sm()->getTargetType());
    EXPECT_TRUE(store.getBoolForKey(HomeView::kFirstEnterLevelViewKey, false));
    EXPECT_TRUE(sent("doEventByName\tgame_entry_activity")) << analytics();

    // Another day, from the home screen again.
    open(HomeView::kSceneName);
    v = showPreview(5);
    ASSERT_NE(nullptr, v);
    tap(node(v, "root/btn_play"));
    EXPECT_EQ(SCENE_LEVEL_HOME, sm()->getTargetType());
    const std::string log = analytics();
    // Equal first and last positions mean that the event occurs at most once; that it was sent at
    // all was checked after the first tap.
    EXPECT_EQ(log.find("game_entry_activity"), log.rfind("game_entry_activity")) << "sent once: " << log;
}

TEST_F(ActivityEnterViewTest, CloseUnloadsTheSheetTheHomeScreenLoaded) {
    ActivityEnterView* v = showPreview(5);
    ASSERT_NE(nullptr, v);
    // Without this check, a sheet that was never loaded would pass the final one too.
    ASSERT_TRUE(eng::SpriteFrameCache::get().isSpriteFramesWithFileLoaded(ActivityEnterView::kSheet));
    tap(node(v, "root/btn_close"));
    advance(0.5);  // the manager lets go; the last reference goes at the frame's end
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->getDialog(ActivityEnterView::kName));
    EXPECT_FALSE(eng::SpriteFrameCache::get().isSpriteFramesWithFileLoaded(ActivityEnterView::kSheet));
    EXPECT_EQ(SCENE_HOME, sm()->getTargetType());
}

TEST_F(ActivityEnterViewTest, TheHomeScreenOpensItOnceADayAndPlayLeadsToTheMap) {
    // Season 5 decorates the home screen's button, and the preview comes by itself on a new day.
    eng::KeyValueStore::get().setStringForKey(HomeView::kTipsTimeKey, "0");
    open(HomeView::kSceneName);
    advance(1.0);
    auto* v =
        dynamic_cast<ActivityEnterView*>(DialogMgr::getInstance()->getDialog(HomeView::kActivityEnterDialog));
    ASSERT_NE(nullptr, v) << "the home screen's own preview";
    EXPECT_EQ(5, v->getActivityId());
    EXPECT_TRUE(v->getIsOpen());
    tap(node(v, "root/btn_play"));
    EXPECT_EQ(SCENE_LEVEL_HOME, sm()->getTargetType());
}

TEST_F(ActivityEnterViewTest, DrawnOpen) {
    if (!canRender())
        GTEST_SKIP() << "no offscreen GL context";
    ASSERT_NE(nullptr, showPreview(5));
    advance(0.5);
    EXPECT_FALSE(render("activity_enter_open").empty());
}

// Before the first season opens (2025-01-01) it is announced from 2024-12-25.
class AnnouncedSeasonTest : public ActivityEnterViewTest {
protected:
    // Falls between the announcement on 25 December and the opening on 1 January, so season 1 is
    // current without being open.
    std::string startClock() const override { return "2024-12-28;12:00:00"; }
};

TEST_F(AnnouncedSeasonTest, ItCountsDownToTheOpeningWithoutAPlayButton) {
    ASSERT_EQ(1, ActivityConfigMgr::getInstance()->getCurActivityId());
    ActivityEnterView* v = showPreview(1);
    ASSERT_NE(nullptr, v);
    EXPECT_FALSE(v->getIsOpen());
    // Counts to the opening, not to the season's end: 28 December 12:00 to 1 January 00:00 is 3
    // days and 12 hours.
    EXPECT_EQ("3d12h0m", text(v, "root/time_bg/txt_time"));
    EXPECT_FALSE(node(v, "root/btn_play")->isVisible());
    auto* coming = dynamic_cast<eng::ui::Text*>(node(v, "root/txt_coming"));
    ASSERT_NE(nullptr, coming);
    EXPECT_TRUE(coming->isVisible());
    EXPECT_EQ(getLocalString("coming_soon"), coming->getString());
    EXPECT_TRUE(coming->hasShadow());
    EXPECT_EQ(getLocalString("activity_start_tip"), text(v, "root/describe_txt"));
    // A play that reaches the preview anyway (a stale tap) stays here.
    v->onBtnPlay();
    EXPECT_TRUE(logged("The activity has not started yet!"));
    EXPECT_EQ(SCENE_HOME, sm()->getTargetType());
    // A refused play must leave the flag unset, or the first real entry would later go uncounted.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey(HomeView::kFirstEnterLevelViewKey, false));
}

TEST_F(AnnouncedSeasonTest, DrawnAnnounced) {
    if (!canRender())
        GTEST_SKIP() << "no offscreen GL context";
    ASSERT_NE(nullptr, showPreview(1));
    advance(0.5);
    EXPECT_FALSE(render("activity_enter_announced").empty());
}

}  // namespace
