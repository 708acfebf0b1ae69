#pragma once
// The activity's dialogs: the result, the rules, the season preview and the collection room, and
// the sparks of the progress bar's cursor.

#include <string>
#include <utility>
#include <vector>

namespace layoutgen {

// (path in the pack, file text) of every activity dialog layout and particle file.
std::vector<std::pair<std::string, std::string>> activityDialogLayouts();

}  // namespace layoutgen
