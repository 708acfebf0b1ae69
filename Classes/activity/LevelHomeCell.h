#pragma once
// One cell of the level map: its layout (the road and the progress segments "img_progress_<k>",
// or on the tulip and lily map one progress bar "img_progress") and its level items by position
// index 1..n. Cell 0 (type 1) holds the first f levels, every later cell (type 2) the next g.

#include <vector>

#include "activity/LevelMapLook.h"
#include "engine/ui/ListView.h"

class LevelItem;

class LevelHomeCell : public eng::ui::ListCell {
public:
    enum CellType { kFirst = 1, kLater = 2 };
    static constexpr float kProgressBarHeight = 22.f;

    static LevelHomeCell* create(int cellType, int activityId, const LevelMapLook& look);
    // The cell of the season's own look on the visible screen.
    static LevelHomeCell* create(int cellType, int activityId);
    bool init() override;

    int getCellType() const { return cellType_; }
    void setCellType(int type) { cellType_ = type; }
    int getActivityId() const { return activityId_; }
    void setLevelCount(int count) { levelCount_ = count; }
    // The index the map shows this cell at (its first level follows from it).
    void setCellIndex(int index) { cellIndex_ = index; }
    int getCellIndex() const { return cellIndex_; }

    // Items and progress as seen from the player's `current` level.
    void refreshUI(int current);
    // The cell as it was before the level just won (current - 1), for the reward show.
    void forceSetCurrentCellNormalUI();
    // The item showing `level`, or null.
    LevelItem* getTargetItem(int level) const;
    // Progress segment `index` (1..m), or null.
    eng::Node* getTargetProgress(int index) const;
    const std::vector<LevelItem*>& getItems() const { return items_; }
    // The tulip and lily map's bar, or null.
    eng::Node* getProgressBar() const { return progressBar_; }
    int getShownCurrent() const { return current_; }
    void setContentSize(const eng::Size& size) override;

    LevelHomeCell() = default;

private:
    void showFor(int current);

    int cellType_ = kFirst;
    int activityId_ = 0;
    int cellIndex_ = 0;
    int levelCount_ = 0;
    int current_ = 1;
    LevelMapLook look_;
    eng::Node* root_ = nullptr;
    eng::Node* progressBar_ = nullptr;
    std::vector<LevelItem*> items_;
    std::vector<eng::Node*> progress_;
    std::vector<eng::Node*> roads_;  // the dim road into each item ("road_<k>"), or null
};
