// Feeds arbitrary bytes to the daily puzzle reader, and the same bytes as the three stored texts.
// Beyond not crashing: every day read is a real date with 100 squares, today stays a real date,
// the load-finish callback runs once per read, and a saved-game text written back reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "challenge/DailyChallengeMgr.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int finished = 0;
    static DailyChallengeMgr* mgr = [] {
        eng::setLogSink([](const std::string&) {});
        DailyChallengeMgr* m = DailyChallengeMgr::getInstance();
        m->setLoadFinishCallback([] { ++finished; });
        return m;
    }();
    const int before = finished;
    mgr->setToday(2025, 12, 23);
    mgr->initDataFromBytes(std::vector<unsigned char>(data, data + size));
    if (finished != before + 1)
        std::abort();
    if (DailyChallengeMgr::getDaysInMonth(mgr->getTodayYear(), mgr->getTodayMonth()) < mgr->getTodayDay() ||
        mgr->getTodayDay() < 1)
        std::abort();
    size_t records = 0;
    for (const auto& month : mgr->getAllMonthChallengeInfosVec())
        for (const auto& day : month.second) {
            const int y = month.first / 100, m = month.first % 100;
            if (day.first < 1 || day.first > DailyChallengeMgr::getDaysInMonth(y, m))
                std::abort();
            if (!day.second.levels.empty() &&
                (day.second.levels.size() != 100 || day.second.colours.size() != 100))
                std::abort();
            if (!day.second.levels.empty())
                ++records;
        }
    if (records > size / DailyChallengeMgr::kRecordSize)
        std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    DailyChallengeMgr::parseChallengeStates(text);
    mgr->applyAchievementInfos(text);
    for (const auto& g : DailyChallengeMgr::parseGameChallengeInfos(text)) {
        const std::string again = DailyChallengeMgr::encodeGameChallengeInfo(g.second);
        const auto back = DailyChallengeMgr::parseGameChallengeInfos(again);
        // A date key with a separator in it cannot survive; every other entry comes back whole.
        if (g.first.find_first_of("|;") != std::string::npos || g.first.empty())
            continue;
        if (back.size() != 1 || DailyChallengeMgr::encodeGameChallengeInfo(back.begin()->second) != again)
            std::abort();
    }
    return 0;
}
