// The leaderboard overlay in the desktop's real window (an SDL window on an X display; CTest runs
// this suite under an X server of its own): the home screen, the leaderboard flow with the
// in-process stand-in, and the frame read back from the window. CORVANTA_SHOT=FILE keeps the
// frame as PNG.

#include <gtest/gtest.h>

#include <cstdlib>

#include "LeaderboardOverlay.h"
#include "app/SceneType.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/TextureCache.h"
#include "engine/sdl/DesktopWindow.h"
#include "game/GameLayerData.h"
#include "game_screen/GameScreenTestSupport.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "platform/RankBoard.h"
#include "ui/Base/DataDecode.h"

namespace {

constexpr int kWidth = 360, kHeight = 780;

class LeaderboardWindowTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no DISPLAY (run under scripts/with-xvfb.sh)";
        // As the app starts: the window, then the design size fitted to it (720 x 1560 here).
        ASSERT_TRUE(window_.open("Corvanta", kWidth, kHeight, eng::DesktopWindow::Attributes()));
        GameConfig::destroyInstance();
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        CPlatformSetup::standIn()->set("standin.game_service_seconds", "0");
        LeaderboardOverlay::installHook();
        eng::FileUtils& files = eng::FileUtils::get();
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
        eng::TextureCache::get().removeAllTextures();
        GameLayerData::getIntance()->setIsToturialGuided(true);
        GameData::getInstance()->setBestScoreNum(45000);
        open("SplashLayer");
        advance(3.0);
        ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    }
    void TearDown() override {
        LeaderboardOverlay::uninstallHook();
        GameScreenTest::TearDown();
        GameConfig::destroyInstance();
        window_.close();
    }
    eng::DesktopWindow window_;
};

TEST_F(LeaderboardWindowTest, TheOverlayShowsInTheWindowWithThePlayersRowMarked) {
    RankBoard::onRankButton();
    CPlatformSetup::standIn()->waitIdle();
    frames(3);
    LeaderboardOverlay* overlay = LeaderboardOverlay::current();
    ASSERT_NE(overlay, nullptr);
    window_.present(director()->getRunningScene());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window_.capture(director()->getRunningScene(), rgba, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    if (const char* shot = std::getenv("CORVANTA_SHOT")) {
        EXPECT_TRUE(eng::Image::writePng(shot, w, h, rgba)) << shot;
    }

    // The player's row (rank 5) in gold; the row above it on the panel's violet.
    const eng::Size win = director()->getWinSize();
    eng::Node* mark = overlay->getChildByName("leaderboard_player_row");
    ASSERT_NE(mark, nullptr);
    const auto at = [&](float dx, float dy) {
        const int x = static_cast<int>(dx / win.width * kWidth);
        const int y = kHeight - 1 - static_cast<int>(dy / win.height * kHeight);
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    };
    const float markY = mark->getPositionY() + mark->getContentSize().height / 2;
    const eng::Color4B gold = at(win.width / 2 - 40.f, markY);
    const eng::Color4B violet = at(win.width / 2 - 40.f, markY + 96.f);
    EXPECT_GT(gold.r + gold.g, 2 * gold.b);
    EXPECT_LT(violet.r + violet.g, 2 * violet.b);
}

}  // namespace
