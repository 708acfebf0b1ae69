// Feeds arbitrary text to the level-list reader. Beyond not crashing: targets come in pairs, a
// layout never holds more squares than the board, its two lists stay the same length, and a score
// level carries no targets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "activity/ActivityConfigMgr.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [level, info] : ActivityConfigMgr::parseLevelList(text)) {
        if (info.level != level || info.mapTargetTypes.size() != info.mapTargetCounts.size() ||
            info.boardFileNums.size() != info.boardActivityTypes.size() || info.boardFileNums.size() > 100)
            std::abort();
        if (info.levelType != ActivityConfigInfo::kCollectLevel && !info.mapTargetTypes.empty())
            std::abort();
        for (size_t i = 0; i < info.mapTargetTypes.size(); ++i) info.targetFileNum(i);
    }
    return 0;
}
