/*
 * Gives the time since the epoch, from the system clock or from a pinned value that moves only
 * through pin and advanceBy. The other readings derive from nowMillis, so pinning changes them
 * all.
 */
#include "engine/WallClock.h"

#include <atomic>
#include <chrono>

namespace eng {

namespace {
std::atomic<bool> g_pinned{false};
std::atomic<int64_t> g_pinnedAt{0};
}  // namespace

int64_t WallClock::now() {
    return nowMillis() / 1000;
}

int64_t WallClock::nowMillis() {
    if (g_pinned)
        return g_pinnedAt * 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::tm WallClock::localTime() {
    std::time_t t = static_cast<std::time_t>(now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void WallClock::pin(int64_t epochSeconds) {
    // The value is stored before the flag, so a thread that sees the clock pinned does not read an
    // older time.
    g_pinnedAt = epochSeconds;
    g_pinned = true;
}

void WallClock::advanceBy(int64_t seconds) {
    g_pinnedAt += seconds;
}

void WallClock::unpin() {
    g_pinned = false;
}

bool WallClock::isPinned() {
    return g_pinned;
}

}  // namespace eng
