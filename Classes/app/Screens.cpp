#include "app/Screens.h"

#include "app/SceneManager.h"
#include "dialogs/DialogNames.h"
#include "dialogs/QuitGameDialog.h"
#include "dialogs/RestartDialog.h"
#include "dialogs/TipsDialog.h"
#include "game/GameLayer.h"
#include "game/NewGameOverLayer.h"
#include "home/HomeView.h"
#include "home/consent/TermsAcceptDialog.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/SplashLayer.h"

namespace {
void provide(eSceneType type, SceneManager::ScreenBuilder builder) {
    if (!SceneManager::hasScreenBuilder(type))
        SceneManager::registerScreen(type, std::move(builder));
}

void provideDialog(const char* name, DialogFactory::Builder builder) {
    if (!DialogFactory::hasDialog(name))
        DialogFactory::registerDialog(name, std::move(builder));
}
}  // namespace

void registerGameScreens() {
    provide(SCENE_SPLASH, [] { return static_cast<eng::Layer*>(SplashLayer::create()); });
    provide(SCENE_HOME, [] { return static_cast<eng::Layer*>(HomeView::create()); });
    provide(SCENE_GAME, [] { return static_cast<eng::Layer*>(GameLayer::create()); });
    provide(SCENE_GAME_OVER, [] { return static_cast<eng::Layer*>(NewGameOverLayer::create()); });
}

void registerGameDialogs() {
    provideDialog(DialogNames::kTips, [] { return static_cast<BasicDialog*>(TipsDialog::create()); });
    provideDialog(DialogNames::kQuit, [] { return static_cast<BasicDialog*>(QuitGameDialog::create()); });
    provideDialog(DialogNames::kRestart, [] { return static_cast<BasicDialog*>(RestartDialog::create()); });
    provideDialog(DialogNames::kTerms, [] { return static_cast<BasicDialog*>(TermsAcceptDialog::create()); });
}
