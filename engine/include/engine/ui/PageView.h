#pragma once
// Pages side by side, one page wide; a drag turns pages and a release settles on the nearest
// page (or the next one when the drag was quick, unless inertia is off). Pages are the view's
// children, moved by the scroll offset.

#include <functional>
#include <vector>

#include "engine/ui/Panel.h"

namespace eng::ui {

enum class ScrollEvent { Scrolling, ScrollEnded, PageTurned };

class PageView : public Panel {
public:
    using EventCallback = std::function<void(Ref* sender, ScrollEvent type)>;
    static PageView* create();
    bool init() override;
    std::string getDescription() const override { return "PageView"; }

    void addPage(Widget* page);
    void removeAllPages();
    size_t getPageCount() const { return pages_.size(); }
    Widget* getPage(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
    size_t getCurrentPageIndex() const { return current_; }
    // At once; out-of-range indices are clamped.
    void setCurrentPageIndex(size_t index);
    // Animated over `seconds`; the page-turned event comes when it settles.
    void scrollToPage(size_t index, float seconds = 0.3f);
    // Off: a release always settles on the page nearest the offset, however fast the drag was.
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    bool isScrolling() const { return animating_; }
    float getScrollOffset() const { return offset_; }
    void addEventListener(EventCallback cb) { event_ = std::move(cb); }

    void setContentSize(const Size& size) override;

    PageView() = default;

protected:
    Widget* createCloneInstance() const override { return PageView::create(); }
    void copySpecialProperties(const Widget* from) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    void placePages();
    void settle(float velocity);
    void fire(ScrollEvent type);
    void tickScroll(float dt);

    // Children, held here too: a page someone removes from the view directly stays valid.
    std::vector<RefPtr<Widget>> pages_;
    size_t current_ = 0;
    float offset_ = 0.f;  // x offset of page 0 from the view's left edge, <= 0
    bool inertia_ = true;
    bool animating_ = false;
    float animFrom_ = 0.f, animTo_ = 0.f, animTime_ = 0.f, animDuration_ = 0.f;
    size_t animTarget_ = 0;
    double dragStartTime_ = 0.0;
    float dragStartX_ = 0.f;
    EventCallback event_;
};

}  // namespace eng::ui
