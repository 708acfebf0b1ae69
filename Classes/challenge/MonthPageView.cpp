/*
 * Runs a strip of month pages with only three MonthItem objects. The pages themselves are empty
 * widgets; arrangeItems puts the items on the current page and its two neighbours, and itemPage_
 * records which page each one is on. Scroll events and page jumps lead to arrangeItems and then to
 * pageChanged_, while a tap leads through the current item's cell to setSelectDay and dayClicked_.
 * initDataSource has to come first, since without source_ no page exists and arrangeItems does
 * nothing.
 */
#include "challenge/MonthPageView.h"

#include <cmath>

#include "challenge/MonthItem.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "engine/TimelinePlayer.h"
#include "engine/Touch.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/widgets/Audio.h"

MonthPageView* MonthPageView::create() {
    return eng::makeAutoreleased<MonthPageView>();
}

bool MonthPageView::init() {
    if (!eng::ui::PageView::init())
        return false;
    setInertiaScrollEnabled(false);
    addEventListener([this](eng::Ref*, eng::ui::ScrollEvent type) { onScroll(type); });
    for (auto& item : items_) item = MonthItem::create();
    const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(kDateLight);
    eng::RefPtr<eng::Timeline> timeline;
    eng::Node* light =
        bytes.empty() ? nullptr : eng::LayoutLoader::createNodeWithTimeline(bytes, kDateLight, timeline);
    // Falls back from the layout to a sprite and then to an empty node, so the selection code has
    // a node to move in each case. lightPlayer_ is set only for a layout with a timeline.
    if (!light) {
        eng::logWarning("MonthPageView: no %s; the selected day shows a plain marker", kDateLight);
        light = eng::Sprite::createWithSpriteFrameName("new_challenge/datechoice.png");
        if (!light)
            light = eng::Node::create();
    } else if (timeline) {
        eng::TimelinePlayer* player = eng::TimelinePlayer::create(timeline.get());
        light->runAction(player);
        player->gotoFrameAndPlay(0, timeline->getDuration(), true);
        lightPlayer_ = player;
    }
    light->setName("date_light");
    light->setScale(0.8f);
    // Stays without a parent until setSelectDay first puts it on a month.
    dateLight_ = light;
    return true;
}

void MonthPageView::initDataSource(const eng::Size& size, const DailyChallengeMgr::Calendar& calendar,
                                   int today) {
    source_ = std::make_unique<ChallengeSource>(calendar, today);
    removeAllPages();
    // The old numbers refer to pages just removed; left in place, they would make arrangeItems
    // take an item as already placed on the new strip.
    for (int& p : itemPage_) p = -1;
    setContentSize(source_->cellSizeForTable());
    (void)size;
    for (int i = 0; i < source_->numberOfCellsInTableView(); ++i) {
        eng::ui::Widget* page = eng::ui::Widget::create();
        page->setContentSize(source_->cellSizeForTable());
        addPage(page);
    }
    arrangeItems(false);
}

MonthItem* MonthPageView::itemForPage(int index) const {
    for (int k = 0; k < 3; ++k)
        if (itemPage_[k] == index)
            return items_[k].get();
    return nullptr;
}

MonthItem* MonthPageView::getCurMonthItem() const {
    return itemForPage(getCurPageIndex());
}

// Items already on a wanted page stay, free items fill the other wanted pages, and what is left
// over is taken off. Going from page 4 to 5, the items on 4 and 5 stay and the one on 3 moves to
// 6.
void MonthPageView::arrangeItems(bool showNeighbours) {
    if (!source_ || getPageCount() == 0)
        return;
    const int cur = getCurPageIndex();
    const int want[3] = {cur - 1, cur, cur + 1};
    bool taken[3] = {false, false, false};
    bool placed[3] = {false, false, false};
    // Keep items already on a wanted page, so a month is not rebuilt as the strip moves.
    for (int k = 0; k < 3; ++k)
        for (int w = 0; w < 3; ++w)
            if (!placed[w] && itemPage_[k] == want[w]) {
                taken[k] = placed[w] = true;
                break;
            }
    // At either end of the strip one neighbour does not exist and is passed over, so fewer than
    // three items may be in use.
    for (int w = 0; w < 3; ++w) {
        if (placed[w] || want[w] < 0 || want[w] >= static_cast<int>(getPageCount()))
            continue;
        for (int k = 0; k < 3; ++k)
            if (!taken[k]) {
                taken[k] = placed[w] = true;
                MonthItem* item = items_[k].get();
                if (item->getParent())
                    item->removeFromParentAndCleanup(false);
                // The selected cell belongs to this item and is about to stand for a day of
                // another month, so the selection is dropped.
                if (item == selectedItem_)
                    selected_ = selectedItem_ = nullptr;
                itemPage_[k] = want[w];
                source_->updateItem(item, want[w]);
                const eng::Size page = source_->cellSizeForTable();
                item->setPosition((page.width - item->getContentSize().width) / 2,
                                  (page.height - item->getContentSize().height) / 2);
                getPage(static_cast<size_t>(want[w]))->addChild(item);
                break;
            }
    }
    for (int k = 0; k < 3; ++k) {
        const bool used = taken[k];
        if (!used && items_[k]->getParent()) {
            items_[k]->removeFromParentAndCleanup(false);
            itemPage_[k] = -1;
        }
        // Neighbours show only while the strip moves or is touched; at rest just the current month
        // is visible.
        items_[k]->setVisible(used && (itemPage_[k] == cur || showNeighbours));
    }
}

void MonthPageView::onScroll(eng::ui::ScrollEvent type) {
    // pageChanged_ may drop the last outside reference to this view; this one keeps it alive until
    // the method ends.
    eng::RefPtr<MonthPageView> keep(this);
    if (type == eng::ui::ScrollEvent::Scrolling) {
        arrangeItems(true);
    } else {
        arrangeItems(false);
    }
    if (pageChanged_)
        pageChanged_(0);
}

void MonthPageView::gotoBeforePage() {
    if (getCurPageIndex() > 0)
        setCurPageIndex(getCurPageIndex() - 1, true);
}

void MonthPageView::gotoNextPage() {
    if (getCurPageIndex() + 1 < getMaxPage())
        setCurPageIndex(getCurPageIndex() + 1, true);
}

// Jumps without animation. A month that has no page gives a negative index and leaves the view
// where it is.
void MonthPageView::gotoMonthPage(int monthNumber) {
    if (!source_)
        return;
    const int index = source_->getMonthPageIndex(monthNumber);
    if (index >= 0)
        setCurPageIndex(index, false);
}

void MonthPageView::setCurPageIndex(int index, bool animated) {
    if (index < 0 || index >= getMaxPage())
        return;
    // The light belongs to the month being left. It is detached without cleanup because the same
    // node is used again for the next selection.
    if (index != getCurPageIndex() && dateLight_ && dateLight_->getParent())
        dateLight_->removeFromParentAndCleanup(false);
    // The neighbours are filled and shown before the scroll starts, so the strip does not slide
    // onto an empty page. pageChanged_ is then left to onScroll.
    if (animated) {
        arrangeItems(true);
        scrollToPage(static_cast<size_t>(index));
        return;
    }
    // The index has to change first, because arrangeItems places the items around getCurPageIndex.
    setCurrentPageIndex(static_cast<size_t>(index));
    arrangeItems(false);
    if (pageChanged_)
        pageChanged_(0);
}

// Works only for a day of the month on screen, so a caller must go to that month's page first.
// Unlike tapAt it does not ask whether the day is tappable, and it plays no sound and sends no
// event.
bool MonthPageView::selectTaskKey(const std::string& dateKey) {
    MonthItem* item = getCurMonthItem();
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(dateKey);
    if (!item || item->getMonthNumber() != monthNumber)
        return false;
    eng::Node* cell = item->getItemDay(day);
    if (!cell)
        return false;
    setSelectDay(cell);
    if (dayClicked_)
        dayClicked_(cell);
    return true;
}

// The cell must come from the current month's item, as the light is hung in that item's content.
// There it shares a parent with the cells, so the cell's position can be used unchanged.
void MonthPageView::setSelectDay(eng::Node* cell) {
    MonthItem* item = getCurMonthItem();
    selected_ = cell;
    selectedItem_ = cell ? item : nullptr;
    if (!cell || !dateLight_ || !item)
        return;
    if (dateLight_->getParent() != item->getMonthContent()) {
        if (dateLight_->getParent())
            dateLight_->removeFromParentAndCleanup(false);
        item->getMonthContent()->addChild(dateLight_.get(), 1);
    }
    dateLight_->setPosition(cell->getPosition());
}

// Does nothing when another month is on screen.
void MonthPageView::forceCurItemUnfinished(const std::string& dateKey) {
    MonthItem* item = getCurMonthItem();
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(dateKey);
    if (item && item->getMonthNumber() == monthNumber)
        item->setDayUnfinish(day);
}

// For use after a day's state has changed. The item keeps its cell nodes through a rebuild, so
// selected_ is still valid and the light can be set on it again.
void MonthPageView::updateCurPageIndex() {
    updatePageIndex(getCurPageIndex());
    if (selected_)
        setSelectDay(selected_);
}

void MonthPageView::updatePageIndex(int index) {
    for (int k = 0; k < 3; ++k)
        if (itemPage_[k] == index && source_) {
            // Needed because initItem returns at once for the month it already shows.
            items_[k]->resetMonth();
            source_->updateItem(items_[k].get(), index);
        }
}

bool MonthPageView::onTouchBegan(eng::Touch* touch) {
    if (!eng::ui::PageView::onTouchBegan(touch))
        return false;
    // The touch may turn into a drag, so both neighbours are made visible before the strip moves.
    arrangeItems(true);
    return true;
}

void MonthPageView::onTouchEnded(eng::Touch* touch) {
    // dayClicked_ may release this view, and the base class still has to handle the touch after
    // it.
    eng::RefPtr<MonthPageView> keep(this);
    const eng::Vec2 d = touch->getLocation() - touch->getStartLocation();
    // Measures from the start point to the end point only, so a finger that wanders off and comes
    // back still counts as a tap.
    if (std::hypot(d.x, d.y) <= kTapSlop)
        tapAt(touch->getLocation());
    eng::ui::PageView::onTouchEnded(touch);
}

bool MonthPageView::tapAt(const eng::Vec2& worldPoint) {
    MonthItem* item = getCurMonthItem();
    eng::Node* cell = item ? item->getClickedDayAt(worldPoint) : nullptr;
    if (!cell)
        return false;
    CPlatformDelegate::doEventByName("challengehome_challenge_select");
    // The selection is set before dayClicked_ runs, so the listener finds the light already on the
    // new day.
    setSelectDay(cell);
    if (lightPlayer_ && lightPlayer_->getTimeline())
        lightPlayer_->gotoFrameAndPlay(0, lightPlayer_->getTimeline()->getDuration(), true);
    if (dayClicked_)
        dayClicked_(cell);
    Audio::getInstance()->playEffect("audio/select_date.mp3");
    return true;
}
