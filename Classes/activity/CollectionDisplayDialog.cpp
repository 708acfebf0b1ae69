/*
 * Lists the rewards earned from special levels, one row per season. earnedRows reduces the season
 * definitions to pairs of id and joined reward ids, and initData stores these in two parallel
 * lists. initView takes a row and an icon template out of the layout, and the list view then asks
 * for its rows by index through callbacks. The lists must be filled before the table loads. Rows
 * are reused, so fillRow has to overwrite or hide whatever an earlier season left in them.
 */
#include "activity/CollectionDisplayDialog.h"

#include <cstdio>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityTheme.h"
#include "data/GameData.h"
#include "data/split.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogNames.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/ScreenFit.h"

namespace {
constexpr const char* kRowType = "collection_row";
constexpr int kFlowerLook = 4;  // the look whose rewards carry the dot
}  // namespace

// A reward counts once the current level is past its special level. With reward levels 5, 10 and
// 15 and ids 1, 2 and 3, level 11 gives "1_2", while level 10 gives only "1". The scan stops at
// the first level not yet passed, so it relies on the levels being in rising order. A season with
// nothing earned gets no row, and without levelOf each season is taken to be at level 1.
std::vector<std::pair<int, std::string>> CollectionDisplayDialog::earnedRows(
    const std::map<int, ActSpecialLevelInfo>& seasons, const std::function<int(int)>& levelOf) {
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& [id, info] : seasons) {
        const int level = levelOf ? levelOf(id) : 1;
        std::string text;
        for (size_t i = 0;
             i < info.rewardLevel.size() && i < info.rewardId.size() && info.rewardLevel[i] < level; ++i) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d", info.rewardId[i]);
            text += (text.empty() ? "" : "_") + std::string(buf);
        }
        if (!text.empty())
            rows.emplace_back(id, text);
    }
    return rows;
}

CollectionDisplayDialog* CollectionDisplayDialog::create() {
    return eng::makeAutoreleased<CollectionDisplayDialog>();
}

bool CollectionDisplayDialog::init() {
    if (!BasicDialog::init())
        return false;
    setName(DialogNames::kCollectionDisplay);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

// The sheet is unloaded only if this dialog loaded it; otherwise it was there before and may still
// be in use elsewhere.
CollectionDisplayDialog::~CollectionDisplayDialog() {
    if (loadedMarkerSheet_)
        ResourceHandler::getInstance()->unloadPlist(kMarkerSheet);
}

void CollectionDisplayDialog::initData() {
    // Cleared first so that a second run doesn't double the rows. Both lists are filled together,
    // and the same index must mean the same season in each.
    activityIds_.clear();
    rewardTexts_.clear();
    GameData* data = GameData::getInstance();
    for (auto& [id, text] : earnedRows(ActivityConfigMgr::getInstance()->getActSpecialLevelInfoMap(),
                                       [data](int season) { return data->getCurActivityLevel(season); })) {
        activityIds_.push_back(id);
        rewardTexts_.push_back(text);
    }
}

void CollectionDisplayDialog::initView() {
    BasicDialog::initView();  // the dim mask
    if (!eng::SpriteFrameCache::get().isSpriteFramesWithFileLoaded(kMarkerSheet)) {
        ResourceHandler::getInstance()->toloadPlist(kMarkerSheet);
        loadedMarkerSheet_ = true;
    }
    if (!initWithCsb(kLayout))
        eng::logError("CollectionDisplayDialog: no layout %s; the room shows no table", kLayout);
    adjustNodeToFullScreen(getNodeByPath("sp_bg"));
    panelTable_ = getNodeByPath("bottom/panel_table");
    adjustNodeHeight(panelTable_);
    // The templates leave the layout; the rows copy them.
    if (auto* icon = dynamic_cast<eng::ui::Widget*>(getNodeByPath("panel_singleCollection"))) {
        iconTemplate_ = icon;
        // Passing false takes the node out without its cleanup, as it is kept for cloning.
        icon->removeFromParentAndCleanup(false);
    }
    if (auto* cell = dynamic_cast<eng::ui::Widget*>(getNodeByPath("panel_cell"))) {
        cellTemplate_ = cell;
        // The template's size serves as the size of each row, both for the table and for centring
        // the icons.
        cellSize_ = cell->getContentSize();
        cell->removeFromParentAndCleanup(false);
    }
    if (auto* title = dynamic_cast<eng::Sprite*>(getNodeByPath("top/sp_title")))
        if (eng::SpriteFrame* f = getLanguageFrame("label_room_"))
            title->setSpriteFrame(f);
    updateCollectionList();
}

void CollectionDisplayDialog::updateCollectionList() {
    if (!panelTable_ || !cellTemplate_ || !iconTemplate_) {
        // The room still opens and closes; it has nothing to list its rewards in.
        eng::logError("CollectionDisplayDialog: %s lacks %s; the room shows no table", kLayout,
                      !panelTable_     ? "\"panel_table\""
                      : !cellTemplate_ ? "\"panel_cell\""
                                       : "\"panel_singleCollection\"");
        return;
    }
    // The table is built once; later calls skip this block and only reload the data.
    if (!tableView_) {
        tableView_ = eng::ui::ListView::create();
        if (!tableView_)
            return;
        tableView_->setContentSize(panelTable_->getContentSize());
        tableView_->setAnchorPoint(eng::Vec2(0.f, 0.f));
        tableView_->setPosition(0.f, 0.f);
        eng::ui::ListView::DataSource source;
        // The callbacks capture this dialog, so the table must not ask for rows after the dialog
        // is gone.
        source.count = [this] { return numberOfCellsInTableView(); };
        source.cellHeight = [this](int idx) { return tableCellSizeForIndex(idx); };
        source.cellAt = [this](eng::ui::ListView* table, int idx) { return tableCellAtIndex(table, idx); };
        tableView_->setDataSource(std::move(source));
        tableView_->setContentOffset(0.f);
        panelTable_->addChild(tableView_);
    }
    tableView_->reloadData();
}

float CollectionDisplayDialog::tableCellSizeForIndex(int) const {
    return cellSize_.height;
}

eng::ui::ListCell* CollectionDisplayDialog::tableCellAtIndex(eng::ui::ListView* table, int idx) {
    // A dequeued row comes back with its old children, which fillRow looks up and reuses.
    eng::ui::ListCell* cell = table ? table->dequeueCell(kRowType) : nullptr;
    if (!cell)
        cell = eng::ui::ListCell::create(kRowType);
    if (!cell)
        return nullptr;
    cell->setContentSize(cellSize_);
    fillRow(cell, idx);
    return cell;
}

void CollectionDisplayDialog::fillRow(eng::ui::ListCell* cell, int idx) {
    if (idx < 0 || idx >= numberOfCellsInTableView())
        return;
    const int season = activityIds_[static_cast<size_t>(idx)];
    // The name tells a row that has been filled before from a new one, so the background is cloned
    // only once per row.
    eng::Node* bg = cell->getChildByName("cell_bg");
    if (!bg) {
        bg = cellTemplate_->clone();
        if (!bg)
            return;
        bg->setName("cell_bg");
        bg->setPosition(0.f, 0.f);
        cell->addChild(bg);
    }
    if (auto* title = dynamic_cast<eng::ui::Text*>(bg->getChildByName("lab_title"))) {
        char key[48];
        std::snprintf(key, sizeof key, "activity_name_%d", season);
        title->setString(getLocalString(key));
    }
    const std::vector<std::string> rewards = split(rewardTexts_[static_cast<size_t>(idx)], "_");
    const float w = iconTemplate_->getContentSize().width;
    const float rowWidth = cellSize_.width;
    const int n = static_cast<int>(rewards.size());
    const bool marked = ActivityTheme::themeOf(season) == kFlowerLook;
    for (int k = 0; k < n; ++k) {
        // An icon's tag is its position in the row, which is how a reused row finds the icons it
        // already has.
        eng::Node* icon = cell->getChildByTag(k);
        if (!icon) {
            icon = iconTemplate_->clone();
            if (!icon)
                continue;
            icon->setTag(k);
            cell->addChild(icon, 1);
        }
        // Centres the icons as a group. With three icons 100 wide in a row 600 wide, they stand at
        // 200, 300 and 400.
        icon->setPosition(rowWidth / 2.f - (n - 1) / 2.f * w + static_cast<float>(k) * w, kIconY);
        icon->setVisible(true);
        auto* image = dynamic_cast<eng::ui::ImageView*>(icon->getChildByName("img_icon"));
        if (image)
            image->loadTexture("reward_" + rewards[static_cast<size_t>(k)] + ".png");
        eng::Node* dot = icon->getChildByName("img_down_point");
        // The dot is made only when a season needs it and then stays on the icon. For a season
        // with another look, a leftover dot is hidden below.
        if (marked && !dot && image) {
            if (eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(kMarkerPicture)) {
                s->setName("img_down_point");
                s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                icon->addChild(s, 1);
                dot = s;
            }
        }
        if (dot) {
            if (image)
                dot->setPosition(image->getPositionX(), image->getPositionY() - 46.f);
            dot->setVisible(marked);
        }
    }
    // A reused row may hold more rewards from its earlier season: they go.
    for (int k = n;; ++k) {
        // Tags count up from 0, so the first one not found ends the search. A row that showed five
        // icons and now needs three hides tags 3 and 4; they stay in the row, and a longer season
        // makes them visible again.
        eng::Node* extra = cell->getChildByTag(k);
        if (!extra)
            break;
        extra->setVisible(false);
    }
}

void CollectionDisplayDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (node && node->getTag() == kTagClose)
        onBtnCloseClicked();
}

void CollectionDisplayDialog::onBtnCloseClicked() {
    // The callback may let go of the dialog, and close() still has to run on it afterwards.
    eng::RefPtr<CollectionDisplayDialog> keep(this);
    if (closeCallback_) {
        // Moved out and emptied before the call, so a second press, even one during the callback,
        // can't run it again. The explicit null is needed because a moved-from function isn't
        // guaranteed to be empty.
        std::function<void()> cb = std::move(closeCallback_);
        closeCallback_ = nullptr;
        cb();
    }
    close();
}
