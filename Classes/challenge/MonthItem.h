#pragma once
// One page of the challenge calendar: the month's 42 day cells on a 7 x 6 grid (Sunday to
// Saturday, cell 0 at the top left), the day numbers, the stars of won days and the progress rings
// of days in play. Numbers, stars, rings and markers are made once and re-used between months.

#include <string>
#include <vector>

#include "challenge/DailyChallengeMgr.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {
class Label;
class Sprite;
class Touch;
}  // namespace eng

class MonthItem : public eng::Node {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    static constexpr float kCellWidth = 84.f;
    static constexpr float kCellHeight = 66.f;
    static constexpr const char* kLayout = "ui/challenge/item_month.csb";

    static MonthItem* create();
    bool init() override;

    // Shows one month: `today` is year * 10000 + month * 100 + day, `monthNumber` year * 100 +
    // month, `days` the month's puzzles (may be null). Nothing happens when the page already shows
    // that month.
    void initItem(int today, int monthNumber, const DailyChallengeMgr::MonthMap* days);
    // Forgets the month shown, so the next initItem builds the page again.
    void resetMonth() { setTag(-1); }

    void setDayFinish(eng::Node* cell);
    void setDayProgress(eng::Node* cell, int percent);
    // Shows a won day as still open (its star waits for the result's flying star).
    void setDayUnfinish(int day);

    // The day cell under a touch, or null when the touch is outside the grid or on a cell that is
    // hidden or not tappable.
    eng::Node* getClickedDay(eng::Touch* touch) const;
    eng::Node* getClickedDayAt(const eng::Vec2& worldPoint) const;
    // The cell of a day of the month shown, or null.
    eng::Node* getItemDay(int day) const;
    int getFinishNum() const { return finishNum_; }
    int getMonthNumber() const { return getTag(); }
    // The date key of a cell of this page ("" for a cell without a day).
    std::string getDateKeyOf(const eng::Node* cell) const;
    bool isTappable(const eng::Node* cell) const;
    eng::Node* getMonthContent() const { return content_; }

    // Weekday of a date, 0 = Sunday (Gregorian calendar).
    static int weekdayOf(int year, int month, int day);
    // The grid cell of a day: day + weekday of the month's first day - 1.
    static int cellIndexOf(int year, int month, int day);

    MonthItem() = default;

private:
    void buildGrid();
    eng::Label* numberLabel(int day, bool open);
    eng::Sprite* pooled(std::vector<eng::RefPtr<eng::Sprite>>& pool, size_t& used, const char* frame);

    eng::Node* content_ = nullptr;   // "month_content", child of the layout
    std::vector<eng::Node*> cells_;  // 42, children of content_
    std::vector<bool> tappable_;
    std::vector<eng::RefPtr<eng::Label>> numbers_;  // "1".."31" in the open and the closed font
    std::vector<bool> numberOpen_;
    std::vector<eng::RefPtr<eng::Sprite>> stars_, markers_, ringBgs_;
    std::vector<eng::RefPtr<eng::Node>> rings_;
    size_t starsUsed_ = 0, markersUsed_ = 0, ringBgsUsed_ = 0, ringsUsed_ = 0;
    int finishNum_ = 0;
};
