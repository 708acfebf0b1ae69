#include "ui/Base/LoadingView.h"

#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/Base/ScreenBackground.h"

namespace {
// Step times of a visible switch, from the call of enter().
constexpr float kRemoveDelay = 0.15f;
constexpr float kReleaseDelay = 0.01f;
constexpr float kLoadDelay = 0.2f;
constexpr float kHideDelay = 0.1f;
constexpr float kPointStep = 0.1f;

const ResList kEmpty;

ResList gameSheets() {
    return {{1, "plist/new_ui_2.plist"},
            {1, "plist/new_ui_1.plist"},
            {1, "plist/new_ui.plist"},
            {1, "plist/revive.plist"}};
}
}  // namespace

LoadingView* LoadingView::create() {
    return eng::makeAutoreleased<LoadingView>();
}

const ResList& LoadingView::listFor(int type) {
    static const std::map<int, ResList> lists = [] {
        std::map<int, ResList> m;
        m[SCENE_HOME] = {{1, "plist/new_home.plist"}};
        ResList game = gameSheets();
        game.insert(game.end(), {{3, "ani/starsblast/starsblast.ExportJson"},
                                 {1, "ani/starsblast/starsblast0.plist"},
                                 {0, "img/board/board.png"},
                                 {0, "img/board/top_bg.png"},
                                 {0, "img/board/touch_bg.png"},
                                 {3, "ani/rotate_add/Starslight.ExportJson"},
                                 {1, "ani/rotate_add/Starslight0.plist"}});
        m[SCENE_GAME] = game;
        ResList challengeGame = gameSheets();
        challengeGame.insert(challengeGame.end(), {{1, "plist/new_challenge_over.plist"},
                                                   {3, "ani/starsblast/starsblast.ExportJson"},
                                                   {1, "ani/starsblast/starsblast0.plist"},
                                                   {3, "ani/rewardvideo/anim_rotatedemo.ExportJson"},
                                                   {1, "ani/rewardvideo/anim_rotatedemo0.plist"},
                                                   {0, "img/board/board.png"},
                                                   {0, "img/board/top_bg.png"},
                                                   {0, "img/board/touch_bg.png"},
                                                   {3, "ani/rotate_add/Starslight.ExportJson"},
                                                   {1, "ani/rotate_add/Starslight0.plist"}});
        m[SCENE_CHALLENGE_GAME] = challengeGame;
        m[SCENE_CHALLENGE] = {{0, "img/challenge_view_bg.png"}, {0, "img/challenge_board_bg.png"},
                              {0, "img/challenge_bg.jpg"},      {1, "plist/new_challenge.plist"},
                              {1, "plist/cup.plist"},           {1, "plist/cup2021.plist"},
                              {1, "plist/cup2022.plist"},       {1, "plist/cup2023.plist"}};
        m[SCENE_LEVEL_HOME] = {{0, "img/activity_bg.jpg"},       {0, "img/num_activity_off.png"},
                               {0, "img/num_activity_on.png"},   {0, "ani/activity/skeleton.png"},
                               {1, "img/activity_common.plist"}, {1, "img/activity_home_5.plist"}};
        ResList activity = {{1, "plist/level_start_end.plist"}};
        activity.insert(activity.end(), game.begin(), game.end());
        m[SCENE_ACTIVITY_GAME] = activity;
        return m;
    }();
    auto it = lists.find(type);
    return it == lists.end() ? kEmpty : it->second;
}

const ResList& LoadingView::sharedDialogPictures() {
    static const ResList list = {{0, "img/bg_dialog.png"},
                                 {0, "img/bg_dialog_small.png"},
                                 {0, "img/rewardBg.png"},
                                 {0, "img/revive_flash.png"},
                                 {0, "img/bg_dialog_flag.png"}};
    return list;
}

std::vector<int> LoadingView::unloadOrderFor(int type) {
    switch (type) {
        case 2:
            return {3, 8, 5, 4, 9};
        case 3:
            return {2, 8, 5, 4, 9};
        case 4:
            return {2, 8, 5, 3, 9};
        case 5:
            return {2, 8, 3, 4, 9};
        case 8:
            return {2, 3, 5, 4, 9};
        case 9:
            return {3, 8, 2, 5, 4};
        default:
            return {};
    }
}

bool LoadingView::init() {
    if (!eng::Layer::init())
        return false;
    ResourceHandler* res = ResourceHandler::getInstance();
    res->toloadPlist("plist/loading.plist");
    res->toloadImage("img/bg_game.jpg");
    eng::Size size = getContentSize();

    addScreenBackground(this, size, 10);
    auto& frames = eng::SpriteFrameCache::get();
    eng::Sprite* logo = eng::Sprite::createWithSpriteFrameName("img/load/logo.png");
    logo->setPosition(size.width * 0.5f, size.height * 0.6375f);
    addChild(logo);

    pointLight_ = frames.getSpriteFrameByName("img/load/load_point.png");
    pointGrey_ = frames.getSpriteFrameByName("img/load/load_point_grey.png");
    for (int k = 0; k < kPointCount; ++k) {
        eng::Sprite* dot = pointGrey_
                               ? eng::Sprite::createWithSpriteFrame(pointGrey_.get())
                               : eng::Sprite::createWithSpriteFrameName("img/load/load_point_grey.png");
        dot->setPosition(size.width / 2 - 200 + 100 * k, size.height * 0.3f);
        addChild(dot);
        points_.push_back(dot);
    }
    return true;
}

void LoadingView::setPointLit(int index, bool lit) {
    if (index < 0 || index >= kPointCount)
        return;
    pointLit_[static_cast<size_t>(index)] = lit;
    eng::SpriteFrame* frame = lit ? pointLight_.get() : pointGrey_.get();
    if (frame)
        points_[static_cast<size_t>(index)]->setSpriteFrame(frame);
}

void LoadingView::doLoadAnim() {
    pointIndex_ = 0;
    for (int k = 0; k < kPointCount; ++k) setPointLit(k, false);
    stopAllActions();
    schedule([this](float) { stepPoints(); }, kPointStep, "load_points");
}

void LoadingView::stepPoints() {
    if (pointIndex_ == kPointCount) {
        pointIndex_ = 0;
        for (int k = 0; k < kPointCount; ++k) setPointLit(k, false);
    } else {
        setPointLit(pointIndex_, true);
        ++pointIndex_;
    }
}

void LoadingView::beginSwitch(eSceneType type, EnterCallback callback) {
    ++switchSerial_;
    loadIndex_ = -1;
    isDialogResUnloaded_ = false;
    sceneType_ = type;
    if (type == SCENE_GAME && GameData::getInstance()->getGameMode() == GameMode::DailyChallenge)
        sceneType_ = SCENE_CHALLENGE_GAME;
    enterCallback_ = std::move(callback);
}

void LoadingView::enter(eSceneType type, EnterCallback callback) {
    beginSwitch(type, std::move(callback));
    setVisible(true);
    resume();
    unsigned serial = switchSerial_;
    // The whole chain is timed from here: remove at 0.15 s, release at 0.16 s, load at 0.36 s.
    scheduleOnce(
        [this, serial](float) {
            if (serial != switchSerial_)
                return;
            removeOtherLayers();
            scheduleOnce(
                [this, serial](float) {
                    if (serial != switchSerial_)
                        return;
                    releaseResources();
                    scheduleOnce(
                        [this, serial](float) {
                            if (serial == switchSerial_)
                                loadNext();
                        },
                        kLoadDelay, "load_start");
                },
                kReleaseDelay, "load_release");
        },
        kRemoveDelay, "load_remove");
}

void LoadingView::enterImmediately(eSceneType type, EnterCallback callback) {
    beginSwitch(type, std::move(callback));
    setVisible(false);
    resume();
    removeOtherLayers();
    releaseResources();
    ResourceHandler* res = ResourceHandler::getInstance();
    for (const ResInfo& info : listFor(sceneType_)) {
        switch (info.type) {
            case ResInfo::kPicture:
                res->toloadImage(info.path);
                break;
            case ResInfo::kSheet:
                res->toloadPlist(info.path);
                break;
            case ResInfo::kArmature:
                res->toloadArmature(info.path);
                break;
            default:
                break;
        }
    }
    EnterCallback cb = enterCallback_;
    if (cb)
        cb(this);
}

void LoadingView::removeOtherLayers() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    std::vector<eng::Node*> doomed;
    for (eng::Node* child : scene->getChildren())
        if (child != this && dynamic_cast<eng::Layer*>(child))
            doomed.push_back(child);
    for (eng::Node* n : doomed) n->removeFromParent();
}

void LoadingView::releaseResources() {
    for (int type : unloadOrderFor(sceneType_)) unloadList(type);
}

void LoadingView::unloadList(int type) {
    ResourceHandler* res = ResourceHandler::getInstance();
    auto unloadOne = [res](const ResInfo& info) {
        switch (info.type) {
            case ResInfo::kArmature:
                res->unloadArmature(info.path);
                break;
            case ResInfo::kSheet:
                res->unloadPlist(info.path);
                break;
            case ResInfo::kPicture:
                res->unloadImage(info.path);
                break;
            default:
                break;
        }
    };
    for (const ResInfo& info : listFor(type)) unloadOne(info);
    if (!isDialogResUnloaded_) {
        for (const ResInfo& info : sharedDialogPictures()) unloadOne(info);
        isDialogResUnloaded_ = true;
    }
}

void LoadingView::loadNext() {
    const ResList& list = listFor(sceneType_);
    if (list.empty()) {
        finish();
        return;
    }
    loadIndex_ = loadIndex_ < 0 ? 0 : loadIndex_ + 1;
    if (loadIndex_ >= static_cast<int>(list.size())) {
        finish();
        return;
    }
    const ResInfo& info = list[static_cast<size_t>(loadIndex_)];
    unsigned serial = switchSerial_;
    eng::RefPtr<LoadingView> self(this);
    auto next = [self, serial]() {
        if (serial == self->switchSerial_)
            self->loadNext();
    };
    ResourceHandler* res = ResourceHandler::getInstance();
    switch (info.type) {
        case ResInfo::kPicture:
            res->toloadImageAsync(info.path, next);
            break;
        case ResInfo::kSheet:
            res->toloadPlistAsync(info.path, next);
            break;
        case ResInfo::kArmature:
            res->toloadArmatureAsync(info.path, next);
            break;
        default:
            eng::logWarning("LoadingView: entry %s of type %d stops the chain", info.path.c_str(), info.type);
            break;
    }
}

void LoadingView::finish() {
    unsigned serial = switchSerial_;
    scheduleOnce(
        [this, serial](float) {
            if (serial != switchSerial_)
                return;
            EnterCallback cb = enterCallback_;
            eng::RefPtr<LoadingView> keep(this);
            if (cb)
                cb(this);
        },
        kHideDelay, "load_delay_hide");
}
