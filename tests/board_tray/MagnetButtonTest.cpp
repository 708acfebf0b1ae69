// The magnet button on the generated pack: a press spends the magnet and starts the pull, the
// cool-down dial, the video offer that comes back once it has run out, the reward, the highlight
// with its one-time tip, game over, the remote values' fallbacks and a pack without the button.

#include <memory>

#include "TrayTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/IntBox.h"
#include "board/MagnetButton.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/VideoOfferParams.h"
#include "engine/ArmatureCache.h"
#include "engine/FileUtils.h"
#include "engine/JniValue.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/PlatformProperties.h"
#include "platform/RemoteDefaults.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"

namespace {

using traytest::TrayTest;

// Stands in for the video dialog: keeps what the button opened it with.
class OfferProbe : public BasicDialog {
public:
    static OfferProbe* create() { return eng::makeAutoreleased<OfferProbe>(); }
    // Copies the whole offer instead of keeping the pointer, so a test can call its callbacks long
    // after the dialog was opened. A null pointer leaves the offer in its default state.
    void setParams(void* params) override {
        if (params)
            offer = *static_cast<VideoOfferParams*>(params);
    }
    VideoOfferParams offer;
};

// Runs the button in the tray's scene with the generated assets, a replaced video dialog and a
// recorder for the event that starts the pull. Tests drive it by touches, posted events and
// advancing time.
class MagnetButtonTest : public TrayTest {
protected:
    void SetUp() override {
        TrayTest::SetUp();
        // The skip returns from this SetUp only, and GoogleTest then leaves out the test body. A
        // derived SetUp goes on running and has to ask IsSkipped itself.
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "no generated assets in this build";
        eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
        // What the game screen's loading view loads for the button.
        for (const char* a : {"ani/magnet/lightning.ExportJson", "ani/rotate_add/jumps.ExportJson",
                              "ani/starsblast/starsblast.ExportJson"})
            ASSERT_TRUE(eng::ArmatureCache::get().addArmatureFile(a)) << a;
        // The factory and the dialog manager are shared by the whole process, so anything a former
        // test registered or opened is cleared first.
        DialogFactory::reset();
        DialogMgr::destroyInstance();
        // The magnet's offer opens under the same dialog name as the rotate button's; the item
        // inside the offer tells them apart.
        DialogFactory::registerDialog(DialogNames::kRotate, [this] {
            ++opened;
            offerDialog = OfferProbe::create();
            return offerDialog;
        });
        // Without this the event is not collected and uses() could not count it.
        record(GameEvents::kStartUseMagnet);
    }
    // Goes in the reverse order of SetUp. The registered builder captures this fixture, so it must
    // be gone from the factory before the fixture is destroyed.
    void TearDown() override {
        DialogMgr::destroyInstance();
        DialogFactory::reset();
        TrayTest::TearDown();
    }
    // The remote configuration answers `seconds` for "Magnet_CDTime" (0: unset, as without one).
    void setCoolDown(int seconds) {
        // The signature takes one Java string and returns an int. `seconds` is captured by value
        // because the handler is called after this function has returned. Keys other than the
        // cool-down's get 0, which counts as unset.
        platform->define(CJavaHelper::kFunctionLibrary, "getRemoteIntValue", "(Ljava/lang/String;)I",
                         [seconds](const std::vector<eng::JniValue>& a) {
                             return eng::JniValue::ofInt(a[0].s == "Magnet_CDTime" ? seconds : 0);
                         });
    }
    MagnetButton* makeButton(int magnets) {
        // Must come before create(), so that the new button starts out with this number.
        GameData::getInstance()->setCurMagnetNum(magnets);
        button = MagnetButton::create();
        EXPECT_NE(button, nullptr);
        button->setPosition(600, 800);
        scene()->addChild(button, 2);
        return button;
    }
    void press() {
        // Aims at the middle of the button in its own coordinates and turns that into a screen
        // point, so the press goes through real touch handling and follows the button if it moves.
        const eng::Vec2 at = button->convertToWorldSpace(
            eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        down(at);
        up(at);
    }
    // Counts the events recorded since SetUp or since a test last cleared `posted`, so a second
    // press in one test gives 2.
    size_t uses() const { return postedAs(GameEvents::kStartUseMagnet).size(); }

    MagnetButton* button = nullptr;
    int opened = 0;
    OfferProbe* offerDialog = nullptr;
};

TEST_F(MagnetButtonTest, APressSpendsTheMagnetStartsTheCoolDownAndTellsTheBoard) {
    setVideoReady(true);
    makeButton(1);
    EXPECT_EQ(button->getName(), "btn_magnet");
    EXPECT_FALSE(button->isCharging()) << "at rest the magnet itself shows";
    EXPECT_EQ(button->getCountText(), "1");
    EXPECT_FALSE(button->isVideoOfferShown()) << "a player with a magnet is offered none";
    press();
    EXPECT_EQ(uses(), 1u);
    GameData* data = GameData::getInstance();
    EXPECT_EQ(button->getMagnetNum(), 0);
    EXPECT_EQ(data->getCurMagnetNum(), 0);
    // The default of -1 tells a stored 0 from a value that was never saved.
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("cur_magnet_num", -1), 0);
    EXPECT_EQ(data->getCurGameMagnetUseTimes(), 1);
    EXPECT_EQ(button->getCountText(), "0");
    // The dial starts full and empties, so 100 right after the press means that the whole
    // cool-down lies ahead.
    EXPECT_FLOAT_EQ(button->getDialPercent(), 100.f);
    EXPECT_FALSE(button->isVideoOfferShown()) << "not during the cool-down";
    EXPECT_TRUE(data->canOperate()) << "the press let go of its touch flag";
    EXPECT_TRUE(logged("audio/starUse.mp3"));
}

TEST_F(MagnetButtonTest, TheOfferComesBackOnceTheCoolDownHasRunOut) {
    setCoolDown(12);
    setVideoReady(true);
    makeButton(1);
    ASSERT_EQ(button->getCdTime(), 12);
    press();
    // Just over half of the 12 seconds: 5.95 / 12 leaves about 49.6 percent. The tolerance allows
    // for one whole second on the dial, 100 / 12 or about 8.3, plus a little.
    advance(6.05);
    EXPECT_NEAR(button->getDialPercent(), 50.f, 100.f / 12 + 0.5f) << "the dial empties with the time";
    EXPECT_FALSE(button->isVideoOfferShown());
    press();  // nothing to use and nothing offered yet
    EXPECT_EQ(uses(), 1u);
    EXPECT_EQ(opened, 0);

    // 6.05 + 7.0 = 13.05 seconds, past the 12 of the cool-down.
    advance(7.0);
    EXPECT_FLOAT_EQ(button->getDialPercent(), 0.f);
    ASSERT_TRUE(button->isVideoOfferShown()) << "no magnet, the cool-down over and a video ready";
    press();
    ASSERT_EQ(opened, 1);
    ASSERT_NE(offerDialog, nullptr);
    EXPECT_EQ(offerDialog->offer.item, VideoOfferParams::Item::Magnet);
    EXPECT_FALSE(button->getIsEnable()) << "resting while the dialog is up";
    offerDialog->offer.onReward();
    GameNotify::post(GameEvents::kRotateEnable);  // the dialog closes
    EXPECT_EQ(button->getMagnetNum(), 1);
    EXPECT_EQ(GameData::getInstance()->getCurMagnetNum(), 1);
    EXPECT_EQ(GameData::getInstance()->getCurGameMagnetGetTimes(), 1);
    EXPECT_FALSE(button->isVideoOfferShown());
    EXPECT_EQ(button->getCountText(), "1");
    EXPECT_TRUE(button->isCharging()) << "the earned magnet crackles";
    press();
    // One use from before the cool-down and one now; the reward does not count as a use.
    EXPECT_EQ(uses(), 2u) << "the earned magnet is used with a tap";
    EXPECT_FALSE(button->isCharging());
}

TEST_F(MagnetButtonTest, AFreshButtonWithoutAMagnetOffersAVideoWhenOneIsReady) {
    makeButton(0);
    // Just past the first look at the video, which comes after 5 seconds.
    advance(5.1);
    EXPECT_FALSE(button->isVideoOfferShown()) << "no video loaded";
    EXPECT_FLOAT_EQ(button->getDialPercent(), 0.f) << "no cool-down before the first use";
    press();
    EXPECT_EQ(uses(), 0u);
    EXPECT_EQ(opened, 0);
    setVideoReady(true);
    // The clock now stands at 5.1 + 4.5 = 9.6 seconds, before the second look at 10, so a video
    // that is ready goes unnoticed. The 0.6 below bring it to 10.2.
    advance(4.5);
    EXPECT_FALSE(button->isVideoOfferShown()) << "looked at every 5 s";
    advance(0.6);
    EXPECT_TRUE(button->isVideoOfferShown()) << "the offer follows the video within 5 s";
}

TEST_F(MagnetButtonTest, ARemoteZeroOrNegativeCoolDownCountsAsUnset) {
    // Zero is what an unset remote value reads as, and a negative time makes no sense, so both
    // must end in the default.
    for (int remote : {0, -5}) {
        setCoolDown(remote);
        makeButton(1);
        EXPECT_EQ(button->getCdTime(), RemoteDefaults::kMagnetCDTimeSeconds) << remote;
        // Takes the button out of the scene before the next round adds its own.
        button->removeFromParent();
    }
}

TEST_F(MagnetButtonTest, UnsetRemoteValuesFallBackToTheStandInDefaults) {
    const auto& defaults = PlatformProperties::defaults();
    // The defaults are kept as text, hence the conversion. The plain numbers below pin the values
    // too, since the first two checks would still pass if both sides changed together.
    EXPECT_EQ(std::to_string(MagnetButton::unlockGames()), defaults.at("Magnet_Unlock"));
    EXPECT_EQ(std::to_string(MagnetButton::coolDownSeconds()), defaults.at("Magnet_CDTime"));
    EXPECT_EQ(MagnetButton::unlockGames(), 3);
    EXPECT_EQ(MagnetButton::coolDownSeconds(), 30);
}

// Without a video dialog the offer plays the video itself; the button rests until its outcome.
class MagnetVideoTest : public MagnetButtonTest {
protected:
    void SetUp() override {
        MagnetButtonTest::SetUp();
        // A skip in the base SetUp has only returned from that function; going on would build a
        // button without its assets.
        if (IsSkipped())
            return;
        // Removes the dialog the base SetUp registered, which sends the press straight to the
        // video.
        DialogFactory::reset();
        // Takes the call and does nothing, so the video stays open until a test reports how it
        // ended.
        platform->define(CAdsDelegate::kAdsClass, "showRewardedAd", "(Z)V",
                         [](const std::vector<eng::JniValue>&) { return eng::JniValue(); });
        setVideoReady(true);
        makeButton(0);
        advance(5.1);
        ASSERT_TRUE(button->isVideoOfferShown());
        press();
        // Each test of this fixture starts in this state: one video asked for, no outcome yet and
        // the button at rest.
        ASSERT_EQ(platform->callsTo("showRewardedAd").size(), 1u);
        EXPECT_FALSE(button->getIsEnable());
        EXPECT_EQ(opened, 0);
    }
};

TEST_F(MagnetVideoTest, AWatchedVideoGivesOneMagnetToUse) {
    CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdViewed);
    // Lets game time pass after the report before the outcome is checked.
    advance(1.0);
    EXPECT_EQ(button->getMagnetNum(), 1);
    EXPECT_EQ(GameData::getInstance()->getCurMagnetNum(), 1);
    EXPECT_EQ(GameData::getInstance()->getCurGameMagnetGetTimes(), 1);
    EXPECT_TRUE(button->getIsEnable());
    EXPECT_FALSE(button->isVideoOfferShown());
    press();
    EXPECT_EQ(uses(), 1u);
}

TEST_F(MagnetVideoTest, ACancelledVideoGivesNothingAndTheOfferStays) {
    CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdCanceled);
    advance(1.0);
    EXPECT_EQ(button->getMagnetNum(), 0);
    EXPECT_EQ(GameData::getInstance()->getCurGameMagnetGetTimes(), 0);
    EXPECT_TRUE(button->getIsEnable());
    EXPECT_TRUE(button->isVideoOfferShown());
    press();
    // The first call was made in SetUp, so 2 means that this press started another video.
    EXPECT_EQ(platform->callsTo("showRewardedAd").size(), 2u) << "it can be tried again";
}

TEST_F(MagnetVideoTest, AVideoThatEndsAfterTheButtonLeftChangesNothing) {
    // After this the test reads only the stored game data and no longer the button, which its
    // parent has let go.
    button->removeFromParent();
    CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdViewed);
    advance(1.0);
    EXPECT_EQ(GameData::getInstance()->getCurMagnetNum(), 0);
    EXPECT_EQ(GameData::getInstance()->getCurGameMagnetGetTimes(), 0);
}

struct Highlight {
    int magnets;
    bool video;
    bool lit;
};

class MagnetHighlightOnButtonTest : public MagnetButtonTest, public testing::WithParamInterface<Highlight> {};

// A magnet in hand or a video to earn one is enough to light the button up. With neither, a
// highlight would point at a button that can do nothing.
TEST_P(MagnetHighlightOnButtonTest, LightsUpOnlyWithSomethingToGive) {
    setVideoReady(GetParam().video);
    makeButton(GetParam().magnets);
    advance(5.1);  // the first look at the video
    // The references keep both boxes alive over the posts. A box with 1 turns the highlight on,
    // one with 0 turns it off.
    eng::RefPtr<IntBox> on(IntBox::create(1)), off(IntBox::create(0));
    GameNotify::post(GameEvents::kMagnetHighlight, on.get());
    EXPECT_EQ(button->isHighlighted(), GetParam().lit);
    EXPECT_EQ(button->getHighRiskTip() != nullptr, GetParam().lit);
    GameNotify::post(GameEvents::kMagnetHighlight, off.get());
    EXPECT_FALSE(button->isHighlighted());
}

INSTANTIATE_TEST_SUITE_P(States, MagnetHighlightOnButtonTest,
                         testing::Values(Highlight{1, false, true}, Highlight{0, true, true},
                                         Highlight{0, false, false}));

TEST_F(MagnetButtonTest, TheHighRiskTipShowsOncePerInstallationAndGoesAtTheNextTouch) {
    makeButton(1);
    eng::RefPtr<IntBox> on(IntBox::create(1));
    GameNotify::post(GameEvents::kMagnetHighlight, on.get());
    ASSERT_NE(button->getHighRiskTip(), nullptr);
    // Reads with a default of true, so false can come only from a value that was really stored
    // when the tip appeared.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("first_magnet_highrisk", true));
    GameNotify::post(GameEvents::kTouchBegin);
    EXPECT_EQ(button->getHighRiskTip(), nullptr);
    // The stored flag holds back the tip but not the highlight, so the button lights up again on
    // its own.
    GameNotify::post(GameEvents::kMagnetHighlight, on.get());
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getHighRiskTip(), nullptr) << "only the first time";
}

TEST_F(MagnetButtonTest, ATouchOnTheUpperScreenAndTheVideoRouteCloseTheMenu) {
    record(GameEvents::kCloseMenu);
    touch->getRotateButton()->removeFromParent();  // it closes the menu on touches of its own
    setVideoReady(true);
    makeButton(0);
    advance(5.1);
    ASSERT_TRUE(button->isVideoOfferShown());
    down(eng::Vec2(360, 1040));
    up(eng::Vec2(360, 1040));
    EXPECT_EQ(postedAs(GameEvents::kCloseMenu).size(), 1u) << "a touch anywhere on the upper screen";
    down(eng::Vec2(360, 1100));
    up(eng::Vec2(360, 1100));
    // The count stays at 1 from the touch before: y = 1040 closes the menu, y = 1100 lies beyond
    // the upper edge and adds nothing.
    EXPECT_EQ(postedAs(GameEvents::kCloseMenu).size(), 1u) << "not above it";
    // Starts the count afresh, so the event expected below must come from the direct call.
    posted.clear();
    button->useMagnet(false);  // no magnet: the tap goes to the offer
    EXPECT_EQ(postedAs(GameEvents::kCloseMenu).size(), 1u);
    EXPECT_EQ(opened, 1);
}

TEST_F(MagnetButtonTest, AfterGameOverPressesAreIgnoredUntilARevive) {
    makeButton(1);
    GameNotify::post(GameEvents::kOver);
    press();
    // Tries the direct call as well as the finger, because both ways of using the magnet must
    // respect game over.
    button->useMagnet(false);
    EXPECT_EQ(uses(), 0u);
    EXPECT_EQ(button->getMagnetNum(), 1);
    GameNotify::post(GameEvents::kRevive);
    press();
    EXPECT_EQ(uses(), 1u);
}

TEST_F(MagnetButtonTest, AFingerThatLeavesTheButtonUsesNothing) {
    makeButton(1);
    const eng::Vec2 at = button->convertToWorldSpace(eng::Vec2(55, 55));
    down(at);
    move(at + eng::Vec2(200, 0));
    // The finger is lifted at the starting point again, so it is having left the button that
    // cancels the press, not the place where it ends.
    up(at);
    EXPECT_EQ(uses(), 0u);
    // A cancelled press must give back its touch flag too, or other input would stay locked.
    EXPECT_TRUE(GameData::getInstance()->canOperate());
}

TEST_F(MagnetButtonTest, APackWithoutTheButtonsBackgroundEndsTheApp) {
    // The test's own data directory holds no button pictures, which stands for a broken pack.
    eng::FileUtils::get().setAssetRoots({dataDir()});
    ASSERT_FALSE(director()->isEnding());
    // create() still returns a button here, as makeButton goes on to place it in the scene; the
    // failure shows in the director ending and in the log.
    makeButton(1);
    EXPECT_TRUE(director()->isEnding());
    EXPECT_TRUE(logged("rotate/bg.png is missing"));
}

}  // namespace
