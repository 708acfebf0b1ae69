#pragma once
// The waiting layer while a rewarded video loads: a dark cover (black at 135 of 255) over the
// whole window, the turning spinner "new_common/circle_progress.png" in its middle, and a touch
// listener that swallows every touch. It counts down from the moment it enters the screen; every
// 0.1 s the spinner turns 20 degrees and, once the time is used up, the timeout callback runs with
// the layer and the layer removes itself. With 5 seconds the callback runs on the first tick after
// 5 s. Leaving the screen stops the count.
//
// Not a managed dialog: VideoAdsHandler adds it to the running scene itself, named "progress",
// above everything (z 1001), and removes it when the video arrives first.

#include <functional>

#include "ui/Base/BasicLayer.h"

namespace eng {
class Sprite;
class TouchListener;
}  // namespace eng

class ProgressTouchDialog : public BasicLayer {
public:
    static constexpr float kTick = 0.1f;
    static constexpr float kTurnPerTick = 20.f;
    static constexpr unsigned kMaxTicks = 1000;
    static constexpr const char* kSpinner = "new_common/circle_progress.png";

    static ProgressTouchDialog* create();
    bool init() override;
    void initView() override;
    void onEnter() override;
    void onExit() override;

    int getTimeoutSeconds() const { return timeoutSeconds; }
    void setTimeoutSeconds(int seconds) { timeoutSeconds = seconds; }
    void setTimeoutCallback(std::function<void(ProgressTouchDialog*)> cb) { timeoutCallback = std::move(cb); }
    float getRemainingTime() const { return remainingTime; }
    eng::Sprite* getSpinner() const { return spinner; }

    ProgressTouchDialog() = default;

protected:
    ~ProgressTouchDialog() override;

private:
    void tick(float dt);

    int timeoutSeconds = 10;
    eng::Sprite* spinner = nullptr;
    eng::TouchListener* touchListener = nullptr;  // retained
    float remainingTime = 0.f;
    std::function<void(ProgressTouchDialog*)> timeoutCallback;
};
