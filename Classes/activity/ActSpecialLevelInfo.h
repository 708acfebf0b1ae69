#pragma once
// One activity of the activity list ("db/acticity.json"): when it is announced, opened and closed,
// and which of its levels give a collection reward.

#include <string>
#include <vector>

struct ActSpecialLevelInfo {
    int id = 0;                    // key of the activity list; ids start at 1
    int actType = 0;               // only kind 1 can become the current activity
    int timeType = 0;              // kept as read
    std::string showTime;          // "2025-01-01;00:00:00": announced from here
    std::string startTime;         // levels playable from here
    std::string endTime;           // over after here (the end moment itself still counts)
    std::vector<int> rewardLevel;  // the special levels, ascending
    std::vector<int> rewardId;     // the reward of the special level at the same index
};
