/*
 * Drives the tray as a finger would, on top of the board fixture. Touches go through the
 * dispatcher under id 1, so each down needs its up or cancel before the next. The aiming points
 * come from the tray itself, and dragTo joins them into one full gesture, advancing the clock so
 * that the lift can finish. A fake Java registry serves as JNI backend from SetUp to TearDown.
 */
#include "TrayTestSupport.h"

#include "engine/InputDispatcher.h"
#include "engine/JniHelper.h"
#include "engine/JniValue.h"
#include "platform/CAdsDelegate.h"

namespace traytest {

void TrayTest::SetUp() {
    BoardTest::SetUp();
    platform = std::make_shared<eng::JniFakeRegistry>();
    eng::JniHelper::setBackend(platform);
    setVideoReady(false);
    // Below the board, as on the game screen, so a touch on the tray never lands on the board.
    touch->setPosition(-20, -300);
}

void TrayTest::TearDown() {
    eng::JniHelper::setBackend(nullptr);
    BoardTest::TearDown();
}

void TrayTest::setVideoReady(bool ready) {
    platform->define(CAdsDelegate::kAdsClass, "isRewardedAdLoaded", "()Z",
                     [ready](const std::vector<eng::JniValue>&) { return eng::JniValue::ofBool(ready); });
}

void TrayTest::down(const eng::Vec2& p) {
    director()->getInputDispatcher().touchBegan(1, p);
}
void TrayTest::move(const eng::Vec2& p) {
    director()->getInputDispatcher().touchMoved(1, p);
}
void TrayTest::up(const eng::Vec2& p) {
    director()->getInputDispatcher().touchEnded(1, p);
}

eng::Vec2 TrayTest::slotPoint(int slot) {
    eng::Vec2 p;
    EXPECT_TRUE(touch->getSlotTouchPoint(slot, p)) << "slot " << slot;
    return p;
}

eng::Vec2 TrayTest::dropPoint(int slot, int row, int col) {
    eng::Vec2 p;
    EXPECT_TRUE(touch->getDropTouchPoint(slot, row, col, p)) << "slot " << slot;
    return p;
}

void TrayTest::dragTo(int slot, int row, int col) {
    // Both points are taken while the piece still rests in its slot.
    const eng::Vec2 from = slotPoint(slot);
    const eng::Vec2 to = dropPoint(slot, row, col);
    down(from);
    advance(0.2);
    // Dividing by 4.f gives steps of 0.25, 0.5, 0.75 and 1; whole-number division would give 0
    // until the last.
    for (int k = 1; k <= 4; ++k) move(from + (to - from) * (k / 4.f));
    up(to);
}

void TrayTest::fillAllExcept(const std::vector<std::pair<int, int>>& freeCells) {
    for (int r = 0; r < 10; ++r) {
        // A row with no listed cell passes an empty list and is filled completely.
        std::vector<int> cols;
        for (const auto& f : freeCells)
            if (f.first == r)
                cols.push_back(f.second);
        fillRowExcept(r, cols);
    }
}

}  // namespace traytest
