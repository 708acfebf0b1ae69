#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace eng::ui {

namespace {
const char* const kScrollKey = "listview.scroll";
// Inertia: the speed falls by this factor per second.
constexpr float kDecay = 0.05f;
// Inertia ends below this speed, and a release at or below it starts none.
constexpr float kStopSpeed = 20.f;
}  // namespace

ListCell* ListCell::create(const std::string& reuseType) {
    ListCell* c = makeAutoreleased<ListCell>();
    if (c) {
        c->reuseType_ = reuseType;
        c->setAnchorPoint(Vec2(0.f, 0.f));
    }
    return c;
}

ListView* ListView::create() {
    return makeAutoreleased<ListView>();
}

ListView::~ListView() {
    // The pool stores raw pointers, each with the one reference that recycle took.
    for (auto& [type, cells] : pool_)
        for (ListCell* c : cells) c->release();
}

bool ListView::init() {
    if (!Panel::init())
        return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    return true;
}

void ListView::setDataSource(DataSource source) {
    source_ = std::move(source);
    reloadData();
}

void ListView::setContentSize(const Size& size) {
    Panel::setContentSize(size);
    offset_ = clampOffset(offset_);
    layoutCells();
}

// After a reload tops_ has one entry more than there are rows: heights 40 and 60 give {0, 40,
// 100}, and the last entry is the content height.
float ListView::getContentHeight() const {
    return tops_.empty() ? 0.f : tops_.back();
}

float ListView::viewExtent() const {
    return direction_ == Direction::Horizontal ? getContentSize().width : getContentSize().height;
}

float ListView::getMaxOffset() const {
    return std::max(0.f, getContentHeight() - viewExtent());
}

void ListView::setDirection(Direction d) {
    direction_ = d;
    offset_ = clampOffset(offset_);
    layoutCells();
}

void ListView::setFillBottomUp(bool on) {
    bottomUp_ = on;
    layoutCells();
}

float ListView::forwardDrag(const Vec2& from, const Vec2& to) const {
    if (direction_ == Direction::Horizontal)
        return from.x - to.x;  // a finger moving left brings later cells in from the right
    if (bottomUp_)
        return from.y - to.y;  // moving down brings the cells above into view
    return to.y - from.y;
}

float ListView::clampOffset(float o) const {
    return std::clamp(o, 0.f, getMaxOffset());
}

float ListView::offsetForIndex(int idx) const {
    if (idx < 0 || tops_.size() < 2)
        return 0.f;
    // size() - 2 is the last row, and larger indices end there. The clamp below can keep a late
    // row from reaching the top: with three rows of 100 in a view of 200, index 2 gives 100, not
    // 200.
    size_t i = std::min(static_cast<size_t>(idx), tops_.size() - 2);
    return clampOffset(tops_[i]);
}

void ListView::reloadData() {
    for (auto it = shown_.begin(); it != shown_.end();) {
        // This reference keeps the cell alive between the erase and recycle.
        RefPtr<ListCell> c = it->second;
        it = shown_.erase(it);
        recycle(c.get());
    }
    tops_.assign(1, 0.f);
    int n = source_.count ? std::max(0, source_.count()) : 0;
    for (int i = 0; i < n; ++i) {
        // Negative heights count as 0 so that tops_ never decreases, which the binary search in
        // layoutCells relies on.
        float h = source_.cellHeight ? std::max(0.f, source_.cellHeight(i)) : 0.f;
        tops_.push_back(tops_.back() + h);
    }
    offset_ = clampOffset(offset_);
    layoutCells();
}

void ListView::recycle(ListCell* cell) {
    // Taken before removeChild, which may drop the last other reference.
    cell->retain();
    removeChild(cell, false);
    cell->idx_ = -1;
    pool_[cell->reuseType_].push_back(cell);  // keeps the reference taken above
}

// Hands out the cell of this type that was pooled last, or null when there is none. Its content is
// not reset here, so the data source has to fill it again.
ListCell* ListView::dequeueCell(const std::string& type) {
    auto it = pool_.find(type);
    if (it == pool_.end() || it->second.empty())
        return nullptr;
    ListCell* c = it->second.back();
    it->second.pop_back();
    c->autorelease();  // the pool's reference; the caller hands it back to the view
    return c;
}

size_t ListView::getPooledCount() const {
    size_t n = 0;
    for (const auto& [type, cells] : pool_) n += cells.size();
    return n;
}

ListCell* ListView::cellAtIndex(int idx) const {
    auto it = shown_.find(idx);
    return it == shown_.end() ? nullptr : it->second.get();
}

std::vector<ListCell*> ListView::getShownCells() const {
    std::vector<ListCell*> out;
    for (const auto& [idx, c] : shown_) out.push_back(c.get());
    return out;
}

// Shows exactly the cells that overlap the view; the rest go to the pool.
void ListView::layoutCells() {
    int n = static_cast<int>(tops_.size()) - 1;
    const bool horizontal = direction_ == Direction::Horizontal;
    float viewH = viewExtent();
    float top = offset_, bottom = offset_ + viewH;
    for (auto it = shown_.begin(); it != shown_.end();) {
        int i = it->first;
        bool visible = i < n && tops_[i + 1] > top && tops_[i] < bottom;
        if (visible) {
            ++it;
            continue;
        }
        RefPtr<ListCell> c = it->second;
        it = shown_.erase(it);
        recycle(c.get());
    }
    if (!source_.cellAt || viewH <= 0.f)
        return;
    // First cell whose bottom lies below the view's top.
    int first = static_cast<int>(std::upper_bound(tops_.begin() + 1, tops_.end(), top) - tops_.begin()) - 1;
    for (int i = std::max(0, first); i < n && tops_[i] < bottom; ++i) {
        ListCell* c = cellAtIndex(i);
        if (!c) {
            c = source_.cellAt(this, i);
            if (!c)
                continue;
            c->idx_ = i;
            c->setAnchorPoint(Vec2(0.f, 0.f));
            addChild(c);
            shown_[i] = c;
        }
        float h = tops_[i + 1] - tops_[i];
        const float start = tops_[i] - offset_;  // from the view's start edge
        if (horizontal) {
            c->setContentSize(Size(h, getContentSize().height));
            c->setPosition(start, 0.f);
        } else {
            c->setContentSize(Size(getContentSize().width, h));
            // Top-down content grows downward from the view's top, bottom-up upward from its bottom.
            c->setPosition(0.f, bottomUp_ ? start : viewH - start - h);
        }
    }
}

void ListView::setContentOffset(float offset) {
    unschedule(kScrollKey);
    animating_ = false;
    offset_ = clampOffset(offset);
    layoutCells();
    fire(ScrollEvent::Scrolling);
}

void ListView::setContentOffsetInDuration(float offset, float seconds) {
    // A speed of zero makes tickScroll take its timed branch instead of inertia.
    velocity_ = 0.f;
    animFrom_ = offset_;
    animTo_ = clampOffset(offset);
    animTime_ = 0.f;
    animDuration_ = std::max(0.f, seconds);
    animating_ = true;
    if (animDuration_ <= 0.f) {
        tickScroll(0.f);
        return;
    }
    schedule([this](float dt) { tickScroll(dt); }, kScrollKey);
}

void ListView::tickScroll(float dt) {
    // The callbacks may drop the last other reference to the list, and members are still used
    // after them.
    RefPtr<ListView> keep(this);
    bool done;
    if (velocity_ != 0.f) {
        // Inertia after a release.
        offset_ = clampOffset(offset_ + velocity_ * dt);
        // With dt as the exponent the decay does not depend on the frame rate: 1000 falls to about
        // 224 after half a second and to 50 after one.
        velocity_ *= std::pow(kDecay, dt);
        done = std::fabs(velocity_) < kStopSpeed || offset_ <= 0.f || offset_ >= getMaxOffset();
        if (done)
            velocity_ = 0.f;
    } else {
        animTime_ += dt;
        float t = animDuration_ > 0.f ? std::min(1.f, animTime_ / animDuration_) : 1.f;
        // Fast at first, then slowing: at half the time, three quarters of the way is done.
        offset_ = animFrom_ + (animTo_ - animFrom_) * (1.f - (1.f - t) * (1.f - t));
        done = t >= 1.f;
    }
    layoutCells();
    fire(ScrollEvent::Scrolling);
    if (!done)
        return;
    unschedule(kScrollKey);
    animating_ = false;
    fire(ScrollEvent::ScrollEnded);
}

void ListView::fire(ScrollEvent type) {
    if (!event_)
        return;
    // Calling a copy keeps the function alive if the callback replaces event_.
    EventCallback cb = event_;
    cb(this, type);
}

bool ListView::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch))
        return false;
    unschedule(kScrollKey);
    animating_ = false;
    velocity_ = 0.f;
    lastTouch_ = touch->getLocation();
    return true;
}

void ListView::onTouchMoved(Touch* touch) {
    Widget::onTouchMoved(touch);
    const float dy = forwardDrag(lastTouch_, touch->getLocation());
    lastTouch_ = touch->getLocation();
    offset_ = clampOffset(offset_ + dy);
    velocity_ = dy * 60.f;
    layoutCells();
    fire(ScrollEvent::Scrolling);
}

void ListView::onTouchEnded(Touch* touch) {
    RefPtr<ListView> keep(this);
    Widget::onTouchEnded(touch);
    // When inertia starts, tickScroll fires ScrollEnded later; otherwise it is fired below.
    if (inertia_ && std::fabs(velocity_) > kStopSpeed) {
        animating_ = true;
        schedule([this](float dt) { tickScroll(dt); }, kScrollKey);
        return;
    }
    velocity_ = 0.f;
    fire(ScrollEvent::ScrollEnded);
}

void ListView::onTouchCancelled(Touch* touch) {
    Widget::onTouchCancelled(touch);
    velocity_ = 0.f;
    fire(ScrollEvent::ScrollEnded);
}

}  // namespace eng::ui
