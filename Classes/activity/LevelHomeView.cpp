/*
 * Shows the season's level map as a scrolling list, starts the current level and plays the show
 * for a reward just won. initData fixes the season, the look and the level numbers; initView then
 * binds the layout, builds the table and fills the rows around it. The list fetches its cells
 * through callbacks into the view. The reward show goes through Rising, Flying, Landed and Done in
 * rewardShow_, the later steps started by the end of an action, and it closes by reloading the
 * table in its current state.
 */
#include "activity/LevelHomeView.h"

#include <algorithm>
#include <cmath>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityTheme.h"
#include "activity/CollectionDisplayDialog.h"
#include "activity/LevelHomeCell.h"
#include "activity/LevelItem.h"
#include "app/SceneManager.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/NumberText.h"
#include "dialogs/DialogNames.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

constexpr const char* kActivityTip = "activity_tip";
constexpr int kDimOpacity = 150;
constexpr float kRiseHeight = 150.f;
constexpr float kFlightSecondsPer100 = 0.1f;
constexpr float kDimHold = 2.3f, kDimFade = 0.75f;
constexpr int kSpecialLevelCap = 6;  // the lit stars of the plant looks

// The picture may come from a loaded sprite sheet or be a file of its own.
bool pictureExists(const std::string& name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name) || eng::FileUtils::get().isFileExist(name);
}

// A node that tells its owner when it leaves the scene: the collection room may go by its close
// button, the back key or a screen switch, and the map must come back in every case.
class ExitWatcher : public eng::Node {
public:
    static ExitWatcher* create(std::function<void()> onGone) {
        auto* w = eng::makeAutoreleased<ExitWatcher>();
        if (w)
            w->onGone_ = std::move(onGone);
        return w;
    }
    void onExit() override {
        eng::Node::onExit();
        // The callback is moved into a local before it runs, so it fires once and stays alive even
        // if the call leads to the watcher's release. The explicit null is needed because a
        // moved-from std::function has no defined content.
        if (auto cb = std::move(onGone_)) {
            onGone_ = nullptr;
            cb();
        }
    }

private:
    std::function<void()> onGone_;
};

}  // namespace

LevelHomeView* LevelHomeView::createLayer(bool showSpecialAni) {
    auto* view = eng::makeAutoreleased<LevelHomeView>();
    if (!view)
        return nullptr;
    view->showSpecialAni_ = showSpecialAni;
    CPlatformDelegate::onPageStart("LevelHomeView");
    return view;
}

LevelHomeView::~LevelHomeView() = default;

// The order matters: the look follows from the season's theme, and the cell count from the look
// and the number of levels. A season id below 1 means that no season is running.
void LevelHomeView::initData() {
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    activityId_ = mgr->getCurActivityId();
    look_ = LevelMapLook::forTheme(ActivityTheme::themeOf(activityId_), eng::Size(winWidth_, winHeight_));
    curLevel_ = GameData::getInstance()->getCurActivityLevel(0);
    levelCount_ = mgr->getAllLevelNums();
    cellCount_ = look_.cellCount(levelCount_);
    setKeyboardEnabled(true);
}

void LevelHomeView::initView() {
    if (!bindCsb(look_.screenLayout)) {
        eng::logError("LevelHomeView: no layout %s; the screen shows no map", look_.screenLayout.c_str());
        return;
    }
    if (eng::Node* bg = getNodeByPath("bg"))
        bg->setScale(bg->getScale() * GameConfig::getInstance()->getBgScale());
    // Themes up to 3 take their backdrop from a numbered file; if it is absent, the layout's own
    // picture stays.
    if (look_.theme <= 3) {
        const std::string backdrop = numberText("img/activity_bg_%d.png", look_.theme);
        if (auto* sprite = dynamic_cast<eng::Sprite*>(getNodeByPath("Sprite_2")))
            if (eng::FileUtils::get().isFileExist(backdrop))
                sprite->setTexture(backdrop);
    }
    setLanguageSprite("sp_title", look_.titleSprite);
    setLanguageSprite("btn_play/sign", look_.playSprite);

    panelTable_ = getNodeByPath("panel_table");
    if (activityId_ < 1) {
        // Reached without a season (an old shortcut, a clock outside every season): nothing to
        // play, but the way back works.
        eng::logWarning("LevelHomeView: no current season; the map stays empty");
        if (eng::Node* play = getNodeByPath("btn_play"))
            play->setVisible(false);
        updateRemainTime();
        return;
    }
    if (!panelTable_)
        eng::logError("LevelHomeView: %s has no \"panel_table\"; the screen shows no map",
                      look_.screenLayout.c_str());
    else
        createTable();
    // Both rows are filled before the reward show starts. updatePhase has to see the show as still
    // pending, so that the new star is not lit too early.
    updateRemainTime();
    updatePhase();
    if (isAllLevelsDone())
        setLanguageSprite("btn_play/sign", "lable_congrats_");
    // The table must exist by now, because the show changes the cells on screen and looks for the
    // won level's item among them.
    if (showSpecialAni_)
        playSpecialLevelAni();
}

void LevelHomeView::initListeners() {}

void LevelHomeView::setLanguageSprite(const std::string& path, const std::string& prefix) {
    auto* sprite = dynamic_cast<eng::Sprite*>(getNodeByPath(path));
    if (!sprite)
        return;
    // A missing language picture leaves the layout's own.
    if (eng::SpriteFrame* frame = loadLanguageFrame(prefix))
        sprite->setSpriteFrame(frame);
}

// A level count of 0 is no limit by itself, so just the fixed cap applies then. With 20 levels, a
// current level of 21 means that everything is done.
bool LevelHomeView::isAllLevelsDone() const {
    return curLevel_ > kMaxPlayableLevel || (levelCount_ > 0 && curLevel_ > levelCount_);
}

// ---- the table ---------------------------------------------------------------------------------

void LevelHomeView::createTable() {
    table_ = eng::ui::ListView::create();
    if (!table_)
        return;
    table_->setName("map_table");
    table_->setDirection(look_.horizontal ? eng::ui::ListView::Direction::Horizontal
                                          : eng::ui::ListView::Direction::Vertical);
    // The vertical map grows upwards: cell 0 with the first levels lies at the bottom.
    table_->setFillBottomUp(!look_.horizontal);
    table_->setContentSize(panelTable_->getContentSize());
    // The list clips to its box, so rows scrolling past the panel's edges never show over the bars.
    panelTable_->addChild(table_);
    eng::ui::ListView::DataSource source;
    source.count = [this] { return numberOfCellsInTableView(); };
    // The list wants the extent along its scrolling direction, which is the width on a horizontal
    // map.
    source.cellHeight = [this](int idx) {
        const eng::Size s = tableCellSizeForIndex(idx);
        return look_.horizontal ? s.width : s.height;
    };
    source.cellAt = [this](eng::ui::ListView* table, int idx) { return tableCellAtIndex(table, idx); };
    table_->setDataSource(std::move(source));
    // Comes after the data source, because the offset is limited by getMaxOffset, which depends on
    // the sizes of the cells.
    table_->setContentOffset(initialOffset());
}

int LevelHomeView::numberOfCellsInTableView() const {
    // The extra cell is a spacer behind the last levels; on the horizontal map it has no width.
    return cellCount_ + 1;
}

eng::Size LevelHomeView::tableCellSizeForIndex(int idx) const {
    if (look_.horizontal) {
        // The last cell is as wide as its items: the strip ends a quarter screen after the last level.
        const int g = look_.laterLevels;
        const float w = look_.laterCellSize.width;
        // Cuts a quarter of the width for each level missing from the last cell. With g = 4, w =
        // 1000 and 10 levels, two are missing, so trim is 500 and the last cell is 500 wide. A
        // full last cell needs no trim, which is why remainder 0 is handled apart.
        const float trim = levelCount_ % g != 0 ? 0.25f * w * static_cast<float>(g - levelCount_ % g) : 0.f;
        if (idx >= cellCount_)
            return eng::Size(0.f, look_.laterCellSize.height);
        return eng::Size(idx == cellCount_ - 1 ? w - trim : w, look_.laterCellSize.height);
    }
    if (idx == 0)
        return look_.firstCellSize;
    if (idx >= cellCount_)
        return eng::Size(look_.firstCellSize.width, kSpacerHeight);
    return look_.laterCellSize;
}

eng::ui::ListCell* LevelHomeView::tableCellAtIndex(eng::ui::ListView* table, int idx) {
    if (idx >= cellCount_) {
        // The spacer has its own reuse type, so it is not handed out where a level cell is wanted.
        eng::ui::ListCell* spacer = table->dequeueCell("spacer");
        return spacer ? spacer : eng::ui::ListCell::create("spacer");
    }
    const int type = idx == 0 ? LevelHomeCell::kFirst : LevelHomeCell::kLater;
    // The first cell has its own layout, so the two kinds are reused separately. If nothing
    // fitting is waiting for reuse, the cast gives null and a new cell is made.
    auto* cell =
        dynamic_cast<LevelHomeCell*>(table->dequeueCell(type == LevelHomeCell::kFirst ? "first" : "later"));
    if (!cell)
        cell = LevelHomeCell::create(type, activityId_, look_);
    if (!cell)
        return nullptr;
    // Count and index go in before refreshUI: a reused cell still carries those of its former
    // place, and the refresh works out its levels from them.
    cell->setLevelCount(levelCount_);
    cell->setCellIndex(idx);
    cell->refreshUI(curLevel_);
    return cell;
}

float LevelHomeView::initialOffset() const {
    if (!table_)
        return 0.f;
    // After the last level is won curLevel_ lies beyond the map, so the view stays on the last
    // level. The inner max keeps the upper bound at 1 or more, as std::clamp requires when there
    // are no levels.
    const int level = std::clamp(curLevel_, 1, std::max(1, levelCount_));
    const int h = look_.cellIndexOf(level) + 1;  // the cell of the level, counted from 1
    float offset = 0.f;
    if (look_.horizontal) {
        // The whole cell of the current level: its four items fill the screen.
        offset = look_.laterCellSize.width * static_cast<float>(h - 1);
    } else {
        // The current row a little above the middle of the map.
        const float viewH = table_->getContentSize().height;
        // Puts the middle of the view 0.24 of a cell above the lower edge of cell h. With a first
        // cell of 600, later cells of 400, a view of 800 and h = 3: 600 + 400 * 1.24 - 400 = 696.
        // The middle is then at 1096, and cell 3 starts at 1000.
        offset = look_.firstCellSize.height + look_.laterCellSize.height * (static_cast<float>(h) - 1.76f) -
                 0.5f * viewH;
    }
    // For the lowest cells the formula goes below 0 and near the top it may pass the end; the
    // clamp stops the map at its edges.
    return std::clamp(offset, 0.f, table_->getMaxOffset());
}

// Callers must expect null: for a level below 1, without a table, or when the list returns no
// level cell for that index.
LevelHomeCell* LevelHomeView::getCellOfLevel(int level) const {
    if (!table_ || level < 1)
        return nullptr;
    return dynamic_cast<LevelHomeCell*>(table_->cellAtIndex(look_.cellIndexOf(level)));
}

LevelItem* LevelHomeView::getItemOfLevel(int level) const {
    LevelHomeCell* cell = getCellOfLevel(level);
    return cell ? cell->getTargetItem(level) : nullptr;
}

// ---- the rows above and below the map -----------------------------------------------------------

void LevelHomeView::updateRemainTime() {
    auto* text = dynamic_cast<eng::ui::TextBMFont*>(getNodeByPath("remainTime"));
    eng::Node* label = getNodeByPath("Sprite_remain");
    eng::Node* symbol = getNodeByPath("Sprite_symbol");
    eng::Node* back = getNodeByPath("Sprite_1");
    // The whole row disappears without a season and once all levels are done.
    const bool show = activityId_ >= 1 && !isAllLevelsDone();
    for (eng::Node* n : {static_cast<eng::Node*>(text), label, symbol, back})
        if (n)
            n->setVisible(show);
    if (!show || !text)
        return;
    text->setString(ActivityConfigMgr::formatRemainTime(
        ActivityConfigMgr::getInstance()->getActivityRemainTime(activityId_)));
    // The time text and the words are set before the row is measured, since both change the widths
    // used below.
    setLanguageSprite("Sprite_remain", "lable_time_");
    // One centred row: the words, the clock, 10 pixels, the time.
    constexpr float kGap = 10.f;
    auto width = [](const eng::Node* n) {
        return n ? n->getContentSize().width * std::fabs(n->getScaleX()) : 0.f;
    };
    // With widths 100, 30 and 120 the total is 100 + 10 + 30 + 10 + 120 = 270. The row then starts
    // 135 left of the middle, and the centres come to -85, -10 and 75.
    const float total = width(label) + (label ? kGap : 0.f) + width(symbol) + kGap + width(text);
    float x = (back ? back->getPositionX() : text->getPositionX()) - total / 2.f;
    for (eng::Node* n : {label, symbol, static_cast<eng::Node*>(text)}) {
        if (!n)
            continue;
        // The positions below are centres, so each node needs a centred anchor, whatever the
        // layout gave it.
        n->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        n->setPositionX(x + width(n) / 2.f);
        x += width(n) + kGap;
    }
}

std::string LevelHomeView::getRemainTimeText() const {
    auto* text = dynamic_cast<eng::ui::TextBMFont*>(getNodeByPath("remainTime"));
    return text && text->isVisible() ? text->getString() : std::string();
}

void LevelHomeView::updatePhase() {
    if (!look_.horizontal || activityId_ < 1)
        return;
    // The levels below the current one are won. While the reward show is still to come, one more
    // is taken off, so the row shows the state before that win: at level 11 it counts 9 first and
    // 10 after the show.
    const int reached = curLevel_ - 1 - (rewardShow_ == RewardShow::None && showSpecialAni_ ? 1 : 0);
    const int d = ActivityConfigMgr::getInstance()->getSpecialRewardIdex(activityId_, reached);
    auto show = [](eng::Node* node, const std::string& picture) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (!sprite)
            return;
        // A picture that cannot be found hides the sprite, so the layout's placeholder or an
        // earlier phase does not stay visible.
        const bool ok = pictureExists(picture) && setLevelMapPicture(sprite, picture);
        sprite->setVisible(ok);
    };
    show(getNodeByPath("table/flower"), numberText(look_.theme == 6 ? "flower_2_%d.png" : "f%d.png", d));
    show(getNodeByPath("table/current_phase"), numberText("%d.png", d));
    for (int k = 1; k <= kSpecialLevelCap; ++k)
        if (eng::Node* star = getNodeByPath(numberText("table/star_%d", k)))
            star->setVisible(k <= d);
}

// ---- buttons ------------------------------------------------------------------------------------

void LevelHomeView::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
        case kTagBack:
            onBtnBack();
            break;
        case kTagCollection:
            onBtnCollection();
            break;
        case kTagRule:
            onBtnRule();
            break;
        case kTagPlay:
            onBtnStartGame();
            break;
        default:
            break;
    }
}

void LevelHomeView::onBtnBack() {
    SceneManager::getInstance()->gotoHome();
}

void LevelHomeView::onkeyBack() {
    // A dialog over the map takes the key first, as everywhere in the game.
    if (DialogMgr::getInstance()->closeTop())
        return;
    // The dim layer of the reward show carries this tag, so the back key does nothing until the
    // show has ended.
    if (getChildByTag(kTagBackBlocker))
        return;
    SceneManager::getInstance()->replaceScene("HomeLayer");
}

void LevelHomeView::setMapVisible(bool on) {
    if (panelTable_)
        panelTable_->setVisible(on);
}

void LevelHomeView::onBtnCollection() {
    BasicDialog* dialog = DialogFactory::getDialogByName(DialogNames::kCollectionDisplay);
    if (!dialog)
        return;  // the factory has said why
    eng::RefPtr<LevelHomeView> self(this);
    // This may run twice, from the close button and again when the room leaves the scene; showing
    // the map again does no harm. The RefPtr keeps the view valid until then, and the parent check
    // skips a view that has been taken off the screen.
    auto mapBack = [self] {
        if (self->getParent())
            self->setMapVisible(true);
    };
    // The room's close button calls back; any other way out (the back key, a screen switch) is
    // seen when the room leaves the scene.
    if (auto* room = dynamic_cast<CollectionDisplayDialog*>(dialog))
        room->setCloseCallback(mapBack);
    if (auto* watcher = ExitWatcher::create(mapBack))
        dialog->addChild(watcher);
    setMapVisible(false);
    DialogMgr::getInstance()->show(dialog);
}

void LevelHomeView::onBtnRule() {
    DialogMgr::getInstance()->show(kActivityTip);
}

void LevelHomeView::onBtnStartGame() {
    // No start while the reward rises or flies, because leaving the screen would cut the show
    // short.
    if (activityId_ < 1 || isAllLevelsDone() || rewardShow_ == RewardShow::Rising ||
        rewardShow_ == RewardShow::Flying)
        return;
    // A level without a definition is caught here, before the entry event is sent or the screen
    // changes.
    if (!ActivityConfigMgr::getInstance()->getActivityConfigInfo(curLevel_)) {
        eng::logWarning("LevelHomeView: level %d of season %d is not defined; nothing to play", curLevel_,
                        activityId_);
        return;
    }
    if (!SceneManager::hasScreenBuilder(SCENE_ACTIVITY_GAME)) {
        eng::logWarning(
            "LevelHomeView: the activity game screen is not part of this build; staying on the map");
        return;
    }
    CPlatformDelegate::doEventByName("activity_level_entry");
    SceneManager::getInstance()->gotoActivityGame();
}

// ---- the reward show ----------------------------------------------------------------------------

void LevelHomeView::playSpecialLevelAni() {
    if (!table_)
        return;
    // First takes the shown cells back to the state before the win, so that the show can reveal
    // the change.
    for (eng::ui::ListCell* c : table_->getShownCells())
        if (auto* cell = dynamic_cast<LevelHomeCell*>(c))
            cell->forceSetCurrentCellNormalUI();
    const int won = curLevel_ - 1;
    const int reward = ActivityConfigMgr::getInstance()->getSpecialRewardId(activityId_, won);
    if (reward < 1)
        return;
    LevelItem* item = getItemOfLevel(won);
    if (!item) {
        eng::logWarning("LevelHomeView: level %d is not on the shown map; no reward show", won);
        // Without an item to fly to, the reload takes back the earlier look set above.
        table_->reloadData();
        return;
    }
    rewardShow_ = RewardShow::Rising;
    eng::logInfo("LevelHomeView: the reward %d of level %d flies to the map", reward, won);
    item->setBgGrayStatus(true);

    dimLayer_ = eng::LayerColor::create(eng::Color4B(0, 0, 0, kDimOpacity), winWidth_, winHeight_);
    if (!dimLayer_)
        return;
    dimLayer_->setName(kRewardShowLayer);
    // The tag that onkeyBack looks for.
    dimLayer_->setTag(kTagBackBlocker);
    addChild(dimLayer_, 100);
    auto* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    // Claiming each touch, together with swallowing, keeps the map and buttons under the dim layer
    // from reacting during the show.
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, dimLayer_);

    auto* holder = eng::Node::create();
    holder->setName(kRewardShowPicture);
    holder->setPosition(winWidth_ / 2.f, winHeight_ / 2.f);
    holder->setCascadeOpacityEnabled(true);
    dimLayer_->addChild(holder);
    auto* rays = eng::Sprite::create();
    auto* glow = eng::Sprite::create();
    auto* picture = eng::Sprite::create();
    rays->setName("light");
    glow->setName("glow");
    picture->setName("reward");
    setLevelMapPicture(rays, "reward_light.png");
    setLevelMapPicture(glow, "level_light.png");
    setLevelMapPicture(picture, numberText("reward_%d.png", reward));
    holder->addChild(rays);
    holder->addChild(glow);
    holder->addChild(picture);
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.f, 360.f)));

    holder->setScale(0.f);
    // The steps below hold the view by reference, so it cannot be freed while one of them still
    // has to run.
    eng::RefPtr<LevelHomeView> self(this);
    // The item is looked up again when the flight starts, not carried over from above, because the
    // table may have rebuilt its cells during the rise. If it is gone, the show ends at once.
    auto fly = eng::CallFunc::create([self, holder, rays, glow, won] {
        LevelItem* target = self->getItemOfLevel(won);
        if (!target || !self->dimLayer_) {
            self->finishRewardShow();
            return;
        }
        self->rewardShow_ = RewardShow::Flying;
        // The target point is turned into the dim layer's coordinates, since the holder is placed
        // and moved within that layer.
        const eng::Vec2 to = self->dimLayer_->convertToNodeSpace(target->getIconPtInWorld());
        const float distance = std::hypot(to.x - holder->getPositionX(), to.y - holder->getPositionY());
        // The time grows with the distance so that the speed stays the same: 300 pixels take 0.3
        // s.
        const float seconds = distance / 100.f * kFlightSecondsPer100;
        eng::logTrace("LevelHomeView: the reward flies %.0f pixels in %.2f s", distance, seconds);
        rays->runAction(eng::FadeOut::create(0.2f));
        glow->runAction(eng::FadeOut::create(0.2f));
        holder->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::EaseIn::create(eng::MoveTo::create(seconds, to), 2.f),
                               eng::ScaleTo::create(seconds, 0.8f)),
            eng::CallFunc::create([self, holder, won] {
                holder->removeFromParent();
                self->onRewardLanded(self->getCellOfLevel(won), self->getItemOfLevel(won));
            })));
    });
    // Grows for 0.3 s, rises for 0.6 s and rests for 0.6 s, so the flight begins after 1.5 s. It
    // starts from the raised place, which is why the distance is measured inside fly.
    holder->runAction(eng::Sequence::create(
        eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1.f), 2.f),
        eng::EaseOut::create(eng::MoveBy::create(0.6f, eng::Vec2(0.f, kRiseHeight)), 2.f),
        eng::DelayTime::create(0.6f), fly));
}

// Gives the item its won look and starts the closing effects side by side. Cell and item may each
// be null; their effects are then left out and the show still ends.
void LevelHomeView::onRewardLanded(LevelHomeCell* cell, LevelItem* item) {
    rewardShow_ = RewardShow::Landed;
    if (item) {
        item->refreshUIByLevel(curLevel_, levelCount_);  // the won look
        item->showAppearFlower(true, true);
        if (dimLayer_) {
            auto* flash = eng::Sprite::create();
            flash->setName("flash");
            setLevelMapPicture(flash, "guanghuan.png");
            flash->setPosition(dimLayer_->convertToNodeSpace(item->getIconPtInWorld()));
            flash->setScale(0.5f);
            dimLayer_->addChild(flash);
            flash->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::ScaleTo::create(1.f, 2.f), eng::FadeOut::create(1.f)),
                eng::RemoveSelf::create()));
        }
    }
    // Of all themes, just this one fills the road to the next level as a bar.
    if (look_.theme == 4 && cell)
        fillRoadToNext(cell, curLevel_ - 1);
    if (look_.horizontal) {
        const int d = ActivityConfigMgr::getInstance()->getSpecialRewardIdex(activityId_, curLevel_ - 1);
        // updatePhase left this star dark while the show was pending; it now pops in from scale 0.
        if (eng::Node* star = getNodeByPath(numberText("table/star_%d", d))) {
            star->setVisible(true);
            star->setScale(0.f);
            star->runAction(eng::EaseOut::create(eng::ScaleTo::create(0.4f, 1.f), 2.f));
        }
    }
    if (!dimLayer_) {
        finishRewardShow();
        return;
    }
    eng::RefPtr<LevelHomeView> self(this);
    // The hold of 2.3 s leaves time for the flash (1 s), the star (0.4 s) and the road (1 s)
    // before the layer fades.
    dimLayer_->runAction(eng::Sequence::create(eng::DelayTime::create(kDimHold),
                                               eng::FadeOut::create(kDimFade),
                                               eng::CallFunc::create([self] { self->finishRewardShow(); })));
}

void LevelHomeView::fillRoadToNext(LevelHomeCell* cell, int level) {
    // The segment that leads on to the next level fills as a bar.
    const int next = level + 1;
    // The next level may be the first one of the following cell; its road then belongs to that
    // cell, not to the one the reward landed in.
    LevelHomeCell* nextCell = look_.cellIndexOf(next) == cell->getCellIndex() ? cell : getCellOfLevel(next);
    if (!nextCell || next > levelCount_)
        return;
    // The place within the cell, counted from 1 as getTargetProgress expects: next level 7 in a
    // cell that starts at 5 gives 3.
    const int index = next - look_.firstLevelOf(nextCell->getCellIndex()) + 1;
    eng::Node* segment = nextCell->getTargetProgress(index);
    if (!segment || !segment->getParent())
        return;
    auto* sprite = eng::Sprite::create();
    if (!setLevelMapPicture(sprite, "flower_n_road_6.png"))
        return;
    auto* bar = eng::ProgressTimer::create(sprite);
    if (!bar)
        return;
    bar->setName("road_fill");
    bar->setType(eng::ProgressTimer::Type::Bar);
    // Anchored at the left edge and changing in x alone, the bar fills from left to right along
    // its own axis; the segment's rotation then turns it along the road.
    bar->setMidpoint(eng::Vec2(0.f, 0.5f));
    bar->setBarChangeRate(eng::Vec2(1.f, 0.f));
    bar->setPosition(segment->getPosition());
    bar->setRotation(segment->getRotation());
    const float w = sprite->getContentSize().width;
    // Stretches the picture to the length of the segment: a segment 120 wide at scale 1 and a
    // picture 80 wide give 1.5. A width of 0 is left out to avoid the division.
    if (w > 0.f)
        bar->setScaleX(segment->getContentSize().width * segment->getScaleX() / w);
    bar->setPercentage(0.f);
    segment->getParent()->addChild(bar, segment->getLocalZOrder() + 1);
    // Kept so that finishRewardShow can take the bar off again.
    roadFill_ = bar;
    bar->runAction(eng::ProgressTo::create(1.f, 100.f));
}

// Ends the show from any stage, also when there was no item to fly to or no dim layer, so both
// pointers are tested and then cleared.
void LevelHomeView::finishRewardShow() {
    if (dimLayer_) {
        dimLayer_->removeFromParent();
        dimLayer_ = nullptr;
    }
    rewardShow_ = RewardShow::Done;
    // The reload shows the segment itself; the cell that held the bar may be reused elsewhere.
    if (roadFill_) {
        roadFill_->removeFromParent();
        roadFill_ = nullptr;
    }
    if (table_) {
        // The offset is saved and put back so that the map does not jump when its cells are
        // rebuilt.
        const float offset = table_->getContentOffset();
        table_->reloadData();
        table_->setContentOffset(offset);
    }
    // Needs rewardShow_ to be Done already: the level just won now counts in full, and its star
    // stays lit.
    updatePhase();
}
