#pragma once
// The facade for rewarded videos and the per-kind ad switches, bound to the platform's ads class
// "org/tarnix/cpp/ads/AdsJniHelper", and the receiver of the platform's video and ad-click reports.
//
// The calls into the platform are static and synchronous (main thread); a missing method is a no-op
// and a query answers false. The instance holds the callbacks the reports run: the four video
// reports run theirs 0.5 s after they reach the main thread, "onAdsClicked" and "onFullAdLoaded" at
// once; a report runs its callback when one is set and leaves it set. The instance also holds the
// ad-click limiter's counts and the pacing timer of the full-screen rewarded offer.
//
// Created on first use (main thread), destroyed by the game's shut-down, which cancels its waits.

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "platform/AdsClickLimiter.h"

class CAdsDelegate : public eng::Ref {
public:
    static constexpr const char* kAdsClass = "org/tarnix/cpp/ads/AdsJniHelper";
    // The delay between a video report's hand-over and its callback.
    static constexpr float kReportDelay = 0.5f;
    static constexpr const char* kFullRewardCanShowKey = "fullRewardAdCanShow";

    static CAdsDelegate* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // ---- calls into the platform ---------------------------------------------------------------
    static void startLoadAds();  // not used by the game
    static void requestAds();
    static bool isRewardedAdLoaded();
    static bool isFullRewardedAdLoaded();
    static void showReardedAd(bool full);
    static void forbidBannerAds();
    static void forbidFullAds();
    static void forbidRewardAds();
    static int getAdsLoadErrorCode();  // not used by the game

    // ---- callbacks the reports run -------------------------------------------------------------
    using Callback = std::function<void()>;
    void setRewardedAdLoadedCallback(Callback cb) { loaded_ = std::move(cb); }
    void setRewardedAdViewedCallback(Callback cb) { viewed_ = std::move(cb); }
    void setRewardedAdClickedCallback(Callback cb) { clicked_ = std::move(cb); }
    void setRewardedAdCanceledCallback(Callback cb) { cancelled_ = std::move(cb); }
    void setAdsClickedCallback(std::function<void(const std::string&)> cb) { adsClicked_ = std::move(cb); }
    void setFullAdLoadedCallback(Callback cb) { fullLoaded_ = std::move(cb); }
    bool hasRewardedAdLoadedCallback() const { return static_cast<bool>(loaded_); }
    bool hasRewardedAdViewedCallback() const { return static_cast<bool>(viewed_); }
    bool hasRewardedAdCanceledCallback() const { return static_cast<bool>(cancelled_); }
    // Clears the viewed, clicked, cancelled and loaded callbacks.
    void cleanRewardedCallbacks();

    // ---- the reports, on the main thread -------------------------------------------------------
    void onRewardedAdViewed();
    void onRewardedAdClicked();
    void onRewardedAdCanceled();
    void onRewardedAdLoaded();
    void onAdsClicked(const std::string& kind);
    void onFullAdLoaded();

    // ---- ad-click limiter and full-screen reward pacing ------------------------------------------
    AdsClickLimiter& getClickLimiter() { return limiter_; }
    // Installs the limiter (each game screen as it starts).
    static void installClickLimiter();
    // Allows the full-screen rewarded offer again after "full_video_delay" minutes (3 when unset).
    void setFullVideoDelayTimer();
    void resetFullVideoShow();
    bool isFullVideoDelayPending() const;

    // Runs `step` after `delay` seconds on the main loop (the video reports' wait).
    void later(float delay, void (CAdsDelegate::*step)());

protected:
    CAdsDelegate();
    ~CAdsDelegate() override;

private:
    Callback loaded_;
    Callback viewed_;
    Callback clicked_;
    Callback cancelled_;
    std::function<void(const std::string&)> adsClicked_;
    Callback fullLoaded_;
    AdsClickLimiter limiter_;
    unsigned serial_ = 0;
};
