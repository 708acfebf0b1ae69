#pragma once
// The one flow every button that pays for a watched video goes through.
//
//   showVideo(rewarded, cancelled, timeout, "", "", full)
//     a video ready  → shown at once;
//     none ready     → a ProgressTouchDialog ("progress", z 1001) waits up to 5 s while one loads:
//                      it arrives → the layer goes and the video is shown;
//                      it does not → the timeout callback runs, and the flow ends as a cancelled
//                      video does (the cancel callback 0.5 s later), so a caller that waits for an
//                      outcome always gets one. A video that loads later shows nothing.
//   watched to the end → the rewarded callback, cancelled → the cancel callback, each 0.5 s after the
//   platform's report reached the main thread (about 1 s after the platform sent it).
//
// One caller at a time: a new showVideo replaces the stored callbacks. A caller that goes away before
// the outcome calls cleanVideoCallbacks(). The two texts are spare and have no effect.

#include <functional>
#include <string>

#include "engine/Ref.h"

class VideoAdsHandler : public eng::Ref {
public:
    using Callback = std::function<void(VideoAdsHandler*)>;
    static constexpr const char* kProgressName = "progress";
    static constexpr int kWaitSeconds = 5;
    static constexpr int kProgressZOrder = 1001;
    static constexpr float kOutcomeDelay = 0.5f;
    enum Outcome { kNone = 0, kViewed = 1, kCancelled = 2 };

    static VideoAdsHandler* getInstance();
    static void destroyInstance();

    virtual Callback getVideoCancelCallback() const { return cancelCallback; }
    virtual void setVideoCancelCallback(Callback cb) { cancelCallback = std::move(cb); }
    virtual Callback getVideoRewardedCallback() const { return rewardedCallback; }
    virtual void setVideoRewardedCallback(Callback cb) { rewardedCallback = std::move(cb); }
    virtual Callback getVideoShowStartCallback() const { return showStartCallback; }
    virtual void setVideoShowStartCallback(Callback cb) { showStartCallback = std::move(cb); }
    virtual Callback getVideoTimeoutCallback() const { return timeoutCallback; }
    virtual void setVideoTimeoutCallback(Callback cb) { timeoutCallback = std::move(cb); }

    void showVideo(Callback rewarded, Callback cancelled, Callback timeout, const std::string& text1,
                   const std::string& text2, bool full);
    void showAvailableVideo(bool full);
    void onVideoAdsLoaded(bool full);
    void setVideoCallbackNum(int n);
    int getVideoCallbackNum() const { return callbackNum; }
    void updateVideoCallback();
    void afterVideoAdsViewed();
    void afterVideoAdsCanceld();
    // Forgets the caller: its four callbacks, a pending outcome and the facade's video callbacks.
    void cleanVideoCallbacks();

protected:
    VideoAdsHandler() = default;
    ~VideoAdsHandler() override;

private:
    // The wait ended without a video: the timeout callback, then the outcome "cancelled".
    void onWaitTimedOut();

    Callback cancelCallback;
    Callback rewardedCallback;
    Callback showStartCallback;
    Callback timeoutCallback;
    int callbackNum = kNone;
};
