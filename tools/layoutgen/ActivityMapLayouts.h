#pragma once
// The activity level map's layouts: the screen of each look family (Christmas, sun and Valentine
// share one; the flower garden; the tulips and lilies), with their tall-window variants, and the
// map's cells with their roads and progress segments.

#include <string>
#include <utility>
#include <vector>

namespace layoutgen {

// (path in the pack, file text) of every level-map layout.
std::vector<std::pair<std::string, std::string>> activityMapLayouts();

}  // namespace layoutgen
