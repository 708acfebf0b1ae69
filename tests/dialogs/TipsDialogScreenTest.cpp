// The tips dialog over a running classic game, drawn by the real renderer on the offscreen context:
// the game dims behind the panel while it is up, "Play on" gives the game back as it was, and the
// confirm button leaves for the home screen with the game still saved. Set CORVANTA_RENDER_DUMP=DIR
// to keep the frames as PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DrawnGameScreen.h"
#include "app/Screens.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/TipsDialog.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"

namespace {

class TipsDialogScreenTest : public screentest::DrawnGameScreen {
protected:
    // Mean brightness (r + g + b) of a square of side 9 around a design point.
    static int brightness(const std::vector<uint8_t>& px, const eng::Vec2& design, const eng::Size& win) {
        const int cx = static_cast<int>(design.x / win.width * kWidth);
        const int cy = kHeight - 1 - static_cast<int>(design.y / win.height * kHeight);
        int sum = 0, n = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                sum += px[i] + px[i + 1] + px[i + 2];
                ++n;
            }
        return n ? sum / n : -1;
    }
    // Asks to go home the way the game's back key does, and lets "get" finish.
    TipsDialog* askToGoHome() {
        auto* tips = dynamic_cast<TipsDialog*>(DialogFactory::getDialogByName(DialogNames::kTips));
        if (!tips)
            return nullptr;
        tips->setContent(DialogTexts::text("back_home_tip"));
        tips->setOkCallback([] { SceneManager::getInstance()->replaceScene("HomeLayer"); });
        DialogMgr::getInstance()->show(tips);
        frames(15);
        return tips;
    }
    void tap(eng::Node* node) {
        ASSERT_NE(nullptr, node);
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(0, at);
        frames(1);
        director()->getInputDispatcher().touchEnded(0, at);
    }
};

TEST_F(TipsDialogScreenTest, DimsTheGameWhileUpAndPlayOnGivesItBack) {
    const eng::Size win = director()->getWinSize();
    ASSERT_FLOAT_EQ(win.height, 1560.f);
    const std::vector<uint8_t> game = render("tips_0_game");
    clearLog();
    TipsDialog* tips = askToGoHome();
    ASSERT_NE(nullptr, tips);
    EXPECT_EQ(tips, director()->getRunningScene()->getChildByName("dialog_tips"));
    const std::vector<uint8_t> open = render("tips_1_open");

    // Outside the panel the game shows through the mask, dimmed; the panel covers the middle.
    const eng::Vec2 corner(60, 120);
    EXPECT_LT(brightness(open, corner, win) * 2, brightness(game, corner, win) + 10);
    const eng::Vec2 panel(win.width / 2,
                          win.height * 0.54f - 30.f - 130.f);  // below the text, above the buttons
    const int p = brightness(open, panel, win);
    EXPECT_GT(p, 150) << "the panel's violet, not the dimmed board";
    EXPECT_NE(p, brightness(game, panel, win));
    EXPECT_FALSE(logged("placeholder")) << "every picture the dialog uses is in the pack";

    tap(tips->getNodeByPath("dialog_bg/btn_playon"));
    frames(12);
    EXPECT_EQ(nullptr, director()->getRunningScene()->getChildByName("dialog_tips"));
    EXPECT_FALSE(GameData::getInstance()->getIsWaitQuiting());
    ASSERT_NE(nullptr, gameLayer()) << "still in the game";
    const std::vector<uint8_t> back = render("tips_2_back");
    EXPECT_NEAR(brightness(back, corner, win), brightness(game, corner, win), 6);
}

TEST_F(TipsDialogScreenTest, ConfirmingLeavesForHomeWithTheGameSaved) {
    const std::string saved = savedText();
    ASSERT_FALSE(saved.empty());
    TipsDialog* tips = askToGoHome();
    ASSERT_NE(nullptr, tips);
    tap(tips->getNodeByPath("dialog_bg/btn_quit"));
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
    EXPECT_EQ(nullptr, director()->getRunningScene()->getChildByName("dialog_tips"));
    EXPECT_FALSE(GameData::getInstance()->getIsWaitQuiting()) << "the dialog went with the game screen";
    EXPECT_EQ(savedText(), saved);
    render("tips_3_home");
}

}  // namespace
