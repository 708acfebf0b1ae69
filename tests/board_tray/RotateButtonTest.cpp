// The rotate button: stars to steps to rotations, where a star's save goes, the press through a
// finger, the video offer and the rotation a video pays for, the gifted rotation.

#include "TrayTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/VideoOfferParams.h"
#include "engine/KeyValueStore.h"
#include "engine/ProgressTimer.h"
#include "game/GameLayerData.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/vokUIProgressBar.h"

namespace {

using traytest::TrayTest;

// Stands in for the rotate video dialog: keeps what the button opened it with.
class OfferProbe : public BasicDialog {
public:
    static OfferProbe* create() { return eng::makeAutoreleased<OfferProbe>(); }
    void setParams(void* params) override {
        if (params)
            offer = *static_cast<VideoOfferParams*>(params);  // the opener's object is gone after show
    }
    VideoOfferParams offer;
};

// Tests the button that the tray builds for itself rather than a separate one, so a press also
// reaches the tray's rotate mode.
class RotateButtonTest : public TrayTest {
protected:
    void SetUp() override {
        TrayTest::SetUp();
        button = touch->getRotateButton();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which uses the
        // pointer unchecked.
        ASSERT_NE(button, nullptr);
        DialogFactory::reset();
        DialogMgr::destroyInstance();
    }
    void TearDown() override {
        // Open dialogs and the registered builder go before the tray and its scene; the builder
        // holds a pointer to this fixture.
        DialogMgr::destroyInstance();
        DialogFactory::reset();
        TrayTest::TearDown();
    }
    // Registers the stand-in of the rotate video dialog; `opened` counts the dialogs built.
    void registerOfferDialog() {
        // Called by the tests that need a dialog; the others run with an empty factory, and one of
        // them relies on that.
        DialogFactory::registerDialog(DialogNames::kRotate, [this] {
            ++opened;
            offerDialog = OfferProbe::create();
            return offerDialog;
        });
    }
    int opened = 0;
    OfferProbe* offerDialog = nullptr;
    void press() {
        // The button's position is given in its parent's coordinates, so the parent does the
        // conversion to a screen point.
        const eng::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        down(at);
        up(at);
    }
    RotateButton* button = nullptr;
};

// Six steps make one rotation. The sound's number is the count of steps before the star, 0 to 5,
// and starts at 0 again with the seventh.
TEST_F(RotateButtonTest, SixStarsGiveOneRotationAndTheSeventhStartsAgain) {
    for (int k = 0; k < 6; ++k) {
        clearLog();
        GameNotify::post(GameEvents::kFlyStarFinish);
        EXPECT_TRUE(logged("audio/starAdd" + std::to_string(k) + ".mp3")) << "star " << k;
    }
    EXPECT_EQ(button->getRotateNum(), 1);
    EXPECT_EQ(button->getCurSteps(), 0);
    EXPECT_EQ(button->getCountText(), "1");
    clearLog();
    GameNotify::post(GameEvents::kFlyStarFinish);
    EXPECT_TRUE(logged("audio/starAdd0.mp3"));
    EXPECT_EQ(button->getCurSteps(), 1);
    // Gives the bar time to move; one step of six is 100 / 6, about 16.67 percent.
    advance(1.0);
    EXPECT_NEAR(button->getProgressPercent(), 100.f / 6, 0.01f) << "the bar shows the one new step";
}

// A star saves the classic game only in classic mode; the daily challenge keeps its own save.
class StarSaveTest : public RotateButtonTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The first of the pair is the game mode as a number, the second whether a star in that mode may
// write the classic save.
TEST_P(StarSaveTest, WritesTheClassicSaveOnlyInClassicMode) {
    GameData::getInstance()->setGameMode(static_cast<GameMode>(GetParam().first));
    GameData::getInstance()->setChallengeKey("20261223");
    // A marker in place of a real save: if it is still there after the star, nothing was written.
    eng::KeyValueStore::get().setStringForKey("gameInfo", "kept");
    button->addStep();
    const std::string text = eng::KeyValueStore::get().getStringForKey("gameInfo", "");
    // The save ends with the rotations and the steps, joined by "&". One star on a new button
    // gives 0 rotations and 1 step, hence ";0&1".
    if (GetParam().second)
        EXPECT_EQ(text.substr(text.size() - 4), ";0&1") << text;
    else
        EXPECT_EQ(text, "kept");
}

INSTANTIATE_TEST_SUITE_P(Modes, StarSaveTest,
                         ::testing::Values(std::make_pair(0, true), std::make_pair(1, false),
                                           std::make_pair(2, false)));

TEST_F(RotateButtonTest, TheEnergyIsTheKitsBarFillingFromTheBottom) {
    vokUIProgressBar* bar = button->getEnergyBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 1);
    EXPECT_EQ(bar->getPosition(),
              eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
    // Three of six steps are half a rotation. At two steps a second the bar needs 1.5 seconds, so
    // the 2 below are enough.
    for (int k = 0; k < 3; ++k) GameNotify::post(GameEvents::kFlyStarFinish);
    advance(2.0);  // the bar climbs two steps a second
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);
    // The visible part is given in units of the picture: full width, and height from 0 to 0.5.
    EXPECT_EQ(bar->getFill()->getBarUnitRect(), eng::Rect(0, 0, 1, 0.5f)) << "the lower half shows";
}

TEST_F(RotateButtonTest, APressSpendsOneRotationAndEntersRotateMode) {
    button->setRotateNum(2);
    press();
    EXPECT_TRUE(touch->getRotateEnable());
    EXPECT_EQ(button->getRotateNum(), 1);
    EXPECT_EQ(GameData::getInstance()->getCurGameSpinUseTimes(), 1);
    EXPECT_TRUE(GameData::getInstance()->canOperate()) << "the press released its touch flag";
    // Rotate mode is still on from the first press, so this one must not cost the remaining
    // rotation.
    press();  // refused in rotate mode
    EXPECT_EQ(button->getRotateNum(), 1);
}

TEST_F(RotateButtonTest, AfterGameOverPressesAreIgnoredUntilARevive) {
    button->setRotateNum(1);
    GameNotify::post(GameEvents::kOver);
    press();
    // Game over has to stop the direct call as well as the touch.
    button->useRotate(false);
    EXPECT_FALSE(touch->getRotateEnable());
    EXPECT_EQ(button->getRotateNum(), 1);
    GameNotify::post(GameEvents::kRevive);
    press();
    EXPECT_TRUE(touch->getRotateEnable());
    EXPECT_EQ(button->getRotateNum(), 0);
}

TEST_F(RotateButtonTest, WithNothingStoredThePressOpensTheVideoOnlyWhenOneIsReady) {
    registerOfferDialog();
    // Refreshes the offer by hand, so the test need not wait for the button to look at the video
    // itself.
    button->updateVideoAdsView();
    EXPECT_FALSE(button->isVideoOfferShown());
    press();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(touch->getRotateEnable());

    setVideoReady(true);
    button->updateVideoAdsView();
    EXPECT_TRUE(button->isVideoOfferShown());
    press();
    ASSERT_EQ(opened, 1);
    ASSERT_NE(offerDialog, nullptr);
    // The dialog has to be known to the manager under its name and also sit in the scene at the
    // dialogs' height, above the game.
    EXPECT_EQ(DialogMgr::getInstance()->getDialog(DialogNames::kRotate), offerDialog);
    EXPECT_EQ(offerDialog->offer.item, VideoOfferParams::Item::Rotation);
    EXPECT_EQ(offerDialog->getParent(), scene());
    EXPECT_EQ(offerDialog->getLocalZOrder(), DialogMgr::kDialogZOrder);
    // Accepting is remembered both in the key-value store and in the button; it gives no rotation
    // yet.
    offerDialog->offer.onAccept();
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey("video_ads_accept", false));
    EXPECT_TRUE(button->getAcceptVideoAds());
    // The reward goes straight into rotate mode without passing through the stored count, which
    // therefore stays at 0.
    offerDialog->offer.onReward();
    EXPECT_TRUE(touch->getRotateEnable()) << "the video's rotation is used at once";
    EXPECT_EQ(button->getRotateNum(), 0);
    EXPECT_TRUE(offerDialog->close());

    // The offer's own touch area opens the dialog too, and not once the button is disabled.
    touch->setRotateEnable(false);
    // Rotate mode was switched off above, so the offer can come back and be tried a second time.
    button->updateVideoAdsView();
    ASSERT_TRUE(button->isVideoOfferShown());
    // A point 60 to the right of the middle and 30 below it, on the offer and away from the
    // button's centre that press() uses.
    const eng::Vec2 offer = button->convertToWorldSpace(
        eng::Vec2(button->getContentSize().width / 2 + 60, button->getContentSize().height / 2 - 30));
    down(offer);
    up(offer);
    EXPECT_EQ(opened, 2);
    // Being disabled must also close the offer's own touch area, so the count stays at 2.
    button->setIsEnable(false);
    down(offer);
    up(offer);
    EXPECT_EQ(opened, 2);
}

TEST_F(RotateButtonTest, WithoutARotateDialogThePressLogsOnceAndChangesNothing) {
    setVideoReady(true);
    button->updateVideoAdsView();
    ASSERT_TRUE(button->isVideoOfferShown());
    // Three presses against a single expected log line: the notice must not repeat with each
    // attempt.
    for (int k = 0; k < 3; ++k) press();
    int lines = 0;
    for (const std::string& line : logLines())
        lines += line.find("no dialog registered for \"dialog_rotate\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A failed opening may leave nothing behind, neither an entry in the manager nor a node in the
    // scene.
    EXPECT_EQ(DialogMgr::getInstance()->getTrackedCount(), 0u);
    EXPECT_EQ(scene()->getChildByName(DialogNames::kRotate), nullptr);
    EXPECT_FALSE(touch->getRotateEnable());
    EXPECT_EQ(button->getRotateNum(), 0);
    EXPECT_TRUE(button->isVideoOfferShown()) << "the offer stays for when the dialog exists";
}

TEST_F(RotateButtonTest, AnAnswerAfterTheButtonLeftItsScreenIsIgnored) {
    registerOfferDialog();
    setVideoReady(true);
    button->updateVideoAdsView();
    press();
    ASSERT_NE(offerDialog, nullptr);
    // These references keep the dialog and the tray alive after the scene lets go of the tray, so
    // the late callbacks run against objects that still exist but have left the screen.
    eng::RefPtr<OfferProbe> dialog(offerDialog);
    eng::RefPtr<TouchBoard> tray(touch);
    tray->removeFromParent();  // the game screen goes while the video plays
    // A copy of its own, so the callbacks no longer depend on the dialog.
    const VideoOfferParams offer = dialog->offer;
    ASSERT_TRUE(offer.onAccept && offer.onReward);
    offer.onAccept();
    offer.onReward();
    // Neither the acceptance nor the rotation may be recorded once the button is off its screen.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("video_ads_accept", false));
    EXPECT_EQ(GameData::getInstance()->getCurGameSpinUseTimes(), 0);
}

// A rotation paid for with a video never takes one the player already owns.
class VideoRotationTest : public RotateButtonTest, public ::testing::WithParamInterface<int> {};

TEST_P(VideoRotationTest, KeepsTheOwnedRotations) {
    button->setRotateNum(GetParam());
    // Calls the end of the video directly. Rotate mode starts, yet the owned count stays as it was
    // and no spin counts as used, unlike a press that spends a stored rotation.
    button->onPlayVideoAdsFinished();
    EXPECT_TRUE(touch->getRotateEnable());
    EXPECT_EQ(button->getRotateNum(), GetParam());
    EXPECT_EQ(GameData::getInstance()->getCurGameSpinUseTimes(), 0);
}

// Covers none, one and several owned rotations; with 1, a rotation wrongly taken would leave 0.
INSTANTIATE_TEST_SUITE_P(Owned, VideoRotationTest, ::testing::Values(0, 1, 3));

TEST_F(RotateButtonTest, GiftedRotationsAddOneSaveAndAlternateTheirSound) {
    eng::KeyValueStore::get().setStringForKey("gameInfo", "");
    // Gifts switch between the last two star sounds, so the third plays the first one again.
    const char* sounds[] = {"audio/starAdd4.mp3", "audio/starAdd5.mp3", "audio/starAdd4.mp3"};
    for (int k = 0; k < 3; ++k) {
        clearLog();
        GameNotify::post(GameEvents::kFullRewardGetRotate);
        EXPECT_TRUE(logged(sounds[k])) << k;
    }
    EXPECT_EQ(button->getRotateNum(), 3);
    const std::string text = eng::KeyValueStore::get().getStringForKey("gameInfo", "");
    // Three rotations and no steps: a gift adds a whole rotation and leaves the bar alone.
    EXPECT_EQ(text.substr(text.size() - 4), ";3&0");
}

TEST_F(RotateButtonTest, TheButtonsScreenPositionIsHandedToTheStarFlight) {
    // The event asks the button to publish its place; the shared layer data and the tray must both
    // end up with the same screen point.
    GameNotify::post(GameEvents::kRotateGlobelPos);
    const eng::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    EXPECT_EQ(GameLayerData::getIntance()->getRotateBtnPos(), centre);
    EXPECT_EQ(touch->getRotateButtonGlobalPos(), centre);
    // Guards the two checks above, which would also pass if every position were still at its zero
    // start.
    EXPECT_NE(centre, eng::Vec2(0, 0));
}

TEST_F(RotateButtonTest, TheCountBadgeTakesTheWidePictureFromTenRotations) {
    // Ten is the first count with two digits, and so the first to need the wide badge.
    button->setRotateNum(10);
    button->updateProgressView();
    EXPECT_EQ(button->getCountText(), "10");
    EXPECT_FALSE(logged("updateNumBg pSpriteFrame")) << "both badge pictures are built assets";
}

}  // namespace
