// The autoplay bot on an activity level chases the gems the goal still wants: of two lines it can
// complete, it takes the one through a wanted gem, and with the goal met it goes back to the first.
#include <gtest/gtest.h>

#include "ActivityBoardSupport.h"
#include "Autoplay.h"

namespace {

using activity_test::ActivityBoardTest;

class ActivityAutoplay : public ActivityBoardTest {};

TEST_F(ActivityAutoplay, ItCompletesTheLineThroughAWantedGem) {
    const struct {
        const char* what;
        int collected;
        int row;
    } cases[] = {{"the gem is wanted", 0, 5}, {"the goal is met", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyValueStore::get().setStringForKey(ActivityConfigMgr::kProgressOwnerKey, "0:1");
        eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::targetKey(4), c.collected);
        start("1|2|45,1|;");
        fillRowExcept(2, {9});
        fillRowExcept(5, {9});
        board->getGird(5, 3)->removeFromParent();
        board->setGird(5, 3, nullptr);
        put(5, 3, 45);
        for (int m = 0; m < 3; ++m) tray->removeCellAt(m);
        tray->setCellAt(1, Cell::createActivityType(0, 2, -1, ROTATE_DIRECTION_0, false));
        const Autoplay::Choice choice = Autoplay::choose();
        EXPECT_EQ(choice.slot, 1);
        EXPECT_EQ(choice.row, c.row);
        EXPECT_EQ(choice.col, 9);
        eng::Vec2 from, to;
        EXPECT_TRUE(trayPieceTouchPoint(1, from)) << "the bot's finger finds the activity tray";
        EXPECT_TRUE(trayDropTouchPoint(1, choice.row, choice.col, to));
    }
}

}  // namespace
