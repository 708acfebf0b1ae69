/*
 * Shows how an activity level ended and sends the player on to the next level, a retry or the
 * level map. create stores the outcome, initData works out from it which level was played and
 * whether it is special or last, and initView then dresses the bound layout to match. The goal
 * area is built for either collected gems or a score, and the opener's callback runs after that,
 * so setGameData finds its labels in place. The diamond, the score labels and the bar may be null
 * when they could not be built, and the steps that use them check for that.
 */
#include "activity/ActivityOverDialog.h"

#include "activity/ActivityConfigInfo.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ProgressNode.h"
#include "app/SceneManager.h"
#include "data/GameData.h"
#include "data/NumberText.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogNames.h"
#include "engine/Armature.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/LocalText.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/UiHelpers.h"

namespace {
constexpr const char* kScoreDigits = "img/num_score.png";
constexpr const char* kCountFont = "img/level_finish.fnt";
constexpr const char* kLevelFont = "img/num_level_4.fnt";
// Distance between the centres of neighbouring entries in the collection goal's row.
constexpr float kEntryStep = 180.f;

// Asked before a frame is set by name, so a sheet without that frame leaves the sprite with the
// picture it already has.
bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name) != nullptr;
}

// A stretched frame of the sheet's picture, or of the picture file.
eng::NineSliceSprite* slicedFrame(const char* picture, const eng::Size& size) {
    eng::NineSliceSprite* frame = nullptr;
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::get().getSpriteFrameByName(picture))
        frame = eng::NineSliceSprite::createWithSpriteFrame(f);
    else
        frame = eng::NineSliceSprite::create(picture);
    // Null when neither source yields the picture; initScoreGoal then skips the frame together
    // with the label that would sit in it.
    if (!frame)
        return nullptr;
    // The outer 16 units on each side keep their shape, so only the middle stretches to the
    // preferred size.
    frame->setInsets(16.f, 16.f, 16.f, 16.f);
    frame->setPreferredSize(size);
    frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return frame;
}

// The digit picture is cut into 28 x 41 cells starting at '0'. A minus sign comes before '0' in
// the character set and has no cell, so a negative value is shown as 0.
eng::Label* numberLabel(int value) {
    eng::Label* label = eng::Label::createWithCharMap(kScoreDigits, 28, 41, '0');
    if (!label)
        return nullptr;
    label->setString(std::to_string(value < 0 ? 0 : value));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return label;
}
}  // namespace

ActivityOverDialog* ActivityOverDialog::create(bool isSuccess,
                                               std::function<void(ActivityOverDialog&)> onSetUp) {
    // Loaded before the dialog is made, so the data is there when placeDiamond creates the
    // armature from it.
    ResourceHandler::getInstance()->toloadArmature(kArmatureFile);
    ActivityOverDialog* d = eng::makeAutoreleased<ActivityOverDialog>();
    if (d) {
        // Both members are stored only after the object has been made, so code that runs during
        // its making must not read them; initData and initView do read them and have to run later.
        d->isSuccess_ = isSuccess;
        d->onSetUp_ = std::move(onSetUp);
    }
    return d;
}

bool ActivityOverDialog::init() {
    if (!BasicDialog::init())
        return false;
    setName(DialogNames::kActivityOver);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

// Turns target codes into gem picture numbers, one per code, so index i still matches counts[i]. A
// code whose last digit is above 4 supplies its tens digit; any other code repeats the number
// before it, or 0 if there was none. For example {15, 23, 36} gives {1, 1, 3}: 15 yields 1, 23
// ends in 3 and repeats that 1, and 36 yields 3.
std::vector<int> ActivityOverDialog::targetFileNums(const std::vector<int>& codes) {
    std::vector<int> out;
    int last = 0;
    for (int code : codes) {
        if (code % 10 > 4)
            last = (code / 10) % 10;
        out.push_back(last);
    }
    return out;
}

void ActivityOverDialog::initData() {
    GameData* data = GameData::getInstance();
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    activityId_ = mgr->getCurActivityId();
    // The top bar has already moved the player on to the next level when the level was won.
    shownLevel_ = data->getCurActivityLevel(0) - (isSuccess_ ? 1 : 0);
    // Both questions are about the level just played, not the one the player now stands on: after
    // winning level 5 the current level is already 6, and shownLevel_ is 5.
    special_ = mgr->isSpecialLevel(activityId_, shownLevel_);
    lastLevel_ = mgr->isMaxLevel(shownLevel_);
    if (!mgr->getActivityConfigInfo(shownLevel_)) {
        // Nothing to play after it: the result leads to the map, which shows the season finished.
        eng::logError(
            "ActivityOverDialog: level %d of activity %d has no definition; it counts as the last level",
            shownLevel_, activityId_);
        lastLevel_ = true;
    }
}

void ActivityOverDialog::initView() {
    BasicDialog::initView();  // the dim mask
    // Every node lookup below depends on the layout. Without it the callback at the end still
    // runs, and setGameData copes because its labels and bar are null.
    const bool bound = bindCsb(kLayout);
    if (!bound)
        eng::logError("ActivityOverDialog: no layout %s; the result shows no buttons", kLayout);
    if (bound) {
        if (eng::Node* panel = getNodeByPath("panel_bg"))
            panel->setContentSize(winSize_);
        adjustNodeWidthByScale(getNodeByPath("sp_bg"));
        // Comes before the win or lose look, since each of those starts a motion on the diamond.
        placeDiamond();
        if (isSuccess_)
            initWinLook();
        else
            initLoseLook();
        if (auto* desc = dynamic_cast<eng::ui::Text*>(getNodeByPath("lab_desc")))
            // A lost level is not "completed": it is named, and the restart button says the rest.
            desc->setString(fillLocalNumber(
                getLocalString(isSuccess_ ? "activity_level_done" : "activity_level"), shownLevel_));
        // A level without a definition, or of another type, leaves the goal area empty.
        if (const ActivityConfigInfo* info =
                ActivityConfigMgr::getInstance()->getActivityConfigInfo(shownLevel_)) {
            if (info->levelType == ActivityConfigInfo::kCollectLevel)
                initCollectionGoal(info->mapTargetTypes, info->mapTargetCounts);
            else if (info->levelType == ActivityConfigInfo::kScoreLevel)
                initScoreGoal();
        }
    }
    // The callback may close the dialog and drop its last reference, so one is held here until the
    // call has returned.
    if (onSetUp_) {
        eng::RefPtr<ActivityOverDialog> keep(this);
        onSetUp_(*this);
    }
}

// Hangs the diamond on the parent of the next button, 300 units above that parent's centre. If the
// button is missing or the armature cannot be made, diamond_ stays null and the result appears
// without it.
void ActivityOverDialog::placeDiamond() {
    eng::Node* next = getNodeByPath("btn_node/btn_next");
    eng::Node* parent = next ? next->getParent() : nullptr;
    if (!parent)
        return;
    diamond_ = eng::Armature::create(kArmature);
    if (!diamond_) {
        eng::logWarning("ActivityOverDialog: no armature %s; the result shows no diamond", kArmatureFile);
        return;
    }
    diamond_->setName(kDiamondName);
    const eng::Vec2 centre = perVecCenter(parent);
    diamond_->setPosition(centre.x, centre.y + 300.f);
    parent->addChild(diamond_, 5);
}

void ActivityOverDialog::initWinLook() {
    Audio::getInstance()->playEffect("audio/overNewRecord.mp3");
    if (auto* light = dynamic_cast<eng::Sprite*>(getNodeByPath("sp_light")))
        if (hasFrame("light_down_1.png"))
            light->setSpriteFrame("light_down_1.png");
    // A win offers only the next button: there is no way home from here and no look back at the
    // board.
    for (const char* n : {"btn_node/btn_home", "btn_node/sp_check"})
        if (eng::Node* node = getNodeByPath(n))
            node->setVisible(false);
    if (auto* next = dynamic_cast<eng::ui::Button*>(getNodeByPath("btn_node/btn_next"))) {
        next->loadTextures("btn_activity_next.png", "btn_activity_next_pressed.png", "");
        const eng::Vec2 mid(next->getContentSize().width / 2.f, next->getContentSize().height / 2.f);
        // After a special or last level the button does not lead straight to another level, so it
        // carries congratulations instead of a level number.
        if (lastLevel_ || special_) {
            eng::Sprite* congrats = createLanguageSprite("lable_congrats_");
            congrats->setPosition(mid);
            next->addChild(congrats, 1);
        } else {
            eng::Sprite* level = create_sprite("level.png");
            level->setPosition(mid.x - 24.f, mid.y);
            next->addChild(level, 1);
            if (eng::Label* number =
                    eng::Label::createWithBMFont(kLevelFont, std::to_string(shownLevel_ + 1))) {
                // The number is anchored at its left edge and starts 6 units past the right edge
                // of the "level" picture, so more digits grow to the right and never over the
                // picture. With mid.x at 150 and a picture 80 wide, the picture is centred at 126,
                // ends at 166, and the number starts at 172.
                number->setName(kNextLevelLabel);
                number->setAnchorPoint(eng::Vec2(0.f, 0.5f));
                number->setPosition(level->getPositionX() + level->getContentSize().width / 2.f + 6.f, mid.y);
                next->addChild(number, 1);
            }
        }
    }
    if (diamond_)
        diamond_->play(kWinMotion);
}

void ActivityOverDialog::initLoseLook() {
    Audio::getInstance()->playEffect("audio/challenge_failed.mp3");
    if (auto* light = dynamic_cast<eng::Sprite*>(getNodeByPath("sp_light")))
        if (hasFrame("light_down_2.png"))
            light->setSpriteFrame("light_down_2.png");
    // The opposite of the win look: the player may go home or hold the check sprite to see the
    // board.
    for (const char* n : {"btn_node/btn_home", "btn_node/sp_check"})
        if (eng::Node* node = getNodeByPath(n))
            node->setVisible(true);
    if (auto* next = dynamic_cast<eng::ui::Button*>(getNodeByPath("btn_node/btn_next"))) {
        next->loadTextures("btn_restart.png", "btn_restart_pressed.png", "");
        eng::Sprite* restart = createLanguageSprite("label_restart_");
        restart->setPosition(next->getContentSize().width / 2.f, next->getContentSize().height / 2.f);
        next->addChild(restart, 1);
    }
    if (auto* check = dynamic_cast<eng::ui::Widget*>(getNodeByPath("btn_node/sp_check"))) {
        check->setTouchEnabled(true);
        check->addTouchEventListener([this](eng::Ref*, eng::ui::TouchEventType type) { onCheckTouch(type); });
    }
    if (diamond_)
        diamond_->play(kLoseMotion);
}

void ActivityOverDialog::onCheckTouch(eng::ui::TouchEventType type) {
    // Held down, the dialog steps aside so the board can be looked at.
    switch (type) {
        case eng::ui::TouchEventType::Began:
            setVisible(false);
            break;
        case eng::ui::TouchEventType::Ended:
        // A touch that is cancelled must bring the dialog back as well, or it would stay hidden.
        case eng::ui::TouchEventType::Canceled:
            setVisible(true);
            break;
        default:
            break;
    }
}

void ActivityOverDialog::initCollectionGoal(const std::vector<int>& codes, const std::vector<int>& counts) {
    eng::Node* holder = getNodeByPath("target_node");
    if (!holder)
        return;
    const std::vector<int> files = targetFileNums(codes);
    const int n = static_cast<int>(files.size());
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    for (int i = 0; i < n; ++i) {
        const int f = files[static_cast<size_t>(i)];
        // Centres the row on the holder's origin whatever its length: three entries stand at -180,
        // 0 and 180, two at -90 and 90.
        const float x = (1 - n) * kEntryStep / 2.f + kEntryStep * static_cast<float>(i);
        eng::Sprite* shadow = create_sprite("cells/jewel_shadow.png");
        shadow->setPosition(x, 40.f);
        shadow->setScale(2.52f);
        shadow->setOpacity(100);
        holder->addChild(shadow);
        eng::Sprite* gem = create_sprite(numberText("cells/activity_cell/level_gem_%d.png", f));
        gem->setPosition(x, 40.f);
        gem->setScale(1.2f);
        holder->addChild(gem, 1);
        // The stored count is only the starting text; the opener can replace it through
        // setGameData.
        const int collected = store.getIntegerForKey(numberText("player_activity_target_%d", f).c_str(), 0);
        // A target without a matching count shows 0 as needed rather than reading past the end of
        // the list.
        const int needed = i < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(i)] : 0;
        eng::Label* label = eng::Label::createWithBMFont(kCountFont, numberText("%d/%d", collected, needed));
        if (!label)
            continue;
        label->setName(numberText("lab_target_%d", f));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(x, -30.f);
        label->setScale(1.2f);
        holder->addChild(label, 1);
        // Keyed by picture number, the same key setGameData and getTargetCountLabel look up.
        countLabels_[f] = label;
    }
}

void ActivityOverDialog::initScoreGoal() {
    eng::Node* holder = getNodeByPath("target_node");
    if (!holder)
        return;
    eng::NineSliceSprite* left = slicedFrame("activity_ui/level_top_di.png", eng::Size(232.f, 62.f));
    eng::NineSliceSprite* right = slicedFrame("activity_ui/level_top_di.png", eng::Size(224.f, 62.f));
    if (left) {
        // The left frame spans -246 to -14 and the right one 8 to 232, so they leave a gap of 22
        // between them.
        left->setPosition(-130.f, 50.f);
        holder->addChild(left);
        scoreLabel_ = numberLabel(0);
        if (scoreLabel_) {
            scoreLabel_->setName(kScoreLabel);
            // Positions are relative to the frame: 31 is half its height of 62, and the extra 20
            // moves the score right, away from the star that overlaps the frame's left end.
            scoreLabel_->setPosition(232.f / 2.f + 20.f, 31.f);
            left->addChild(scoreLabel_);
        }
    }
    if (right) {
        right->setPosition(120.f, 50.f);
        holder->addChild(right);
        targetLabel_ = numberLabel(0);
        if (targetLabel_) {
            targetLabel_->setName(kTargetLabel);
            targetLabel_->setPosition(224.f / 2.f, 31.f);
            right->addChild(targetLabel_);
        }
    }
    eng::Sprite* star = create_sprite("activity_ui/level_star.png");
    star->setPosition(-214.f, 50.f);
    star->setScale(0.75f);
    holder->addChild(star, 1);
    scoreBar_ = ProgressNode::create();
    if (scoreBar_) {
        scoreBar_->setName(kBarName);
        scoreBar_->setPosition(0.f, -30.f);
        // The bar builds its parts when it enters the scene, after the opener has filled the dialog.
        scoreBar_->setCreateCallback([this] { scoreBar_->setPercentage(barPercent_); });
        holder->addChild(scoreBar_);
    }
}

void ActivityOverDialog::setGameData(int score, int target) {
    if (scoreLabel_)
        scoreLabel_->setString(std::to_string(score < 0 ? 0 : score));
    if (targetLabel_)
        targetLabel_->setString(std::to_string(target < 0 ? 0 : target));
    // Kept in a member as well as passed on, because the bar's create callback reads it again once
    // the bar has built its parts.
    barPercent_ = percentOf(static_cast<float>(score), static_cast<float>(target));
    if (scoreBar_)
        scoreBar_->setPercentage(barPercent_);
}

// Walks the labels that were built, not the maps: a gem absent from a map counts as 0, and map
// entries without a label are ignored. With collected {2: 7} and needed {2: 10, 3: 5}, label 2
// reads "7/10" and label 3 reads "0/5".
void ActivityOverDialog::setGameData(const std::map<int, int>& collected, const std::map<int, int>& needed) {
    for (auto& [file, label] : countLabels_) {
        auto c = collected.find(file);
        auto n = needed.find(file);
        label->setString(
            numberText("%d/%d", c == collected.end() ? 0 : c->second, n == needed.end() ? 0 : n->second));
    }
}

// Null when the gem is not among this level's targets or its label could not be made.
eng::Label* ActivityOverDialog::getTargetCountLabel(int fileNum) const {
    auto it = countLabels_.find(fileNum);
    return it == countLabels_.end() ? nullptr : it->second;
}

void ActivityOverDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    if (node->getTag() == kTagNext)
        onBtnNextClicked();
    else if (node->getTag() == kTagHome)
        onBtnHomeClicked();
}

void ActivityOverDialog::onBtnNextClicked() {
    eng::RefPtr<ActivityOverDialog> keep(this);  // the switch removes the dialog
    SceneManager* sm = SceneManager::getInstance();
    // A lost level is played again, special or last: its reward is not earned and the season goes
    // on. Only a level that cannot be played (no definition) ends on the map either way.
    const bool undefined = !ActivityConfigMgr::getInstance()->getActivityConfigInfo(shownLevel_);
    // Tested before the last-level case, so a won level that is both special and last takes this
    // way. The special flag is set before the switch to the map.
    if (isSuccess_ && special_) {
        CPlatformDelegate::onPageStart("LevelHomeLayer");
        sm->setActivitySpecial(true);
        sm->gotoLevelHome(false);
    } else if ((isSuccess_ && lastLevel_) || undefined) {
        sm->gotoLevelHome(true);
    } else {
        // Only a retry is reported. The same call serves retry and next level because the game
        // screen plays the player's current level, which a win has already moved on and a loss has
        // not.
        if (!isSuccess_)
            CPlatformDelegate::doEventVauleInt("activity_level_restart", "game_in_level", shownLevel_);
        sm->gotoActivityGame();
    }
}

// Leads to the level map, not to the home screen.
void ActivityOverDialog::onBtnHomeClicked() {
    eng::RefPtr<ActivityOverDialog> keep(this);
    SceneManager::getInstance()->gotoLevelHome(true);
}
