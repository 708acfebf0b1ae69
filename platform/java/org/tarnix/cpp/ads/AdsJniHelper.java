package org.tarnix.cpp.ads;

import org.tarnix.cpp.StandIn;

/** Desktop stand-in of the rewarded-video and ad-limit side. How a video goes is the run's ads mode
 * ("standin.ads"): instant videos "play" for standin.video_seconds and pay out, overlay videos play
 * in the desktop game's overlay (StandIn.show "video"), which reports how they ended, fail closes a
 * video without reward as it starts, slow makes a video ready only standin.slow_seconds after each
 * request and shows each once, and none fills nothing. Reports come from the stand-in's thread. */
public final class AdsJniHelper {
    private static volatile boolean bannerForbidden = false;
    private static volatile boolean fullForbidden = false;
    private static volatile boolean rewardForbidden = false;
    private static volatile boolean slowVideoReady = false;

    private AdsJniHelper() {}

    public static native void onRewardedAdViewed();
    public static native void onRewardedAdClicked();
    public static native void onRewardedAdCanceled();
    public static native void onNativeRewardedAdLoaded();
    public static native void onAdsClicked(String kind);
    public static native void onFullAdLoaded();

    public static void startLoadAds() { requestAds(); }
    public static void requestAds() {
        if (!StandIn.adsFilled() || rewardForbidden) return;
        if ("slow".equals(StandIn.adsMode())) {
            StandIn.later(StandIn.getFloat("standin.slow_seconds"), () -> {
                slowVideoReady = true;
                onNativeRewardedAdLoaded();
            });
            return;
        }
        StandIn.later(StandIn.adSeconds(), AdsJniHelper::onNativeRewardedAdLoaded);
    }
    public static boolean isRewardedAdLoaded() {
        return StandIn.adsFilled() && !rewardForbidden && (!"slow".equals(StandIn.adsMode()) || slowVideoReady);
    }
    public static boolean isFullRewardedAdLoaded() { return isRewardedAdLoaded(); }
    public static void showRewardedAd(boolean full) {
        StandIn.logEvent("showRewardedAd", full);
        if (!isRewardedAdLoaded()) {
            reportVideo(0, false);
            return;
        }
        switch (StandIn.adsMode()) {
            case "fail":
                reportVideo(StandIn.adSeconds(), false);
                break;
            case "slow":
                slowVideoReady = false;
                reportVideo(StandIn.videoSeconds(), true);
                break;
            case "overlay":
                // The desktop game shows the countdown and reports how it ended; without one the
                // video plays unseen.
                final String length = (full ? "full:" : "reward:") + StandIn.getFloat("standin.overlay_seconds");
                if (!StandIn.show("video", length))
                    reportVideo(StandIn.videoSeconds(), true);
                break;
            default:
                reportVideo(StandIn.videoSeconds(), true);
        }
    }
    private static void reportVideo(double seconds, boolean rewarded) {
        StandIn.later(seconds, () -> {
            StandIn.logEvent(rewarded ? "onRewardedAdViewed" : "onRewardedAdCanceled");
            if (rewarded) onRewardedAdViewed(); else onRewardedAdCanceled();
        });
    }
    public static void forbidBannerAds() { bannerForbidden = true; StandIn.logEvent("forbidBannerAds"); }
    public static void forbidFullAds() { fullForbidden = true; StandIn.logEvent("forbidFullAds"); }
    public static void forbidRewardAds() { rewardForbidden = true; StandIn.logEvent("forbidRewardAds"); }
    public static int getAdsLoadErrorCode() { return StandIn.adsFilled() ? 0 : 3; }

    /** Tests and tools: a click on an ad of this kind ("banner", "full", "reward"). */
    public static void simulateClick(String kind) { StandIn.later(0, () -> onAdsClicked(kind)); }

    /** Tests and tools: lifts the forbids of this session. */
    public static void resetSession() {
        bannerForbidden = false;
        fullForbidden = false;
        rewardForbidden = false;
        slowVideoReady = false;
    }

    static boolean isBannerForbidden() { return bannerForbidden; }
    static boolean isFullForbidden() { return fullForbidden; }
}
