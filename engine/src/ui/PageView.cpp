/*
 * Lays widgets side by side as pages one view width apart and slides them by a single offset: page
 * i is in view at -i times the width. A drag changes offset_ directly. Its release goes through
 * settle, which picks a page for scrollToPage, and tickScroll then eases the offset there. During
 * such a scroll current_ keeps the old page until the last tick.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Touch.h"

namespace eng::ui {

namespace {
// Faster than this (design pixels per second) a release turns to the next page.
constexpr float kFlickSpeed = 600.f;
const char* const kScrollKey = "pageview.scroll";
}  // namespace

PageView* PageView::create() {
    return makeAutoreleased<PageView>();
}

bool PageView::init() {
    if (!Panel::init())
        return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    return true;
}

void PageView::addPage(Widget* page) {
    if (!page)
        return;
    page->setAnchorPoint(Vec2(0.f, 0.f));
    addChild(page);
    pages_.emplace_back(page);
    placePages();
}

void PageView::removeAllPages() {
    for (auto& p : pages_) removeChild(p.get());
    pages_.clear();
    current_ = 0;
    offset_ = 0.f;
}

void PageView::setContentSize(const Size& size) {
    Panel::setContentSize(size);
    // The resting offset depends on the width: for page 2 it goes from -600 to -800 when the width
    // grows from 300 to 400.
    offset_ = -static_cast<float>(current_) * size.width;
    placePages();
}

void PageView::placePages() {
    float w = getContentSize().width;
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setPosition(offset_ + static_cast<float>(i) * w, 0.f);
    }
}

// Jumps without firing an event, whereas scrollToPage reports its events even with zero seconds.
// An index past the end selects the last page.
void PageView::setCurrentPageIndex(size_t index) {
    if (pages_.empty())
        return;
    unschedule(kScrollKey);
    animating_ = false;
    current_ = std::min(index, pages_.size() - 1);
    offset_ = -static_cast<float>(current_) * getContentSize().width;
    placePages();
}

void PageView::scrollToPage(size_t index, float seconds) {
    // With no pages, size() - 1 below would wrap round to a huge index.
    if (pages_.empty())
        return;
    animTarget_ = std::min(index, pages_.size() - 1);
    // Starts from where the pages are now, so a scroll can take over from a drag without a jump.
    animFrom_ = offset_;
    animTo_ = -static_cast<float>(animTarget_) * getContentSize().width;
    animTime_ = 0.f;
    animDuration_ = std::max(0.f, seconds);
    animating_ = true;
    if (animDuration_ <= 0.f) {
        tickScroll(0.f);
        return;
    }
    schedule([this](float dt) { tickScroll(dt); }, kScrollKey);
}

void PageView::tickScroll(float dt) {
    // A callback may release the view, and its members are still used after the first event.
    RefPtr<PageView> keep(this);
    animTime_ += dt;
    float t = animDuration_ > 0.f ? std::min(1.f, animTime_ / animDuration_) : 1.f;
    // Slows towards the end: going from 0 to -400, half the time already gives -300.
    float eased = 1.f - (1.f - t) * (1.f - t);
    offset_ = animFrom_ + (animTo_ - animFrom_) * eased;
    placePages();
    fire(ScrollEvent::Scrolling);
    if (t < 1.f)
        return;
    unschedule(kScrollKey);
    animating_ = false;
    // Compared before current_ is overwritten. A scroll back to the same page fires ScrollEnded
    // but not PageTurned.
    bool turned = current_ != animTarget_;
    current_ = animTarget_;
    fire(ScrollEvent::ScrollEnded);
    if (turned)
        fire(ScrollEvent::PageTurned);
}

void PageView::fire(ScrollEvent type) {
    if (!event_)
        return;
    EventCallback cb = event_;
    cb(this, type);
}

bool PageView::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch))
        return false;
    unschedule(kScrollKey);
    animating_ = false;
    dragStartTime_ = Director::getInstance()->getTime();
    dragStartX_ = touch->getLocation().x;
    return true;
}

void PageView::onTouchMoved(Touch* touch) {
    Widget::onTouchMoved(touch);
    float w = getContentSize().width;
    float minOffset = pages_.empty() ? 0.f : -static_cast<float>(pages_.size() - 1) * w;
    // A drag can pull a quarter of a page past either end: three pages of width 400 allow offsets
    // from -900 to 100.
    offset_ = std::clamp(offset_ + touch->getDelta().x, minOffset - w * 0.25f, w * 0.25f);
    placePages();
    fire(ScrollEvent::Scrolling);
}

void PageView::onTouchEnded(Touch* touch) {
    RefPtr<PageView> keep(this);
    Widget::onTouchEnded(touch);
    double elapsed = Director::getInstance()->getTime() - dragStartTime_;
    float dx = touch->getLocation().x - dragStartX_;
    // This is the average speed over the whole drag. If the clock has not advanced, it counts as
    // no flick.
    settle(elapsed > 0.0 ? static_cast<float>(dx / elapsed) : 0.f);
}

void PageView::onTouchCancelled(Touch* touch) {
    Widget::onTouchCancelled(touch);
    // Zero speed rules out a flick, so the nearest page is chosen.
    settle(0.f);
}

void PageView::settle(float velocity) {
    if (pages_.empty())
        return;
    float w = getContentSize().width;
    if (w <= 0.f)
        return;
    float pos = -offset_ / w;
    long target = std::lround(pos);
    if (inertia_ && std::fabs(velocity) > kFlickSpeed) {
        // A flick goes to the next page boundary in its direction. At position 1.2, a flick to the
        // left gives 2 and one to the right gives 1; at exactly 1 they give 2 and 0.
        target =
            velocity < 0.f ? static_cast<long>(std::floor(pos)) + 1 : static_cast<long>(std::ceil(pos)) - 1;
    }
    // A flick outward from the first or last page would otherwise point past the end.
    target = std::clamp(target, 0L, static_cast<long>(pages_.size()) - 1);
    scrollToPage(static_cast<size_t>(target));
}

void PageView::copySpecialProperties(const Widget* from) {
    Panel::copySpecialProperties(from);
    if (auto* p = dynamic_cast<const PageView*>(from))
        inertia_ = p->inertia_;
}

}  // namespace eng::ui
