/*
 * Runs timed callbacks, identified by target and key, from an update call that receives the
 * elapsed time. While an update is running, removal only marks a timer, and the outermost update
 * erases the marked ones at its end; otherwise removal erases at once. Pausing is kept per target,
 * apart from the timers, so one entry in paused_ stops them all.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Fixed-clock steps are sums of 1/60; this keeps "due at exactly 0.1 s" from slipping a frame
// through rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::schedule(Callback fn, const void* target, const std::string& key, float interval,
                         unsigned times, float delay, bool paused) {
    // Scheduling an existing target and key replaces the timer, and its elapsed time and call
    // count start over.
    unschedule(target, key);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval < 0.f ? 0.0 : interval;
    t->delay = delay < 0.f ? 0.0 : delay;
    t->times = times;
    t->delayDone = t->delay <= 0.0;
    timers_.push_back(std::move(t));
    // Affects the target's other timers too. Passing false does not lift an existing pause; that
    // takes resumeTarget.
    if (paused && !paused_.count(target))
        paused_[target] = true;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key)
            t->removed = true;
    // During an update the vector must not shrink, because the loop there walks it by index up to
    // a count taken beforehand.
    if (!updating_)
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
            timers_.end());
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target)
            t->removed = true;
    // The target is only an address, which a later object may get; that object must not inherit
    // the pause.
    paused_.erase(target);
    if (!updating_)
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
            timers_.end());
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->removed = true;
    paused_.clear();
    if (!updating_)
        timers_.clear();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key)
            return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    paused_[target] = true;
}

void Scheduler::resumeTarget(const void* target) {
    paused_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

size_t Scheduler::scheduleCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; }));
}

void Scheduler::update(float dt) {
    bool outer = !updating_;
    updating_ = true;
    // Timers added during this update start with the next one.
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Timer> t = timers_[i];  // a callback may unschedule it; keep it alive
        if (t->removed || isTargetPaused(t->target))
            continue;
        // Reached only by unpaused timers, so a paused one resumes with the time it had.
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed + kTimeEpsilon < t->delay)
                continue;
            // The excess carries over to the interval: with delay 0.5 and 0.52 elapsed, 0.02
            // already counts towards the next call.
            t->elapsed -= t->delay;
            t->delayDone = true;
            // The first call after a delay comes as soon as the delay is over.
            t->fired++;
            // This call counts towards times: delay 0.5, interval 0.1 and times 3 come due at 0.5,
            // 0.6 and 0.7.
            t->fn(static_cast<float>(t->delay > 0 ? t->delay : dt));
            if (t->removed)
                continue;
            if (t->times != kForever && t->fired >= t->times) {
                t->removed = true;
                continue;
            }
            if (t->interval <= 0.0) {
                // A timer without interval runs once per update, so the excess is dropped and the
                // second call waits for the next update.
                t->elapsed = 0.0;
                continue;
            }
        }
        if (t->interval <= 0.0) {
            t->elapsed = 0.0;
            t->fired++;
            t->fn(dt);
            if (!t->removed && t->times != kForever && t->fired >= t->times)
                t->removed = true;
            continue;
        }
        // Catch-up: fire once for every interval that has passed.
        while (!t->removed && t->elapsed + kTimeEpsilon >= t->interval && !isTargetPaused(t->target)) {
            // With interval 0.1 and 0.35 elapsed, this fires three times and keeps 0.05. The loop
            // condition is tested before each call, so a callback can stop the rest by
            // unscheduling or pausing its target.
            t->elapsed -= t->interval;
            t->fired++;
            t->fn(static_cast<float>(t->interval));
            if (t->times != kForever && t->fired >= t->times)
                t->removed = true;
        }
    }
    if (outer) {
        updating_ = false;
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
            timers_.end());
    }
}

}  // namespace eng
