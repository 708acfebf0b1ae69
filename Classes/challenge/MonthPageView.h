#pragma once
// The horizontally paged month strip of the challenge calendar. Every month of the source is a
// page; three MonthItems are re-used for the page on screen and its two neighbours (the neighbours
// show only while the strip moves, so a day's name is found once). A tap that does not move the
// strip selects the day under it; every release snaps to a page.

#include <functional>
#include <memory>
#include <string>

#include "challenge/ChallengeSource.h"
#include "engine/Ref.h"
#include "engine/TimelinePlayer.h"
#include "engine/ui/PageView.h"

class MonthItem;

class MonthPageView : public eng::ui::PageView {
public:
    static constexpr const char* kDateLight = "ui/challenge/datelight.csb";
    // Farther than this (design units) between down and up, a touch is a swipe, not a tap.
    static constexpr float kTapSlop = 16.f;

    static MonthPageView* create();
    bool init() override;

    void initDataSource(const eng::Size& size, const DailyChallengeMgr::Calendar& calendar, int today);
    const ChallengeSource* getSource() const { return source_.get(); }

    void gotoBeforePage();
    void gotoNextPage();
    // Not animated; a month that is no page leaves the strip where it is.
    void gotoMonthPage(int monthNumber);
    void setCurPageIndex(int index, bool animated);
    int getCurPageIndex() const { return static_cast<int>(getCurrentPageIndex()); }
    int getMaxPage() const { return source_ ? source_->numberOfCellsInTableView() : 0; }
    MonthItem* getCurMonthItem() const;
    // Marks a day of the page on screen and reports it as clicked; false when it is not there.
    bool selectTaskKey(const std::string& dateKey);
    void setSelectDay(eng::Node* cell);
    eng::Node* getSelectDay() const { return selected_; }
    void forceCurItemUnfinished(const std::string& dateKey);
    void updateCurPageIndex();
    void updatePageIndex(int index);

    // A tap at a point of the window, as a finger's release without movement.
    bool tapAt(const eng::Vec2& worldPoint);

    void setPageChangedCallback(std::function<void(int)> cb) { pageChanged_ = std::move(cb); }
    void setDayClickedCallback(std::function<void(eng::Node*)> cb) { dayClicked_ = std::move(cb); }

    MonthPageView() = default;

protected:
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

private:
    void onScroll(eng::ui::ScrollEvent type);
    void arrangeItems(bool showNeighbours);
    MonthItem* itemForPage(int index) const;

    std::unique_ptr<ChallengeSource> source_;
    eng::RefPtr<MonthItem> items_[3];
    int itemPage_[3] = {-1, -1, -1};
    eng::RefPtr<eng::Node> dateLight_;
    eng::RefPtr<eng::TimelinePlayer> lightPlayer_;
    eng::Node* selected_ = nullptr;  // a cell of selectedItem_
    MonthItem* selectedItem_ = nullptr;
    std::function<void(int)> pageChanged_;
    std::function<void(eng::Node*)> dayClicked_;
};
