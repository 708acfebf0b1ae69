#include "app/Screens.h"

#include "app/SceneManager.h"
#include "game/GameLayer.h"
#include "game/NewGameOverLayer.h"
#include "home/HomeView.h"
#include "ui/Base/SplashLayer.h"

namespace {
void provide(eSceneType type, SceneManager::ScreenBuilder builder) {
    if (!SceneManager::hasScreenBuilder(type))
        SceneManager::registerScreen(type, std::move(builder));
}
}  // namespace

void registerGameScreens() {
    provide(SCENE_SPLASH, [] { return static_cast<eng::Layer*>(SplashLayer::create()); });
    provide(SCENE_HOME, [] { return static_cast<eng::Layer*>(HomeView::create()); });
    provide(SCENE_GAME, [] { return static_cast<eng::Layer*>(GameLayer::create()); });
    provide(SCENE_GAME_OVER, [] { return static_cast<eng::Layer*>(NewGameOverLayer::create()); });
}
