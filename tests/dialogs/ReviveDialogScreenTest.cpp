// The revive offer over a classic game that has just ended, drawn by the real renderer on the
// offscreen context: the grey board dims behind it, the green revive button stands below the text,
// the close button is not drawn until its delay has passed, and every picture comes from the pack.
// Set CORVANTA_RENDER_DUMP=DIR to keep the frames as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DrawnGameScreen.h"
#include "app/Screens.h"
#include "data/GameConfig.h"
#include "dialogs/ReviveDialog.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "ui/Base/DataDecode.h"

namespace {

// Every third square empty, no two empty ones touching: after the single square goes into the
// corner, the 3 x 3 block fits nowhere.
std::string lastMoveGame() {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            board += std::string(r + c ? "," : "") + ((r + c) % 3 == 0 ? "0&0" : "3&0");
    return "50;" + board + ";0&2&'0,17&3&'0,-1&-1,;0;0&0";
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class ReviveDialogScreenTest : public screentest::DrawnGameScreen {
protected:
    std::string savedGame() const override { return lastMoveGame(); }
    // Mean colour of a square of side 9 around a design point (the pixels are top row first).
    Rgb colour(const std::vector<uint8_t>& px, const eng::Vec2& design) {
        const eng::Size win = director()->getWinSize();
        const int cx = static_cast<int>(design.x / win.width * kWidth);
        const int cy = kHeight - 1 - static_cast<int>(design.y / win.height * kHeight);
        Rgb c;
        int n = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                c.r += px[i];
                c.g += px[i + 1];
                c.b += px[i + 2];
                ++n;
            }
        if (n) {
            c.r /= n;
            c.g /= n;
            c.b /= n;
        }
        return c;
    }

    // Share of the pixels in a design rectangle (centre, size) that are clearly green.
    double greenShare(const std::vector<uint8_t>& px, const eng::Vec2& centre, const eng::Size& size) {
        const eng::Size win = director()->getWinSize();
        const int x0 = static_cast<int>((centre.x - size.width / 2) / win.width * kWidth);
        const int x1 = static_cast<int>((centre.x + size.width / 2) / win.width * kWidth);
        const int y0 = kHeight - 1 - static_cast<int>((centre.y + size.height / 2) / win.height * kHeight);
        const int y1 = kHeight - 1 - static_cast<int>((centre.y - size.height / 2) / win.height * kHeight);
        int green = 0, n = 0;
        for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kWidth - 1, x1); ++x) {
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                green += px[i + 1] > px[i] + 40 && px[i + 1] > px[i + 2] + 40;
                ++n;
            }
        return n ? static_cast<double>(green) / n : 0.0;
    }
};

TEST_F(ReviveDialogScreenTest, DimsTheEndedGameAndShowsTheCloseButtonOnlyAfterItsDelay) {
    const eng::Size win = director()->getWinSize();
    ASSERT_FLOAT_EQ(win.height, 1560.f);
    ASSERT_TRUE(placePiece(0, 0, 0));
    advance(2.0);  // the board has gone grey
    const std::vector<uint8_t> grey = render("revive_0_grey");
    advance(1.2);  // 3.5 s after the end: the offer, set up a moment ago
    auto* dialog = dynamic_cast<ReviveDialog*>(gameLayer()->getChildByName("dialog_revive"));
    ASSERT_NE(dialog, nullptr);
    clearLog();
    advance(0.5);  // popped in, first glow not yet
    const std::vector<uint8_t> open = render("revive_1_open");

    const eng::Vec2 centre(win.width / 2, win.height / 2);
    const eng::Vec2 corner(40, 200);
    EXPECT_LT(colour(open, corner).sum() * 2, colour(grey, corner).sum() + 10) << "the mask dims the game";
    const eng::Vec2 buttonAt = centre + eng::Vec2(0, ReviveDialog::kReviveY);
    EXPECT_GT(greenShare(open, buttonAt, eng::Size(300, 80)), 0.5) << "the green revive button";
    EXPECT_LT(greenShare(grey, buttonAt, eng::Size(300, 80)), 0.05) << "not there before the offer";
    const eng::Vec2 closeAt = centre + eng::Vec2(ReviveDialog::kCloseX, ReviveDialog::kCloseY);
    const int before = colour(open, closeAt).sum();
    EXPECT_LT(before, 150) << "no close button yet, only the dimmed board";
    EXPECT_FALSE(logged("placeholder")) << "every picture the dialog uses is in the pack";
    EXPECT_FALSE(logged("ReviveDialog: no picture"));

    advance(dialog->getCloseDelay() + ReviveDialog::kCloseFade);
    const std::vector<uint8_t> later = render("revive_2_close");
    EXPECT_GT(colour(later, closeAt).sum(), before + 150) << "the grey close button has come";
}

}  // namespace
