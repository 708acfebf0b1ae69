/*
 * Takes the player from one screen to the next: the other layers of the running scene go, asset
 * lists are unloaded, the target's list is loaded, and the caller's callback runs. enter() spreads
 * these steps over timers and loads one entry at a time, each completion starting the next;
 * enterImmediately() does them in one call. Both begin in beginSwitch(), which raises
 * switchSerial_; timers and load completions carry the value they started with and do nothing once
 * it differs. The dots run on their own timer and do not measure progress.
 */
#include "ui/Base/LoadingView.h"

#include "app/AssetCatalogue.h"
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
}  // namespace

LoadingView* LoadingView::create() {
    return eng::makeAutoreleased<LoadingView>();
}

const ResList& LoadingView::listFor(int type) {
    return AssetCatalogue::loadingList(type);
}

const ResList& LoadingView::sharedDialogPictures() {
    return AssetCatalogue::sharedDialogPictures();
}

// Each listed target gets the other five of the types 2, 3, 4, 5, 8 and 9 and never itself, so a
// switch does not unload the list it is about to load. For other types unloadList() is not called
// at all, and the shared dialog pictures stay loaded too.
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
        // Five dots, 100 apart and centred: k = 0 is offset by -200, k = 2 by 0 and k = 4 by +200.
        dot->setPosition(size.width / 2 - 200 + 100 * k, size.height * 0.3f);
        addChild(dot);
        points_.push_back(dot);
    }
    return true;
}

void LoadingView::onEnter() {
    eng::Layer::onEnter();
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    // A repeated onEnter() replaces the old guard, so this view keeps at most one listener
    // registered.
    if (backKeyGuard_)
        input.removeKeyListener(backKeyGuard_.get());
    backKeyGuard_ = eng::KeyListener::create();
    // Added after the screen's own listener, so it is asked first (newest first).
    backKeyGuard_->onKeyPressed = [this](eng::KeyCode code, eng::InputEvent* event) {
        // Only a visible cover takes the key; enterImmediately() hides the view, and the key then
        // passes on.
        if (code == eng::KeyCode::Back && isVisible())
            event->stopPropagation();
    };
    input.addKeyListener(backKeyGuard_.get(), this);
}

void LoadingView::onExit() {
    if (backKeyGuard_) {
        eng::Director::getInstance()->getInputDispatcher().removeKeyListener(backKeyGuard_.get());
        backKeyGuard_ = nullptr;
    }
    eng::Layer::onExit();
}

void LoadingView::setPointLit(int index, bool lit) {
    if (index < 0 || index >= kPointCount)
        return;
    // The flag is written even when the frame was not found, so isPointLit() follows the animation
    // with or without pictures.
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
    // pointIndex_ is the number of dots lit so far. Ticks 1 to 5 light dots 0 to 4, and tick 6
    // finds 5 and clears the row, so one round takes 0.6 s.
    if (pointIndex_ == kPointCount) {
        pointIndex_ = 0;
        for (int k = 0; k < kPointCount; ++k) setPointLit(k, false);
    } else {
        setPointLit(pointIndex_, true);
        ++pointIndex_;
    }
}

void LoadingView::beginSwitch(eSceneType type, EnterCallback callback) {
    // Steps still waiting from an earlier switch hold the old number and give up when they run.
    ++switchSerial_;
    loadIndex_ = -1;
    isDialogResUnloaded_ = false;
    sceneType_ = type;
    // A daily challenge is requested as SCENE_GAME but gets its own type here, which the asset
    // lists and getSceneType() then use.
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
    // Called through a copy: a callback that starts another switch makes beginSwitch() overwrite
    // enterCallback_ while this one is still running.
    EnterCallback cb = enterCallback_;
    if (cb)
        cb(this);
}

void LoadingView::removeOtherLayers() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    // Gathered first and removed afterwards, because removing a child changes the list the loop is
    // walking. Children that are not layers stay in the scene, as does this view.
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
    // The shared pictures go with the first list of a switch only: for target 2 they are unloaded
    // after list 3 and skipped for 8, 5, 4 and 9. beginSwitch() clears the flag.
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
    // -1 means not started. With three entries the first three calls load 0, 1 and 2, and the
    // fourth reaches 3 and finishes.
    loadIndex_ = loadIndex_ < 0 ? 0 : loadIndex_ + 1;
    if (loadIndex_ >= static_cast<int>(list.size())) {
        finish();
        return;
    }
    const ResInfo& info = list[static_cast<size_t>(loadIndex_)];
    unsigned serial = switchSerial_;
    // The completion holds a reference, so the view stays alive until the load is done even if it
    // has left the scene by then.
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
    // A new switch can begin during the 0.1 s wait, so the serial is checked once more before the
    // callback runs.
    unsigned serial = switchSerial_;
    scheduleOnce(
        [this, serial](float) {
            if (serial != switchSerial_)
                return;
            EnterCallback cb = enterCallback_;
            // The callback may take this view out of the scene; the reference keeps it alive until
            // the call returns.
            eng::RefPtr<LoadingView> keep(this);
            if (cb)
                cb(this);
        },
        kHideDelay, "load_delay_hide");
}
