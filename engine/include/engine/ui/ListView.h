#pragma once
// A scrolling list that builds only the cells it shows. The data source gives the cell count, each
// cell's extent along the scroll direction (its height in a vertical list, its width in a
// horizontal one) and the cell for an index; a cell that scrolls out goes to a reuse pool keyed by
// its type, and dequeueCell(type) hands it back for another index.
//
// Cell 0 sits at the start of the content: the top of a vertical list (or its bottom when filled
// bottom-up, as a map that climbs), the left of a horizontal one. The content offset is how far the
// content has scrolled from that start (0 shows cell 0 at the start edge; the largest is the
// content extent minus the view's, never below 0). A finger drags the content along with it.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"

namespace eng::ui {

class ListView;

class ListCell : public Widget {
public:
    static ListCell* create(const std::string& reuseType = "");
    std::string getDescription() const override { return "ListCell"; }
    const std::string& getReuseType() const { return reuseType_; }
    void setReuseType(const std::string& t) { reuseType_ = t; }
    // The index this cell shows, -1 while it waits in the pool.
    int getIdx() const { return idx_; }

    ListCell() = default;

protected:
    Widget* createCloneInstance() const override { return ListCell::create(reuseType_); }

private:
    friend class ListView;
    std::string reuseType_;
    int idx_ = -1;
};

class ListView : public Panel {
public:
    struct DataSource {
        std::function<int()> count;
        std::function<float(int idx)> cellHeight;
        std::function<ListCell*(ListView* view, int idx)> cellAt;
    };
    using EventCallback = std::function<void(Ref* sender, ScrollEvent type)>;
    enum class Direction { Vertical, Horizontal };

    static ListView* create();
    bool init() override;
    std::string getDescription() const override { return "ListView"; }

    void setDataSource(DataSource source);
    // Both re-lay the shown cells; the offset keeps its value (it counts from cell 0 either way).
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    // Vertical lists only: cell 0 at the bottom, later cells above it.
    void setFillBottomUp(bool on);
    bool isFillBottomUp() const { return bottomUp_; }
    // Rebuilds the shown cells (counts or heights changed); the offset is kept inside the range.
    void reloadData();
    // A pooled cell of the type, or null (then the data source makes a new one).
    ListCell* dequeueCell(const std::string& type);
    // The shown cell of an index, or null.
    ListCell* cellAtIndex(int idx) const;
    std::vector<ListCell*> getShownCells() const;
    size_t getPooledCount() const;

    // The sum of the cells' extents along the scroll direction (a height for a vertical list).
    float getContentHeight() const;
    float getContentExtent() const { return getContentHeight(); }
    float getMaxOffset() const;
    void setContentOffset(float offset);
    float getContentOffset() const { return offset_; }
    // Scrolls to `offset` over `seconds` on the game clock.
    void setContentOffsetInDuration(float offset, float seconds);
    bool isScrolling() const { return animating_; }
    // The offset that puts cell `idx` at the top.
    float offsetForIndex(int idx) const;
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void addEventListener(EventCallback cb) { event_ = std::move(cb); }

    void setContentSize(const Size& size) override;

    ListView() = default;

protected:
    ~ListView() override;
    Widget* createCloneInstance() const override { return ListView::create(); }
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    void layoutCells();
    void recycle(ListCell* cell);
    void fire(ScrollEvent type);
    void tickScroll(float dt);
    float clampOffset(float o) const;
    // The view's extent along the scroll direction.
    float viewExtent() const;
    // The finger's movement that scrolls the content forward (towards the last cell).
    float forwardDrag(const Vec2& from, const Vec2& to) const;

    DataSource source_;
    std::vector<float> tops_;                // content y of each cell's top, from the content's top
    std::map<int, RefPtr<ListCell>> shown_;  // children, held here too
    std::map<std::string, std::vector<ListCell*>> pool_;  // retained
    float offset_ = 0.f;
    bool inertia_ = true;
    bool animating_ = false;
    float animFrom_ = 0.f, animTo_ = 0.f, animTime_ = 0.f, animDuration_ = 0.f;
    float velocity_ = 0.f;
    Vec2 lastTouch_;
    Direction direction_ = Direction::Vertical;
    bool bottomUp_ = false;
    EventCallback event_;
};

}  // namespace eng::ui
