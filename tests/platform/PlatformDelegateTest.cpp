// The facade's state and the platform's reports: timing on the fixed clock, one-shot callbacks,
// and the hand-over from other threads.

#include <chrono>
#include <thread>

#include "app/GameNotify.h"
#include "engine/ActionsInstant.h"
#include "platform/PlatformTestSupport.h"

namespace {

using eng::JniValue;

class PlatformDelegateTest : public test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The observers capture this and the pointer to a string literal, which outlives them;
        // both names feed one list so that their order can be checked too.
        for (const char* name : {"BannerShow", "BannerShow2"})
            GameNotify::observe(this, name, [this, name](eng::Ref*) { posted_.push_back(name); });
    }
    void TearDown() override {
        // The observers write to posted_, so they are removed while the fixture still exists.
        GameNotify::forgetAll(this);
        PlatformTest::TearDown();
    }
    // Looks the instance up on each call instead of keeping a pointer, so it stays usable after
    // destroyInstance(), when the next call gets a new facade.
    CPlatformDelegate* facade() { return CPlatformDelegate::getInstance(); }
    std::vector<std::string> posted_;
};

TEST_F(PlatformDelegateTest, ABannerShownWhileHiddenIsHiddenAgainAfterATenthOfASecond) {
    standIn();
    int actionRuns = 0;
    facade()->setBannerShowCall(eng::CallFunc::create([&] { ++actionRuns; }));
    CPlatformDelegate::setBannerVisible(false);
    // Hiding the banner is itself a recorded call; clearing the list leaves just the calls that
    // follow the report.
    registry().clearCalls();

    facade()->onBannerShow();
    EXPECT_TRUE(facade()->getIsBannerShow()) << "the flag is set at once";
    // The two steps straddle the delay: at 0.09 s nothing has happened, and at 0.09 + 0.02 = 0.11
    // s the tenth of a second has passed.
    advance(0.09);
    EXPECT_TRUE(posted_.empty());
    EXPECT_TRUE(registry().callsTo("setBannerVisible").empty());
    advance(0.02);
    EXPECT_EQ(posted_, (std::vector<std::string>{"BannerShow", "BannerShow2"}));
    const auto hide = registry().callsTo("setBannerVisible");
    ASSERT_EQ(hide.size(), 1u);
    // The recorded argument is the visibility flag, so false means the platform was told to hide
    // the banner.
    EXPECT_FALSE(hide[0].args[0].b);
    EXPECT_EQ(actionRuns, 1);

    // A visible banner is left alone; the action stays set.
    CPlatformDelegate::setBannerVisible(true);
    registry().clearCalls();
    facade()->onBannerShow();
    advance(0.2);
    EXPECT_EQ(registry().callsTo("setBannerVisible").size(), 0u);
    EXPECT_EQ(actionRuns, 2);
}

TEST_F(PlatformDelegateTest, TheInterstitialContinuationRunsOnceAboutAThirdOfASecondLater) {
    int runs = 0;
    facade()->setFullAdClosedCallback([&] { ++runs; });
    facade()->onInterstitialClosed();
    // Both reports arrive before either wait is over, so two waits are pending for one callback
    // slot.
    facade()->onInterstitialClosed();
    // The steps bracket the delay between 0.33 s and 0.38 s; the further second leaves ample time
    // for the other wait to end.
    advance(0.33);
    EXPECT_EQ(runs, 0);
    advance(0.05);
    EXPECT_EQ(runs, 1);
    advance(1.0);
    EXPECT_EQ(runs, 1) << "the second report finds the slot cleared";
}

TEST_F(PlatformDelegateTest, AContinuationThatSetsTheNextOneKeepsIt) {
    int first = 0, second = 0;
    // The slot has to be emptied before the callback is called. Clearing it afterwards would wipe
    // out the continuation set from inside, and second would stay 0.
    facade()->setFullAdClosedCallback([&] {
        ++first;
        facade()->setFullAdClosedCallback([&] { ++second; });
    });
    facade()->onInterstitialClosed();
    advance(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    facade()->onInterstitialClosed();
    advance(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PlatformDelegateTest, AdsReadyRunsItsCallbackOnceAndVideoEndEveryTime) {
    // The report comes from the stand-in's thread; a delay keeps it from landing before the first check.
    standIn().set("standin.ad_seconds", "0.3");
    int ready = 0, ended = 0;
    // Set to true beforehand, so the false seen after initializeAds() must come from that call.
    facade()->setIsAdsInitialized(true);
    CPlatformDelegate::initializeAds([&] { ++ready; });
    EXPECT_FALSE(CPlatformDelegate::isAdsInitialized()) << "cleared until the platform reports";
    ASSERT_EQ(registry().callsTo("initializeAds").size(), 1u);
    // Wait for the stand-in's thread to report (it is not due yet, so settle() alone would not wait).
    for (int i = 0; i < 500 && !CPlatformDelegate::isAdsInitialized(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait loop never drains the main-thread queue, so a callback queued by the report runs
    // here. The loop gives up after 500 sleeps of 10 ms, about 5 seconds.
    settle();
    EXPECT_TRUE(CPlatformDelegate::isAdsInitialized());
    EXPECT_EQ(ready, 1);
    // Another report, sent straight to the facade, finds no callback left to run, so ready stays
    // at 1.
    facade()->onAdsInitialized();
    director()->drainMainThreadTasks();
    EXPECT_EQ(ready, 1);

    // Unlike the ads-ready callback this one stays set, so two videos give two calls.
    facade()->setVedioPlayEnd_callBack([&] { ++ended; });
    CPlatformDelegate::doShowVedioAd();
    CPlatformDelegate::doShowVedioAd();
    settle();
    EXPECT_EQ(ended, 2);
}

TEST_F(PlatformDelegateTest, ReportsFromAnotherThreadRunOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    facade()->setFullAdClosedCallback([&] { ranOn = std::this_thread::get_id(); });
    std::thread platform([] { CPlatformDelegate::getInstance()->onInterstitialClosed(); });
    // Joining first makes sure the report has been handed over before the clock moves; otherwise
    // advance() could finish before the report arrives.
    platform.join();
    advance(0.4);
    EXPECT_EQ(ranOn, mainThread);

    std::string cups;
    std::thread::id textOn;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::AchievementInfos,
                                   [&](const std::string& t) {
                                       cups = t;
                                       textOn = std::this_thread::get_id();
                                   });
    std::thread service(
        [] { CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AchievementInfos, "c1"); });
    service.join();
    EXPECT_TRUE(cups.empty()) << "nothing runs before the main loop takes it";
    director()->drainMainThreadTasks();
    EXPECT_EQ(cups, "c1");
    EXPECT_EQ(textOn, mainThread);
}

TEST_F(PlatformDelegateTest, WorkHandedOverForAGoneFacadeDoesNothing) {
    int runs = 0;
    facade()->setFullAdClosedCallback([&] { ++runs; });
    facade()->onInterstitialClosed();
    // 0.3 s is short of the delay of about a third of a second, so the continuation is still
    // waiting when the facade is destroyed.
    advance(0.3);  // the first wait is scheduled on the facade
    CPlatformDelegate::destroyInstance();
    advance(1.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(PlatformDelegateTest, RatingRunsTheTouchActionBeforeAskingThePlatform) {
    standIn();
    // Starts at a count the test cannot produce, so a 0 afterwards proves both that the action ran
    // and that no doRate call had been recorded by then.
    size_t callsWhenActionRan = 99;
    facade()->setRateTouchCallBack(
        eng::CallFunc::create([&] { callsWhenActionRan = registry().callsTo("doRate").size(); }));
    CPlatformDelegate::doRate(true);
    EXPECT_EQ(callsWhenActionRan, 0u);
    const auto rate = registry().callsTo("doRate");
    ASSERT_EQ(rate.size(), 1u);
    EXPECT_TRUE(rate[0].args[0].b);
}

TEST_F(PlatformDelegateTest, HeldActionsAreRetainedUntilReplaced) {
    eng::CallFunc* a = eng::CallFunc::create([] {});
    eng::CallFunc* b = eng::CallFunc::create([] {});
    // Counts are compared with this starting value, so the test does not depend on how many
    // references create() leaves.
    const unsigned base = a->getReferenceCount();
    facade()->setBannerShowCall(a);
    EXPECT_EQ(a->getReferenceCount(), base + 1);
    // A setter that retained without noticing the same pointer would bring the count to base + 2.
    facade()->setBannerShowCall(a);
    EXPECT_EQ(a->getReferenceCount(), base + 1) << "setting the held action again changes nothing";
    facade()->setBannerShowCall(b);
    EXPECT_EQ(a->getReferenceCount(), base);
    EXPECT_EQ(facade()->getBannerShowCall(), b);
    facade()->setBannerShowCall(nullptr);
    EXPECT_EQ(facade()->getBannerShowCall(), nullptr);
}

TEST_F(PlatformDelegateTest, BannerPlacementAndShakeAreRemembered) {
    standIn();
    EXPECT_TRUE(facade()->getBannerIsAtTop());
    EXPECT_TRUE(facade()->getBannerIsVisible());
    CPlatformDelegate::setBannerIsAtTop(false);
    EXPECT_FALSE(facade()->getBannerIsAtTop());
    // The platform's method is named setBannerIsTop, without the At of the facade's setter, so the
    // registry is searched for that name.
    ASSERT_EQ(registry().callsTo("setBannerIsTop").size(), 1u);

    CPlatformDelegate::doShake(3);
    EXPECT_TRUE(registry().callsTo("doShake").empty()) << "shake is off by default";
    facade()->setEnableShake(true);
    CPlatformDelegate::doShake(3);
    EXPECT_EQ(registry().callsTo("doShake").size(), 1u);
    // The next facade() call builds a new instance, so the true read below can come only from the
    // store.
    CPlatformDelegate::destroyInstance();
    EXPECT_TRUE(facade()->getEnableShake()) << "stored under EnableShake";
}

TEST_F(PlatformDelegateTest, EventsLeaveADebugLineNamingTheEvent) {
    standIn();
    CPlatformDelegate::doEventVauleInt("activity_level_play", "game_in_level", 4);
    EXPECT_TRUE(logged("CPlatformDelegate::doEventVauleInt: activity_level_play"));
}

}  // namespace
