#include "platform/AdsMode.h"

#include <mutex>

#include "platform/PlatformProperties.h"

namespace {
std::mutex g_hookMutex;
VideoOverlayHook g_hook;
}  // namespace

bool parseAdsMode(const std::string& name, AdsMode& out) {
    static const struct {
        const char* name;
        AdsMode mode;
    } kModes[] = {{"none", AdsMode::None},
                  {"instant", AdsMode::Instant},
                  {"overlay", AdsMode::Overlay},
                  {"fail", AdsMode::Fail},
                  {"slow", AdsMode::Slow}};
    for (const auto& m : kModes)
        if (name == m.name) {
            out = m.mode;
            return true;
        }
    return false;
}

const char* adsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::None:
            return "none";
        case AdsMode::Instant:
            return "instant";
        case AdsMode::Overlay:
            return "overlay";
        case AdsMode::Fail:
            return "fail";
        case AdsMode::Slow:
            return "slow";
    }
    return "instant";
}

AdsMode adsModeOf(const PlatformProperties& props) {
    // This switch wins over the mode name: with it false, "standin.ads" = "overlay" still gives
    // None.
    if (!props.getBool("standin.ads_filled"))
        return AdsMode::None;
    // parseAdsMode leaves its output alone for an unknown name, so this start value is the
    // fallback.
    AdsMode mode = AdsMode::Instant;
    parseAdsMode(props.get("standin.ads"), mode);
    return mode;
}

void setVideoOverlayHook(VideoOverlayHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

VideoOverlayHook videoOverlayHook() {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_hook;
}
