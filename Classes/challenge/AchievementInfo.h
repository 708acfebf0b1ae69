#pragma once
// One month's cup: the game service's achievement for winning every day of that month.

#include <cstdint>
#include <string>

struct AchievementInfo {
    std::string identifier;
    std::string name;
    std::string description;
    int32_t value1 = 0;  // numbers given by the service, kept and stored as they come
    int32_t value2 = 0;
    int32_t state = -1;  // the service's state; 0 = unlocked
    bool unlocked = false;
    std::string month = "1970-01";  // "%04d-%02d"
};
