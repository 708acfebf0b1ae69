#pragma once
// A vertical scrolling list that builds only the cells it shows. The data source gives the cell
// count, each cell's height and the cell for an index; a cell that scrolls out goes to a reuse
// pool keyed by its type, and dequeueCell(type) hands it back for another index.
//
// The content offset is the distance the content has scrolled up from its top (0 shows the first
// cell at the top; the largest is the content height minus the view height, never below 0).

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

    static ListView* create();
    bool init() override;
    std::string getDescription() const override { return "ListView"; }

    void setDataSource(DataSource source);
    // Rebuilds the shown cells (counts or heights changed); the offset is kept inside the range.
    void reloadData();
    // A pooled cell of the type, or null (then the data source makes a new one).
    ListCell* dequeueCell(const std::string& type);
    // The shown cell of an index, or null.
    ListCell* cellAtIndex(int idx) const;
    std::vector<ListCell*> getShownCells() const;
    size_t getPooledCount() const;

    float getContentHeight() const;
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

    DataSource source_;
    std::vector<float> tops_;                // content y of each cell's top, from the content's top
    std::map<int, RefPtr<ListCell>> shown_;  // children, held here too
    std::map<std::string, std::vector<ListCell*>> pool_;  // retained
    float offset_ = 0.f;
    bool inertia_ = true;
    bool animating_ = false;
    float animFrom_ = 0.f, animTo_ = 0.f, animTime_ = 0.f, animDuration_ = 0.f;
    float velocity_ = 0.f;
    float lastY_ = 0.f;
    EventCallback event_;
};

}  // namespace eng::ui
