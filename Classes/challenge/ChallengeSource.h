#pragma once
// Which months are pages of the challenge calendar: every month of the calendar, in order, up to
// and including today's month (later months are not pages). Page i shows month i of that list.

#include <vector>

#include "challenge/DailyChallengeMgr.h"
#include "engine/Geometry.h"

class MonthItem;

class ChallengeSource {
public:
    static constexpr float kCellWidth = 640.f;
    static constexpr float kCellHeight = 450.f;

    // `today` is year * 10000 + month * 100 + day.
    ChallengeSource(const DailyChallengeMgr::Calendar& calendar, int today);

    // The month number of a page, or -1 outside the list.
    int getMonthKey(int index) const;
    // The page of a month number, or -1 when it is not a page.
    int getMonthPageIndex(int monthNumber) const;
    // Shows page `index` on the item.
    void updateItem(MonthItem* item, int index) const;

    eng::Size cellSizeForTable() const { return eng::Size(kCellWidth, kCellHeight); }
    int numberOfCellsInTableView() const { return static_cast<int>(months_.size()); }
    int getToday() const { return today_; }
    const DailyChallengeMgr::Calendar& getCalendar() const { return calendar_; }

private:
    DailyChallengeMgr::Calendar calendar_;
    std::vector<int> months_;
    int today_ = 0;
};
