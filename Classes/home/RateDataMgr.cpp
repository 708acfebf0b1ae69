/*
 * Loads the rating state from the key-value store once and answers from memory afterwards. show()
 * and rate() change a member and write it through at once, while the header's plain setters store
 * nothing by themselves. The stored text is parsed leniently: whatever cannot be read as today's
 * count ends as 0, which allows prompts again instead of blocking them.
 */
#include "home/RateDataMgr.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <vector>

#include "data/GameData.h"
#include "data/split.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/CPlatformDelegate.h"

namespace {
RateDataMgr* gInstance = nullptr;

// The leading decimal number of a stored piece, as the count was always read: leading spaces and a
// sign allowed, anything after the digits ignored, no digits 0; out of range is clamped.
int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // The cap keeps the next multiplication by ten inside long long however many digits
        // follow. It sits one above INT_MAX so that "-2147483648" still comes out exactly, while
        // "2147483648" is cut to 2147483647 further down.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

// Year and day of the year (1 January is 0) of the device's local time.
void localYDay(int& year, int& yday) {
    const std::tm t = eng::WallClock::localTime();
    year = t.tm_year + 1900;
    yday = t.tm_yday;
}
}  // namespace

RateDataMgr* RateDataMgr::getIntance() {
    if (!gInstance) {
        gInstance = new RateDataMgr();
        gInstance->init();
    }
    return gInstance;
}

void RateDataMgr::destroyInstance() {
    if (gInstance)
        gInstance->release();
    gInstance = nullptr;
}

int RateDataMgr::timesTodayFrom(const std::string& text, int year, int yday) {
    if (text.empty())
        return 0;
    const std::vector<std::string> parts = split(text, ";");
    if (parts.size() < 2)
        return 0;
    const int n = leadingInt(parts[1]);
    const std::vector<std::string> date = split(parts[0], "-");
    // With day 39 and count 3 stored, day 39 of the same year gives 3 and day 40 gives 0. A
    // negative count also falls through to 0.
    if (n > 0 && date.size() >= 2 && leadingInt(date[0]) == year && leadingInt(date[1]) == yday)
        return n;
    return 0;
}

void RateDataMgr::init() {
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    showTimeToday = 0;
    isRateDone = store.getBoolForKey(kDoneKey, false);
    const std::string stored = store.getStringForKey(kTimesTodayKey, "");
    int year = 0, yday = 0;
    localYDay(year, yday);
    showTimeToday = timesTodayFrom(stored, year, yday);
    if (!stored.empty() && showTimeToday == 0)
        eng::logTrace("RateDataMgr: \"%s\" counts no prompt today", stored.c_str());
}

bool RateDataMgr::shouldShow() const {
    return !isRateDone && showTimeToday < kMaxShowsPerDay;
}

void RateDataMgr::show() {
    // Nothing caps the count here: prompts opened by a button can take it past five, and
    // shouldShow() then stays false.
    ++showTimeToday;
    int year = 0, yday = 0;
    localYDay(year, yday);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d;%d", year, yday, showTimeToday);
    eng::KeyValueStore::get().setStringForKey(kTimesTodayKey, buf);
}

void RateDataMgr::rate() {
    isRateDone = true;
    eng::KeyValueStore::get().setBoolForKey(kDoneKey, true);
}

// Three games with a best score of 4,999 give false; 8 gives (8 - 3) % 5 = 0 and is due whatever
// the score.
bool RateDataMgr::isDueAfterClassicGame(int played, int bestScore) {
    if (played == 3)
        return bestScore >= 5000;
    return played > 3 && (played - 3) % 5 == 0;
}

void RateDataMgr::requestReviewAtLaunch() {
    if (!CPlatformDelegate::getRemoteBoolValue("rate_switch") ||
        GameData::getInstance()->getGamePlayedTimes() <= 10)
        return;
    RateDataMgr* mgr = getIntance();
    // The check only spares a second store write; the platform is asked below in either case.
    if (!mgr->getIsRateDone())
        mgr->rate();
    eng::logInfo("RateDataMgr: the platform's review is requested at launch");
    CPlatformDelegate::doRate(true);
}
