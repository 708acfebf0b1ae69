#include "challenge/DailyChallengeMgr.h"

#include <cstdio>
#include <cstdlib>

#include "data/GameData.h"
#include "data/split.h"
#include "platform/CPlatformDelegate.h"

namespace {
DailyChallengeMgr* gInstance = nullptr;
}

DailyChallengeMgr* DailyChallengeMgr::getInstance() {
    if (!gInstance)
        gInstance = new DailyChallengeMgr();
    return gInstance;
}

void DailyChallengeMgr::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

const ChallengeInfo* DailyChallengeMgr::getChallengeInfo(const std::string& dateKey) const {
    auto it = calendar_.find(dateKey);
    return it == calendar_.end() ? nullptr : &it->second;
}

void DailyChallengeMgr::addChallengeInfo(const ChallengeInfo& info) {
    calendar_[info.dateKey] = info;
}

const ChallengeInfo* DailyChallengeMgr::getGameChallengeInfo(const std::string& dateKey) const {
    auto it = savedGames_.find(dateKey);
    return it == savedGames_.end() ? nullptr : &it->second;
}

void DailyChallengeMgr::setGameChallengeInfo(const std::string& dateKey, const ChallengeInfo* record) {
    if (record)
        savedGames_[dateKey] = *record;
    else
        savedGames_.erase(dateKey);
}

void DailyChallengeMgr::doChallengeEvent(const std::string& name, const std::string& dateKey) const {
    std::vector<std::string> parts = split(dateKey, ",");
    if (parts.size() != 3)
        parts = split(GameData::getInstance()->getChallengeKey(), ",");
    if (parts.size() != 3)
        return;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s_%04d_%02d_%02d", name.c_str(), std::atoi(parts[0].c_str()),
                  std::atoi(parts[1].c_str()), std::atoi(parts[2].c_str()));
    CPlatformDelegate::doEventByName(buf);
}
