/*
 * Fills the scene manager's and the dialog factory's tables with the game's own builders. Both
 * register functions go through small helpers that skip an entry already taken, so calling them
 * again replaces nothing. The registered functions run when a screen or dialog is asked for, not
 * here. Dialogs that depend on their opener receive an untyped pointer, which the functions in the
 * anonymous namespace turn into a choice of dialog or an argument.
 */
#include "app/Screens.h"

#include "activity/ActivityDialogParams.h"
#include "activity/ActivityEnterView.h"
#include "activity/ActivityGameLayer.h"
#include "activity/ActivityOverDialog.h"
#include "activity/ActivityTipView.h"
#include "activity/CollectionDisplayDialog.h"
#include "activity/LevelHomeView.h"
#include "app/SceneManager.h"
#include "challenge/ChallengeView.h"
#include "challenge/CupDisplayDialog.h"
#include "challenge/OverChallengeView.h"
#include "dialogs/DialogNames.h"
#include "dialogs/MagnetAdsDialog.h"
#include "dialogs/QuitGameDialog.h"
#include "dialogs/RestartDialog.h"
#include "dialogs/ReviveDialog.h"
#include "dialogs/RewardDialog.h"
#include "dialogs/RotateAdsDialog.h"
#include "dialogs/TipsDialog.h"
#include "dialogs/VideoOfferParams.h"
#include "game/GameLayer.h"
#include "game/NewGameOverLayer.h"
#include "home/HomeView.h"
#include "home/consent/TermsAcceptDialog.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/SplashLayer.h"

namespace {
// The check runs at registration, so an override has to be in place by then, or be set later with
// registerScreen, which overwrites.
void provide(eSceneType type, SceneManager::ScreenBuilder builder) {
    if (!SceneManager::hasScreenBuilder(type))
        SceneManager::registerScreen(type, std::move(builder));
}

void provideDialog(const char* name, DialogFactory::Builder builder) {
    if (!DialogFactory::hasDialog(name))
        DialogFactory::registerDialog(name, std::move(builder));
}

// The same rule for builders that take the opener's params pointer; the builder's type picks the
// overload.
void provideDialog(const char* name, DialogFactory::ParamsBuilder builder) {
    if (!DialogFactory::hasDialog(name))
        DialogFactory::registerDialog(name, std::move(builder));
}

// The activity's result and preview are opened by name with their params (ActivityDialogParams.h);
// without them, a lost level's result and no season's preview.
BasicDialog* activityOverFor(void* params) {
    // The cast is unchecked, so whoever opens this dialog must pass an ActivityOverParams or null;
    // a pointer to another struct would be read as if it were one.
    const auto* p = static_cast<const ActivityOverParams*>(params);
    return ActivityOverDialog::create(p && p->isSuccess);
}

BasicDialog* activityEnterFor(void* params) {
    const auto* p = static_cast<const ActivityEnterParams*>(params);
    return ActivityEnterView::create(p ? p->activityId : 0);
}

// The one video-offer name opens the offer of the item it is opened for.
BasicDialog* videoOfferFor(void* params) {
    const auto* offer = static_cast<const VideoOfferParams*>(params);
    // Anything but an explicit Magnet, null included, falls through to the rotate offer.
    if (offer && offer->item == VideoOfferParams::Item::Magnet)
        return MagnetAdsDialog::create();
    return RotateAdsDialog::create();
}
}  // namespace

void registerGameScreens() {
    provide(SCENE_SPLASH, [] { return static_cast<eng::Layer*>(SplashLayer::create()); });
    provide(SCENE_HOME, [] { return static_cast<eng::Layer*>(HomeView::create()); });
    provide(SCENE_GAME, [] { return static_cast<eng::Layer*>(GameLayer::create()); });
    provide(SCENE_GAME_OVER, [] { return static_cast<eng::Layer*>(NewGameOverLayer::create()); });
    // The flag is set before the scene manager adds the view. A failed create is passed on as
    // null, which enterNextScene takes as no layer to add.
    provide(SCENE_CHALLENGE, [] {
        ChallengeView* v = ChallengeView::create();
        if (v)
            v->setAutoNextValidTaskId(true);
        return static_cast<eng::Layer*>(v);
    });
    // The same class serves twice: here as a full screen, and under kCupDisplay as a dialog.
    provide(SCENE_CUP_DISPLAY, [] { return static_cast<eng::Layer*>(CupDisplayDialog::create()); });
    // The scene manager clears its special flag once the map is built from it.
    provide(SCENE_LEVEL_HOME, [] {
        // The manager is asked when the map is built, not at registration: the flag is then the
        // one set for this visit, and registering screens does not create the manager, whose
        // constructor starts the main scene.
        return static_cast<eng::Layer*>(
            LevelHomeView::createLayer(SceneManager::getInstance()->getActivitySpecial()));
    });
    provide(SCENE_ACTIVITY_GAME, [] { return static_cast<eng::Layer*>(ActivityGameLayer::create()); });
}

void registerGameDialogs() {
    provideDialog(DialogNames::kTips, [] { return static_cast<BasicDialog*>(TipsDialog::create()); });
    provideDialog(DialogNames::kQuit, [] { return static_cast<BasicDialog*>(QuitGameDialog::create()); });
    provideDialog(DialogNames::kRestart, [] { return static_cast<BasicDialog*>(RestartDialog::create()); });
    provideDialog(DialogNames::kChallengeOver,
                  [] { return static_cast<BasicDialog*>(OverChallengeView::create()); });
    provideDialog(DialogNames::kCupDisplay,
                  [] { return static_cast<BasicDialog*>(CupDisplayDialog::create()); });
    // Wrapped by hand to name the overload that passes params; videoOfferFor then decides, so this
    // one name can open either video offer.
    provideDialog(DialogNames::kRotate, DialogFactory::ParamsBuilder(videoOfferFor));
    provideDialog(DialogNames::kReward, [] { return static_cast<BasicDialog*>(RewardDialog::create()); });
    provideDialog(DialogNames::kRevive, [] { return static_cast<BasicDialog*>(ReviveDialog::create()); });
    provideDialog(DialogNames::kTerms, [] { return static_cast<BasicDialog*>(TermsAcceptDialog::create()); });
    provideDialog(DialogNames::kActivityTip,
                  [] { return static_cast<BasicDialog*>(ActivityTipView::create()); });
    provideDialog(DialogNames::kCollectionDisplay,
                  [] { return static_cast<BasicDialog*>(CollectionDisplayDialog::create()); });
    // Success or failure comes in through the params, so one name covers both results of a level.
    provideDialog(DialogNames::kActivityOver, DialogFactory::ParamsBuilder(activityOverFor));
    provideDialog(DialogNames::kActivityEnter, DialogFactory::ParamsBuilder(activityEnterFor));
}
