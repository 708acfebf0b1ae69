// The reward dialogs over a running classic game, drawn by the real renderer on the offscreen
// context: the rotate gift the game screen shows on "show_rotate_package" (one at a time, above the
// board) and the full-reward offer with every picture in the pack. Set CORVANTA_RENDER_DUMP=DIR to
// keep the frames as PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DrawnGameScreen.h"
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
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/widgets/MySprite.h"

namespace {

class RewardScreenTest : public screentest::DrawnGameScreen {
protected:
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
