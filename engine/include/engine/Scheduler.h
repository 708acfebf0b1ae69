#pragma once
// Keyed per-target schedules driven by the director's clock.
//
// Catch-up rule: a schedule whose interval is shorter than the frame fires as many times as it is
// due within that frame, each call receiving the interval as its delta. So a 0.018 s schedule of
// 20 calls finishes on the first frame at or after 0.36 s of clock time, whatever the frame rate.
// An interval of 0 fires once per frame with the frame's delta.
// Adding and removing schedules from inside a callback is safe, including removing itself.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kForever = 0;

    // Replaces any schedule of the same target and key.
    void schedule(Callback fn, const void* target, const std::string& key, float interval = 0.f,
                  unsigned times = kForever, float delay = 0.f, bool paused = false);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const void* target, const std::string& key) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every schedule by dt seconds.
    void update(float dt);
    size_t scheduleCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback fn;
        double interval;
        double delay;
        double elapsed = 0.0;
        unsigned times;
        unsigned fired = 0;
        bool delayDone;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    std::map<const void*, bool> paused_;
    bool updating_ = false;
};

}  // namespace eng
