/*
 * Switches full-screen layers on one retained main scene. changeScene records the target type,
 * then calls enterNextScene directly or hands it to the loading view as a callback. enterNextScene
 * moves the type history on, empties the main scene, has createScene run the builder registered
 * for the target, and puts the shared touch node back. Two other entry points take a ready-made
 * layer and skip both the builders and the loading view. The builder table lives outside the
 * singleton, so it can be filled before the manager exists and outlasts destroyInstance.
 */
#include "app/SceneManager.h"

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/MainScene.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/InputListener.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "ui/Base/LoadingView.h"

namespace {
SceneManager* g_instance = nullptr;

std::map<eSceneType, SceneManager::ScreenBuilder>& builders() {
    static std::map<eSceneType, SceneManager::ScreenBuilder> table;
    return table;
}
}  // namespace

// g_instance is set once the constructor has returned, so nothing the constructor calls may come
// back here: it would find null and start a second manager.
SceneManager* SceneManager::getInstance() {
    if (!g_instance)
        g_instance = new SceneManager();
    return g_instance;
}

void SceneManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void SceneManager::registerScreen(eSceneType type, ScreenBuilder builder) {
    builders()[type] = std::move(builder);
}

void SceneManager::clearScreenBuilders() {
    builders().clear();
}

void SceneManager::unregisterScreen(eSceneType type) {
    builders().erase(type);
}

// Looks for the key alone: a type registered with an empty function counts as having a builder
// here, while createScene still builds nothing for it.
bool SceneManager::hasScreenBuilder(eSceneType type) {
    return builders().count(type) != 0;
}

SceneManager::SceneManager() {
    mainScene_ = MainScene::create();
    mainScene_->retain();
    eng::Director::getInstance()->runWithScene(mainScene_);
    loadingView_ = LoadingView::create();
    if (loadingView_)
        loadingView_->retain();
}

SceneManager::~SceneManager() {
    if (loadingView_)
        loadingView_->release();
    if (mainScene_)
        mainScene_->release();
    if (globalTouchNode_)
        globalTouchNode_->release();
}

namespace {
const std::map<std::string, eSceneType>& sceneNames() {
    static const std::map<std::string, eSceneType> names = {
        {"SplashLayer", SCENE_SPLASH},
        {"HomeLayer", SCENE_HOME},
        {"GameLayer", SCENE_GAME},
        {"ChallengeLayer", SCENE_CHALLENGE},
        {"NewGameOverLayer", SCENE_GAME_OVER},
        {"LevelHomeLayer", SCENE_LEVEL_HOME},
        {"ActivityGameLayer", SCENE_ACTIVITY_GAME},
    };
    return names;
}
}  // namespace

eSceneType SceneManager::typeForName(const std::string& name) {
    auto it = sceneNames().find(name);
    return it == sceneNames().end() ? SCENE_NONE : it->second;
}

void SceneManager::replaceScene(const char* name) {
    changeScene(typeForName(name ? name : ""), true);
}

// From game over, the game is entered directly but home goes through the loading view; splash and
// the cup display bypass it in both directions.
bool SceneManager::entersDirectly(eSceneType current, eSceneType target) {
    return target == SCENE_SPLASH || target == SCENE_GAME_OVER || current == SCENE_SPLASH ||
           current == SCENE_CUP_DISPLAY || target == SCENE_CUP_DISPLAY ||
           (current == SCENE_GAME_OVER && target == SCENE_GAME);
}

void SceneManager::changeScene(eSceneType type, bool withLoading) {
    // Set before either route, because enterNextScene takes no argument and reads the target from
    // here, possibly after this call has returned.
    targetType_ = type;
    if (entersDirectly(currentType_, type) || !loadingView_) {
        enterNextScene();
        return;
    }
    auto callback = [this](eng::Ref*) { enterNextScene(); };
    if (withLoading) {
        loadingView_->doLoadAnim();
        loadingView_->enter(targetType_, callback);
        mainScene_->addChild(loadingView_, kLoadingZOrder);
    } else {
        // Added before the view starts: enterNextScene empties the main scene, so if the callback
        // ran inside enterImmediately, adding the view afterwards would leave it over the new
        // screen.
        mainScene_->addChild(loadingView_, kLoadingZOrder);
        loadingView_->enterImmediately(targetType_, callback);
    }
}

// Remembers one step: after home then game it returns to home, and that switch makes the game the
// previous screen, so a second call goes to the game again.
void SceneManager::goBack() {
    changeScene(previousType_ == SCENE_NONE ? SCENE_HOME : previousType_, true);
}

void SceneManager::enterNextScene() {
    previousType_ = currentType_;
    currentType_ = targetType_;
    // Takes off the old screen, the loading view and the touch node together; the last two survive
    // through the manager's own references.
    mainScene_->removeAllChildren();
    if (eng::Layer* layer = createScene())
        mainScene_->addChild(layer);
    bindGlobalTouchListener(mainScene_);
}

// Adds the layer over whatever the main scene already holds; enterNextSingleSceneImmediately is
// the variant that empties it first. A null layer changes nothing, not even the types.
void SceneManager::enterNextSceneImmediately(eSceneType type, eng::Layer* layer) {
    if (!layer)
        return;
    currentLayer_ = layer;
    targetType_ = type;
    previousType_ = currentType_;
    currentType_ = type;
    mainScene_->addChild(layer);
    bindGlobalTouchListener(mainScene_);
}

void SceneManager::enterNextSingleSceneImmediately(eSceneType type, eng::Layer* layer) {
    if (!layer)
        return;
    eng::RefPtr<eng::Layer> keep(layer);  // the clear below must not free a layer already in the scene
    currentLayer_ = layer;
    targetType_ = type;
    previousType_ = currentType_;
    currentType_ = type;
    mainScene_->removeAllChildren();
    mainScene_->addChild(layer);
    bindGlobalTouchListener(mainScene_);
}

eng::Layer* SceneManager::createScene() {
    // Dropped first, so a type without a builder leaves no stale screen behind for
    // getCurrentLayer.
    currentLayer_ = nullptr;
    auto it = builders().find(targetType_);
    if (it == builders().end() || !it->second)
        return nullptr;
    currentLayer_ = it->second();
    // A screen is named by its scene name ("GameLayer"), so scripts and tests can find it.
    for (const auto& [name, type] : sceneNames())
        if (type == targetType_ && currentLayer_ && currentLayer_->getName().empty())
            currentLayer_->setName(name);
    if (targetType_ == SCENE_LEVEL_HOME)
        activitySpecial_ = false;  // consumed by this creation
    return currentLayer_.get();
}

void SceneManager::bindGlobalTouchListener(eng::Node* scene) {
    if (!scene)
        return;
    if (!globalTouchNode_) {
        globalTouchNode_ = eng::Node::create();
        globalTouchNode_->retain();
    }
    // Moving the node re-enters it; its listener is attached anew each time it joins a scene, since
    // a clear of the main scene cleans it up (and drops listeners) along with the screens.
    if (globalTouchNode_->getParent())
        globalTouchNode_->removeFromParentAndCleanup(true);
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](eng::Touch*, eng::InputEvent*) {
        GameNotify::post(GameEvents::kStopLight);
        GameData::getInstance()->setIsGlobalTouching(true);
        GameNotify::post(GameEvents::kTouchBegin);
        return true;
    };
    auto ended = [](eng::Touch*, eng::InputEvent*) {
        GameNotify::post(GameEvents::kStartOutTimer);
        GameData::getInstance()->setIsGlobalTouching(false);
    };
    listener->onTouchEnded = ended;
    // A cancelled touch ends the same way as a lifted one; without this the global-touching flag
    // would stay set.
    listener->onTouchCancelled = ended;
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(listener, globalTouchNode_);
    scene->addChild(globalTouchNode_, kGlobalTouchZOrder);
}

eng::Layer* SceneManager::getCurrentLayer() const {
    eng::Layer* layer = currentLayer_.get();
    return layer && layer->getParent() == mainScene_ ? layer : nullptr;
}

void SceneManager::exitSystem() {
    eng::Director::getInstance()->end();
}
