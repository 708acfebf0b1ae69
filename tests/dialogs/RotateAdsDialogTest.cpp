// The rotate and magnet video offers, opened by the real buttons on a real tray: what a watched,
// cancelled or missing video leaves in the game and the store, a rotation bought while one is
// owned, and the rotate offer in an activity level, which has no classic tray.
#include <gtest/gtest.h>

#include "RewardTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/MagnetButton.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/MagnetAdsDialog.h"
#include "dialogs/RotateAdsDialog.h"
#include "dialogs/VideoOfferParams.h"
#include "game/GameLayerData.h"
#include "ui/Base/DialogMgr.h"

namespace {

enum class Outcome { Watched, Cancelled, TimedOut };

struct OfferCase {
    VideoOfferParams::Item item;
    Outcome outcome;
};

class RotateAdsDialogTest : public rewardtest::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        if (IsSkipped())
            return;
        record(GameEvents::kRotateEnable);
        rotate = touch->getRotateButton();
        ASSERT_NE(nullptr, rotate);
    }
    RotateAdsDialog* offer() {
        return dynamic_cast<RotateAdsDialog*>(scene()->getChildByName(DialogNames::kRotate));
    }
    MagnetButton* addMagnet() {
        GameData::getInstance()->setCurMagnetNum(0);
        MagnetButton* m = MagnetButton::create();
        m->setPosition(600, 800);
        scene()->addChild(m, 2);
        return m;
    }
    // Plays the outcome of the video the dialog started.
    void finish(Outcome outcome) {
        if (outcome == Outcome::Watched)
            watchVideo();
        else if (outcome == Outcome::Cancelled)
            cancelVideo();
        else
            advance(6.0);  // the 5 s wait for a video that never loads, and its cancel
    }
    RotateButton* rotate = nullptr;
};

class OfferOutcomeTest : public RotateAdsDialogTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(OfferOutcomeTest, OnlyAWatchedVideoPaysAndTheDialogAlwaysGoesAndWakesTheButtons) {
    const OfferCase c = GetParam();
    const bool magnetOffer = c.item == VideoOfferParams::Item::Magnet;
    setVideoReadyFor(-1);
    MagnetButton* magnet = magnetOffer ? addMagnet() : nullptr;
    if (magnetOffer)
        magnet->onVideoBtnCallback();
    else
        rotate->onVideoBtnCallback();
    RotateAdsDialog* d = offer();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(c.item, d->getItem());
    EXPECT_EQ(magnetOffer, dynamic_cast<MagnetAdsDialog*>(d) != nullptr);
    eng::RefPtr<RotateAdsDialog> hold(d);
    frames(2);
    // A video that never loads: ready when the dialog asks, gone when the flow asks again.
    if (c.outcome == Outcome::TimedOut)
        setVideoReadyFor(1);
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    EXPECT_TRUE(d->getIsWatching());
    EXPECT_TRUE(sent(magnetOffer ? "classic_magnet_ads" : "video_rotate"));
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));  // a second tap while it runs
    EXPECT_EQ(c.outcome == Outcome::TimedOut ? 0u : 1u, videosShown());
    finish(c.outcome);

    const bool paid = c.outcome == Outcome::Watched;
    GameData* data = GameData::getInstance();
    if (magnetOffer) {
        EXPECT_EQ(paid ? 1 : 0, magnet->getMagnetNum());
        EXPECT_EQ(paid ? 1 : 0, data->getCurMagnetNum());
        EXPECT_EQ(paid ? 1 : 0, data->getCurGameMagnetGetTimes());
        EXPECT_TRUE(magnet->getIsEnable()) << "\"rotate_enable\" woke the magnet";
    } else {
        EXPECT_EQ(paid, rotate->getIsInRotateStatus()) << "the paid rotation is used at once";
        EXPECT_EQ(0, rotate->getRotateNum());
        EXPECT_EQ(0, data->getCurGameSpinUseTimes());
        EXPECT_TRUE(stored("video_ads_accept")) << "the player agreed to watch";
    }
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kRotate));
    EXPECT_EQ(1u, postedAs(GameEvents::kRotateEnable).size());
    EXPECT_EQ(1u, videosShown() + (c.outcome == Outcome::TimedOut ? 1u : 0u));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OfferOutcomeTest,
                         testing::Values(OfferCase{VideoOfferParams::Item::Rotation, Outcome::Watched},
                                         OfferCase{VideoOfferParams::Item::Rotation, Outcome::Cancelled},
                                         OfferCase{VideoOfferParams::Item::Rotation, Outcome::TimedOut},
                                         OfferCase{VideoOfferParams::Item::Magnet, Outcome::Watched},
                                         OfferCase{VideoOfferParams::Item::Magnet, Outcome::Cancelled},
                                         OfferCase{VideoOfferParams::Item::Magnet, Outcome::TimedOut}));

TEST_F(RotateAdsDialogTest, ClosingEitherOfferReportsTheCancelAndStartsNoVideo) {
    setVideoReadyFor(-1);
    MagnetButton* magnet = addMagnet();
    for (int k = 0; k < 2; ++k) {
        clearLog();
        if (k == 0)
            rotate->onVideoBtnCallback();
        else
            magnet->onVideoBtnCallback();
        ASSERT_NE(nullptr, offer()) << k;
        frames(2);
        ASSERT_TRUE(tapNode(DialogNames::kBtnRewardClose)) << k;
        frames(2);
        EXPECT_EQ(nullptr, offer()) << k;
        EXPECT_TRUE(sent("rotate_ads_cancel")) << k;
    }
    EXPECT_EQ(0u, videosShown());
    EXPECT_EQ(2u, postedAs(GameEvents::kRotateEnable).size());
    EXPECT_TRUE(magnet->getIsEnable());
}

TEST_F(RotateAdsDialogTest, WithNoVideoReadyTheWatchButtonDoesNothing) {
    setVideoReadyFor(-1);
    rotate->onVideoBtnCallback();
    RotateAdsDialog* d = offer();
    ASSERT_NE(nullptr, d);
    frames(2);
    setVideoReadyFor(0);  // gone by the time the player taps
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    advance(6.0);
    EXPECT_FALSE(d->getIsWatching());
    EXPECT_EQ(d, offer()) << "the offer stays for the player to close";
    EXPECT_EQ(0u, videosShown());
    EXPECT_FALSE(sent("video_rotate"));
}

TEST_F(RotateAdsDialogTest, ARotationBoughtWhileOneIsOwnedAddsExactlyTheOnePaidFor) {
    setVideoReadyFor(-1);
    rotate->onVideoBtnCallback();
    frames(2);
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    // While the video plays a gifted rotation lands: the player now owns one.
    GameNotify::post(GameEvents::kFullRewardGetRotate);
    ASSERT_EQ(1, rotate->getRotateNum());
    watchVideo();
    EXPECT_TRUE(rotate->getIsInRotateStatus()) << "the paid rotation is in use";
    EXPECT_EQ(1, rotate->getRotateNum()) << "the owned rotation is still there";
    EXPECT_EQ(0, GameData::getInstance()->getCurGameSpinUseTimes()) << "nothing owned was spent";
    EXPECT_EQ(nullptr, offer());
}

TEST_F(RotateAdsDialogTest, InAnActivityLevelTheOfferNeverReachesForTheClassicTray) {
    GameData::getInstance()->setGameMode(GameMode::Activity);
    setVideoReadyFor(-1);
    // The opener's own refresh: an activity level's rotate button, with no classic tray registered.
    GameLayerData::getIntance()->setTouchBoard(nullptr);
    rotate->onVideoBtnCallback();
    frames(2);
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    EXPECT_TRUE(sent("item_activity_spin_watch"));
    cancelVideo();
    EXPECT_EQ(nullptr, offer());
    EXPECT_FALSE(rotate->getIsInRotateStatus());

    // An opener that gives no refresh, while the classic holder still names a tray.
    GameLayerData::getIntance()->setTouchBoard(touch);
    int rewards = 0;
    VideoOfferParams params;
    params.onReward = [&rewards] { ++rewards; };
    ASSERT_NE(nullptr, DialogMgr::getInstance()->show(DialogNames::kRotate, &params));
    frames(2);
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    cancelVideo();
    EXPECT_TRUE(logged("no classic tray in an activity level"));
    EXPECT_EQ(nullptr, offer());

    // And a watched video still pays in the level.
    rotate->onVideoBtnCallback();
    frames(2);
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    watchVideo();
    EXPECT_TRUE(rotate->getIsInRotateStatus());
    EXPECT_TRUE(sent("item_activity_spin_get"));
    EXPECT_EQ(0, rewards);
    GameData::getInstance()->setGameMode(GameMode::Classic);
}

}  // namespace
