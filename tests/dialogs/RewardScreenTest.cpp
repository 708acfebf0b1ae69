// The reward dialogs over a running classic game, drawn by the real renderer on the offscreen
// context: the rotate gift the game screen shows on "show_rotate_package" (one at a time, above the
// board) and the full-reward offer with every picture in the pack. Set CORVANTA_RENDER_DUMP=DIR to
// keep the frames as PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/Screens.h"
#include "board/GameBoard.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "dialogs/CollectDialog.h"
#include "dialogs/DialogNames.h"
#include "dialogs/RewardDialog.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game_screen/GameScreenTestSupport.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/widgets/MySprite.h"

namespace {

// The desktop's default window.
constexpr int kWidth = 360, kHeight = 780;

class RewardScreenTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        view = eng::OffscreenView::shared();
        if (!view)
            GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
        ASSERT_TRUE(view->resize(kWidth, kHeight));
        static eng::Renderer r;  // one per process, like its context
        if (!r.isReady()) {
            ASSERT_TRUE(r.init());
        }
        renderer = &r;
        // As the app starts: the window, then the design size fitted to it (720 x 1560 here).
        director()->setFrameSize(eng::Size(kWidth, kHeight));
        GameConfig::destroyInstance();
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        eng::FileUtils& files = eng::FileUtils::get();
        files.setDecodeHook(vok_DataDecodeFun);  // the pictures are stored scrambled
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
        // The loading view asked for its backdrop before the pictures could be decoded.
        eng::TextureCache::get().removeAllTextures();
        DialogFactory::reset();
        registerGameDialogs();

        // A saved classic game, resumed from the home screen as a player does.
        GameLayerData::getIntance()->setIsToturialGuided(true);
        eng::KeyValueStore::get().setStringForKey("gameInfo",
                                                  screentest::savedGameText(250, {{0, 0}, {0, 1}, {4, 7}}));
        open("SplashLayer");
        advance(3.0);
        ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
        advance(1.0);  // the new-game sweep and the tray's entry are over
    }
    void TearDown() override {
        DialogFactory::reset();
        GameScreenTest::TearDown();
        GameConfig::destroyInstance();
    }

    // Draws the running scene; the pixels are top row first.
    std::vector<uint8_t> render(const std::string& name) {
        view->makeCurrent();
        renderer->render(director()->getRunningScene(), kWidth, kHeight);
        std::vector<uint8_t> px;
        EXPECT_TRUE(view->readPixels(px));
        const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
        eng::Image::writePng((dir && *dir ? std::string(dir) : dataDir()) + "/" + name + ".png", kWidth,
                             kHeight, px);
        return px;
    }

    eng::OffscreenView* view = nullptr;
    eng::Renderer* renderer = nullptr;
};

TEST_F(RewardScreenTest, AComboShowsOneGiftStripAboveTheBoard) {
    GameLayer* game = gameLayer();
    GameNotify::postInt(GameEvents::kShowRotatePackage, 2);
    GameNotify::postInt(GameEvents::kShowRotatePackage, 3);  // one gift at a time
    auto* gift = dynamic_cast<CollectDialog*>(game->getChildByTag(CollectDialog::kTag));
    ASSERT_NE(nullptr, gift);
    EXPECT_EQ(2, gift->getRewardCount());
    EXPECT_EQ(DialogNames::kCollect, gift->getName());
    size_t strips = 0;
    for (eng::Node* n : game->getChildren()) strips += n->getTag() == CollectDialog::kTag;
    EXPECT_EQ(1u, strips);
    const GameBoard* board = game->getGameBoard();
    ASSERT_NE(nullptr, board);
    EXPECT_FLOAT_EQ(board->getPositionY() + board->getContentSize().height / 2 + 76.f, gift->getPositionY());
    advance(1.5);
    EXPECT_FLOAT_EQ(CollectDialog::kInX, gift->getPositionX());
    render("reward_gift");
    EXPECT_FALSE(logged("CollectDialog: no picture"));
}

TEST_F(RewardScreenTest, TheFullRewardOfferIsDrawnWithEveryPictureOfThePack) {
    RewardDialog* offer = RewardDialog::create();
    offer->setName(DialogNames::kFullRewardLayer);
    gameLayer()->addChild(offer, 10000);
    advance(1.2);  // the close button is in, the glow has run
    render("reward_full");
    EXPECT_FALSE(logged("RewardDialog: no picture"));
    EXPECT_TRUE(offer->getCloseButton()->isEnabled());
}

}  // namespace
