#pragma once
// One entry of an asset list.

#include <string>
#include <vector>

struct ResInfo {
    enum Type { kPicture = 0, kSheet = 1, kSound = 2, kArmature = 3, kParticle = 4 };
    int type = kPicture;
    std::string path;
};

using ResList = std::vector<ResInfo>;
