// The full-reward offer of a day's challenge: its 5.1 s countdown, the video that starts by itself,
// the watch button (dead in the last second, a toast with no video ready), the close button that
// appears after a second, and the events each outcome posts.
#include <gtest/gtest.h>

#include "RewardTestSupport.h"
#include "app/GameEvents.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/RewardDialog.h"
#include "engine/ProgressTimer.h"
#include "ui/widgets/MySprite.h"

namespace {

// Runs the offer in DailyChallenge mode and records the two events it can post. finishes() and
// removes() count what has been recorded since posted was last cleared.
class RewardDialogTest : public rewardtest::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // A skip in the base SetUp returns only from that function, so the derived one has to ask
        // and leave by itself.
        if (IsSkipped())
            return;
        GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
        record(GameEvents::kFullRewardFinish);
        record(GameEvents::kFullRewardRemove);
    }
    void TearDown() override {
        // GameData is a singleton that other cases share, so the mode is put back.
        GameData::getInstance()->setGameMode(GameMode::Classic);
        RewardTest::TearDown();
    }
    // As the game screen adds it: its child "fullRewardLayer", over everything.
    RewardDialog* open() {
        // The scene holds the dialog; the member is a plain pointer, good only while the dialog is
        // on the scene or held elsewhere.
        dialog = RewardDialog::create();
        dialog->setName(DialogNames::kFullRewardLayer);
        scene()->addChild(dialog, 10000);
        return dialog;
    }
    size_t finishes() const { return postedAs(GameEvents::kFullRewardFinish).size(); }
    size_t removes() const { return postedAs(GameEvents::kFullRewardRemove).size(); }
    // True only for exactly one showRewardedAd call whose single argument is true. A second video
    // makes it false, as does one started with false.
    bool fullVideoShown() const {
        const auto calls = platform->callsTo("showRewardedAd");
        return calls.size() == 1 && calls[0].args.size() == 1 && calls[0].args[0].b;
    }
    RewardDialog* dialog = nullptr;
};

TEST_F(RewardDialogTest, LeftAloneTheFullScreenVideoStartsAtFivePointOneSeconds) {
    setVideoReadyFor(-1);
    open();
    EXPECT_TRUE(sent("challenge_fullvideo_show"));
    // 5.05 s and then 0.1 s more put the two checks on either side of the 5.1 s limit.
    advance(5.05);
    EXPECT_EQ(0u, videosShown());
    EXPECT_TRUE(dialog->isVisible());
    advance(0.1);
    EXPECT_TRUE(fullVideoShown());
    EXPECT_FALSE(dialog->isVisible()) << "hidden while the video plays";
    EXPECT_FALSE(dialog->getTimerProgress()->isVisible());
    EXPECT_FALSE(dialog->isCountingDown());
    EXPECT_TRUE(sent("challenge_fullvideo_yes"));
    watchVideo();
    EXPECT_EQ(1u, finishes());
    EXPECT_EQ(0u, removes());
    EXPECT_TRUE(sent("challenge_fullvideo_success"));
}

TEST_F(RewardDialogTest, AWatchTapWithNoVideoReadyToastsAndTheCountdownStillEnds) {
    setVideoReadyFor(0);
    open();
    advance(1.0);
    const size_t before = scene()->getChildrenCount();
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    EXPECT_TRUE(sent("challenge_fullvideo_no_ads"));
    EXPECT_EQ(before + 1, scene()->getChildrenCount()) << "the toast with the tip for a missing video";
    EXPECT_FALSE(dialog->getCanWatch());
    EXPECT_TRUE(dialog->isCountingDown());
    // sent() scans the whole log, so without this the event of the first tap would answer for the
    // second one too.
    clearLog();
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    EXPECT_FALSE(sent("challenge_fullvideo_no_ads")) << "later taps do nothing";
    // 1.0 + 4.2 = 5.2 s, just past the end of the countdown.
    advance(4.2);
    EXPECT_FALSE(dialog->isCountingDown());
    EXPECT_EQ(0u, videosShown());
    EXPECT_EQ(1u, removes()) << "the end of the countdown with no video";
    EXPECT_EQ(0u, finishes());
}

TEST_F(RewardDialogTest, AWatchedTapStopsTheCountdownAndEachOutcomePostsItsEvent) {
    struct Case {
        bool watched;
        size_t finishes, removes;
    };
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        // Both lists are emptied so each outcome counts from zero; fullVideoShown() would fail in
        // the second round with the first round's call still listed.
        posted.clear();
        platform->clearCalls();
        setVideoReadyFor(-1);
        open();
        advance(1.5);
        ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
        EXPECT_TRUE(fullVideoShown());
        EXPECT_FALSE(dialog->isCountingDown());
        // 1.5 + 6.0 = 7.5 s, well past the 5.1 s at which an unattended offer starts its video.
        advance(6.0);
        EXPECT_EQ(1u, videosShown()) << "the countdown's end starts no second video";
        if (c.watched)
            watchVideo();
        else
            cancelVideo();
        EXPECT_EQ(c.finishes, finishes()) << c.watched;
        EXPECT_EQ(c.removes, removes()) << c.watched;
        // The dialog is taken off the scene before the next round opens another under the same
        // name.
        dialog->removeFromParent();
    }
}

TEST_F(RewardDialogTest, InTheLastSecondTheWatchButtonIsDead) {
    setVideoReadyFor(-1);
    open();
    // Leaves 0.6 s of the 5.1 s, inside the last second. The 0.7 s further down then carries the
    // time to 5.2 s.
    advance(4.5);
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardVideo));
    EXPECT_EQ(0u, videosShown());
    EXPECT_TRUE(dialog->isCountingDown());
    advance(0.7);
    EXPECT_TRUE(fullVideoShown()) << "it starts by itself instead";
}

TEST_F(RewardDialogTest, TheCloseButtonAppearsAfterASecondAndLeavesWithoutAnEvent) {
    setVideoReadyFor(-1);
    // The dialog outlives its removal from the scene, so a countdown left running after the close
    // would still be able to start a video in the last 6 s.
    eng::RefPtr<RewardDialog> hold(open());
    advance(0.5);
    // tapNode() returns true because the node is found, which says nothing about whether the
    // button reacted. The button is tried at about 0.5 s and again at about 1.1 s.
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardClose));
    EXPECT_EQ(dialog, scene()->getChildByName(DialogNames::kFullRewardLayer)) << "not yet enabled";
    advance(0.6);
    EXPECT_EQ(255, dialog->getCloseButton()->getOpacity());
    ASSERT_TRUE(tapNode(DialogNames::kBtnRewardClose));
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kFullRewardLayer));
    EXPECT_TRUE(sent("challenge_fullvideo_ignore"));
    advance(6.0);
    EXPECT_EQ(0u, videosShown());
    EXPECT_EQ(0u, finishes() + removes());
}

}  // namespace
