/*
 * Draws one month of the challenge calendar on a fixed set of 42 cells and tells which day a point
 * hits. The node's own tag holds the month shown and a cell's tag its day, so dates are worked out
 * from these two. buildGrid runs once from init, and the cells then stay for the life of the page;
 * initItem blanks them, frees the pooled stars and rings, and fills everything again from
 * DailyChallengeMgr's states and saved games. Filling and tapping share one row order, so a change
 * to cellIndexOf must be matched in getClickedDayAt.
 */
#include "challenge/MonthItem.h"

#include <cmath>
#include <cstdio>

#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "ui/Base/ResourceHandler.h"

namespace {
constexpr const char* kStar = "new_challenge/challenge_star.png";
constexpr const char* kMarker = "new_challenge/datechoice.png";
constexpr const char* kRingBg = "new_challenge/challenge_ring_0.png";
constexpr const char* kRing = "new_challenge/challenge_ring_1.png";
constexpr const char* kFontClosed = "img/num_day.fnt";
constexpr const char* kFontOpen = "img/num_day_on.fnt";
constexpr int kCells = MonthItem::kColumns * MonthItem::kRows;
}  // namespace

MonthItem* MonthItem::create() {
    return eng::makeAutoreleased<MonthItem>();
}

bool MonthItem::init() {
    if (!eng::Node::init())
        return false;
    // -1 stands for no month, so the same-month test in initItem lets the first build through.
    setTag(-1);
    setContentSize(eng::Size(kColumns * kCellWidth, kRows * kCellHeight));
    buildGrid();
    // Indexed by the day number, 1 to 31; entry 0 stays empty.
    numbers_.resize(32);
    numberOpen_.assign(32, false);
    return true;
}

// cells_ keeps plain pointers to the first 42 children, which must stand in row order from the top
// left: cellIndexOf and getClickedDayAt find a cell by its place in that list, not by its position
// on screen.
void MonthItem::buildGrid() {
    const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(kLayout);
    eng::Node* root = bytes.empty() ? nullptr : eng::LayoutLoader::createNodeFromData(bytes, kLayout);
    if (root) {
        addChild(root);
        content_ = root->getChildByName("month_content");
    }
    if (!content_ || content_->getChildren().size() < static_cast<size_t>(kCells)) {
        // A missing or short layout still gets a working grid of the same measure.
        eng::logWarning("MonthItem: %s gives no 42-cell \"month_content\"; the grid is built in code",
                        kLayout);
        if (root)
            root->removeFromParent();
        content_ = eng::Node::create();
        content_->setName("month_content");
        content_->setContentSize(getContentSize());
        addChild(content_);
        for (int i = 0; i < kCells; ++i) {
            eng::Node* cell = eng::Node::create();
            cell->setContentSize(eng::Size(kCellWidth, kCellHeight));
            cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // y grows upwards, so the first row gets the highest one: cell 0 sits at (42, 363) and
            // cell 41 at (546, 33).
            cell->setPosition((i % kColumns + 0.5f) * kCellWidth,
                              (kRows - 1 - i / kColumns + 0.5f) * kCellHeight);
            content_->addChild(cell);
        }
    }
    // Copied before any star or ring joins content_, so those later children are not taken for
    // cells.
    cells_.assign(content_->getChildren().begin(), content_->getChildren().begin() + kCells);
    tappable_.assign(kCells, false);
    for (eng::Node* cell : cells_) cell->setVisible(false);
}

int MonthItem::weekdayOf(int year, int month, int day) {
    // Sakamoto's method over the Gregorian calendar.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day shifts only the dates after
    // it.
    if (month < 3)
        year -= 1;
    // For 15 March 2021 the sum is 2021 + 505 - 20 + 5 + 2 + 15 = 2528, and 2528 % 7 = 1, a
    // Monday.
    const int w = (year + year / 4 - year / 100 + year / 400 + t[(month + 11) % 12] + day) % 7;
    return w < 0 ? w + 7 : w;
}

// March 2021 starts on a Monday (1), so the 15th lands in cell 15 + 1 - 1 = 15, third row, second
// column. The highest possible index is 31 + 6 - 1 = 36.
int MonthItem::cellIndexOf(int year, int month, int day) {
    return day + weekdayOf(year, month, 1) - 1;
}

// A label's font is chosen when it is made, so a day that changes between open and closed gets a
// new label in its slot. The caller adds the label to a cell, which needs it to have no parent by
// then.
eng::Label* MonthItem::numberLabel(int day, bool open) {
    eng::RefPtr<eng::Label>& slot = numbers_[day];
    if (!slot || numberOpen_[day] != open) {
        if (slot)
            slot->removeFromParent();
        eng::Label* l = eng::Label::createWithBMFont(open ? kFontOpen : kFontClosed, std::to_string(day));
        if (!l)
            return nullptr;
        l->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        l->setScale(0.9f);
        slot = l;
        numberOpen_[day] = open;
    }
    return slot.get();
}

// Entries below `used` belong to the month shown and the rest wait hidden; a sprite is made only
// when none is waiting. The frame matters only for a new sprite, so each pool must keep to one
// frame.
eng::Sprite* MonthItem::pooled(std::vector<eng::RefPtr<eng::Sprite>>& pool, size_t& used, const char* frame) {
    if (used == pool.size()) {
        eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
        if (!s)
            return nullptr;
        pool.emplace_back(s);
        content_->addChild(s);
    }
    eng::Sprite* s = pool[used++].get();
    s->setVisible(true);
    return s;
}

void MonthItem::initItem(int today, int monthNumber, const DailyChallengeMgr::MonthMap* days) {
    // Only the month number is compared: a new `today`, changed states or other puzzles do not
    // show until resetMonth has been called.
    if (getTag() == monthNumber)
        return;
    setTag(monthNumber);
    for (size_t i = 0; i < cells_.size(); ++i) {
        cells_[i]->setVisible(false);
        cells_[i]->setName("");
        cells_[i]->setTag(-1);
        tappable_[i] = false;
    }
    // The same label goes into a different cell next month, so it must leave its old one; numbers_
    // keeps it alive in between.
    for (auto& n : numbers_)
        if (n)
            n->removeFromParent();
    for (auto& s : stars_) s->setVisible(false);
    for (auto& s : markers_) s->setVisible(false);
    for (auto& s : ringBgs_) s->setVisible(false);
    for (auto& s : rings_) s->setVisible(false);
    starsUsed_ = markersUsed_ = ringBgsUsed_ = ringsUsed_ = 0;
    finishNum_ = 0;

    // 202103 splits into 2021 and 3. A month outside 1 to 12 leaves the page blank.
    const int year = monthNumber / 100, month = monthNumber % 100;
    if (month < 1 || month > 12)
        return;
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    const int count = DailyChallengeMgr::getDaysInMonth(year, month);
    for (int d = 1; d <= count; ++d) {
        const int index = cellIndexOf(year, month, d);
        if (index < 0 || index >= kCells)
            continue;
        eng::Node* cell = cells_[index];
        // Dates compare as plain numbers: 202103 * 100 + 15 = 20210315. Today itself is open;
        // later days use the closed font and take no taps.
        const bool open = monthNumber * 100 + d <= today;
        cell->setName("day_" + std::to_string(d));
        // Must be set before the star or ring is made, as getDateKeyOf builds their names from
        // this tag.
        cell->setTag(d);
        cell->setVisible(true);
        tappable_[index] = open;
        if (eng::Label* number = numberLabel(d, open)) {
            number->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
            cell->addChild(number, 1);
        }
        const std::string key = DailyChallengeMgr::makeDateKey(year, month, d);
        // A won day shows its star alone, even if a saved game for it is still stored.
        if (mgr->getChallengeState(key) == 1) {
            setDayFinish(cell);
            continue;
        }
        const ChallengeInfo* saved = mgr->getGameChallengeInfo(key);
        const ChallengeInfo* puzzle = nullptr;
        if (days) {
            auto it = days->find(d);
            if (it != days->end())
                puzzle = &it->second;
        }
        // The puzzle's score is the divisor, so it must be above 0, and the 64-bit product keeps a
        // large score from overflowing. A saved 450 of 1200 gives 45000 / 1200 = 37, the fraction
        // dropped.
        if (saved && saved->score > 0 && puzzle && puzzle->score > 0)
            setDayProgress(cell, static_cast<int>(static_cast<int64_t>(saved->score) * 100 / puzzle->score));
    }
}

// The star is a child of content_, so it takes the cell's position and outlives removeAllChildren,
// which takes off the day number. Each call uses up a star and raises finishNum_, so a second call
// for one day counts it twice.
void MonthItem::setDayFinish(eng::Node* cell) {
    if (!cell)
        return;
    if (eng::Sprite* star = pooled(stars_, starsUsed_, kStar)) {
        star->setPosition(cell->getPosition());
        star->setLocalZOrder(3);
        star->setName("challenge_star_" + getDateKeyOf(cell));
    }
    cell->removeAllChildren();
    ++finishNum_;
}

// The layers in content_ from the bottom up are the marker at 0, the selection light of
// MonthPageView at 1, the ring's background at 2 and the ring at 3.
void MonthItem::setDayProgress(eng::Node* cell, int percent) {
    if (!cell)
        return;
    if (eng::Sprite* marker = pooled(markers_, markersUsed_, kMarker)) {
        marker->setPosition(cell->getPosition());
        marker->setScale(0.9f);
        marker->setLocalZOrder(0);
    }
    if (eng::Sprite* bg = pooled(ringBgs_, ringBgsUsed_, kRingBg)) {
        bg->setPosition(cell->getPosition());
        bg->setScale(0.9f);
        bg->setLocalZOrder(2);
    }
    if (ringsUsed_ == rings_.size()) {
        eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(kRing);
        eng::ProgressTimer* ring = s ? eng::ProgressTimer::create(s) : nullptr;
        if (!ring)
            return;
        ring->setType(eng::ProgressTimer::Type::Radial);
        rings_.emplace_back(ring);
        content_->addChild(ring);
    }
    // rings_ holds plain nodes, but only this method fills it, and only with ProgressTimers, so
    // the cast holds.
    auto* ring = static_cast<eng::ProgressTimer*>(rings_[ringsUsed_++].get());
    ring->setVisible(true);
    ring->setPosition(cell->getPosition());
    ring->setScale(0.9f);
    ring->setLocalZOrder(3);
    ring->setName("challenge_ring_" + getDateKeyOf(cell));
    ring->setPercentage(static_cast<float>(percent));
}

// Changes only what is seen: the star is found by its date-key name and hidden, and the number
// returns in the open font. finishNum_ and the stored state still count the day as won.
void MonthItem::setDayUnfinish(int day) {
    eng::Node* cell = getItemDay(day);
    if (!cell)
        return;
    if (eng::Node* star = content_->getChildByName("challenge_star_" + getDateKeyOf(cell)))
        star->setVisible(false);
    cell->removeAllChildren();
    if (eng::Label* number = numberLabel(day, true)) {
        number->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
        cell->addChild(number, 1);
    }
}

eng::Node* MonthItem::getClickedDay(eng::Touch* touch) const {
    return touch ? getClickedDayAt(touch->getLocation()) : nullptr;
}

eng::Node* MonthItem::getClickedDayAt(const eng::Vec2& worldPoint) const {
    if (!content_)
        return nullptr;
    const eng::Vec2 p = content_->convertToNodeSpace(worldPoint);
    const float w = kColumns * kCellWidth, h = kRows * kCellHeight;
    // Outside the grid there is no cell: a column or row index would wrap onto a real one.
    if (!(p.x >= 0.f && p.x < w && p.y >= 0.f && p.y < h))
        return nullptr;
    // For p = (100, 200) the column is 1; y lies in band 3 from the bottom, so the row is 5 - 3 =
    // 2 and the index 2 * 7 + 1 = 15.
    const int column = static_cast<int>(std::floor(p.x / kCellWidth));
    const int row = kRows - 1 - static_cast<int>(std::floor(p.y / kCellHeight));
    const int index = row * kColumns + column;
    if (index < 0 || index >= static_cast<int>(cells_.size()))
        return nullptr;
    eng::Node* cell = cells_[index];
    return cell->isVisible() && tappable_[index] ? cell : nullptr;
}

eng::Node* MonthItem::getItemDay(int day) const {
    const int mn = getTag();
    // A day past the month's end is refused here, because its index would still fall inside the
    // grid, on a hidden cell.
    if (mn < 0 || day < 1 || day > DailyChallengeMgr::getDaysInMonth(mn / 100, mn % 100))
        return nullptr;
    const int index = cellIndexOf(mn / 100, mn % 100, day);
    return index >= 0 && index < static_cast<int>(cells_.size()) ? cells_[index] : nullptr;
}

// Page tag 202103 and cell tag 15 give "2021,3,15"; a blank cell has tag -1 and gives the empty
// text.
std::string MonthItem::getDateKeyOf(const eng::Node* cell) const {
    const int mn = getTag();
    if (!cell || mn < 0 || cell->getTag() < 1)
        return "";
    return DailyChallengeMgr::makeDateKey(mn / 100, mn % 100, cell->getTag());
}

bool MonthItem::isTappable(const eng::Node* cell) const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] == cell)
            return tappable_[i];
    return false;
}
