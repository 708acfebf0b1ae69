#pragma once
// How the desktop stand-ins answer ad requests for a run (`corvanta --ads MODE`, the stand-in
// setting "standin.ads"):
//   none     no ad is ever filled: no banner, no interstitial, no video is ready;
//   instant  every ad is filled; a video plays unseen for "standin.video_seconds" and pays out;
//   overlay  every ad is filled; a video plays as a short overlay in the game ("video_overlay",
//            "standin.overlay_seconds" of countdown) that pays out at the end or is cancelled with
//            its skip button ("btn_video_skip");
//   fail     ads claim to be ready, but a video closes without reward as it starts and an
//            interstitial closes at once;
//   slow     a video is ready only "standin.slow_seconds" after each request (longer than the
//            game waits for one), and each is shown once.
// Banners and interstitials never cover the game: they report shown and closed. "standin.ads_filled"
// set false is the same as none.

#include <functional>
#include <string>

class PlatformProperties;

enum class AdsMode { None, Instant, Overlay, Fail, Slow };

// False for a name that is not one of the five.
bool parseAdsMode(const std::string& name, AdsMode& out);
const char* adsModeName(AdsMode mode);
// The mode the settings ask for (instant when "standin.ads" is missing or unknown).
AdsMode adsModeOf(const PlatformProperties& props);

// The overlay a video plays in: desktop-only UI that the app installs. The stand-in calls it on the
// main thread; the overlay calls `done` once, with true when the video was watched to its end.
using VideoOverlayHook =
    std::function<void(bool full, float seconds, std::function<void(bool rewarded)> done)>;
void setVideoOverlayHook(VideoOverlayHook hook);
VideoOverlayHook videoOverlayHook();
