// The rotate gift strip over a real board and tray: it slides in and counts down from
// "Rotate_Gift_CountDown", a watched video flies one star per rotation into the rotate button (the
// N x 0.1 s spacing, one "full_reward_get_rotate" each), and every other ending slides it out with
// nothing given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardTestSupport.h"
#include "app/GameEvents.h"
#include "board/RotateButton.h"
#include "data/GameData.h"
#include "dialogs/CollectDialog.h"
#include "dialogs/DialogNames.h"
#include "engine/Label.h"
#include "engine/WallClock.h"
#include "platform/CJavaHelper.h"

namespace {

class CollectDialogTest : public rewardtest::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // A skip in the base set-up returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        record(GameEvents::kFullRewardGetRotate);
        // Pinned so that the time stored when the strip leaves can be compared with a known
        // number. The pin is static state, so TearDown must release it or later tests would run on
        // it.
        eng::WallClock::pin(1766448000);
    }
    void TearDown() override {
        eng::WallClock::unpin();
        RewardTest::TearDown();
    }
    CollectDialog* open(int count) {
        gift = CollectDialog::create(count);
        EXPECT_NE(nullptr, gift);
        gift->setPositionY(1100.f);
        scene()->addChild(gift, 1000);
        gift->showWithAni();
        return gift;
    }
    void setCountDown(int seconds) {
        // The countdown key gets the wanted seconds and any other key gets 0.
        platform->define(CJavaHelper::kFunctionLibrary, "getRemoteIntValue", "(Ljava/lang/String;)I",
                         [seconds](const std::vector<eng::JniValue>& a) {
                             return eng::JniValue::ofInt(a[0].s == "Rotate_Gift_CountDown" ? seconds : 0);
                         });
    }
    // open() sets no tag, so this finds the strip by the one it gives itself.
    bool onScreen() { return scene()->getChildByTag(CollectDialog::kTag) != nullptr; }
    // Not an owner. Each test holds the result of open() in a RefPtr, which keeps this pointer
    // valid even after the strip has left the scene.
    CollectDialog* gift = nullptr;
};

TEST_F(CollectDialogTest, AWatchedGiftOfThreeFliesThreeStarsIntoTheRotateButton) {
    setVideoReadyFor(-1);
    eng::RefPtr<CollectDialog> hold(open(3));
    EXPECT_FLOAT_EQ(CollectDialog::kOutX, gift->getPositionX());
    EXPECT_EQ(1, GameData::getInstance()->getRotatePackShowTimes());
    EXPECT_TRUE(logged("spin_show"));
    // Long enough for the slide from kOutX to kInX to end before the button is tapped.
    advance(1.1);
    EXPECT_FLOAT_EQ(CollectDialog::kInX, gift->getPositionX());
    ASSERT_TRUE(tapNode(DialogNames::kBtnCollect));
    EXPECT_TRUE(gift->getIsWatching());
    EXPECT_EQ(1u, videosShown());
    ASSERT_TRUE(tapNode(DialogNames::kBtnCollect));
    EXPECT_EQ(1u, videosShown()) << "a second tap while the video runs";
    watchVideo();
    advance(2.0);
    const auto landed = postedAs(GameEvents::kFullRewardGetRotate);
    ASSERT_EQ(3u, landed.size());
    // The gap shrinks with the stars still to come: two left give 0.2 s, one left gives 0.1 s.
    // Landings fall on frames, hence a tolerance of one 60 Hz frame plus a millisecond.
    EXPECT_NEAR(0.2, landed[1].time - landed[0].time, 1.0 / 60 + 1e-3);
    EXPECT_NEAR(0.1, landed[2].time - landed[1].time, 1.0 / 60 + 1e-3);
    EXPECT_EQ(3, touch->getRotateButton()->getRotateNum()) << "exactly the three rotations of the gift";
    EXPECT_TRUE(sent("spin_gift_get"));
    advance(1.1);
    EXPECT_FALSE(onScreen()) << "the last star slid the strip out";
    EXPECT_GE(GameData::getInstance()->getLastRotatePackTime(), 1766448000) << "stored as it slid out";
}

TEST_F(CollectDialogTest, EveryOtherEndingSlidesItOutWithNothingGiven) {
    enum class End { Cancelled, TimedOut, CountdownOver };
    for (End end : {End::Cancelled, End::TimedOut, End::CountdownOver}) {
        // The rounds share one fixture, so posts recorded in an earlier round must not count in
        // this one.
        posted.clear();
        setVideoReadyFor(-1);
        eng::RefPtr<CollectDialog> hold(open(2));
        advance(1.1);
        if (end == End::Cancelled) {
            ASSERT_TRUE(tapNode(DialogNames::kBtnCollect));
            cancelVideo();
        } else if (end == End::TimedOut) {
            setVideoReadyFor(1);  // ready when the strip asks, never loaded for the flow
            ASSERT_TRUE(tapNode(DialogNames::kBtnCollect));
            // Enough for the wait for a video to give up; the slide out follows below.
            advance(5.2);
        } else {
            // No tap at all: this outlasts the default countdown of 10 s.
            advance(10.1);
        }
        advance(1.1);
        EXPECT_FALSE(onScreen()) << static_cast<int>(end);
        EXPECT_EQ(0u, postedAs(GameEvents::kFullRewardGetRotate).size()) << static_cast<int>(end);
        EXPECT_EQ(0, touch->getRotateButton()->getRotateNum()) << static_cast<int>(end);
        EXPECT_GT(GameData::getInstance()->getLastRotatePackTime(), 0) << "stored as it slid out";
    }
}

TEST_F(CollectDialogTest, TheTimerStartsAtTheRemoteCountDownAndATapWithNoVideoKeepsCounting) {
    struct Case {
        int remote;
        const char* first;
    };
    // A remote value of 0 falls back to 10 seconds; any other value here is used as it is.
    for (const Case c : {Case{0, "10.0S"}, Case{7, "7.0S"}}) {
        setCountDown(c.remote);
        setVideoReadyFor(0);
        eng::RefPtr<CollectDialog> hold(open(1));
        EXPECT_EQ(c.first, gift->getTimerLabel()->getString()) << c.remote;
        EXPECT_EQ("*1", gift->getCountLabel()->getString());
        advance(1.1);  // in, and the first tick
        advance(0.5);
        // 1.6 s have passed but only about 0.5 s is counted, because the countdown starts once the
        // strip is in: 10 gives about 9.5 and 7 about 6.5.
        const float left = gift->getRemainTime();
        EXPECT_NEAR(static_cast<float>(c.remote ? c.remote : 10) - 0.5f, left, 0.15f) << c.remote;
        const size_t before = scene()->getChildrenCount();
        ASSERT_TRUE(tapNode(DialogNames::kBtnCollect));
        EXPECT_EQ(before + 1, scene()->getChildrenCount()) << "the toast";
        EXPECT_FALSE(gift->getIsWatching());
        advance(0.5);
        EXPECT_LT(gift->getRemainTime(), left) << "still counting";
        // The countdown is still running, so the strip would stay, and the next round would have
        // two buttons of the same name on the scene.
        gift->removeFromParent();
    }
}

}  // namespace
