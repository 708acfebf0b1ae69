// The game service's answers are outside input: the cup list and the network date arrive as Java
// strings on a platform thread, are handed to the main thread, run the facade's callbacks and (the
// cup list) are parsed by the daily challenge into its cups; the player's leaderboard entry is read
// by the leaderboard flow for its leading number. None may crash, and each must keep its promises:
// the callbacks get the text exactly as the bridge delivered it, the cups read back the same, and
// the board opened is the one the entry's number chooses.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/JniText.h"
#include "engine/Log.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/GameCenterPlatform.h"
#include "platform/RankBoard.h"

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

const char kGs[] = "org/tarnix/cpp/GameServiceLibrary";
const std::string S = "Ljava/lang/String;";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string rankAnswer;
    static std::shared_ptr<eng::JniFakeRegistry> registry = [] {
        eng::setLogSink([](const std::string&) {});
        // No folder to write to: the store runs in memory, so every run is quick and leaves nothing.
        eng::FileUtils::get().setWritablePath("/nonexistent/corvanta-fuzz/");
        auto r = std::make_shared<eng::JniFakeRegistry>();
        r->define(kGs, "isConnected", "()Z",
                  [](const std::vector<eng::JniValue>&) { return eng::JniValue::ofBool(true); });
        for (const char* m : {"getAchievementInfos", "getWebsiteDatetime"})
            r->define(kGs, m, "()V", [](const std::vector<eng::JniValue>&) { return eng::JniValue(); });
        r->define(kGs, "showLeaderboard", "(" + S + ")V",
                  [](const std::vector<eng::JniValue>&) { return eng::JniValue(); });
        r->define(kGs, "getLeaderboardRank", "(" + S + ")" + S,
                  [](const std::vector<eng::JniValue>&) { return eng::JniValue::ofString(rankAnswer); });
        r->setCallLimit(8);
        eng::JniHelper::setBackend(r);
        return r;
    }();
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // What a Java string can carry: the bridge reads it back through UTF-16.
    const std::string text = eng::JniText::toUtf8(eng::JniText::toUtf16(eng::JniText::sanitizeUtf8(raw)));
    eng::Director* director = eng::Director::getInstance();
    GameCenterPlatform* gc = GameCenterPlatform::getInstance();

    // The network date: logged only, delivered as it came.
    std::string date;
    int dates = 0;
    gc->getNetworkTime([&](const std::string& t) {
        date = t;
        ++dates;
    });
    CPlatformCallbacks::report(CPlatformCallbacks::TextReport::UpdateNetworkTime, text);
    director->drainMainThreadTasks();
    check(dates == 1 && date == text);

    // The cup list into the daily challenge, and back out as its stored form.
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    mgr->loadRemoteAchievementInfos();
    CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AchievementInfos, text);
    director->drainMainThreadTasks();
    const auto cups = mgr->getAchievementInfos();
    for (const auto& c : cups) check(c.second.unlocked == (c.second.state == 0));
    const std::string stored = mgr->buildAchievementInfosText();
    mgr->applyAchievementInfos(stored);
    check(mgr->buildAchievementInfosText() == stored);

    // The player's entry on the high board, read for its leading number.
    rankAnswer = text;
    GameData::getInstance()->setBestScoreNum(static_cast<int>(size * 977));
    registry->clearCalls();
    RankBoard::showRankBoard();
    const auto opened = registry->callsTo("showLeaderboard");
    check(opened.size() == 1);
    long long entry = 0;
    const bool high = (RankBoard::readLeadingNumber(text, entry) && entry > RankBoard::kHighBoardAbove) ||
                      GameData::getInstance()->getBestScoreNum() > RankBoard::kHighBoardAbove;
    check(opened[0].args[0].s == (high ? RankBoard::highBoardId() : RankBoard::regularBoardId()));
    if (RankBoard::readLeadingNumber(text, entry))
        check(entry >= -LLONG_MAX && entry <= LLONG_MAX);
    return 0;
}
