// Rewarded videos, the ad switches and the click limiter: the facade's reports on the fixed clock,
// the one video flow every reward button uses, the packed click counter and its day, the pacing of
// the full-screen reward, and the fallbacks of unset remote values.

#include <cmath>

#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "platform/AdsClickLimiter.h"
#include "platform/CAdsDelegate.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RemoteDefaults.h"
#include "platform/VideoAdsHandler.h"

namespace {

using eng::JniValue;
using Counts = AdsClickLimiter::Counts;
using R = CPlatformCallbacks::Report;

// Local midday of a calendar date (the limiter reads the local clock).
int64_t localNoon(int year, int month, int day) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 11 April 2026 becomes 126, 3, 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // -1 lets mktime decide whether daylight saving time applies. Starting from noon, even an
    // hour's shift can't move the result into another day.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// A platform whose ads class the test drives: readiness is a switch, every call is recorded.
class AdsTest : public test::PlatformTest {
protected:
    // Defines the Java side of the ads class in the fake registry. The methods without a result
    // only need to exist so that their calls are recorded, while the two queries read the
    // fixture's switch.
    void SetUp() override {
        PlatformTest::SetUp();
        const char* cls = CAdsDelegate::kAdsClass;
        for (const char* m : {"requestAds", "forbidBannerAds", "forbidFullAds", "forbidRewardAds"})
            registry().define(cls, m, "()V", [](const std::vector<JniValue>&) { return JniValue(); });
        registry().define(cls, "showRewardedAd", "(Z)V",
                          [](const std::vector<JniValue>&) { return JniValue(); });
        for (const char* m : {"isRewardedAdLoaded", "isFullRewardedAdLoaded"})
            registry().define(cls, m, "()Z",
                              [this](const std::vector<JniValue>&) { return JniValue::ofBool(ready); });
        // Makes a running scene, because the waiting layer is attached to it. The test without a
        // screen takes it away again.
        scene();
    }
    void TearDown() override {
        // The limiter tests pin the clock, and it would stay pinned for whichever test runs next.
        eng::WallClock::unpin();
        PlatformTest::TearDown();
    }
    // Counts the recorded calls since the registry was last cleared, so a test that loops over
    // cases has to clear it for each one.
    size_t calls(const char* method) { return registry().callsTo(method).size(); }
    // The platform reports from its own thread; the game hears it on the main loop.
    void report(R r) { CPlatformCallbacks::report(r); }
    // Starts the flow with one recorder for each outcome. A test can then check that the right one
    // ran, how often, and that the other two stayed silent.
    void show(bool full = false) {
        VideoAdsHandler::getInstance()->showVideo([this](VideoAdsHandler* h) { rewarded.push_back(h); },
                                                  [this](VideoAdsHandler* h) { cancelled.push_back(h); },
                                                  [this](VideoAdsHandler* h) { timedOut.push_back(h); }, "",
                                                  "", full);
    }
    // Gives null when no waiting layer is on the scene, which is how the tests see that the wait
    // has ended.
    eng::Node* progress() { return scene()->getChildByName(VideoAdsHandler::kProgressName); }

    // Read anew on each query, so a test can change it in the middle of a flow, as when a video
    // arrives or disappears during the wait.
    bool ready = true;
    std::vector<VideoAdsHandler*> rewarded, cancelled, timedOut;
};

// ---- the facade ---------------------------------------------------------------------------------------

TEST_F(AdsTest, VideoReportsRunTheirCallbackHalfASecondAfterTheHandOverAndKeepIt) {
    // Pairs each report with the setter of its callback through a member pointer, so one loop can
    // put all four through the same steps.
    struct Case {
        R report;
        void (CAdsDelegate::*set)(CAdsDelegate::Callback);
    };
    const Case cases[] = {{R::RewardedAdViewed, &CAdsDelegate::setRewardedAdViewedCallback},
                          {R::RewardedAdClicked, &CAdsDelegate::setRewardedAdClickedCallback},
                          {R::RewardedAdCanceled, &CAdsDelegate::setRewardedAdCanceledCallback},
                          {R::NativeRewardedAdLoaded, &CAdsDelegate::setRewardedAdLoadedCallback}};
    for (const Case& c : cases) {
        // The callback captures this local by reference, so it is unset at the end of each round,
        // before the variable goes out of scope.
        int runs = 0;
        (CAdsDelegate::getInstance()->*c.set)([&runs] { ++runs; });
        report(c.report);
        // 0.45 s and then 0.55 s enclose the half second between the report and its callback.
        advance(0.45);
        EXPECT_EQ(runs, 0) << CPlatformCallbacks::reportName(c.report);
        advance(0.1);
        EXPECT_EQ(runs, 1) << CPlatformCallbacks::reportName(c.report);
        report(c.report);
        advance(0.6);
        EXPECT_EQ(runs, 2) << "the callback stays set: " << CPlatformCallbacks::reportName(c.report);
        (CAdsDelegate::getInstance()->*c.set)(nullptr);
    }
    // This callback fails the test if it ever runs. The full second at the end is longer than the
    // hand-over delay, so a callback that survived the cleaning would be caught.
    CAdsDelegate::getInstance()->setRewardedAdViewedCallback([] { ADD_FAILURE() << "cleaned"; });
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    report(R::RewardedAdViewed);
    advance(1.0);
}

// Unlike the video reports, these two are handed over without the half-second delay, but still not
// inside the reporting call: one frame must pass first.
TEST_F(AdsTest, ClicksAndInterstitialLoadsRunOnTheNextFrameWithTheKind) {
    std::vector<std::string> kinds;
    int loads = 0;
    CAdsDelegate::getInstance()->setAdsClickedCallback([&](const std::string& k) { kinds.push_back(k); });
    CAdsDelegate::getInstance()->setFullAdLoadedCallback([&] { ++loads; });
    CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AdsClicked, "banner");
    report(R::FullAdLoaded);
    EXPECT_TRUE(kinds.empty()) << "nothing runs on the reporting thread";
    frames(1);
    EXPECT_EQ(kinds, std::vector<std::string>{"banner"});
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(logged("CAdsDelegate::onAdsClicked: banner"));
}

TEST_F(AdsTest, WithoutTheAdsClassEveryCallIsANoOpAndEveryQueryFalse) {
    // An empty registry knows neither the ads class nor its methods. The calls below must then
    // return quietly with false or 0 and raise no alert.
    eng::JniHelper::setBackend(std::make_shared<eng::JniFakeRegistry>());
    EXPECT_FALSE(CAdsDelegate::isRewardedAdLoaded());
    EXPECT_FALSE(CAdsDelegate::isFullRewardedAdLoaded());
    EXPECT_EQ(CAdsDelegate::getAdsLoadErrorCode(), 0);
    CAdsDelegate::requestAds();
    CAdsDelegate::showReardedAd(true);
    CAdsDelegate::forbidRewardAds();
    EXPECT_TRUE(alerts().empty());
}

// ---- the video flow ---------------------------------------------------------------------------------------

TEST_F(AdsTest, AReadyVideoShowsAtOnceAndAWatchedOnePaysOutOnceAboutASecondLater) {
    // Runs the same flow for both kinds of video, which differ only in the flag passed to the
    // platform. The recorded calls are cleared in each round so that exactly one show can be
    // expected.
    for (bool full : {false, true}) {
        rewarded.clear();
        registry().clearCalls();
        int starts = 0;
        VideoAdsHandler::getInstance()->setVideoShowStartCallback([&](VideoAdsHandler*) { ++starts; });
        show(full);
        EXPECT_EQ(progress(), nullptr) << "no wait when a video is ready";
        const auto shown = registry().callsTo("showRewardedAd");
        ASSERT_EQ(shown.size(), 1u);
        // The Boolean in the (Z)V signature carries the kind of video.
        EXPECT_EQ(shown[0].args[0].b, full);
        EXPECT_EQ(starts, 1);
        EXPECT_FALSE(VideoAdsHandler::getInstance()->getVideoShowStartCallback()) << "run once, then cleared";

        // Two delays add up here: about 0.5 s until the viewed callback and another 0.5 s until
        // the reward. That is why nothing has been paid at 0.95 s and exactly one reward at 1.05
        // s.
        report(R::RewardedAdViewed);
        report(R::RewardedAdViewed);  // a second report finds the viewed callback gone
        advance(0.95);
        EXPECT_TRUE(rewarded.empty());
        advance(0.1);
        ASSERT_EQ(rewarded.size(), 1u);
        EXPECT_EQ(rewarded[0], VideoAdsHandler::getInstance());
        // Leaves time for a second payment caused by the repeated report, were there one.
        advance(2.0);
        EXPECT_EQ(rewarded.size(), 1u);
        EXPECT_TRUE(cancelled.empty());
        EXPECT_TRUE(timedOut.empty());
    }
}

// A cancel passes through the same two delays as a reward, so 1.1 s is enough to see it.
TEST_F(AdsTest, ACancelledVideoRunsTheCancelCallbackInstead) {
    show();
    report(R::RewardedAdCanceled);
    advance(1.1);
    EXPECT_EQ(cancelled.size(), 1u);
    EXPECT_TRUE(rewarded.empty());
}

TEST_F(AdsTest, NoVideoWaitsUnderTheProgressLayerAndTimesOutAtFiveSecondsAsACancel) {
    ready = false;
    show();
    EXPECT_EQ(calls("showRewardedAd"), 0u);
    // Finding no video, the flow asks the platform to load one and waits, instead of giving up.
    EXPECT_EQ(calls("requestAds"), 1u);
    ASSERT_NE(progress(), nullptr);
    EXPECT_EQ(progress()->getLocalZOrder(), VideoAdsHandler::kProgressZOrder);
    advance(5.0);
    EXPECT_TRUE(timedOut.empty());
    ASSERT_NE(progress(), nullptr);
    // The wait is still open at 5.0 s and over by 5.15 s. The time-out callback runs and the layer
    // is gone, but the cancel needs its own half second, so it is checked only at 5.65 s.
    advance(0.15);
    ASSERT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(progress(), nullptr);
    EXPECT_TRUE(cancelled.empty()) << "the cancel follows with the outcome's delay";
    advance(0.5);
    EXPECT_EQ(cancelled.size(), 1u) << "a time-out ends the flow as a cancel: the caller never hangs";

    // The video arrives late: nothing shows, nothing more runs.
    ready = true;
    // The flow has already ended, so a late load must neither show a video nor add an outcome to
    // those delivered.
    report(R::NativeRewardedAdLoaded);
    advance(2.0);
    EXPECT_EQ(calls("showRewardedAd"), 0u);
    EXPECT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(cancelled.size(), 1u);
    EXPECT_TRUE(rewarded.empty());
}

// The handler serves one caller at a time. All three callbacks of the first caller raise the same
// counter, so it stays at 0 only if none of them is ever run.
TEST_F(AdsTest, ASecondCallerWhileWaitingReplacesTheFirstAndItsWait) {
    ready = false;
    int firstHeard = 0;
    VideoAdsHandler::getInstance()->showVideo([&](VideoAdsHandler*) { ++firstHeard; },
                                              [&](VideoAdsHandler*) { ++firstHeard; },
                                              [&](VideoAdsHandler*) { ++firstHeard; }, "", "", false);
    advance(3.0);
    show();
    // Each comparison adds 0 or 1, so this counts the waiting layers; a second one would mean that
    // the first wait was not removed.
    int waits = 0;
    for (eng::Node* child : scene()->getChildren())
        waits += child->getName() == VideoAdsHandler::kProgressName;
    EXPECT_EQ(waits, 1);
    // Six seconds after the first call but only three after the second: the first caller's
    // deadline has passed without effect.
    advance(3.0);
    EXPECT_TRUE(timedOut.empty()) << "the second caller waits its own five seconds";
    // 5.7 s after the second call, which covers its five-second wait and the later cancel.
    advance(2.7);
    EXPECT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(firstHeard, 0);
}

TEST_F(AdsTest, WithoutAScreenToWaitOnTheWaitStillEnds) {
    // Drops the scene, so there is no node to carry the waiting layer. The wait must end all the
    // same, or the caller would hear nothing.
    director()->reset();
    ready = false;
    show();
    advance(5.05);
    EXPECT_TRUE(timedOut.empty());
    advance(0.6);
    EXPECT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(cancelled.size(), 1u);
}

TEST_F(AdsTest, AVideoThatLoadsInTimeTakesTheWaitAwayAndShows) {
    ready = false;
    show();
    advance(2.0);
    ready = true;
    report(R::NativeRewardedAdLoaded);
    // The load report needs its half second before the waiting flow hears of it and shows the
    // video.
    advance(0.55);
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(calls("showRewardedAd"), 1u);
    report(R::RewardedAdViewed);
    // Goes well past the original five-second limit, so a wait that was merely hidden would still
    // report its time-out here.
    advance(5.0);
    EXPECT_EQ(rewarded.size(), 1u);
    EXPECT_TRUE(timedOut.empty()) << "the wait was taken away before its time";
    EXPECT_TRUE(cancelled.empty());
}

TEST_F(AdsTest, AVideoGoneByTheTimeOfTheShowShowsNothingAndRunsNothing) {
    ready = false;
    show();
    report(R::NativeRewardedAdLoaded);  // loaded, but gone again when the game asks
    // The readiness switch stays false, so the query made after the load report finds no video.
    // The report had already ended the wait, which is why no time-out comes even after 6 s.
    advance(6.0);
    EXPECT_EQ(calls("showRewardedAd"), 0u);
    EXPECT_TRUE(rewarded.empty());
    EXPECT_TRUE(timedOut.empty());
    EXPECT_TRUE(cancelled.empty());
}

TEST_F(AdsTest, ACallerThatLeavesHearsNothing) {
    show();
    report(R::RewardedAdViewed);
    // At 0.7 s the viewed callback has run, at about 0.5 s, but the reward due at about 1.0 s has
    // not. Cleaning must therefore stop an outcome that is already scheduled.
    advance(0.7);  // the outcome is pending
    VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    advance(2.0);
    EXPECT_TRUE(rewarded.empty());
    EXPECT_FALSE(CAdsDelegate::getInstance()->hasRewardedAdViewedCallback());
}

// ---- the click limiter
// --------------------------------------------------------------------------------------

TEST(AdsClickPacking, ThePackedCounterKeepsEachCountInItsOwnDigits) {
    // The packed number is day * 1000000 + banner * 10000 + full * 100 + reward. 100020305
    // therefore reads as day 100 with 2, 3 and 5 clicks.
    struct Case {
        int packed;
        Counts counts;
    };
    const Case cases[] = {
        {100020305, {100, 2, 3, 5}},    {101010000, {101, 1, 0, 0}}, {0, {0, 0, 0, 0}},
        {365999999, {365, 99, 99, 99}}, {7000010, {7, 0, 0, 10}},
    };
    // Each case is checked in both directions, so packing and unpacking can't drift apart.
    for (const Case& c : cases) {
        EXPECT_EQ(AdsClickLimiter::unpack(c.packed), c.counts) << c.packed;
        EXPECT_EQ(AdsClickLimiter::pack(c.counts), c.packed) << c.packed;
    }
    // Counts of 100 and more would reach into the day's digits: they stop at 99.
    EXPECT_EQ(AdsClickLimiter::pack({100, 100, 0, 0}), 100990000);
    EXPECT_EQ(AdsClickLimiter::pack({100, 0, 250, 0}), 100009900);
    EXPECT_EQ(AdsClickLimiter::pack({100, 0, 0, 1000}), 100000099);
    // A negative count is stored as 0; subtracted as it is, it would borrow from the digits of the
    // day.
    EXPECT_EQ(AdsClickLimiter::pack({100, -3, 0, 0}), 100000000);
    EXPECT_EQ(AdsClickLimiter::unpack(-5), Counts{}) << "a damaged store counts nothing";
    struct Limit {
        int remote, used;
    };
    // Zero and negative limits mean "unset" and become 10, values from 1 to 99 are used as they
    // are, and larger ones stop at 99, the highest count the two digits can hold.
    for (const Limit l : {Limit{0, 10}, Limit{-4, 10}, Limit{1, 1}, Limit{10, 10}, Limit{99, 99},
                          Limit{100, 99}, Limit{5000, 99}})
        EXPECT_EQ(AdsClickLimiter::limitFrom(l.remote), l.used) << l.remote;
}

// Plays process starts on chosen days: startOn prepares the stored count, its date and the clock,
// and click sends one report through the same path the platform uses.
class AdsLimiterTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        standIn();  // remote values and analytics from the stand-in
    }
    // The store as a game left it, then the first game screen of the process on `date`.
    void startOn(int year, int month, int day, int packed, const std::string& storedDate) {
        GameData::destroyInstance();
        store().setIntegerForKey(AdsClickLimiter::kCountKey, packed);
        store().setStringForKey(AdsClickLimiter::kDateKey, storedDate);
        // The clock is pinned and the store filled before the limiter is installed, because that
        // is when the stored day is compared with today.
        eng::WallClock::pin(localNoon(year, month, day));
        // Dropping the delegate stands for a new process: the next one has to take its counts from
        // the store and not from memory.
        CAdsDelegate::destroyInstance();
        CAdsDelegate::installClickLimiter();
    }
    void click(const std::string& kind) {
        CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AdsClicked, kind);
        // Clicks are counted on the main loop, one frame after the report.
        frames(1);
    }
    // The reference points into the current delegate, which startOn destroys, so fetch it again
    // after every start.
    const Counts& counts() { return CAdsDelegate::getInstance()->getClickLimiter().counts(); }
    // The default of -1 can't be a packed count, so it shows that nothing was ever stored.
    int stored() { return store().getIntegerForKey(AdsClickLimiter::kCountKey, -1); }
    std::string analytics() { return kit::readFile(dataDir() + "/analytics.log"); }
};

TEST_F(AdsLimiterTest, TheStoredDaysCountsCarryOnThatDayAndStartAgainOnTheNext) {
    // 10 April 2026 is day 99 of the year (counted from 0, as the local clock counts).
    startOn(2026, 4, 10, 99020305, "2026,4,10");
    EXPECT_EQ(counts(), (Counts{99, 2, 3, 5}));
    // One day later with the old date still stored: the counts restart at 0 under day 100, in
    // memory only, until a click writes them.
    startOn(2026, 4, 11, 99020305, "2026,4,10");
    EXPECT_EQ(counts(), (Counts{100, 0, 0, 0}));
    EXPECT_EQ(stored(), 99020305) << "the store changes with the next click";
    click("banner");
    // Day 100 with one banner click: 100 * 1000000 + 1 * 10000.
    EXPECT_EQ(stored(), 100010000);
    EXPECT_EQ(store().getStringForKey(AdsClickLimiter::kDateKey, ""), "2026,4,11");
}

TEST_F(AdsLimiterTest, TheIssuesExampleReadsAndResetsAsDays100And101) {
    // Days 100 and 101 (counted from 0) of 2026: 11 and 12 April.
    startOn(2026, 4, 11, 100020305, "2026,4,11");
    EXPECT_EQ(counts(), (Counts{100, 2, 3, 5}));
    // The next day's start drops the 2, 3 and 5 clicks, so after one banner click the store holds
    // day 101 and a single click.
    startOn(2026, 4, 12, 100020305, "2026,4,11");
    click("banner");
    EXPECT_EQ(stored(), 101010000);
}

TEST_F(AdsLimiterTest, TheDayComparisonTakesTheMonthAndTheYear) {
    struct Case {
        int year, month, day;
        const char* stored;
        bool keeps;
    };
    // The stored count belongs to day 99 of 2026 (10 April); the same day of the year of 2027 is a
    // new day, as are other dates; the last case is a count stored without its date.
    const Case cases[] = {
        {2026, 4, 10, "2026,4,10", true},
        {2027, 4, 10, "2026,4,10", false},
        {2026, 12, 31, "2026,4,10", false},
        {2027, 1, 1, "2026,12,31", false},
        {2026, 4, 10, "", true},
    };
    for (const Case& c : cases) {
        // The stored number is the same in each case, so the date text and the pinned clock alone
        // decide. Without a date the day number is compared by itself, and 99 equals 99, so the
        // counts are kept.
        startOn(c.year, c.month, c.day, 99020305, c.stored);
        EXPECT_EQ(counts().banner, c.keeps ? 2 : 0) << c.year << "-" << c.month << "-" << c.day;
        // The day is today's in every case, whether the counts were kept or not, so the next click
        // is stored under the right day.
        EXPECT_EQ(counts().day, eng::WallClock::localTime().tm_yday);
    }
    // A year-end click is stored under its own day and date.
    startOn(2026, 12, 31, 0, "");
    click("full");
    // 31 December 2026 is day 364 counted from 0, and one full-screen click adds 100.
    EXPECT_EQ(stored(), 364000100);
    startOn(2027, 1, 1, 364000100, "2026,12,31");
    EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));
}

// For each kind, the click that reaches the limit switches the ads off and writes one analytics
// event; the clicks before it do neither.
TEST_F(AdsLimiterTest, EachKindIsSwitchedOffAtItsLimit) {
    standIn().set("ads_limit_banner", "0");  // unset: 10
    standIn().set("ads_limit_full_screen", "3");
    startOn(2026, 6, 1, 0, "");
    struct Case {
        const char* kind;
        int clicks;
        const char* forbid;
        const char* complete;
    };
    const Case cases[] = {{"banner", 10, "forbidBannerAds", "ad_banner_complete"},
                          {"full", 3, "forbidFullAds", "ad_fullscreen_complete"},
                          {"reward", 10, "forbidRewardAds", "ad_reward_complete"}};
    for (const Case& c : cases) {
        // Stops one click short of the limit, so the checks that follow see the last state in
        // which the ads are still on.
        for (int k = 1; k < c.clicks; ++k) click(c.kind);
        EXPECT_EQ(calls(c.forbid), 0u) << c.kind;
        EXPECT_EQ(analytics().find(c.complete), std::string::npos) << c.kind;
        click(c.kind);
        EXPECT_EQ(calls(c.forbid), 1u) << c.kind;
        EXPECT_NE(analytics().find(c.complete), std::string::npos) << c.kind;
    }
    // 1 June 2026 is day 151, so the store holds 151100310: 10 banner, 3 full-screen and 10 reward
    // clicks. The kinds did not disturb each other's digits.
    EXPECT_EQ(stored(), 151000000 + 10 * 10000 + 3 * 100 + 10);
    // Another kind only rewrites the store.
    click("native");
    EXPECT_EQ(counts(), (Counts{151, 10, 3, 10}));
    // The next screen start of the day switches the banner and the interstitial off again; the
    // rewarded count is not compared there.
    registry().clearCalls();
    CAdsDelegate::installClickLimiter();
    EXPECT_EQ(calls("forbidBannerAds"), 1u);
    EXPECT_EQ(calls("forbidFullAds"), 1u);
    EXPECT_EQ(calls("forbidRewardAds"), 0u);
}

TEST_F(AdsLimiterTest, ALimitOfAHundredOrMoreNeverReachesIntoTheDay) {
    standIn().set("ads_limit_banner", "150");
    startOn(2026, 4, 11, 0, "");
    EXPECT_EQ(CAdsDelegate::getInstance()->getClickLimiter().getBannerLimit(), 99);
    // The count stops at 99, but each further click still finds the limit reached and repeats the
    // call: clicks 99 to 120 make 22 calls.
    for (int k = 0; k < 120; ++k) click("banner");
    EXPECT_EQ(AdsClickLimiter::unpack(stored()), (Counts{100, 99, 0, 0}));
    EXPECT_EQ(calls("forbidBannerAds"), 22u) << "off from the 99th click on";
    // And after a restart the day is still the day, the banner still off.
    registry().clearCalls();
    startOn(2026, 4, 11, stored(), "2026,4,11");
    EXPECT_EQ(counts(), (Counts{100, 99, 0, 0}));
    // The restored count already equals the limit, so the start itself switches the banner off
    // without another click.
    EXPECT_EQ(calls("forbidBannerAds"), 1u);
}

// ---- pacing and unset remote values ----------------------------------------------------------------------

TEST_F(AdsTest, TheFullScreenRewardMayShowAgainAfterItsDelay) {
    // The remote value is in minutes: "2.5" gives 150 s. Both "0" and no answer at all fall back
    // to 180 s.
    struct Case {
        const char* remote;  // nullptr: no platform answers
        double seconds;
    };
    for (const Case& c : {Case{"2.5", 150.0}, Case{"0", 180.0}, Case{nullptr, 180.0}}) {
        if (c.remote) {
            standIn().set("full_video_delay", c.remote);
        } else {
            // This swaps the backend for the rest of the test, so the case without a platform has
            // to come last.
            eng::JniHelper::setBackend(std::make_shared<eng::JniFakeRegistry>());
        }
        // Starts from "may not show", so only the timer can turn the value true. The checks 0.05 s
        // before and after the delay then pin the moment.
        store().setBoolForKey(CAdsDelegate::kFullRewardCanShowKey, false);
        CAdsDelegate::getInstance()->setFullVideoDelayTimer();
        advance(c.seconds - 0.05);
        EXPECT_FALSE(store().getBoolForKey(CAdsDelegate::kFullRewardCanShowKey, false)) << c.seconds;
        advance(0.1);
        EXPECT_TRUE(store().getBoolForKey(CAdsDelegate::kFullRewardCanShowKey, false)) << c.seconds;
    }
}

TEST_F(AdsTest, UnsetRemoteValuesFallBackToTheStandInsDefaults) {
    struct Case {
        const char* key;
        float fallback;
    };
    const Case floats[] = {{"full_video_delay", RemoteDefaults::kFullVideoDelayMinutes},
                           {"relive_button_delay", RemoteDefaults::kReliveButtonDelaySeconds}};
    struct IntCase {
        const char* key;
        int fallback;
    };
    const IntCase ints[] = {{"Rotate_Gift_CountDown", RemoteDefaults::kRotateGiftCountDownSeconds},
                            {"Magnet_Unlock", RemoteDefaults::kMagnetUnlockGames},
                            {"Magnet_CDTime", RemoteDefaults::kMagnetCDTimeSeconds}};
    // The stand-in answers the same values when its settings name none...
    standIn();
    for (const Case& c : floats) {
        EXPECT_FLOAT_EQ(CPlatformDelegate::getRemoteFloatValue(c.key), c.fallback) << c.key;
        EXPECT_FLOAT_EQ(RemoteDefaults::floatValue(c.key, -1.f), c.fallback) << c.key;
    }
    for (const IntCase& c : ints) {
        EXPECT_EQ(CPlatformDelegate::getRemoteIntValue(c.key), c.fallback) << c.key;
        EXPECT_EQ(RemoteDefaults::intValue(c.key, -1), c.fallback) << c.key;
    }
    // So far every value was answered, so nothing may have been logged as unset. This also makes
    // the count of lines at the end start from 0.
    EXPECT_FALSE(logged("unset"));
    // ...and a platform that answers "unset" gets them from the callers' fallback, said once.
    eng::JniHelper::setBackend(std::make_shared<eng::JniFakeRegistry>());
    // Each key is read twice on purpose: the value must be the same both times, but the log line
    // may appear only once.
    for (const Case& c : floats)
        for (int k = 0; k < 2; ++k)
            EXPECT_FLOAT_EQ(RemoteDefaults::floatValue(c.key, c.fallback), c.fallback);
    for (const IntCase& c : ints)
        for (int k = 0; k < 2; ++k) EXPECT_EQ(RemoteDefaults::intValue(c.key, c.fallback), c.fallback);
    int lines = 0;
    for (const std::string& line : logLines()) lines += line.find(" unset: using ") != std::string::npos;
    // Two float keys and three integer keys give five lines for ten reads.
    EXPECT_EQ(lines, 5);
    EXPECT_TRUE(logged("remote Magnet_Unlock unset: using 3"));
}

}  // namespace
