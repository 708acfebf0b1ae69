#pragma once
// Wall-clock time for game code (dates, daily limits). Tests pin it to a fixed moment.

#include <cstdint>
#include <ctime>

namespace eng {

class WallClock {
public:
    // Seconds since the Unix epoch.
    static int64_t now();
    static int64_t nowMillis();
    // Local calendar time of now().
    static std::tm localTime();
    // Pins now() to `epochSeconds`; advanceBy moves a pinned clock.
    static void pin(int64_t epochSeconds);
    static void advanceBy(int64_t seconds);
    static void unpin();
    static bool isPinned();
};

}  // namespace eng
