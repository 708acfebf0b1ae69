#pragma once
// Which screen is showing. Every screen is a full-screen layer inside the one MainScene; a switch
// goes through the loading view (which drops the old screen's assets and loads the new ones) unless
// the switching rule says to enter directly.

#include <functional>
#include <map>
#include <string>

#include "app/SceneType.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace eng {
class Layer;
class Node;
class Ref;
}  // namespace eng
class LoadingView;
class MainScene;

class SceneManager {
public:
    // Builds the layer of one screen type; null when it cannot be built.
    using ScreenBuilder = std::function<eng::Layer*()>;

    static SceneManager* getInstance();
    // Drops the singleton (tests only; the game keeps it for the whole run).
    static void destroyInstance();

    // Screens register how they are built; a type without a builder builds nothing.
    static void registerScreen(eSceneType type, ScreenBuilder builder);
    static void clearScreenBuilders();
    // Forgets one type's builder (tests of a build without that screen).
    static void unregisterScreen(eSceneType type);
    static bool hasScreenBuilder(eSceneType type);

    void initData() {}
    void replaceScene(const char* name);
    void changeScene(eSceneType type, bool withLoading);
    void gotoHome() { changeScene(SCENE_HOME, true); }
    void gotoGame() { changeScene(SCENE_GAME, true); }
    void gotoChallenge(bool withLoading) { changeScene(SCENE_CHALLENGE, withLoading); }
    void gotoLevelHome(bool withLoading) { changeScene(SCENE_LEVEL_HOME, withLoading); }
    void gotoActivityGame() { changeScene(SCENE_ACTIVITY_GAME, true); }
    void gotoCupDisplay() { changeScene(SCENE_CUP_DISPLAY, true); }
    void goBack();
    void setActivitySpecial(bool on) { activitySpecial_ = on; }
    bool getActivitySpecial() const { return activitySpecial_; }

    void enterNextScene();
    void enterNextSceneImmediately(eSceneType type, eng::Layer* layer);
    void enterNextSingleSceneImmediately(eSceneType type, eng::Layer* layer);
    eng::Layer* createScene();
    void bindGlobalTouchListener(eng::Node* scene);
    void exitSystem();

    // The screen built last, while it is still on the main scene; null once the loading view has
    // taken it away during a switch.
    eng::Layer* getCurrentLayer() const;
    eSceneType getTargetType() const { return targetType_; }
    eSceneType getCurrentType() const { return currentType_; }
    eSceneType getPreviousType() const { return previousType_; }
    MainScene* getMainScene() const { return mainScene_; }
    LoadingView* getLoadingView() const { return loadingView_; }
    eng::Node* getGlobalTouchNode() const { return globalTouchNode_; }

    // Maps a screen name to its type; names not in the table give SCENE_NONE.
    static eSceneType typeForName(const std::string& name);

    static constexpr int kLoadingZOrder = 10000;
    static constexpr int kGlobalTouchZOrder = 10000;

private:
    SceneManager();
    ~SceneManager();
    static bool entersDirectly(eSceneType current, eSceneType target);

    LoadingView* loadingView_ = nullptr;  // retained
    MainScene* mainScene_ = nullptr;      // retained
    eSceneType targetType_ = SCENE_NONE;
    eSceneType currentType_ = SCENE_NONE;
    eSceneType previousType_ = SCENE_NONE;
    // The main scene owns the screens; this reference only keeps the pointer safe to ask about
    // after the loading view removed the screen, until the next screen replaces it.
    eng::RefPtr<eng::Layer> currentLayer_;
    eng::Node* globalTouchNode_ = nullptr;  // retained
    bool activitySpecial_ = false;
};
