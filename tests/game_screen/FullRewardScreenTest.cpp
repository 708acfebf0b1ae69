// The full-reward offer at the start of a day's challenge on the real game screen: when it shows,
// what a watched video brings (two rotations flown in and kept in the day's saved game) and what a
// close or a dropped video leaves (nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../challenge/ChallengeTestSupport.h"
#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "challenge/ChallengeInfo.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/RewardDialog.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "ui/widgets/MySprite.h"

namespace {

using challenge_test::Rec;

// Two days before the fixture's today, so the day is open, and inside the December records. The
// key is written without leading zeros.
constexpr const char* kDay = "2026,12,8";

// Fixture for the offer on a running day. Tests set the stored flags, open the day, press a button
// of the offer with a real touch and let game time run. What came of it is read in three places:
// the rotate button's number, the stars still in flight and the count of landing events that the
// event bus hook keeps.
class FullRewardScreenTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        screentest::GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        std::vector<Rec> recs;
        for (int d = 1; d <= 31; ++d) recs.push_back(Rec{2026, 12, d, 600, 2});
        mgr()->setToday(2026, 12, 10);
        mgr()->initDataFromBytes(challenge_test::records(recs));
        GameLayerData::getIntance()->setIsToturialGuided(true);
        GameData::getInstance()->setPreAdsState(7);
        // The hook counts the landings themselves, apart from the number on the rotate button, so
        // a test can tell a double grant from a wrong display.
        director()->getEventBus().setPostHook([this](const std::string& name, eng::Ref*) {
            if (name == GameEvents::kFullRewardGetRotate)
                ++landed;
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it is taken off first; an event sent while
        // the base class tears down would otherwise reach a half-destroyed object.
        director()->getEventBus().setPostHook(nullptr);
        screentest::GameScreenTest::TearDown();
    }
    DailyChallengeMgr* mgr() const { return DailyChallengeMgr::getInstance(); }
    eng::KeyValueStore& store() const { return eng::KeyValueStore::get(); }

    // Mode and key come before open(), as the game screen reads them at its start. A failed
    // assertion here returns from the helper only, so callers check the offer or the button
    // themselves.
    void openDay() {
        GameData* data = GameData::getInstance();
        data->setGameMode(GameMode::DailyChallenge);
        data->setChallengeKey(kDay);
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
    }
    // Looked up by name on each call, so null means that the offer did not open or has gone; the
    // waiting loop depends on that.
    RewardDialog* offer() const {
        GameLayer* g = gameLayer();
        return g ? dynamic_cast<RewardDialog*>(g->getChildByName(DialogNames::kFullRewardLayer)) : nullptr;
    }
    RotateButton* rotate() const {
        GameLayer* g = gameLayer();
        return g && g->getTouchBoard() ? g->getTouchBoard()->getRotateButton() : nullptr;
    }
    // Presses the node's centre through the input dispatcher, so the button must really be
    // reachable by touch and not just have a working handler.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(2, at);
        director()->getInputDispatcher().touchEnded(2, at);
        advance(0.2);  // a picture button fires as it springs back
    }
    // Game time until the offer has gone, at most 20 s.
    void untilTheOfferIsGone() {
        // 400 steps of 0.05 s make the 20 s. Running out of time raises no failure here, so each
        // caller checks offer() afterwards.
        for (int i = 0; i < 400 && offer(); ++i) advance(0.05);
    }
    // Counts only direct children of the game layer and needs a running game.
    int stars() const {
        int n = 0;
        for (eng::Node* c : gameLayer()->getChildren()) n += c->getName() == "full_reward_star";
        return n;
    }

    int landed = 0;
};

// Two stored flags and the mode decide. The classic row keeps the reward available, so only its
// mode can hold the offer back.
TEST_F(FullRewardScreenTest, TheOfferShowsAtADaysStartUnlessItIsPacedOrTheFirstFromHome) {
    const struct {
        const char* what;
        GameMode mode;
        bool canShow;
        bool firstFromHome;
        bool shown;
    } cases[] = {
        {"a day's start", GameMode::DailyChallenge, true, false, true},
        {"the first day opened from home", GameMode::DailyChallenge, true, true, false},
        {"the reward still paced", GameMode::DailyChallenge, false, false, false},
        {"a classic game", GameMode::Classic, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().setBoolForKey(CAdsDelegate::kFullRewardCanShowKey, c.canShow);
        store().setBoolForKey("firstHomeChallenge", c.firstFromHome);
        GameData::getInstance()->setGameMode(c.mode);
        GameData::getInstance()->setChallengeKey(kDay);
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
        RewardDialog* dialog = offer();
        EXPECT_EQ(dialog != nullptr, c.shown);
        if (dialog) {
            EXPECT_EQ(dialog->getLocalZOrder(), 10000);
            EXPECT_EQ(dialog->getPosition(), eng::Vec2(0, 0)) << "full-window: its content is centred";
        }
        if (c.mode == GameMode::DailyChallenge) {
            // Read with a default of true, so a missing entry fails as well: the flag must really
            // be stored as false.
            EXPECT_FALSE(store().getBoolForKey("firstHomeChallenge", true)) << "used once";
        }
        open("HomeLayer");
    }
}

// Follows one reward the whole way: video, stars in flight, the rotate button, the saved game and
// a fresh load from the store.
TEST_F(FullRewardScreenTest, AWatchedVideoFliesTwoRotationsInAndTheDayKeepsThem) {
    openDay();
    RewardDialog* dialog = offer();
    ASSERT_NE(dialog, nullptr);
    RotateButton* rb = rotate();
    ASSERT_NE(rb, nullptr);
    // The button's own number is the base, so the test does not depend on how many rotations a new
    // day starts with.
    const int before = rb->getRotateNum();
    advance(0.5);
    tap(dialog->getWatchButton());
    // The video plays (1 s on the stand-in), then its outcome reaches the game.
    untilTheOfferIsGone();
    ASSERT_EQ(offer(), nullptr);
    EXPECT_FALSE(store().getBoolForKey(CAdsDelegate::kFullRewardCanShowKey, true)) << "paced from now on";
    // The second star starts 0.1 s after the first, and neither has finished its 1 s flight by
    // 0.15 s, so both are on screen.
    advance(0.15);
    EXPECT_EQ(stars(), 2) << "two stars in flight, 0.1 s apart";
    advance(1.0);  // each flight takes 1 s
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(stars(), 0) << "each star goes as it lands";
    EXPECT_EQ(rb->getRotateNum(), before + 2);
    // Long enough for a reward granted twice to land and be seen.
    advance(6.0);
    EXPECT_EQ(landed, 2) << "one video, two rotations";
    EXPECT_EQ(rb->getRotateNum(), before + 2);

    // The day's saved game holds them, read back from the store as at the next launch.
    const ChallengeInfo* saved = mgr()->getGameChallengeInfo(kDay);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->rotateCount, before + 2);
    open("HomeLayer");
    // Without this the manager would answer from memory, and the check would not show that the
    // rotations reached the store. The record is looked up again from the new instance.
    DailyChallengeMgr::destroyInstance();
    mgr()->loadGameChallengeInfos();
    saved = mgr()->getGameChallengeInfo(kDay);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->rotateCount, before + 2);
}

TEST_F(FullRewardScreenTest, AClosedOfferOrADroppedVideoAddsNothing) {
    const struct {
        const char* what;
        const char* ads;
        bool close;
    } cases[] = {
        {"the close button", "instant", true},
        {"a video dropped as it starts", "fail", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter belongs to the fixture and both cases run in one test, so it starts again at
        // 0, as does the stored permission to show the offer.
        landed = 0;
        store().setBoolForKey(CAdsDelegate::kFullRewardCanShowKey, true);
        CPlatformSetup::standIn()->set("standin.ads", c.ads);
        openDay();
        RewardDialog* dialog = offer();
        ASSERT_NE(dialog, nullptr);
        RotateButton* rb = rotate();
        ASSERT_NE(rb, nullptr);
        const int before = rb->getRotateNum();
        advance(1.2);  // the close button has faded in
        tap(c.close ? dialog->getCloseButton() : dialog->getWatchButton());
        untilTheOfferIsGone();
        EXPECT_EQ(offer(), nullptr);
        // Far longer than the 1.1 s or so that two flights need, so a reward arriving late would
        // be counted.
        advance(8.0);
        EXPECT_EQ(landed, 0);
        EXPECT_EQ(stars(), 0);
        EXPECT_EQ(rb->getRotateNum(), before);
        // The default of false makes a missing entry fail: the permission must still be stored as
        // true.
        EXPECT_TRUE(store().getBoolForKey(CAdsDelegate::kFullRewardCanShowKey, false))
            << "not used: still offered at the next start";
        open("HomeLayer");
    }
}

}  // namespace
