// The collection room: which rewards a player has earned in which season, and the room itself over
// the real app with the pack's seasons (special levels 5, 15, 30, 45, 60, 80 in each), its rows,
// a layout without its templates, the close callback, and one drawn frame with two rows.

#include <gtest/gtest.h>

#include <filesystem>

#include "ActivityDialogsSupport.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/CollectionDisplayDialog.h"
#include "dialogs/DialogNames.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "support/kit/Files.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

using activitydialogs::ActivityDialogScreen;

// Builds a season of kind 1 by hand. The two lists run in parallel: the reward at index i belongs
// to the level at index i. The times stay unset, since the rows depend on the player's level and
// not on the clock.
ActSpecialLevelInfo season(int id, std::vector<int> levels, std::vector<int> rewards) {
    ActSpecialLevelInfo info;
    info.id = id;
    info.actType = 1;
    info.rewardLevel = std::move(levels);
    info.rewardId = std::move(rewards);
    return info;
}

TEST(CollectionRows, ARewardCountsOnceThePlayerIsPastItsLevel) {
    using Rows = std::vector<std::pair<int, std::string>>;
    // On level 5 only 3 lies strictly below the player, so the row is "101". On level 10 the
    // levels 3, 5 and 9 are all passed and the ids are joined by underscores.
    const std::map<int, ActSpecialLevelInfo> one = {{7, season(7, {3, 5, 9}, {101, 102, 103})}};
    // Written with 9 before 3 on purpose: the map sorts its keys, so the row of season 3 must come
    // first.
    const std::map<int, ActSpecialLevelInfo> two = {{9, season(9, {2}, {5})}, {3, season(3, {4, 8}, {1, 2})}};
    // Three levels but two rewards. On level 9 all three levels are passed, and the row has to
    // stop at "11_12" instead of reading a third reward.
    const std::map<int, ActSpecialLevelInfo> uneven = {{1, season(1, {2, 3, 4}, {11, 12})}};
    const struct {
        const char* what;
        const std::map<int, ActSpecialLevelInfo>& seasons;
        int level;
        Rows rows;
    } cases[] = {
        {"on level 5: 5 is not below 5", one, 5, {{7, "101"}}},
        {"past every special level", one, 10, {{7, "101_102_103"}}},
        {"no special level passed", one, 3, {}},
        {"two seasons, ascending ids", two, 9, {{3, "1_2"}, {9, "5"}}},
        {"a season without its reward for a level", uneven, 9, {{1, "11_12"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rows, CollectionDisplayDialog::earnedRows(c.seasons, [&c](int) { return c.level; }))
            << c.what;
}

// Season 2 (the flower-garden look) is on level 16, season 4 on level 6: three rewards in two rows.
class CollectionRoomTest : public ActivityDialogScreen {
protected:
    // The rooms read these levels as they open, so they must be stored first. Level 16 is past 5
    // and 15 but not 30, which makes two rewards; level 6 is past 5 only, which makes one.
    void beforeStart() override {
        eng::KeyValueStore::get().setIntegerForKey("activity_level_2", 16);
        eng::KeyValueStore::get().setIntegerForKey("activity_level_4", 6);
    }
    // Gives null when the dialog did not open or is of another type, so callers assert on it
    // before using it.
    CollectionDisplayDialog* openRoom() {
        auto* room = dynamic_cast<CollectionDisplayDialog*>(
            DialogMgr::getInstance()->show(DialogNames::kCollectionDisplay));
        advance(0.3);
        return room;
    }
    // The rewards a shown row shows: the pictures of its visible icons, left to right.
    static std::vector<std::string> iconsOf(eng::ui::ListCell* cell) {
        // Icons are tagged 0, 1, 2 without a gap, so the first missing tag ends the walk. Hidden
        // icons are skipped and not taken as the end. An icon without a picture view adds "?",
        // which makes the comparison fail with a readable difference.
        std::vector<std::string> out;
        for (int k = 0;; ++k) {
            eng::Node* icon = cell->getChildByTag(k);
            if (!icon)
                break;
            if (!icon->isVisible())
                continue;
            auto* image = dynamic_cast<eng::ui::ImageView*>(icon->getChildByName("img_icon"));
            out.push_back(image ? image->getPicture() : "?");
        }
        return out;
    }
    // Takes the expected picture from the loaded season instead of a fixed name, so the test
    // follows the pack's rewards. The season must exist and i must lie inside its reward list, as
    // neither is checked here.
    static std::string reward(int season, size_t i) {
        return "reward_" +
               std::to_string(ActivityConfigMgr::getInstance()->getSpecialLevelInfo(season)->rewardId[i]) +
               ".png";
    }
};

TEST_F(CollectionRoomTest, OneRowPerSeasonWithItsEarnedRewards) {
    CollectionDisplayDialog* room = openRoom();
    ASSERT_NE(nullptr, room);
    // The ids come in ascending order, and a season without an earned reward has no entry.
    EXPECT_EQ((std::vector<int>{2, 4}), room->getActivityIds());
    const eng::Node* hint = room->getNodeByPath("bottom/panel_table")->getChildByName("lab_empty");
    // Both forms of "no hint" are accepted: the node was never made, or it is there but hidden.
    EXPECT_TRUE(hint == nullptr || !hint->isVisible()) << "no empty-room hint over earned rows";
    eng::ui::ListView* table = room->getTableView();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(room->getNodeByPath("bottom/panel_table")->getContentSize(), table->getContentSize());
    // The table takes the tall window's extra height (720 x 1560 against the 1280 design).
    EXPECT_FLOAT_EQ(930.f + 280.f, table->getContentSize().height);
    ASSERT_NE(nullptr, table->cellAtIndex(0));
    ASSERT_NE(nullptr, table->cellAtIndex(1));
    // The rows follow the activity ids: season 2 with its first two rewards, then season 4 with
    // its first.
    const std::vector<std::vector<std::string>> want = {{reward(2, 0), reward(2, 1)}, {reward(4, 0)}};
    for (int row = 0; row < 2; ++row) {
        eng::ui::ListCell* cell = table->cellAtIndex(row);
        EXPECT_EQ(want[row], iconsOf(cell)) << row;
        auto* title =
            dynamic_cast<eng::ui::Text*>(cell->getChildByName("cell_bg")->getChildByName("lab_title"));
        ASSERT_NE(nullptr, title);
        EXPECT_EQ(getLocalString("activity_name_" + std::to_string(room->getActivityIds()[row])),
                  title->getString());
    }
    // Centred on the row, one icon width apart, 56 up; the flower look's rewards carry the dot.
    eng::ui::ListCell* first = table->cellAtIndex(0);
    // Two icons share the row, so each centre lies half a width from the middle at 320. With a
    // width of 100 they would stand at 270 and 370.
    const float w = first->getChildByTag(0)->getContentSize().width;
    EXPECT_FLOAT_EQ(320.f - w / 2.f, first->getChildByTag(0)->getPositionX());
    EXPECT_FLOAT_EQ(320.f + w / 2.f, first->getChildByTag(1)->getPositionX());
    EXPECT_FLOAT_EQ(56.f, first->getChildByTag(1)->getPositionY());
    eng::Node* dot = first->getChildByTag(0)->getChildByName("img_down_point");
    ASSERT_NE(nullptr, dot);
    EXPECT_TRUE(dot->isVisible());
    eng::Node* image = first->getChildByTag(0)->getChildByName("img_icon");
    // The dot hangs 46 below the position of the picture, both measured inside the same icon.
    EXPECT_FLOAT_EQ(image->getPositionY() - 46.f, dot->getPositionY());
    eng::ui::ListCell* second = table->cellAtIndex(1);
    // A single icon has no neighbour to make room for and stands right on the middle.
    EXPECT_FLOAT_EQ(320.f, second->getChildByTag(0)->getPositionX());
    eng::Node* none = second->getChildByTag(0)->getChildByName("img_down_point");
    EXPECT_TRUE(!none || !none->isVisible()) << "other looks have no dot";
}

// The two rows differ in icon count and in the dot. A cell that last served season 2 can come back
// for season 4, so whatever it showed before must be hidden when it is filled again.
TEST_F(CollectionRoomTest, AReusedRowShowsOnlyItsOwnRewards) {
    CollectionDisplayDialog* room = openRoom();
    ASSERT_NE(nullptr, room);
    eng::ui::ListView* table = room->getTableView();
    ASSERT_NE(nullptr, table);
    // Every reload hands the rows' cells back to the pool and takes them again, in any order.
    for (int pass = 0; pass < 3; ++pass) {
        room->updateCollectionList();
        // Two shown cells after each reload: old cells are replaced and do not pile up.
        ASSERT_EQ(2u, table->getShownCells().size());
        EXPECT_EQ(2u, iconsOf(table->cellAtIndex(0)).size());
        EXPECT_EQ(1u, iconsOf(table->cellAtIndex(1)).size()) << "the row of one reward shows one";
        eng::Node* dot = table->cellAtIndex(1)->getChildByTag(0)->getChildByName("img_down_point");
        EXPECT_TRUE(!dot || !dot->isVisible()) << "season 4 has no dot";
    }
}

TEST_F(CollectionRoomTest, CloseRunsTheCallbackOnce) {
    // The reference keeps the dialog alive after the manager lets go of it, so the direct call
    // further down still has a valid object.
    const eng::RefPtr<CollectionDisplayDialog> room(openRoom());  // pressed again after it has gone
    ASSERT_NE(nullptr, room.get());
    int closed = 0;
    room->setCloseCallback([&closed] { ++closed; });
    eng::Node* close = room->getNodeByPath("top/btn_close");
    tap(close);
    // Called directly, because a tap might no longer reach a button that is closing. The counter
    // must stay at 1.
    room->onBtnCloseClicked();  // a second press while it goes
    EXPECT_EQ(1, closed);
    advance(0.5);
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->getDialog(DialogNames::kCollectionDisplay));
}

TEST_F(CollectionRoomTest, DrawnWithTwoRows) {
    if (!canRender())
        GTEST_SKIP() << "no offscreen GL context";
    ASSERT_NE(nullptr, openRoom());
    advance(0.5);
    EXPECT_FALSE(render("collection_two_rows").empty());
}

// Leaves the store as empty as it was, so no season has a passed special level.
class EmptyCollectionTest : public ActivityDialogScreen {};

TEST_F(EmptyCollectionTest, APlayerPastNoSpecialLevelSeesAnEmptyTable) {
    auto* room = dynamic_cast<CollectionDisplayDialog*>(
        DialogMgr::getInstance()->show(DialogNames::kCollectionDisplay));
    ASSERT_NE(nullptr, room);
    advance(0.3);
    EXPECT_TRUE(room->getActivityIds().empty());
    ASSERT_NE(nullptr, room->getTableView());
    EXPECT_TRUE(room->getTableView()->getShownCells().empty());
    // The bare panel says how it fills, in the player's language.
    eng::Node* panel = room->getNodeByPath("bottom/panel_table");
    ASSERT_NE(nullptr, panel);
    auto* hint = dynamic_cast<eng::ui::Text*>(panel->getChildByName("lab_empty"));
    ASSERT_NE(nullptr, hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(getLocalString("collection_empty"), hint->getString());
    // If the lookup handed back the key itself, the comparison above would hold with the key on
    // both sides. This line rules that out.
    EXPECT_NE("collection_empty", hint->getString()) << "the key has a text";
}

TEST_F(EmptyCollectionTest, ALayoutWithoutItsTemplatesShowsTheRoomWithoutTable) {
    // A damaged layout in front of the pack: the room without its row template.
    const std::string overlay = dataDir() + "/overlay";
    kit::makeDirs(overlay + "/ui/activity");
    std::string text = kit::readFile(test::builtAssetsDir() + "/ui/activity/CollectionView.csb");
    // The layout is searched as plain text. The assertion stops the test when the template's name
    // is not in it, since the replacement would then have no valid position.
    const size_t at = text.find("\"panel_cell\"");
    ASSERT_NE(std::string::npos, at);
    // 12 is the length of the name with its two quotes. The new name is just as long, so the rest
    // of the file keeps its place.
    text.replace(at, 12, "\"panel_gone\"");
    kit::writeFile(overlay + "/ui/activity/CollectionView.csb", text);
    // The overlay stands first and wins for this one layout; all other assets still come from the
    // pack.
    eng::FileUtils::get().setAssetRoots({overlay, test::builtAssetsDir()});
    // A layout kept from an earlier read would hide the damaged file, so the cache is emptied
    // before the room opens.
    ResourceHandler::getInstance()->clearDataCache();

    auto* room = dynamic_cast<CollectionDisplayDialog*>(
        DialogMgr::getInstance()->show(DialogNames::kCollectionDisplay));
    ASSERT_NE(nullptr, room);
    advance(0.3);
    EXPECT_TRUE(logged("lacks \"panel_cell\"")) << "an error in the log, not an ended app";
    EXPECT_EQ(nullptr, room->getTableView());
    EXPECT_TRUE(room->isVisible());
    // The close button does not depend on the table, so the player can still leave the room.
    tap(room->getNodeByPath("top/btn_close"));
    advance(0.5);
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->getDialog(DialogNames::kCollectionDisplay));
}

}  // namespace
