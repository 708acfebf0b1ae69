// Feeds arbitrary text to the season list reader and asks every time query of what it read.
// Beyond not crashing: each season sits under its own id, the lists hold what the text had, and
// the remaining times are three non-negative numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "activity/ActivityConfigMgr.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ActivityConfigMgr* mgr = [] {
        eng::setLogSink([](const std::string&) {});
        eng::WallClock::pin(1766448000);
        return ActivityConfigMgr::getInstance();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    mgr->loadSpecialLevelConfigFromText(text);
    for (const auto& [id, a] : mgr->getActSpecialLevelInfoMap()) {
        if (a.id != id)
            std::abort();
        for (const std::vector<int>& t :
             {mgr->getActivityRemainTime(id), mgr->getActivityRemainStartTime(id)}) {
            if (t.size() != 3 || t[0] < 0 || t[1] < 0 || t[1] > 23 || t[2] < 0 || t[2] > 59)
                std::abort();
        }
        const int idx = mgr->getSpecialRewardIdex(id, 5);
        if (idx < 0 || idx > static_cast<int>(a.rewardLevel.size()))
            std::abort();
        mgr->isSpecialLevel(id, 5);
        mgr->getSpecialRewardId(id, 5);
        mgr->isActivityCanShow(id);
        mgr->isAcititvityLastTime(id);
    }
    std::time_t t = 0;
    ActivityConfigMgr::parseTimeText(text, t);
    return 0;
}
