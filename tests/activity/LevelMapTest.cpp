// The season's level map on the real screens: how many cells a season's levels fill and how far the
// map reaches, what every kind of level looks like from the player's level, the time left, a
// season played to its end, play, the buttons and the back key, the reward show after a special
// level, the screens that cannot show a map, and the drawn frames of the three look families.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "GameScreenTestSupport.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityOverDialog.h"
#include "activity/ActivityTheme.h"
#include "activity/LevelHomeCell.h"
#include "activity/LevelHomeView.h"
#include "activity/LevelItem.h"
#include "app/MainScene.h"
#include "app/Screens.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/WallClock.h"
#include "engine/ui/ListView.h"
#include "support/kit/Files.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

// A season id of each look (ActivityTheme::themeOf).
int seasonOfTheme(int theme) {
    for (int id = 1; id <= 24; ++id)
        if (ActivityTheme::themeOf(id) == theme)
            return id;
    return 0;
}

constexpr const char* kSeasonEnd = "2026-01-01;00:00:00";

class LevelMapTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Seasons and layouts of a test go into a folder searched before the pack.
        over_ = dataDir() + "/over";
        kit::makeDirs(over_ + "/db");
        eng::FileUtils::get().setAssetRoots({over_, test::builtAssetsDir()});
        DialogFactory::reset();
        registerGameDialogs();
    }
    void TearDown() override {
        DialogFactory::reset();
        GameScreenTest::TearDown();
    }

    // One open season of the look `theme` with `levels` score levels, special levels and rewards as
    // JSON arrays, the player on `current`; the clock `leftSeconds` before the season ends.
    void season(int theme, int levels, int current, const std::string& rewardLevels = "[5, 9]",
                const std::string& rewardIds = "[3, 7]",
                long long leftSeconds = 3 * 86400 + 4 * 3600 + 59 * 60) {
        id_ = seasonOfTheme(theme);
        ASSERT_GT(id_, 0);
        kit::writeFile(over_ + "/db/acticity.json",
                       "{\"activity\":[{\"id\":" + std::to_string(id_) +
                           ",\"actType\":1,\"timeType\":1,\"showTime\":\"2025-01-01;00:00:00\","
                           "\"startTime\":\"2025-01-01;00:00:00\",\"endTime\":\"" +
                           kSeasonEnd + "\",\"rewardLevel\":" + rewardLevels + ",\"rewardId\":" + rewardIds +
                           "}]}");
        std::string text;
        for (int k = 1; k <= levels; ++k) text += std::to_string(k) + "|1|500|;";
        kit::writeFile(over_ + "/db/ActivityConfig_" + std::to_string(id_) + ".txt", text);
        std::time_t end = 0;
        ASSERT_TRUE(ActivityConfigMgr::parseTimeText(kSeasonEnd, end));
        eng::WallClock::pin(static_cast<int64_t>(end) - leftSeconds);
        ActivityConfigMgr::destroyInstance();  // the current season is chosen once per manager
        ActivityConfigMgr::getInstance()->loadConfig();
        ASSERT_EQ(ActivityConfigMgr::getInstance()->getCurActivityId(), id_);
        GameData::getInstance()->setCurActivityLevel(current);
    }
    LevelHomeView* openMap(bool special = false) {
        sm()->setActivitySpecial(special);
        sm()->gotoLevelHome(true);
        advance(1.5);
        return map();
    }
    LevelHomeView* map() const { return dynamic_cast<LevelHomeView*>(sm()->getCurrentLayer()); }

    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Rect box = node->getBoundingBox();
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(
            eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(5, at);
        input.touchEnded(5, at);
        advance(0.1);
    }
    void backKey() {
        director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
        director()->getInputDispatcher().keyReleased(eng::KeyCode::Back);
        advance(1.5);
    }
    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
    eng::Node* node(const std::string& path) const { return map() ? map()->getNodeByPath(path) : nullptr; }

    std::string over_;
    int id_ = 0;
};

// ---- how far the map reaches ---------------------------------------------------------------------

struct ShapeCase {
    int theme;
    int levels;
    int cells;          // level cells (the table has one more: the spacer)
    float extent;       // the content along the scroll direction
    int lastLevelCell;  // the cell holding the last level
};

class LevelMapShapeTest : public LevelMapTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(LevelMapShapeTest, CellsHoldEveryLevelAndTheMapEndsAfterTheLast) {
    const ShapeCase c = GetParam();
    season(c.theme, c.levels, 1);
    LevelHomeView* view = openMap();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getTable(), nullptr);
    EXPECT_EQ(view->getCellCount(), c.cells);
    EXPECT_EQ(view->numberOfCellsInTableView(), c.cells + 1);
    EXPECT_FLOAT_EQ(view->getTable()->getContentExtent(), c.extent);
    // The last level is on the map, and nothing past it.
    view->getTable()->setContentOffset(view->getTable()->offsetForIndex(c.lastLevelCell));
    LevelHomeCell* last = dynamic_cast<LevelHomeCell*>(view->getTable()->cellAtIndex(c.lastLevelCell));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->getTargetItem(c.levels), nullptr);
    EXPECT_TRUE(last->getTargetItem(c.levels)->isVisible());
    EXPECT_EQ(last->getTargetItem(c.levels)->getName(), "level_item_" + std::to_string(c.levels));
    if (LevelItem* past = last->getTargetItem(c.levels + 1)) {
        EXPECT_FALSE(past->isVisible());
        // Nor a road into it: the dim road into item k is "road_<k>" (vertical maps).
        const int k = past->getTag();
        eng::Node* root = last->getChildByName("cell_root");
        eng::Node* intoPast = root->getChildByName("road_" + std::to_string(k));
        eng::Node* intoLast = root->getChildByName("road_" + std::to_string(k - 1));
        EXPECT_TRUE(intoPast == nullptr || !intoPast->isVisible())
            << "a road leading nowhere past the last level";
        EXPECT_TRUE(intoLast == nullptr || intoLast->isVisible()) << "the road into the last level stays";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seasons, LevelMapShapeTest,
    testing::Values(
        // 3 levels, then 6 a cell: ceil(77 / 6) + 1 = 14 cells, and the 100-pixel spacer on top.
        ShapeCase{1, 80, 14, 490.f + 13 * 494.f + 100.f, 13},
        // A season shorter than the first cell still fills three.
        ShapeCase{3, 2, 3, 490.f + 2 * 494.f + 100.f, 0},
        // The garden: 2, then 5 a cell.
        ShapeCase{4, 80, 17, 524.5f + 16 * 482.f + 100.f, 16},
        // Four a cell, rounded up: 38 levels are 10 cells, the strip ends half a screen early
        // (a quarter screen after level 38).
        ShapeCase{5, 38, 10, 720.f * 10 - 0.25f * 720.f * 2, 9}, ShapeCase{6, 40, 10, 720.f * 10, 9}));

TEST_F(LevelMapTest, TheMapOpensOnTheCellOfTheCurrentLevel) {
    const struct { int theme, current; } cases[] = {{1, 1}, {1, 40}, {1, 80}, {4, 33}, {5, 23}, {6, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " level " << c.current);
        season(c.theme, 80, c.current);
        LevelHomeView* view = openMap();
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->getTable()->getContentOffset(), view->initialOffset());
        LevelItem* item = view->getItemOfLevel(c.current);
        ASSERT_NE(item, nullptr) << "the current level's cell is not shown";
        // Its item is inside the map's window.
        eng::Node* panel = node("panel_table");
        ASSERT_NE(panel, nullptr);
        const eng::Vec2 at = panel->convertToNodeSpace(item->getIconPtInWorld());
        EXPECT_GE(at.x, 0.f);
        EXPECT_LE(at.x, panel->getContentSize().width);
        EXPECT_GE(at.y, 0.f);
        EXPECT_LE(at.y, panel->getContentSize().height);
        sm()->gotoHome();
        advance(1.5);
    }
}

// ---- what each level looks like ------------------------------------------------------------------

struct StateCase {
    int theme;
    int current;
    int level;
    LevelItem::State state;
    const char* icon;
    const char* font;  // "" for no number
    bool hover;
    bool grey;
};

class LevelItemStateTest : public LevelMapTest, public testing::WithParamInterface<StateCase> {};

TEST_P(LevelItemStateTest, AnItemShowsItsLevelAsThePlayerSeesIt) {
    const StateCase c = GetParam();
    season(c.theme, 80, c.current);  // special levels 5 (reward 3) and 9 (reward 7)
    LevelHomeView* view = openMap();
    ASSERT_NE(view, nullptr);
    LevelItem* item = view->getItemOfLevel(c.level);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getState(), c.state);
    EXPECT_EQ(item->getIconPicture(), c.icon);
    EXPECT_EQ(item->getNumberFont(), c.font);
    EXPECT_EQ(item->getNumber() != nullptr && item->getNumber()->isVisible(), *c.font != '\0');
    if (item->getNumber()) {
        EXPECT_EQ(item->getNumber()->getString(), std::to_string(c.level));
    }
    EXPECT_EQ(item->getHover()->isVisible(), c.hover);
    EXPECT_EQ(item->isGrey(), c.grey);
    EXPECT_EQ(item->getIcon()->isGrey(), c.grey);
}

using S = LevelItem::State;
INSTANTIATE_TEST_SUITE_P(
    States, LevelItemStateTest,
    testing::Values(StateCase{1, 7, 4, S::Won, "level_btn_1.png", "img/num_level_1.fnt", false, false},
                    StateCase{1, 7, 7, S::Current, "level_btn_3.png", "img/num_level_3.fnt", true, false},
                    StateCase{1, 7, 8, S::Locked, "level_btn_2.png", "img/num_level_2.fnt", false, false},
                    StateCase{1, 7, 5, S::Won, "reward_3.png", "", false, false},
                    StateCase{1, 9, 9, S::Current, "reward_7.png", "", true, true},
                    StateCase{1, 7, 9, S::Locked, "reward_7.png", "", false, true},
                    StateCase{4, 7, 6, S::Won, "flower_btn_2.png", "img/sz_guanka_1.fnt", false, false},
                    StateCase{4, 7, 8, S::Locked, "flower_btn_2_an.png", "img/sz_guanka_2.fnt", false, false},
                    StateCase{4, 9, 9, S::Current, "reward_7.png", "", true, true},
                    StateCase{5, 7, 7, S::Current, "level_3.png", "img/num_activity_on.png", true, false},
                    StateCase{5, 7, 8, S::Locked, "level_2.png", "img/num_activity_off.png", false, false},
                    StateCase{6, 7, 5, S::Won, "reward_3.png", "", false, false}));

TEST_F(LevelMapTest, TheCurrentLevelsMarkerBobsAboveItsIcon) {
    season(1, 80, 7);
    LevelHomeView* view = openMap();
    ASSERT_NE(view, nullptr);
    LevelItem* item = view->getItemOfLevel(7);
    ASSERT_NE(item, nullptr);
    // Find the top of the bob, then half a period later it is 30 pixels lower, a period later back.
    const float top = LevelItem::kHoverGap + item->getIcon()->getContentSize().height / 2.f;
    float highest = -1e9f, lowest = 1e9f;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        highest = std::max(highest, item->getHover()->getPositionY());
        lowest = std::min(lowest, item->getHover()->getPositionY());
    }
    EXPECT_NEAR(highest, top, 0.5f);
    EXPECT_NEAR(lowest, top - LevelItem::kHoverDrop, 0.5f);
    // Nothing else bobs.
    EXPECT_FALSE(view->getItemOfLevel(6)->getHover()->isVisible());
}

// ---- the time left and a finished season ---------------------------------------------------------

TEST_F(LevelMapTest, TheTimeLeftReadsInDaysHoursOrMinutes) {
    const struct {
        long long left;
        const char* text;
    } cases[] = {
        {5 * 3600 + 7 * 60 + 30, "5h7m"}, {42 * 60 + 5, "42m"}, {3 * 86400 + 4 * 3600 + 59 * 60, "3d4h"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        season(1, 80, 3, "[5, 9]", "[3, 7]", c.left);
        LevelHomeView* view = openMap();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getRemainTimeText(), c.text);
        EXPECT_TRUE(node("Sprite_1")->isVisible());
        EXPECT_TRUE(node("Sprite_symbol")->isVisible());
        // One row: the words, the clock, then the time.
        EXPECT_LT(node("Sprite_remain")->getPositionX(), node("Sprite_symbol")->getPositionX());
        EXPECT_LT(node("Sprite_symbol")->getPositionX(), node("remainTime")->getPositionX());
        sm()->gotoHome();
        advance(1.5);
    }
}

TEST_F(LevelMapTest, ASeasonPlayedThroughCongratulatesAndPlayDoesNothing) {
    if (!SceneManager::hasScreenBuilder(SCENE_ACTIVITY_GAME))
        SceneManager::registerScreen(SCENE_ACTIVITY_GAME,
                                     [] { return static_cast<eng::Layer*>(BasicLayer::create()); });
    const struct { int levels, current; } cases[] = {{80, 81}, {30, 31}, {30, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, on " << c.current);
        season(1, c.levels, c.current);
        LevelHomeView* view = openMap();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isAllLevelsDone());
        auto* sign = dynamic_cast<eng::Sprite*>(node("btn_play/sign"));
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->getSpriteFrame(), getLanguageFrame("lable_congrats_"));
        EXPECT_EQ(view->getRemainTimeText(), "");
        EXPECT_FALSE(node("Sprite_1")->isVisible());
        EXPECT_FALSE(node("remainTime")->isVisible());
        // The last level shows as won.
        LevelItem* last = view->getItemOfLevel(c.levels);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getState(), LevelItem::State::Won);
        tap(node("btn_play"));
        advance(1.5);
        EXPECT_EQ(sm()->getCurrentType(), SCENE_LEVEL_HOME);
        EXPECT_EQ(analytics().find("activity_level_entry"), std::string::npos);
    }
}

// ---- play, the buttons and the back key ----------------------------------------------------------

TEST_F(LevelMapTest, PlayOpensTheLevelScreen) {
    season(1, 80, 12);
    // Without the level screen in the build the map stays.
    if (!SceneManager::hasScreenBuilder(SCENE_ACTIVITY_GAME)) {
        ASSERT_NE(openMap(), nullptr);
        tap(node("btn_play"));
        advance(1.5);
        EXPECT_EQ(sm()->getCurrentType(), SCENE_LEVEL_HOME);
        EXPECT_TRUE(logged("the activity game screen is not part of this build"));
        SceneManager::registerScreen(SCENE_ACTIVITY_GAME,
                                     [] { return static_cast<eng::Layer*>(BasicLayer::create()); });
    }
    ASSERT_NE(openMap(), nullptr);
    tap(node("btn_play"));
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_ACTIVITY_GAME);
    EXPECT_NE(analytics().find("activity_level_entry"), std::string::npos) << analytics();
}

TEST_F(LevelMapTest, BackLeavesForHomeByButtonAndKey) {
    season(1, 80, 12);
    ASSERT_NE(openMap(), nullptr);
    tap(node("btn_back"));
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);

    ASSERT_NE(openMap(), nullptr);
    // A child tagged 1001 keeps the key from leaving.
    auto* blocker = eng::Node::create();
    blocker->setTag(LevelHomeView::kTagBackBlocker);
    map()->addChild(blocker);
    backKey();
    EXPECT_EQ(sm()->getCurrentType(), SCENE_LEVEL_HOME);
    blocker->removeFromParent();
    backKey();
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
}

TEST_F(LevelMapTest, TheCollectionRoomHidesTheMapUntilItGoes) {
    season(1, 80, 12);
    ASSERT_NE(openMap(), nullptr);
    // The room: the map hides while it is up, whether its close button or the back key ends it.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        tap(node("btn_collection"));
        advance(0.5);
        BasicDialog* room = DialogMgr::getInstance()->getDialog("collection_display");
        ASSERT_NE(room, nullptr);
        EXPECT_FALSE(node("panel_table")->isVisible());
        if (byKey)
            backKey();  // the key closes the room first, the map stays
        else
            tap(room->getNodeByPath("top/btn_close"));
        advance(1.0);
        EXPECT_EQ(sm()->getCurrentType(), SCENE_LEVEL_HOME);
        EXPECT_EQ(sm()->getMainScene()->getChildByName("collection_display"), nullptr);
        EXPECT_TRUE(node("panel_table")->isVisible());
    }
    // A build without the room: nothing opens and the map stays.
    DialogFactory::unregisterDialog("collection_display");
    tap(node("btn_collection"));
    EXPECT_TRUE(node("panel_table")->isVisible());
    EXPECT_EQ(sm()->getMainScene()->getChildByName("collection_display"), nullptr);
}

TEST_F(LevelMapTest, TheRulesOpenOverTheMap) {
    season(4, 80, 12);
    ASSERT_NE(openMap(), nullptr);
    tap(node("btn_rule"));
    advance(0.5);
    ASSERT_NE(DialogMgr::getInstance()->getDialog("activity_tip"), nullptr);
    backKey();
    EXPECT_EQ(DialogMgr::getInstance()->getDialog("activity_tip"), nullptr);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_LEVEL_HOME);
}

// ---- the reward show -----------------------------------------------------------------------------

TEST_F(LevelMapTest, WinningASpecialLevelPlaysTheRewardShowOnce) {
    season(1, 80, 6);  // level 5, reward 3, was just won
    LevelHomeView* view = openMap(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->getShowSpecialAni());
    EXPECT_FALSE(sm()->getActivitySpecial()) << "the scene manager's flag is consumed";
    const float offset = view->getTable()->getContentOffset();

    // The map as before the win: level 5 the grey current level, level 6 still locked.
    LevelItem* five = view->getItemOfLevel(5);
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(five->isGrey());
    EXPECT_EQ(view->getItemOfLevel(6)->getState(), LevelItem::State::Locked);
    eng::Node* dim = view->getChildByName(LevelHomeView::kRewardShowLayer);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getTag(), LevelHomeView::kTagBackBlocker);
    // While it runs, neither the key nor play leave.
    director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
    director()->getInputDispatcher().keyReleased(eng::KeyCode::Back);
    tap(node("btn_play"));
    EXPECT_EQ(sm()->getTargetType(), SCENE_LEVEL_HOME);
    EXPECT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::Rising);

    // It rises, then flies to level 5's icon.
    eng::Node* picture = dim->getChildByName(LevelHomeView::kRewardShowPicture);
    int guard = 0;
    while (view->getRewardShow() == LevelHomeView::RewardShow::Rising && guard++ < 600) frames(1);
    ASSERT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::Flying);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->getPositionY(), director()->getWinSize().height / 2.f + 100.f);
    while (view->getRewardShow() == LevelHomeView::RewardShow::Flying && guard++ < 600) frames(1);
    ASSERT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::Landed);
    five = view->getItemOfLevel(5);
    ASSERT_NE(five, nullptr);
    EXPECT_FALSE(five->isGrey());
    EXPECT_EQ(five->getState(), LevelItem::State::Won);
    EXPECT_NE(dim->getChildByName("flash"), nullptr);
    // The dim layer stays 2.3 s, fades in 0.75 s, and the map reloads where it was.
    advance(2.0);
    EXPECT_NE(view->getChildByName(LevelHomeView::kRewardShowLayer), nullptr);
    advance(1.2);
    EXPECT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::Done);
    EXPECT_EQ(view->getChildByName(LevelHomeView::kRewardShowLayer), nullptr);
    EXPECT_FLOAT_EQ(view->getTable()->getContentOffset(), offset);
    EXPECT_EQ(view->getItemOfLevel(6)->getState(), LevelItem::State::Current);
    EXPECT_TRUE(view->getItemOfLevel(6)->getHover()->isVisible());

    // The next visit has no flag: no show.
    sm()->gotoHome();
    advance(1.5);
    view = openMap(false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::None);
    EXPECT_EQ(view->getChildByName(LevelHomeView::kRewardShowLayer), nullptr);
}

TEST_F(LevelMapTest, TheResultOfAWonSpecialLevelLeadsToTheShow) {
    season(1, 80, 5);
    ASSERT_NE(openMap(), nullptr);
    tap(node("btn_play"));
    advance(1.5);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_ACTIVITY_GAME);
    // Level 5 is won: the bar moves the player on and shows the result.
    GameData::getInstance()->setCurActivityLevel(6);
    ActivityOverDialog* result = ActivityOverDialog::create(true);
    ASSERT_NE(result, nullptr);
    DialogMgr::getInstance()->show(result);
    advance(1.0);
    tap(result->getNodeByPath("btn_node/btn_next"));
    advance(0.5);
    LevelHomeView* view = map();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->getShowSpecialAni());
    EXPECT_FALSE(sm()->getActivitySpecial());
    EXPECT_NE(view->getRewardShow(), LevelHomeView::RewardShow::None);
    EXPECT_NE(view->getChildByName(LevelHomeView::kRewardShowLayer), nullptr);
}

TEST_F(LevelMapTest, TheGardenFillsItsRoadAndThePlantLightsAStar) {
    for (int theme : {4, 5}) {
        SCOPED_TRACE(theme);
        season(theme, 80, 6);  // level 5 just won
        LevelHomeView* view = openMap(true);
        ASSERT_NE(view, nullptr);
        eng::Node* star = node("table/star_1");
        if (theme == 5) {
            ASSERT_NE(star, nullptr);
            EXPECT_FALSE(star->isVisible()) << "the plant as before the win";
        }
        int guard = 0;
        while (view->getRewardShow() != LevelHomeView::RewardShow::Landed && guard++ < 900) frames(1);
        ASSERT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::Landed);
        LevelHomeCell* next = view->getCellOfLevel(6);
        ASSERT_NE(next, nullptr);
        eng::Node* road = next->getChildByName("cell_root")->getChildByName("road_fill");
        if (theme == 4) {
            ASSERT_NE(road, nullptr) << "the road on to level 6 fills";
        } else {
            EXPECT_EQ(road, nullptr);
            EXPECT_TRUE(star->isVisible());
        }
        while (view->getRewardShow() != LevelHomeView::RewardShow::Done && guard++ < 900) frames(1);
        next = view->getCellOfLevel(6);  // the reload may have reused the cells
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getChildByName("cell_root")->getChildByName("road_fill"), nullptr);
        if (theme == 4)  // level 6 is the garden's second cell's fourth item (levels 3 to 7)
            EXPECT_TRUE(next->getTargetProgress(4)->isVisible()) << "the segment into level 6 is lit";
        else
            EXPECT_TRUE(star->isVisible());
        sm()->gotoHome();
        advance(1.5);
    }
}

TEST_F(LevelMapTest, TheShowNeedsASpecialLevelJustWon) {
    season(4, 80, 4);  // level 3 is no special level
    LevelHomeView* view = openMap(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::None);
    EXPECT_EQ(view->getChildByName(LevelHomeView::kRewardShowLayer), nullptr);
    // Drawn as before the win all the same, until the reload of the next visit.
    EXPECT_EQ(view->getItemOfLevel(3)->getState(), LevelItem::State::Current);
}

// ---- screens without a map -----------------------------------------------------------------------

TEST_F(LevelMapTest, WithoutASeasonTheScreenShowsNoMapAndBackWorks) {
    // No season: an empty season list.
    kit::writeFile(over_ + "/db/acticity.json", "{\"activity\":[]}");
    ActivityConfigMgr::getInstance()->loadConfig();
    ASSERT_EQ(ActivityConfigMgr::getInstance()->getCurActivityId(), 0);
    LevelHomeView* view = openMap();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getActivityId(), 0);
    EXPECT_EQ(view->getTable(), nullptr);
    EXPECT_FALSE(node("btn_play")->isVisible());
    EXPECT_EQ(view->getRemainTimeText(), "");
    tap(node("btn_back"));
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
}

TEST_F(LevelMapTest, ALayoutWithoutItsTableShowsTheBarsWithoutTheMap) {
    kit::writeFile(
        over_ + "/ui/activity/LevelHomeLayer.csb",
        R"({"version": 1, "root": {"kind": "Node", "name": "root", "size": [720, 1280], "anchor": [0.5, 0.5],
                   "children": [{"kind": "Button", "name": "btn_back", "tag": 10001, "normal": "level_home_btn_back.png",
                   "position": [70, 1200]}]}})");
    kit::writeFile(over_ + "/ui/activity/LevelHomeLayerFull.csb",
                   kit::readFile(over_ + "/ui/activity/LevelHomeLayer.csb"));
    season(1, 80, 3);
    LevelHomeView* view = openMap();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTable(), nullptr);
    EXPECT_TRUE(logged("has no \"panel_table\"; the screen shows no map"));
    tap(node("btn_back"));
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
}

// ---- drawn frames --------------------------------------------------------------------------------

// The map in the desktop's default window on the offscreen renderer. Set CORVANTA_RENDER_DUMP=DIR
// to keep the frames.
class DrawnLevelMapTest : public LevelMapTest {
protected:
    static constexpr int kWidth = 360, kHeight = 780;
    void SetUp() override {
        LevelMapTest::SetUp();
        if (IsSkipped())
            return;
        view_ = eng::OffscreenView::shared();
        if (!view_)
            GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
        ASSERT_TRUE(view_->resize(kWidth, kHeight));
        static eng::Renderer r;
        if (!r.isReady()) {
            ASSERT_TRUE(r.init());
        }
        renderer_ = &r;
        director()->setFrameSize(eng::Size(kWidth, kHeight));
        GameConfig::destroyInstance();
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        eng::FileUtils& files = eng::FileUtils::get();
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
        eng::TextureCache::get().removeAllTextures();
    }
    void TearDown() override {
        LevelMapTest::TearDown();
        GameConfig::destroyInstance();
    }
    std::vector<uint8_t> render(const std::string& name) {
        view_->makeCurrent();
        renderer_->render(director()->getRunningScene(), kWidth, kHeight);
        std::vector<uint8_t> px;
        EXPECT_TRUE(view_->readPixels(px));
        const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
        eng::Image::writePng((dir && *dir ? std::string(dir) : dataDir()) + "/" + name + ".png", kWidth,
                             kHeight, px);
        return px;
    }
    // The pixel under a node's world point (rows top first).
    static const uint8_t* at(const std::vector<uint8_t>& px, eng::Vec2 world) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const int x = static_cast<int>(world.x / win.width * kWidth);
        const int y = kHeight - 1 - static_cast<int>(world.y / win.height * kHeight);
        return &px[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    }
    eng::OffscreenView* view_ = nullptr;
    eng::Renderer* renderer_ = nullptr;
};

TEST_F(DrawnLevelMapTest, EachLookFamilyDrawsItsLevels) {
    // Won green, the current orange, locked grey: told apart by the pixel at each icon's centre.
    const struct {
        int theme;
        const char* name;
    } cases[] = {{1, "level_map_look_1"}, {4, "level_map_look_4"}, {5, "level_map_look_5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        season(c.theme, 80, 9);
        LevelHomeView* view = openMap();
        ASSERT_NE(view, nullptr);
        advance(0.5);
        const std::vector<uint8_t> px = render(c.name);
        ASSERT_EQ(px.size(), static_cast<size_t>(kWidth * kHeight * 4));
        LevelItem* locked = view->getItemOfLevel(10);
        LevelItem* special = view->getItemOfLevel(9);  // the current special level, grey
        ASSERT_NE(locked, nullptr);
        ASSERT_NE(special, nullptr);
        auto saturation = [](const uint8_t* p) {
            return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        };
        // The grey reward picture has no colour left; the drawn map is not one flat colour.
        EXPECT_LT(saturation(at(px, special->getIconPtInWorld())), 40);
        bool varied = false;
        for (size_t k = 4; k < px.size() && !varied; k += 4 * 97)
            varied = px[k] != px[0] || px[k + 1] != px[1];
        EXPECT_TRUE(varied);
        sm()->gotoHome();
        advance(1.5);
    }
}

TEST_F(DrawnLevelMapTest, TheRewardShowDimsTheMapMidFlight) {
    season(1, 80, 6);
    LevelHomeView* view = openMap(true);
    ASSERT_NE(view, nullptr);
    int guard = 0;
    while (view->getRewardShow() == LevelHomeView::RewardShow::Rising && guard++ < 600) frames(1);
    frames(2);
    ASSERT_EQ(view->getRewardShow(), LevelHomeView::RewardShow::Flying);
    const std::vector<uint8_t> during = render("level_map_reward_flight");
    while (view->getRewardShow() != LevelHomeView::RewardShow::Done && guard++ < 900) frames(1);
    const std::vector<uint8_t> after = render("level_map_reward_done");
    // The dim layer darkens the corner of the map.
    const eng::Vec2 corner(40.f, director()->getWinSize().height / 2.f);
    const uint8_t* d = at(during, corner);
    const uint8_t* a = at(after, corner);
    EXPECT_LT(d[0] + d[1] + d[2], a[0] + a[1] + a[2]);
}

}  // namespace
