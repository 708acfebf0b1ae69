#pragma once
// The collection room, opened from the level map: one row per season with the rewards the player
// has earned there (a special level's reward counts once the player's level in that season is past
// it), seasons in ascending id. Each row names its season ("activity_name_<id>") and shows its
// rewards ("reward_<id>.png") centred; the flower-garden look marks them with a dot.
//
// Layout "ui/activity/CollectionView.csb": the table fills "panel_table" (which takes a tall
// window's extra height), rows are copies of "panel_cell", rewards of "panel_singleCollection".
// A layout without them shows the room without its table (and says so in the log). Node name
// "collection_display"; close button "btn_close" (tag 10001), which runs the close callback once.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "activity/ActSpecialLevelInfo.h"
#include "engine/Ref.h"
#include "ui/Base/BasicDialog.h"

namespace eng::ui {
class ListCell;
class ListView;
class Widget;
}  // namespace eng::ui

class CollectionDisplayDialog : public BasicDialog {
public:
    static constexpr const char* kLayout = "ui/activity/CollectionView.csb";
    // The marker's picture lives in the preview's sheet, which the room loads while it is open.
    static constexpr const char* kMarkerSheet = "plist/level_enter.plist";
    static constexpr const char* kMarkerPicture = "icon6.png";
    static constexpr float kIconY = 56.f;
    enum Tag { kTagClose = 10001 };

    // (season id, its earned reward ids joined by "_") for every season with at least one, in
    // ascending id; `levelOf` gives the player's level in a season.
    static std::vector<std::pair<int, std::string>> earnedRows(
        const std::map<int, ActSpecialLevelInfo>& seasons, const std::function<int(int)>& levelOf);

    static CollectionDisplayDialog* create();
    bool init() override;
    ~CollectionDisplayDialog() override;

    void initData() override;
    void initView() override;
    void initListeners() override {}
    void onBtnClicked(eng::Ref* sender) override;
    void onBtnCloseClicked();
    void setCloseCallback(std::function<void()> cb) { closeCallback_ = std::move(cb); }

    void updateCollectionList();
    // The table's data source and delegate.
    int numberOfCellsInTableView() const { return static_cast<int>(activityIds_.size()); }
    float tableCellSizeForIndex(int idx) const;
    eng::ui::ListCell* tableCellAtIndex(eng::ui::ListView* table, int idx);
    void tableCellTouched(eng::ui::ListView*, eng::ui::ListCell*) {}

    const std::vector<int>& getActivityIds() const { return activityIds_; }
    const std::vector<std::string>& getRewardTexts() const { return rewardTexts_; }
    eng::ui::ListView* getTableView() const { return tableView_; }

    CollectionDisplayDialog() = default;

private:
    void fillRow(eng::ui::ListCell* cell, int idx);

    std::function<void()> closeCallback_;
    std::vector<int> activityIds_;
    std::vector<std::string> rewardTexts_;
    eng::Node* panelTable_ = nullptr;  // in the layout
    eng::RefPtr<eng::ui::Widget> cellTemplate_;
    eng::RefPtr<eng::ui::Widget> iconTemplate_;
    eng::Size cellSize_;
    eng::ui::ListView* tableView_ = nullptr;  // a child of panelTable_
    bool loadedMarkerSheet_ = false;
};
