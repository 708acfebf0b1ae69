#pragma once
// The level map of the current season: a scrolling table of LevelHomeCell rows of level items,
// the time the season has left, and the play, collection, rules and back buttons. Looks 1-3 climb
// a vertical map of cells holding 3 then 6 levels, look 4 (the flower garden) 2 then 5, looks 5 and
// 6 (tulips, lilies) run a horizontal strip of 4 levels a cell (LevelMapLook).
//
// The first cell is at the bottom and the map climbs: its items' rows rise inside each cell and
// the initial scroll counts from the bottom. It opens on the cell of the current level.
//
// Coming back after winning a special level (createLayer(true)) plays the reward show once: the
// map is drawn as before the win, the reward flies from the screen's centre onto its item, lands
// with a flash, and the map reloads at the same offset.
//
// Buttons by tag: 10001 back ("btn_back"), 10002 collection ("btn_collection", opens
// "collection_display" by name, the map hidden while it is up), 10003 rules ("btn_rule", opens
// "activity_tip" by name), 10004 play ("btn_play"). Items are named "level_item_<level>".

#include <string>
#include <vector>

#include "activity/LevelMapLook.h"
#include "ui/Base/BasicLayer.h"

namespace eng {
class LayerColor;
class Sprite;
namespace ui {
class ListView;
class ListCell;
}  // namespace ui
}  // namespace eng
class LevelHomeCell;
class LevelItem;

class LevelHomeView : public BasicLayer {
public:
    enum Tag { kTagBack = 10001, kTagCollection = 10002, kTagRule = 10003, kTagPlay = 10004 };
    // A child with this tag (the reward show's dim layer) keeps the back key from leaving.
    static constexpr int kTagBackBlocker = 1001;
    // Levels above this are past the season's end: play does nothing.
    static constexpr int kMaxPlayableLevel = 80;
    static constexpr float kSpacerHeight = 100.f;
    static constexpr const char* kRewardShowLayer = "reward_show_layer";
    static constexpr const char* kRewardShowPicture = "reward_show_picture";

    // Where the reward show is: it starts on entering and ends with the reload.
    enum class RewardShow { None, Rising, Flying, Landed, Done };

    static LevelHomeView* createLayer(bool showSpecialAni);

    void initData() override;
    void initView() override;
    void initListeners() override;
    void onBtnClicked(eng::Ref* sender) override;
    void onkeyBack() override;

    void onBtnBack();
    void onBtnCollection();
    void onBtnRule();
    void onBtnStartGame();

    // The table's data source.
    int numberOfCellsInTableView() const;
    eng::Size tableCellSizeForIndex(int idx) const;
    eng::ui::ListCell* tableCellAtIndex(eng::ui::ListView* table, int idx);

    int getActivityId() const { return activityId_; }
    int getTheme() const { return look_.theme; }
    const LevelMapLook& getLook() const { return look_; }
    int getCurLevel() const { return curLevel_; }
    int getLevelCount() const { return levelCount_; }
    int getCellCount() const { return cellCount_; }
    bool getShowSpecialAni() const { return showSpecialAni_; }
    // Every level is done: past level 80 or past the season's last level.
    bool isAllLevelsDone() const;
    eng::ui::ListView* getTable() const { return table_; }
    // The cell the table shows for `level`, or null while it is scrolled away.
    LevelHomeCell* getCellOfLevel(int level) const;
    LevelItem* getItemOfLevel(int level) const;
    // The remaining-time text as shown, "" when the row is hidden.
    std::string getRemainTimeText() const;
    RewardShow getRewardShow() const { return rewardShow_; }
    // The offset the table opens at, for the level the map opens on.
    float initialOffset() const;

    LevelHomeView() = default;

protected:
    ~LevelHomeView() override;

private:
    void createTable();
    void setLanguageSprite(const std::string& path, const std::string& prefix);
    void updateRemainTime();
    void updatePhase();
    void playSpecialLevelAni();
    void onRewardLanded(LevelHomeCell* cell, LevelItem* item);
    void fillRoadToNext(LevelHomeCell* cell, int level);
    void finishRewardShow();
    void setMapVisible(bool on);

    int activityId_ = 0;
    bool showSpecialAni_ = false;
    int curLevel_ = 1;
    int levelCount_ = 0;
    int cellCount_ = 0;
    LevelMapLook look_;
    eng::ui::ListView* table_ = nullptr;
    eng::Node* panelTable_ = nullptr;
    eng::LayerColor* dimLayer_ = nullptr;
    eng::RefPtr<eng::Node> roadFill_;
    RewardShow rewardShow_ = RewardShow::None;
};
