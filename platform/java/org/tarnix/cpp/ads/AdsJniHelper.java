package org.tarnix.cpp.ads;

import org.tarnix.cpp.StandIn;

/** Desktop stand-in of the rewarded-video and ad-limit side: videos are always filled and "play"
 * for standin.video_seconds before reporting success from the stand-in's thread. */
public final class AdsJniHelper {
    private static volatile boolean bannerForbidden = false;
    private static volatile boolean fullForbidden = false;
    private static volatile boolean rewardForbidden = false;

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
        StandIn.later(StandIn.adSeconds(), AdsJniHelper::onNativeRewardedAdLoaded);
    }
    public static boolean isRewardedAdLoaded() { return StandIn.adsFilled() && !rewardForbidden; }
    public static boolean isFullRewardedAdLoaded() { return StandIn.adsFilled() && !rewardForbidden; }
    public static void showRewardedAd(boolean full) {
        StandIn.logEvent("showRewardedAd", full);
        if (!isRewardedAdLoaded()) {
            StandIn.later(0, AdsJniHelper::onRewardedAdCanceled);
            return;
        }
        StandIn.later(StandIn.videoSeconds(), AdsJniHelper::onRewardedAdViewed);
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
    }

    static boolean isBannerForbidden() { return bannerForbidden; }
    static boolean isFullForbidden() { return fullForbidden; }
}
