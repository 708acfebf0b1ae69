/*
 * Turns the calendar months up to today's into numbered pages and fills a month item for a page.
 * The calendar is copied, so later changes to the caller's do not show.
 */
#include "challenge/ChallengeSource.h"

#include "challenge/MonthItem.h"

ChallengeSource::ChallengeSource(const DailyChallengeMgr::Calendar& calendar, int today)
    : calendar_(calendar), today_(today) {
    // With today 20240315, today / 100 is 202403, so 202404 gets no page.
    for (const auto& month : calendar_)
        if (month.first <= today / 100)
            months_.push_back(month.first);
}

int ChallengeSource::getMonthKey(int index) const {
    return index >= 0 && index < static_cast<int>(months_.size()) ? months_[index] : -1;
}

int ChallengeSource::getMonthPageIndex(int monthNumber) const {
    for (size_t i = 0; i < months_.size(); ++i)
        if (months_[i] == monthNumber)
            return static_cast<int>(i);
    return -1;
}

void ChallengeSource::updateItem(MonthItem* item, int index) const {
    const int mn = getMonthKey(index);
    if (!item || mn < 0)
        return;
    auto it = calendar_.find(mn);
    item->initItem(today_, mn, it == calendar_.end() ? nullptr : &it->second);
}
