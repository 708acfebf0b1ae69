#pragma once
// A classic game resumed from the home screen as a player does, in the desktop's default window
// (360 x 780, the design fitted to it), drawn by the real renderer on the offscreen context with
// the pack's scrambled pictures decoded. Dialog tests put their dialog over it and look at the
// pixels. Set CORVANTA_RENDER_DUMP=DIR to keep the frames as PNG.

#include <cstdint>
#include <string>
#include <vector>

#include "game_screen/GameScreenTestSupport.h"

namespace eng {
class OffscreenView;
class Renderer;
}  // namespace eng

namespace screentest {

class DrawnGameScreen : public GameScreenTest {
protected:
    static constexpr int kWidth = 360, kHeight = 780;

    void SetUp() override;
    void TearDown() override;
    // The saved game the home screen's play button resumes.
    virtual std::string savedGame() const;
    // Draws the running scene and keeps it as NAME.png; the pixels are top row first.
    std::vector<uint8_t> render(const std::string& name);

    eng::OffscreenView* view = nullptr;
    eng::Renderer* renderer = nullptr;
};

}  // namespace screentest
