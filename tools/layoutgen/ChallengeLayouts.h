#pragma once
// The daily challenge's layouts: the calendar, a month page, the date light, the cup light, the
// result with its celebration, the trophy hall, and the cup's particles.

#include <string>
#include <utility>
#include <vector>

namespace layoutgen {

// (path in the pack, file text) of every challenge layout and particle file.
std::vector<std::pair<std::string, std::string>> challengeLayouts();

}  // namespace layoutgen
