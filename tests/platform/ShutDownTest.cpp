// The game's shut-down as the platform sees it: once the gate is closed, every report and every
// native method a VM calls is dropped at the door, creates no platform facade and hands nothing to
// the main thread; the stand-ins' report threads stop with their unsent reports dropped.

#include <jni.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "app/ProcessState.h"
#include "engine/KeyValueStore.h"
#include "platform/CPlatformSetup.h"
#include "platform/PlatformTestSupport.h"

// The exported native methods, as a VM finds them.
extern "C" {
JNIEXPORT void JNICALL Java_org_tarnix_cpp_FunctionLibrary_onBannerShow(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_FunctionLibrary_onInterstitialClosed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_FunctionLibrary_onAdsInitialized(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_FunctionLibrary_onVedioAdEnd(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_ads_AdsJniHelper_onRewardedAdViewed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_ads_AdsJniHelper_onFullAdLoaded(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_ads_AdsJniHelper_onAdsClicked(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_GameServiceLibrary_onGameServiceConnected(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_tarnix_cpp_GameServiceLibrary_onUpdateNetworkTime(JNIEnv*, jclass, jstring);
}

namespace {

using R = CPlatformCallbacks::Report;
using T = CPlatformCallbacks::TextReport;

struct LateReport {
    const char* name;
    std::function<void()> send;
};

// Every way a report comes in: the bridge's entry points and the native methods themselves (the
// text ones never read their string once the gate is closed, so a null one stands in).
const LateReport kLateReports[] = {
    {"reportBannerShow", [] { CPlatformCallbacks::reportBannerShow(); }},
    {"reportInterstitialClosed", [] { CPlatformCallbacks::reportInterstitialClosed(); }},
    {"reportAdsInitialized", [] { CPlatformCallbacks::reportAdsInitialized(); }},
    {"reportVedioAdEnd", [] { CPlatformCallbacks::reportVedioAdEnd(); }},
    {"report(RewardedAdViewed)", [] { CPlatformCallbacks::report(R::RewardedAdViewed); }},
    {"report(GameServiceConnected)", [] { CPlatformCallbacks::report(R::GameServiceConnected); }},
    {"report(UpdateNetworkTime)", [] { CPlatformCallbacks::report(T::UpdateNetworkTime, "2026-01-01"); }},
    {"native onBannerShow", [] { Java_org_tarnix_cpp_FunctionLibrary_onBannerShow(nullptr, nullptr); }},
    {"native onInterstitialClosed",
     [] { Java_org_tarnix_cpp_FunctionLibrary_onInterstitialClosed(nullptr, nullptr); }},
    {"native onAdsInitialized",
     [] { Java_org_tarnix_cpp_FunctionLibrary_onAdsInitialized(nullptr, nullptr); }},
    {"native onVedioAdEnd", [] { Java_org_tarnix_cpp_FunctionLibrary_onVedioAdEnd(nullptr, nullptr); }},
    {"native onRewardedAdViewed",
     [] { Java_org_tarnix_cpp_ads_AdsJniHelper_onRewardedAdViewed(nullptr, nullptr); }},
    {"native onFullAdLoaded", [] { Java_org_tarnix_cpp_ads_AdsJniHelper_onFullAdLoaded(nullptr, nullptr); }},
    {"native onAdsClicked",
     [] { Java_org_tarnix_cpp_ads_AdsJniHelper_onAdsClicked(nullptr, nullptr, nullptr); }},
    {"native onGameServiceConnected",
     [] { Java_org_tarnix_cpp_GameServiceLibrary_onGameServiceConnected(nullptr, nullptr); }},
    {"native onUpdateNetworkTime",
     [] { Java_org_tarnix_cpp_GameServiceLibrary_onUpdateNetworkTime(nullptr, nullptr, nullptr); }},
};

class ShutDownTest : public test::PlatformTest {};

TEST_F(ShutDownTest, AReportAfterTheGateClosedDoesNothingAndCreatesNoFacade) {
    int handled = 0;
    CPlatformCallbacks::setHandler(R::RewardedAdViewed, [&handled] { ++handled; });
    CPlatformCallbacks::setHandler(R::GameServiceConnected, [&handled] { ++handled; });
    CPlatformCallbacks::setHandler(T::UpdateNetworkTime, [&handled](const std::string&) { ++handled; });
    ASSERT_FALSE(CPlatformDelegate::hasInstance());
    CPlatformCallbacks::closeGate();
    EXPECT_FALSE(CPlatformCallbacks::isGateOpen());
    for (const LateReport& late : kLateReports) {
        const long droppedBefore = CPlatformCallbacks::droppedReports();
        late.send();
        EXPECT_FALSE(CPlatformDelegate::hasInstance()) << late.name;
        EXPECT_EQ(director()->drainMainThreadTasks(), 0u) << late.name << " handed work to the main thread";
        EXPECT_GT(CPlatformCallbacks::droppedReports(), droppedBefore) << late.name;
    }
    advance(1.0);
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(CPlatformDelegate::hasInstance());
}

TEST_F(ShutDownTest, TheSameReportsPassAnOpenGate) {
    // The counter-check of the case above: with the gate open the facade is created on first use
    // and the report's work reaches the main thread.
    int viewed = 0;
    CPlatformCallbacks::setHandler(R::RewardedAdViewed, [&viewed] { ++viewed; });
    ASSERT_TRUE(CPlatformCallbacks::isGateOpen());
    const long dropped = CPlatformCallbacks::droppedReports();
    Java_org_tarnix_cpp_FunctionLibrary_onBannerShow(nullptr, nullptr);
    EXPECT_TRUE(CPlatformDelegate::hasInstance());
    CPlatformCallbacks::report(R::RewardedAdViewed);
    EXPECT_GE(director()->drainMainThreadTasks(), 2u);
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(CPlatformCallbacks::droppedReports(), dropped);
}

TEST_F(ShutDownTest, ClosingTheGateWaitsForTheReportsAlreadyInside) {
    // A report thread keeps reporting while the main thread closes the gate: whatever was handed
    // over before closeGate() returned is all there is; nothing lands afterwards.
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread reporter([&] {
        while (!stop.load()) {
            CPlatformCallbacks::report(R::FullAdLoaded);
            sent.fetch_add(1);
        }
    });
    while (sent.load() < 100) std::this_thread::yield();
    CPlatformCallbacks::closeGate();
    const size_t before = director()->drainMainThreadTasks();
    while (sent.load() < 200 + static_cast<long>(before)) std::this_thread::yield();
    stop.store(true);
    reporter.join();
    EXPECT_GE(before, 100u);
    EXPECT_EQ(director()->drainMainThreadTasks(), 0u) << "a report slipped past the closed gate";
}

TEST_F(ShutDownTest, StoppingTheStandInDropsItsUnsentReports) {
    standIn().set("standin.ad_seconds", "3600");
    CPlatformDelegate::doShowInterstitialAd();
    CPlatformDelegate::startLoadBannerAd();
    EXPECT_EQ(standIn().pendingReports(), 2u);
    standIn().stop();
    EXPECT_EQ(standIn().pendingReports(), 0u);
    // A call after the stop schedules nothing, and nothing was handed over.
    CPlatformDelegate::doShowInterstitialAd();
    EXPECT_EQ(standIn().pendingReports(), 0u);
    standIn().stop();  // twice is harmless
    EXPECT_EQ(director()->drainMainThreadTasks(), 0u);
}

TEST_F(ShutDownTest, TheShutDownStopsTheInstalledStandInAndLeavesTheGateClosed) {
    ASSERT_TRUE(CPlatformSetup::install("stub", dataDir()));
    CPlatformSetup::standIn()->set("standin.ad_seconds", "3600");
    CPlatformDelegate::doShowInterstitialAd();
    CPlatformDelegate::getInstance()->setEnableShake(true);
    ASSERT_EQ(CPlatformSetup::standIn()->pendingReports(), 1u);

    ProcessState::shutDown();
    EXPECT_TRUE(logged("dropped 1 unsent report"));
    EXPECT_EQ(CPlatformSetup::standIn(), nullptr);
    EXPECT_FALSE(CPlatformDelegate::hasInstance());
    EXPECT_FALSE(CPlatformCallbacks::isGateOpen());
    EXPECT_EQ(eng::JniHelper::getBackend(), nullptr);
    // What the exit crash did: a report reaching a facade that is gone. Now it creates none, so
    // nothing reopens the closed store.
    CPlatformCallbacks::reportInterstitialClosed();
    EXPECT_FALSE(CPlatformDelegate::hasInstance());
    EXPECT_EQ(director()->drainMainThreadTasks(), 0u);
    // Shutting down twice is harmless; the reset opens the gate for the next start.
    ProcessState::shutDown();
    ProcessState::reset();
    EXPECT_TRUE(CPlatformCallbacks::isGateOpen());
    // The store was closed, not lost: the value written before the shut-down is on the disk.
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey("EnableShake", false));
}

}  // namespace
