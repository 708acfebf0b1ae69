/*
 * Carries one rewarded video request from the button to its outcome. showVideo stores the caller's
 * callbacks and either shows a loaded video or starts a wait, which ends in onVideoAdsLoaded or
 * onWaitTimedOut. Reports from CAdsDelegate do not call the caller directly: setVideoCallbackNum
 * stores the result in callbackNum, and a scheduled updateVideoCallback turns it into the rewarded
 * or cancel callback.
 */
#include "platform/VideoAdsHandler.h"

#include "dialogs/ProgressTouchDialog.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/CAdsDelegate.h"

namespace {
VideoAdsHandler* g_instance = nullptr;
// Separate scheduler keys let a new request drop the old wait without touching a pending outcome.
constexpr const char* kOutcomeKey = "video.outcome";
constexpr const char* kWaitKey = "video.wait";

bool ready(bool full) {
    return full ? CAdsDelegate::isFullRewardedAdLoaded() : CAdsDelegate::isRewardedAdLoaded();
}
}  // namespace

VideoAdsHandler* VideoAdsHandler::getInstance() {
    if (!g_instance)
        g_instance = new VideoAdsHandler();
    return g_instance;
}

// The pointer is cleared before the release, so a getInstance call made meanwhile builds a new
// handler instead of returning the dying one. Only this reference goes: a handler in the middle of
// an outcome callback lives until that callback returns.
void VideoAdsHandler::destroyInstance() {
    VideoAdsHandler* p = g_instance;
    g_instance = nullptr;
    if (p)
        p->release();
}

// The scheduled functions capture this, so none may outlive the handler.
VideoAdsHandler::~VideoAdsHandler() {
    eng::Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
}

void VideoAdsHandler::showVideo(Callback rewarded, Callback cancelled, Callback timeout, const std::string&,
                                const std::string&, bool full) {
    rewardedCallback = std::move(rewarded);
    cancelCallback = std::move(cancelled);
    timeoutCallback = std::move(timeout);
    // An outcome tick still pending from an earlier video now finds kNone and calls nobody, so the
    // new caller does not receive the old result.
    callbackNum = kNone;
    if (ready(full)) {
        showAvailableVideo(full);
        return;
    }
    eng::logTrace("VideoAdsHandler: no video ready; waiting up to %d s", kWaitSeconds);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // One wait at a time: an earlier caller's was replaced with its callbacks.
    if (scene)
        if (eng::Node* earlier = scene->getChildByName(kProgressName))
            earlier->removeFromParent();
    eng::Director::getInstance()->getScheduler().unschedule(this, kWaitKey);
    ProgressTouchDialog* wait = scene ? ProgressTouchDialog::create() : nullptr;
    if (wait) {
        wait->setName(kProgressName);
        wait->setTimeoutSeconds(kWaitSeconds);
        wait->setTimeoutCallback([this](ProgressTouchDialog*) { onWaitTimedOut(); });
        scene->addChild(wait, kProgressZOrder);
    } else {
        // Nowhere to show the wait: it still ends, on the tick the layer would have ended it.
        eng::Director::getInstance()->getScheduler().schedule([this](float) { onWaitTimedOut(); }, this,
                                                              kWaitKey, 0.f, 1,
                                                              kWaitSeconds + ProgressTouchDialog::kTick);
    }
    // The callback is set before ads are requested, so a load reported at once is not missed. It
    // captures full so that the kind of video asked for is the kind shown.
    CAdsDelegate::getInstance()->setRewardedAdLoadedCallback([this, full] { onVideoAdsLoaded(full); });
    CAdsDelegate::requestAds();
}

void VideoAdsHandler::onWaitTimedOut() {
    eng::logInfo("VideoAdsHandler: no video within %d s", kWaitSeconds);
    // A copy is called, so the callback may clear or replace timeoutCallback without destroying
    // the function that is running.
    Callback fn = timeoutCallback;
    if (fn)
        fn(this);
    if (CAdsDelegate::hasInstance())
        CAdsDelegate::getInstance()->setRewardedAdLoadedCallback(nullptr);
    // No video is an outcome too: the caller that waits for one hears a cancel.
    setVideoCallbackNum(kCancelled);
}

void VideoAdsHandler::onVideoAdsLoaded(bool full) {
    CAdsDelegate::getInstance()->setRewardedAdLoadedCallback(nullptr);
    // Both forms of the wait are ended before the video starts; otherwise the timeout could fire
    // during playback and report a cancel.
    eng::Director::getInstance()->getScheduler().unschedule(this, kWaitKey);
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
        if (eng::Node* wait = scene->getChildByName(kProgressName))
            wait->removeFromParent();
    showAvailableVideo(full);
}

void VideoAdsHandler::showAvailableVideo(bool full) {
    if (!ready(full)) {
        eng::logInfo("VideoAdsHandler: the video went away before it could show");
        return;
    }
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    ads->setRewardedAdViewedCallback([this] {
        CAdsDelegate::getInstance()->setRewardedAdViewedCallback(nullptr);
        setVideoCallbackNum(kViewed);
    });
    ads->setRewardedAdCanceledCallback([this] {
        CAdsDelegate::getInstance()->setRewardedAdCanceledCallback(nullptr);
        setVideoCallbackNum(kCancelled);
    });
    // The start callback serves one video. It is taken out before the call, so a new one set from
    // inside it is kept for the next video. A moved-from std::function has no promised state,
    // hence the explicit nullptr.
    Callback start = std::move(showStartCallback);
    showStartCallback = nullptr;
    if (start)
        start(this);
    CAdsDelegate::showReardedAd(full);
}

// If two reports come before the tick runs, the later number overwrites the earlier: kViewed
// followed by kCancelled is delivered as a cancel.
void VideoAdsHandler::setVideoCallbackNum(int n) {
    callbackNum = n;
    eng::Director::getInstance()->getScheduler().schedule([this](float) { updateVideoCallback(); }, this,
                                                          kOutcomeKey, 0.f, 1, kOutcomeDelay);
}

void VideoAdsHandler::updateVideoCallback() {
    const int n = callbackNum;
    // Reset before the callback runs, so an outcome set from inside it survives and a further tick
    // delivers nothing twice.
    callbackNum = kNone;
    if (n == kViewed)
        afterVideoAdsViewed();
    else if (n == kCancelled)
        afterVideoAdsCanceld();
}

void VideoAdsHandler::afterVideoAdsViewed() {
    // The callback may call destroyInstance; this reference keeps the handler alive until it
    // returns. The callback is copied as well, because it may start another showVideo, which
    // overwrites the stored one.
    eng::RefPtr<VideoAdsHandler> keep(this);
    Callback fn = rewardedCallback;
    if (fn)
        fn(this);
}

void VideoAdsHandler::afterVideoAdsCanceld() {
    eng::RefPtr<VideoAdsHandler> keep(this);
    Callback fn = cancelCallback;
    if (fn)
        fn(this);
}

// The delegate is cleared too, since a video still playing or loading would otherwise report back
// and schedule a new outcome.
void VideoAdsHandler::cleanVideoCallbacks() {
    cancelCallback = nullptr;
    rewardedCallback = nullptr;
    showStartCallback = nullptr;
    timeoutCallback = nullptr;
    callbackNum = kNone;
    eng::Director::getInstance()->getScheduler().unschedule(this, kOutcomeKey);
    eng::Director::getInstance()->getScheduler().unschedule(this, kWaitKey);
    if (CAdsDelegate::hasInstance())
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
}
