#include "ActivityDialogLayouts.h"

#include <sstream>

namespace layoutgen {

namespace {

// Warm sparks trailing the progress bar's cursor light.
const char* kBarLight = R"({
  "version": 1, "maxParticles": 30, "duration": -1, "emissionRate": 22,
  "life": 0.7, "lifeVar": 0.25, "angle": 180, "angleVar": 25, "speed": 40, "speedVar": 15,
  "posVar": [3, 6], "startSize": 14, "startSizeVar": 5, "endSize": 3,
  "startColor": [1, 0.95, 0.7, 1], "endColor": [1, 0.7, 0.2, 0], "additive": true,
  "texture": "particle/starsround.png"
})";

}  // namespace

std::vector<std::pair<std::string, std::string>> activityDialogLayouts() {
    return {
        {"ani/particle_file/particle_barlight_1.plist", kBarLight},
    };
}

}  // namespace layoutgen
