/*
 * Sends ad calls to static Java methods by name and brings the platform's reports back to the
 * callbacks held by one instance. Creating that instance registers the report handlers. Video
 * reports then pass through a scheduler wait, while click and full-ad reports run their callback
 * directly. The pacing timer uses the same scheduler, and all waits have the instance as target,
 * so its destructor can cancel them together.
 */
#include "platform/CAdsDelegate.h"

#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformDelegate.h"
#include "platform/RemoteDefaults.h"

namespace {

CAdsDelegate* g_instance = nullptr;
const char kPacingKey[] = "ads.full_video_delay";

// Builds a helper for the ads class on each call. The static calls therefore need no instance, and
// using them neither creates one nor registers the report handlers.
CJavaHelper helper() {
    return CJavaHelper(CAdsDelegate::kAdsClass);
}

// The report handlers look the facade up when they run: one that comes after the shut-down finds
// none and does nothing.
void installHandlers() {
    using R = CPlatformCallbacks::Report;
    // Makes a handler from a member function. It captures only the method pointer, not the
    // instance, so nothing dangles when the instance is destroyed.
    const auto video = [](void (CAdsDelegate::*step)()) {
        return [step]() {
            if (CAdsDelegate::hasInstance())
                CAdsDelegate::getInstance()->later(CAdsDelegate::kReportDelay, step);
        };
    };
    CPlatformCallbacks::setHandler(R::RewardedAdViewed, video(&CAdsDelegate::onRewardedAdViewed));
    CPlatformCallbacks::setHandler(R::RewardedAdClicked, video(&CAdsDelegate::onRewardedAdClicked));
    CPlatformCallbacks::setHandler(R::RewardedAdCanceled, video(&CAdsDelegate::onRewardedAdCanceled));
    CPlatformCallbacks::setHandler(R::NativeRewardedAdLoaded, video(&CAdsDelegate::onRewardedAdLoaded));
    CPlatformCallbacks::setHandler(R::FullAdLoaded, [] {
        if (CAdsDelegate::hasInstance())
            CAdsDelegate::getInstance()->onFullAdLoaded();
    });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::AdsClicked, [](const std::string& kind) {
        if (CAdsDelegate::hasInstance())
            CAdsDelegate::getInstance()->onAdsClicked(kind);
    });
}

}  // namespace

CAdsDelegate* CAdsDelegate::getInstance() {
    // A call after destroyInstance makes a new instance and registers the handlers again. Code
    // that may run during shut-down asks hasInstance first.
    if (!g_instance)
        g_instance = new CAdsDelegate();
    return g_instance;
}

bool CAdsDelegate::hasInstance() {
    return g_instance != nullptr;
}

void CAdsDelegate::destroyInstance() {
    CAdsDelegate* p = g_instance;
    // Cleared before the release, so hasInstance already answers false while the destructor runs.
    g_instance = nullptr;
    if (p)
        p->release();
}

CAdsDelegate::CAdsDelegate() {
    installHandlers();
}

CAdsDelegate::~CAdsDelegate() {
    // The scheduled lambdas hold a raw this pointer; a wait left behind would call into a deleted
    // object.
    eng::Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
}

// ---- calls ---------------------------------------------------------------------------------------

void CAdsDelegate::startLoadAds() {
    helper().callStaticVoidVoidFunction("startLoadAds");
}
void CAdsDelegate::requestAds() {
    helper().callStaticVoidVoidFunction("requestAds");
}
bool CAdsDelegate::isRewardedAdLoaded() {
    return helper().callStaticBoolVoidFunction("isRewardedAdLoaded");
}
bool CAdsDelegate::isFullRewardedAdLoaded() {
    return helper().callStaticBoolVoidFunction("isFullRewardedAdLoaded");
}
void CAdsDelegate::showReardedAd(bool full) {
    helper().callStaticVoidBoolFunction("showRewardedAd", full);
}
void CAdsDelegate::forbidBannerAds() {
    helper().callStaticVoidVoidFunction("forbidBannerAds");
}
void CAdsDelegate::forbidFullAds() {
    helper().callStaticVoidVoidFunction("forbidFullAds");
}
void CAdsDelegate::forbidRewardAds() {
    helper().callStaticVoidVoidFunction("forbidRewardAds");
}
int CAdsDelegate::getAdsLoadErrorCode() {
    return helper().callStaticIntVoidFunction("getAdsLoadErrorCode");
}

// ---- reports -------------------------------------------------------------------------------------

void CAdsDelegate::cleanRewardedCallbacks() {
    // The click and full-ad callbacks stay set. A video report still waiting is not cancelled: it
    // runs, finds an empty callback and does nothing.
    viewed_ = nullptr;
    clicked_ = nullptr;
    cancelled_ = nullptr;
    loaded_ = nullptr;
}

void CAdsDelegate::later(float delay, void (CAdsDelegate::*step)()) {
    // Each wait has its own key: two reports in a row both run.
    const std::string key = "ads.report." + std::to_string(++serial_);
    // The step reads its callback when the wait ends, not when the report came in. A callback
    // replaced during the 0.5 s gets the report in place of the old one.
    eng::Director::getInstance()->getScheduler().schedule([this, step](float) { (this->*step)(); }, this, key,
                                                          0.f, 1, delay);
}

// A callback may replace or clear itself while it runs: it runs from a copy.
void CAdsDelegate::onRewardedAdViewed() {
    Callback fn = viewed_;
    if (fn)
        fn();
}
void CAdsDelegate::onRewardedAdClicked() {
    Callback fn = clicked_;
    if (fn)
        fn();
}
void CAdsDelegate::onRewardedAdCanceled() {
    Callback fn = cancelled_;
    if (fn)
        fn();
}
void CAdsDelegate::onRewardedAdLoaded() {
    Callback fn = loaded_;
    if (fn)
        fn();
}
void CAdsDelegate::onAdsClicked(const std::string& kind) {
    eng::logTrace("CAdsDelegate::onAdsClicked: %s", kind.c_str());
    std::function<void(const std::string&)> fn = adsClicked_;
    if (fn)
        fn(kind);
}
void CAdsDelegate::onFullAdLoaded() {
    Callback fn = fullLoaded_;
    if (fn)
        fn();
}

// ---- limiter and pacing ----------------------------------------------------------------------------

void CAdsDelegate::installClickLimiter() {
    getInstance()->limiter_.install();
}

void CAdsDelegate::setFullVideoDelayTimer() {
    // Read for the trace only; the wait below uses the value from RemoteDefaults, so the logged
    // number can differ from the one applied.
    const float remote = CPlatformDelegate::getRemoteFloatValue("full_video_delay");
    eng::logTrace("Remote full_video_delay = %f", static_cast<double>(remote));
    // Unset (0, or nothing sensible) is the stand-ins' default, not "at once".
    const float minutes =
        RemoteDefaults::floatValue("full_video_delay", RemoteDefaults::kFullVideoDelayMinutes);
    // The scheduler counts in seconds: 3 minutes become 180. The key is fixed, unlike those of the
    // report waits, so isFullVideoDelayPending can find this timer.
    eng::Director::getInstance()->getScheduler().schedule([this](float) { resetFullVideoShow(); }, this,
                                                          kPacingKey, 0.f, 1, minutes * 60.f);
}

void CAdsDelegate::resetFullVideoShow() {
    // The permission lives in the key-value store, not in the instance. This class only sets it to
    // true and never clears it.
    eng::KeyValueStore::get().setBoolForKey(kFullRewardCanShowKey, true);
}

bool CAdsDelegate::isFullVideoDelayPending() const {
    // Asks the scheduler instead of keeping a flag that would have to be kept in step with the
    // timer.
    return eng::Director::getInstance()->getScheduler().isScheduled(this, kPacingKey);
}
