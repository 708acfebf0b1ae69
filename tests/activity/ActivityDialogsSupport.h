#pragma once
// The activity's dialogs over the real app: the splash has read the seasons of the pinned clock and
// their levels, the home screen is up, and the sheets a level screen loads are there. In the
// desktop's default window (360 x 780, the design fitted to it); where the offscreen context
// exists the scene can be drawn (CORVANTA_RENDER_DUMP=DIR keeps the frames as PNG).

#include <cstdint>
#include <string>
#include <vector>

#include "game_screen/GameScreenTestSupport.h"

namespace eng {
class Node;
class OffscreenView;
class Renderer;
}  // namespace eng

namespace activitydialogs {

class ActivityDialogScreen : public screentest::GameScreenTest {
protected:
    static constexpr int kWidth = 360, kHeight = 780;

    void SetUp() override;
    void TearDown() override;
    // The local moment the app starts at ("2026-02-10;12:00:00"); season 5 is open then.
    virtual std::string startClock() const { return "2026-02-10;12:00:00"; }
    // Runs before the app starts, with the store empty: a case prepares what the player has.
    virtual void beforeStart() {}

    // A finger down and up on the node's centre, then 0.1 s.
    void tap(eng::Node* node);
    void touchDown(eng::Node* node);
    void touchUp(eng::Node* node);
    // The analytics lines the stand-in logged.
    std::string analytics() const;
    bool sent(const std::string& line) const;
    // Draws the running scene as NAME.png (in CORVANTA_RENDER_DUMP or the data folder); empty
    // without the offscreen context.
    std::vector<uint8_t> render(const std::string& name);
    bool canRender() const { return view != nullptr; }

    // Whether the map's stand-in was built with the reward show asked for (1), without (0), or not
    // built (-1).
    int mapWithRewardShow = -1;

    eng::OffscreenView* view = nullptr;
    eng::Renderer* renderer = nullptr;
};

}  // namespace activitydialogs
