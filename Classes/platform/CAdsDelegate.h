#pragma once
// The facade for rewarded videos, bound to the platform's ads class. For now it answers the
// readiness query every video button asks; showing videos and the ad switches grow here.

class CAdsDelegate {
public:
    static constexpr const char* kAdsClass = "org/tarnix/cpp/ads/AdsJniHelper";
    // A rewarded video is ready; false when the platform has no such method.
    static bool isRewardedAdLoaded();
};
