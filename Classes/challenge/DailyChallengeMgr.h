#pragma once
// The daily challenge data: the puzzles by date and the interrupted game of each day.
//
// For now this keeps the puzzles and saved games the game hands it and sends the challenge
// analytics; reading the data file and persisting the saved games come with the challenge work.

#include <map>
#include <string>

#include "challenge/ChallengeInfo.h"

class DailyChallengeMgr {
public:
    static DailyChallengeMgr* getInstance();
    static void destroyInstance();

    // The puzzle of a date key ("2021,3,15"), or null when the calendar has no such day.
    const ChallengeInfo* getChallengeInfo(const std::string& dateKey) const;
    // Puts a puzzle into the calendar under its date key.
    void addChallengeInfo(const ChallengeInfo& info);
    // The saved game of that day, or null.
    const ChallengeInfo* getGameChallengeInfo(const std::string& dateKey) const;
    // Stores a copy of the record, or removes the day's saved game when it is null.
    void setGameChallengeInfo(const std::string& dateKey, const ChallengeInfo* record);
    // Sends "<name>_<yyyy>_<mm>_<dd>"; a key without three parts falls back to the player's
    // current challenge key.
    void doChallengeEvent(const std::string& name, const std::string& dateKey) const;

private:
    DailyChallengeMgr() = default;
    std::map<std::string, ChallengeInfo> calendar_;
    std::map<std::string, ChallengeInfo> savedGames_;
};
