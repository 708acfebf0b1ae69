#pragma once
// The desktop's rewarded video (--ads overlay): the platform stand-in has no ad network, so a video
// "plays" as a short overlay over the game - a dark cover named "video_overlay" with a countdown
// and a skip button "btn_video_skip". At the end of the countdown the video counts as watched; the
// skip button cancels it. Either way the overlay answers once and goes. It takes every touch while
// it is up, as a phone's full-screen video does, and runs on the game clock, so a headless run with
// a script plays it the same way every time.

#include <functional>

class VideoOverlay {
public:
    static constexpr const char* kName = "video_overlay";
    static constexpr const char* kSkipName = "btn_video_skip";
    static constexpr int kZOrder = 5000;

    // Opens the overlay on the running scene (main thread); false when there is no scene.
    static bool open(bool full, float seconds, std::function<void(bool rewarded)> done);
    // Makes the stand-ins play their videos here.
    static void install();
    static void uninstall();
};
