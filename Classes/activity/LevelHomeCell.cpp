/*
 * Draws one stretch of the level map and redraws it for whichever level the caller names as
 * current. init loads the road from the look's layout and puts the level items on it. The owner
 * then sets the level count and the cell index before it calls refreshUI, because showFor works
 * out the cell's levels from them. Cells are reused at other places of the map, so showFor sets
 * items, segments and roads afresh on each call.
 */
#include "activity/LevelHomeCell.h"

#include "activity/ActivityTheme.h"
#include "activity/LevelItem.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "ui/Base/ResourceHandler.h"

LevelHomeCell* LevelHomeCell::create(int cellType, int activityId, const LevelMapLook& look) {
    auto* cell = new LevelHomeCell();
    // Any type other than kFirst becomes kLater, so the layout lookup sees no other value.
    cell->cellType_ = cellType == kFirst ? kFirst : kLater;
    cell->activityId_ = activityId;
    cell->look_ = look;
    // LevelHomeView asks its list for these same two strings; a change here has to be made there
    // too.
    cell->setReuseType(cell->cellType_ == kFirst ? "first" : "later");
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

LevelHomeCell* LevelHomeCell::create(int cellType, int activityId) {
    return create(cellType, activityId,
                  LevelMapLook::forTheme(ActivityTheme::themeOf(activityId),
                                         eng::Director::getInstance()->getVisibleSize()));
}

bool LevelHomeCell::init() {
    if (!eng::ui::ListCell::init())
        return false;
    setAnchorPoint(eng::Vec2(0.f, 0.f));
    const std::string file = look_.cellLayout(cellType_);
    root_ = eng::LayoutLoader::createNodeFromData(ResourceHandler::getInstance()->getData(file), file);
    if (!root_) {
        // The items still show: a cell without its road is plainer, not broken.
        eng::logWarning("LevelHomeCell: no layout from %s; the cell shows its levels without the road",
                        file.c_str());
        root_ = eng::Node::create();
        if (!root_)
            return false;
    }
    root_->setName("cell_root");
    addChild(root_);
    if (look_.horizontal) {
        progressBar_ = root_->getChildByName("img_progress");
    } else {
        // Segments are numbered from 1 without gaps: the first missing number ends the search. A
        // missing road is stored as null so that roads_ and progress_ keep the same index.
        for (int k = 1;; ++k) {
            eng::Node* seg = root_->getChildByName("img_progress_" + std::to_string(k));
            if (!seg)
                break;
            progress_.push_back(seg);
            roads_.push_back(root_->getChildByName("road_" + std::to_string(k)));
        }
    }
    int index = 1;
    for (const eng::Vec2& at : look_.itemPositions(cellType_)) {
        LevelItem* item = LevelItem::createForTheme(look_.theme, activityId_);
        if (!item)
            return false;
        item->setPosition(at);
        // Position tags start at 1, while items_ is indexed from 0.
        item->setTag(index++);
        root_->addChild(item, 10);
        items_.push_back(item);
    }
    return true;
}

void LevelHomeCell::setContentSize(const eng::Size& size) {
    eng::ui::ListCell::setContentSize(size);
    // A horizontal strip's items stand on its middle line.
    if (look_.horizontal && root_)
        root_->setPosition(0.f, size.height / 2.f);
}

void LevelHomeCell::refreshUI(int current) {
    current_ = current;
    showFor(current);
}

// Leaves current_ alone, so forceSetCurrentCellNormalUI can show the level before it and give the
// same picture when called twice.
void LevelHomeCell::showFor(int current) {
    const int first = look_.firstLevelOf(cellIndex_);
    for (size_t k = 0; k < items_.size(); ++k)
        items_[k]->setItemLevelAndRefreshUI(first + static_cast<int>(k), current, levelCount_);
    if (!look_.horizontal) {
        for (size_t k = 0; k < progress_.size(); ++k) {
            const int level = first + static_cast<int>(k);
            progress_[k]->setVisible(level <= current && level <= levelCount_);
            // The road into a level the season does not have would lead nowhere.
            if (k < roads_.size() && roads_[k])
                roads_[k]->setVisible(level <= levelCount_);
        }
        return;
    }
    if (!progressBar_)
        return;
    // Through the whole strip before the current level's cell, up to its item in that cell.
    const float w = look_.screenSize.width;
    const int currentCell = look_.cellIndexOf(current);
    float width = 0.f;
    if (cellIndex_ < currentCell)
        width = w;
    else if (cellIndex_ == currentCell)
        width = w / 4.f * (current - first + 1 - 0.5f);
    progressBar_->setVisible(true);
    progressBar_->setContentSize(eng::Size(width, kProgressBarHeight));
}

void LevelHomeCell::forceSetCurrentCellNormalUI() {
    showFor(current_ - 1);
}

LevelItem* LevelHomeCell::getTargetItem(int level) const {
    for (LevelItem* item : items_)
        if (item->getLevel() == level)
            return item;
    return nullptr;
}

// The index counts from 1, like the numbers in the layout's names; anything outside 1..size gives
// null.
eng::Node* LevelHomeCell::getTargetProgress(int index) const {
    if (index < 1 || index > static_cast<int>(progress_.size()))
        return nullptr;
    return progress_[static_cast<size_t>(index - 1)];
}
