#pragma once
// The activity level's top bars (score and collection) and the level-start banner.

#include <string>
#include <utility>
#include <vector>

namespace layoutgen {

// (path in the pack, file text) of every activity bar layout.
std::vector<std::pair<std::string, std::string>> activityBarLayouts();

}  // namespace layoutgen
