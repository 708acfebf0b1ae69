#pragma once
// How long a start takes to reach something the player can touch: from the moment the process
// started (the kernel's record of it, so loading the program and its libraries counts) to the end of
// the first frame of the first real screen (home or the game, never the splash or a loading
// cover). Logged once per run as an info line; docs/BENCHMARKS.md says how the figures are taken.

#include <string>

class StartTiming {
public:
    // Seconds since this process started; from the first call's moment when the system does not say.
    static double secondsSinceProcessStart();
    // Call after every frame: logs the first frame of the first real screen, once.
    // `gameSeconds` is the game clock at that frame (the splash's own timed part is in it).
    void afterFrame(double gameSeconds);
    bool reported() const { return reported_; }

private:
    bool reported_ = false;
    double firstFrame_ = -1;  // when the first frame of the run (the splash's) was done
};
