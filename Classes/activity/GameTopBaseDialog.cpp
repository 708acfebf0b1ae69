/*
 * Runs what a level's top bar does whatever its goal: binding the layout, the sliding menu,
 * leaving and restarting, the steps after a win and the frame of the start banner. A subclass
 * calls bindBar, registers its goal nodes with addDisplay and setMenuAnchor, and fills in the
 * virtual hooks. The level's definition has to be looked up before the view is built; when that or
 * the binding fails, the inert flag makes taps do nothing. Menu animations share one tag, so a new
 * tap can cancel the old ones. After a win markWon must come before sendSuccessEvents, which
 * derives the level from the number markWon has raised. The banner hangs in the running scene, not
 * in the bar, so onExit has to remove it.
 */
#include "activity/GameTopBaseDialog.h"

#include "activity/ActivityConfigInfo.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameData.h"
#include "activity/LevelGameScoreTopDialog.h"
#include "activity/LevelGameTopDialog.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "data/GameData.h"
#include "data/NumberText.h"
#include "dialogs/DialogNames.h"
#include "dialogs/RestartDialog.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameScreenParts.h"
#include "game/PauseMenu.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/LocalText.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/SelectSwitcher.h"

namespace {
constexpr const char* kClick = "audio/click.mp3";
constexpr const char* kNewGame = "audio/newGame.mp3";
constexpr const char* kNewRecord = "audio/newRecord.mp3";
constexpr const char* kLevelUp = "particle/levelup.plist";
// Tag of every menu animation, so a new tap stops the one still running.
constexpr int kMenuActionTag = 3401;

void backToLevelHome() {
    CPlatformDelegate::doEventByName("game_back_activity");
    SceneManager::getInstance()->gotoLevelHome(true);
}
}  // namespace

// Only 1 selects the score bar; any other value, 0 or an unknown type included, gets the
// collection bar. The result can be null when the chosen bar fails to initialise, so the caller
// has to test it.
GameTopBaseDialog* GameTopBaseDialog::createForLevelType(int levelType, const eng::Size& size) {
    if (levelType == 1)
        return LevelGameScoreTopDialog::create(size);
    return LevelGameTopDialog::create(size);
}

GameTopBaseDialog::GameTopBaseDialog() {
    // A new level starts with the touch free, whatever the last screen left behind.
    GameData::getInstance()->setIsDisableTouchState(false);
}

GameTopBaseDialog::~GameTopBaseDialog() {
    // The handlers registered in initListeners hold a bare this; left registered, the next post
    // would call into a destroyed bar.
    GameNotify::forgetAll(this);
}

bool GameTopBaseDialog::initBar(const eng::Size& size) {
    if (!BasicDialog::init())
        return false;
    if (backgroundLayer_) {
        backgroundLayer_->removeFromParent();
        backgroundLayer_ = nullptr;
    }
    // bindBar centres the layout by this size and openMenu falls back on its width, so it has to
    // be set before either runs.
    setContentSize(size);
    setName(kBarName);
    return true;
}

void GameTopBaseDialog::initData() {
    // Looked up once per bar: levelInfo goes on describing the level being played even after
    // markWon has raised the stored number.
    const int level = GameData::getInstance()->getCurActivityLevel(0);
    levelInfo = ActivityConfigMgr::getInstance()->getActivityConfigInfo(level);
    if (!levelInfo) {
        // Nothing to show or to count towards: the bar stays empty and the stored progress stays.
        eng::logError("GameTopBaseDialog: level %d has no definition; the top bar stays inert", level);
        // levelInfo stays null from here on, so code that reads it must test this flag, or the
        // pointer itself, first.
        inert = true;
    }
}

void GameTopBaseDialog::initListeners() {
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
}

eng::Vec2 GameTopBaseDialog::getTargetPtInWorld(int) {
    eng::logTrace("GameTopBaseDialog::getTargetPtInWorld get error position!");
    return eng::Vec2(0.f, 0.f);
}

void GameTopBaseDialog::onExit() {
    // This also cancels a level start or a result dialog still waiting on its delay, so neither
    // appears over the next screen.
    unscheduleAllCallbacks();
    // The banner lives in the running scene and calls back into this bar: it goes with the bar.
    closeBanner();
    BasicDialog::onExit();
}

// ---- layout and menu items -----------------------------------------------------------------------

bool GameTopBaseDialog::bindBar(const std::string& layout) {
    if (!bindCsb(layout)) {
        eng::logError("GameTopBaseDialog: %s cannot be loaded; the top bar stays inert", layout.c_str());
        return false;
    }
    // The layout's coordinates run from the bar's centre.
    const eng::Size s = getContentSize();
    rootNode_->setPosition(s.width / 2, s.height / 2);
    // The expected path is tried first, then the name at any depth, so a layout that nests the
    // node differently still binds.
    eng::Node* pausePlace = getNodeByPath("panel/node_pause");
    if (!pausePlace)
        pausePlace = rootNode_->findDescendant("node_pause");
    if (!pausePlace || !pausePlace->getParent()) {
        eng::logError("GameTopBaseDialog: %s has no \"node_pause\"; the top bar stays inert", layout.c_str());
        return false;
    }
    // The marker only lends its position. Positions in the layout and those of added nodes are
    // relative to this parent, so whatever the bar adds must go in here to line up.
    container = pausePlace->getParent();

    // The menu state is handed over as a callback that reads isMenuOpened when called, not as a
    // value that would go stale.
    pauseSwitch = PauseMenu::createPauseSwitch([this] { return isMenuOpened; },
                                               [this](eng::Ref* sender) { onPauseCallback(sender); });
    if (!pauseSwitch) {
        eng::logError("GameTopBaseDialog: no pause switch; the top bar stays inert");
        return false;
    }
    pauseSwitch->setName("btn_pause");
    pauseSwitch->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    pauseSwitch->setPosition(pausePlace->getPosition());
    container->addChild(pauseSwitch, 30);

    homeButton = dynamic_cast<eng::ui::Button*>(container->getChildByName("btn_home"));
    restartButton = dynamic_cast<eng::ui::Button*>(container->getChildByName("btn_restart"));
    // The menu starts closed: both buttons are hidden and deaf to touch until openMenu turns them
    // on. Either may be missing, which is why later code tests each one.
    for (eng::ui::Button* b : {homeButton, restartButton}) {
        if (!b)
            continue;
        b->setVisible(false);
        b->setTouchEnabled(false);
    }
    // Rest positions are read here, before any menu animation has moved the buttons; openMenu uses
    // them as the places to grow back to.
    if (homeButton)
        homeRest = homeButton->getPosition();
    if (restartButton)
        restartRest = restartButton->getPosition();
    if (!homeButton || !restartButton)
        eng::logWarning("GameTopBaseDialog: %s lacks \"btn_home\" or \"btn_restart\"; the menu is short",
                        layout.c_str());

    soundSwitch = PauseMenu::createSoundSwitch();
    if (soundSwitch) {
        soundSwitch->setName("btn_sound");
        soundSwitch->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Sound has no place of its own in the layout: it goes halfway between home and restart,
        // at home's height. With home at x 100 and restart at x 300 it stands at x 200.
        soundRest = eng::Vec2((homeRest.x + restartRest.x) / 2, homeRest.y);
        soundSwitch->setPosition(soundRest);
        container->addChild(soundSwitch, 20);
        soundSwitch->setVisible(false);  // and so disabled
    }
    return true;
}

// Tells the layout's buttons apart by tag. A sender that is not a Button, or has another tag, is
// ignored; the pause switch does not come through here but calls onPauseCallback.
void GameTopBaseDialog::onBtnClicked(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button || inert)
        return;
    switch (button->getTag()) {
        case kTagHome:
            onBtnHome();
            break;
        case kTagRestart:
            onBtnRestart();
            break;
        default:
            break;
    }
}

// ---- leaving and restarting ----------------------------------------------------------------------

void GameTopBaseDialog::onBtnHome() {
    // Only a level in progress asks; its snapshot and progress keys stay stored either way.
    GameScreenParts::confirmLeave("back_home_tip",
                                  ActivityConfigMgr::getInstance()->getActivitySaveGame() != nullptr,
                                  backToLevelHome, backToLevelHome);
}

// Shows an interstitial before the restart question when enough time has passed since the last
// one. With a limit of 180 and the last one stamped at 1000, a tap at 1180 shows it and a tap at
// 1179 goes straight to the question. A limit below 1 turns this off, and so does an ad that is
// not ready.
void GameTopBaseDialog::onBtnRestart() {
    GameData* data = GameData::getInstance();
    const int limit = data->getClassicTimeLimit();
    const int64_t now = eng::WallClock::now();
    if (limit >= 1 && now - data->getCurClassicFullTime() >= limit && CPlatformDelegate::isFullAdFinished()) {
        // The ad can outlive the screen, so the callback holds a reference to the bar. The time is
        // stamped when the ad closes, in any case, but the question opens only if the bar still
        // has a parent. The callback is set before the ad is shown, so that even one closing at
        // once finds it.
        eng::RefPtr<GameTopBaseDialog> keep(this);
        CPlatformDelegate::getInstance()->setFullAdClosedCallback([keep] {
            GameData::getInstance()->setCurClassicFullTime(static_cast<int>(eng::WallClock::now()));
            if (keep->getParent())
                keep->doRestartGame();
        });
        CPlatformDelegate::setGameInfo("activity", "gameScene", "");
        CPlatformDelegate::doShowInterstitialAd();
        return;
    }
    doRestartGame();
}

// Only asks; nothing is reset until the player confirms, so dismissing the question leaves the
// level as it was.
void GameTopBaseDialog::doRestartGame() {
    RestartDialog* dialog = RestartDialog::create();
    if (!dialog) {
        eng::logError("GameTopBaseDialog: no restart dialog; the level goes on");
        return;
    }
    dialog->setName(DialogNames::kRestart);
    eng::RefPtr<GameTopBaseDialog> keep(this);
    dialog->setYesCallback([keep] {
        // Stored progress is cleared before the scene changes, because the next bar reads it while
        // building its view; cleared later, the new game would begin with the old score.
        keep->resetProgressKeys();
        ActivityConfigMgr::getInstance()->setGameChallengeInfo(nullptr);
        CPlatformDelegate::doEventVauleInt("activity_level_restart", "game_in_level",
                                           GameData::getInstance()->getCurActivityLevel(0));
        SceneManager::getInstance()->gotoActivityGame();
    });
    DialogMgr::getInstance()->show(dialog);
}

// ---- the in-level menu ---------------------------------------------------------------------------

void GameTopBaseDialog::onPauseCallback(eng::Ref* sender) {
    // The switch sounds its own click after this call; one tap is one click.
    if (!dynamic_cast<MySprite*>(sender))
        Audio::getInstance()->playEffect(kClick);
    // Tested after the click, so the tap is still heard when the level is over, but the menu keeps
    // its state.
    if (isGameOver || inert)
        return;
    // Without this a quick second tap would leave a slide out and a slide back running on the same
    // node, both setting its position.
    stopMenuActions();
    if (isMenuOpened)
        closeMenu();
    else
        openMenu();
    // Flipped last: while openMenu or closeMenu runs, and in the onMenuSliding hook they call, the
    // flag still holds the previous state.
    isMenuOpened = !isMenuOpened;
}

// Stops by tag, so other animations on these nodes go on. Menu items may be null, but displays are
// dereferenced without a test: addDisplay must be given a real node that lives as long as the bar
// uses it.
void GameTopBaseDialog::stopMenuActions() {
    for (eng::Node* n : {static_cast<eng::Node*>(homeButton), static_cast<eng::Node*>(soundSwitch),
                         static_cast<eng::Node*>(restartButton)})
        if (n)
            n->stopAllActionsByTag(kMenuActionTag);
    for (const Display& d : displays) d.node->stopAllActionsByTag(kMenuActionTag);
}

void GameTopBaseDialog::openMenu() {
    // Used when no anchor is set or it has no parent: the displays then move left by the bar's
    // whole width.
    float shift = -getContentSize().width;
    if (menuAnchor && menuAnchor->getParent()) {
        const float w = menuAnchor->getContentSize().width * menuAnchor->getScaleX();
        const float x = menuAnchor->getParent()->convertToWorldSpace(menuAnchor->getPosition()).x;
        // An anchor 200 wide after scaling, with its centre at world x 300, gives a shift of -400:
        // the centre ends at -100 and the right edge at 0. The other displays move by the same
        // amount, so the group keeps its arrangement.
        shift = -w / 2 - x;  // the anchor display ends just off the left edge of the screen
    }
    onMenuSliding(true);
    // The target is counted from the stored rest position, not from where the node is now, so
    // repeated or interrupted slides cannot add up to a drift.
    for (const Display& d : displays)
        d.node->runAction(PauseMenu::slideAway(eng::Vec2(d.rest.x + shift, d.rest.y), kMenuActionTag));
    auto grow = [](eng::Node* item, const eng::Vec2& rest) {
        if (!item)
            return;
        // Each opening begins again from this tiny scale, even if the item was caught halfway
        // through shrinking. It must also be made visible, since closing hid it.
        item->setScale(0.01f);
        item->setVisible(true);
        item->runAction(PauseMenu::growIn(rest, 15.f, kMenuActionTag));
    };
    grow(restartButton, restartRest);
    grow(soundSwitch, soundRest);
    grow(homeButton, homeRest);
    // Touch comes back at once, so an item can be tapped while it is still growing.
    if (restartButton)
        restartButton->setTouchEnabled(true);
    if (soundSwitch)
        soundSwitch->setEnabled(true);
    if (homeButton)
        homeButton->setTouchEnabled(true);
    CPlatformDelegate::doEventByName("game_pause");
}

void GameTopBaseDialog::closeMenu() {
    onMenuSliding(false);
    for (const Display& d : displays) d.node->runAction(PauseMenu::slideBack(d.rest, kMenuActionTag));
    eng::ui::Button* home = homeButton;
    eng::ui::Button* restart = restartButton;
    SelectSwitcher* sound = soundSwitch;
    // A missing item is skipped together with its follow-up, so the lambdas below may use their
    // pointer without a test.
    auto shrinkThen = [](eng::Node* item, std::function<void()> after) {
        if (item)
            item->runAction(PauseMenu::shrinkAway(std::move(after), kMenuActionTag));
    };
    // A tap on an item that is shrinking away must not restart or leave the level: their touch
    // goes off at once; the shrink then hides them.
    if (home)
        home->setTouchEnabled(false);
    if (restart)
        restart->setTouchEnabled(false);
    if (sound)
        sound->setEnabled(false);
    // Hiding is part of the tagged shrink action, so stopMenuActions cancels it too; a menu
    // reopened in mid-shrink is not hidden a moment later.
    shrinkThen(home, [home] { home->setVisible(false); });
    shrinkThen(sound, [sound] { sound->setVisible(false); });
    shrinkThen(restart, [restart] { restart->setVisible(false); });
}

// ---- the win ---------------------------------------------------------------------------------------

bool GameTopBaseDialog::markWon() {
    // A second win changes nothing: level 7 becomes 8 once, and later calls answer false. The same
    // flag can be set through setIsSuccess, and after setIsSuccess(true) this call no longer moves
    // the level on.
    if (isSuccess)
        return false;
    isSuccess = true;
    GameData* data = GameData::getInstance();
    data->setCurActivityLevel(data->getCurActivityLevel(0) + 1);
    return true;
}

void GameTopBaseDialog::sendSuccessEvents() {
    GameData* data = GameData::getInstance();
    // The stored level already points to the next one. After winning level 7 it reads 8, so 7 is
    // reported, both as a value and in the name "activity_level_success_7".
    const int won = data->getCurActivityLevel(0) - 1;
    CPlatformDelegate::doEventVaule2Int("activity_level_success", "game_in_level", won, "game_duration",
                                        data->getCurGameUsedTime());
    CPlatformDelegate::doEventByName(numberText("activity_level_success_%d", won));
}

void GameTopBaseDialog::playCelebration() {
    Audio::getInstance()->playEffect(kNewRecord);
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene)
        return;
    eng::ParticleSystem* stars = eng::ParticleSystem::create(kLevelUp);
    if (!stars)
        return;
    const eng::Size win = director->getWinSize();
    stars->setPosition(win.width / 2, win.height / 2 + 500.f);
    // The stars belong to the scene and no pointer to them is kept, so they have to remove
    // themselves when the effect ends.
    stars->setAutoRemoveOnFinish(true);
    stars->setName("particle");
    scene->addChild(stars, 101);
}

void GameTopBaseDialog::runWinDialogStep(std::function<void()> showResult) {
    GameScreenParts::showAfterInterstitial(this, true, "activity", std::move(showResult));
}

void GameTopBaseDialog::startLevel() {
    if (ActivityGameData::getIntance()->hasGameSaveStatus()) {
        Audio::getInstance()->playEffect(kNewGame);
        return;
    }
    // The timer belongs to the bar and is dropped in onExit, which is why the lambda can hold a
    // bare this.
    scheduleOnce(
        [this](float) {
            Audio::getInstance()->playEffect(kNewGame);
            showTargetAni();
        },
        kBannerDelay, "level_start");
}

// ---- the banner's frame ----------------------------------------------------------------------------

eng::Node* GameTopBaseDialog::openBanner() {
    // The banner fields describe a single banner, so an earlier one is taken away before they are
    // reused.
    closeBanner();
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene || !levelInfo)
        return nullptr;
    const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(kBannerLayout);
    eng::Node* root = eng::LayoutLoader::createNodeFromData(bytes, kBannerLayout);
    if (!root) {
        eng::logWarning("GameTopBaseDialog: %s cannot be loaded; the level starts without its banner",
                        kBannerLayout);
        return nullptr;
    }
    // Checked before the root joins the scene, so a layout lacking this node leaves nothing on
    // screen and the banner fields null.
    eng::Node* content = root->getChildByName("bgNode");
    if (!content) {
        eng::logWarning("GameTopBaseDialog: %s has no \"bgNode\"; the level starts without its banner",
                        kBannerLayout);
        return nullptr;
    }
    const eng::Size win = director->getWinSize();
    root->setContentSize(win);
    root->setPosition(win.width / 2, win.height / 2);
    root->setName("target_start");
    // One step below the dialogs, so a dialog opened while the banner runs covers it.
    scene->addChild(root, DialogMgr::kDialogZOrder - 1);
    bannerRoot = root;
    bannerContent = content;
    bannerPanel = root->getChildByName("panel_bg");
    if (bannerPanel)
        bannerPanel->setContentSize(win);
    adjustNodeWidthByScale(content->getChildByName("sp_bg"));
    if (auto* desc = dynamic_cast<eng::ui::Text*>(content->getChildByName("lab_desc")))
        desc->setString(fillLocalNumber(getLocalString("activity_level"), levelInfo->level));
    // Must be read before runBanner moves the node; every position of the animation is counted
    // from it.
    bannerRest = content->getPosition();
    return content;
}

// Drops the content from 70 above its rest to 20 below, settles it, plays `pop` and `hold`, then
// lifts it 110 and lets it fall back while fading. The panel's 0.4 s fade starts with the lift and
// spans both 0.2 s moves, so it ends just as closeBanner removes the root.
void GameTopBaseDialog::runBanner(eng::FiniteTimeAction* pop, eng::FiniteTimeAction* hold) {
    if (!bannerContent)
        return;
    const eng::Vec2 p = bannerRest;
    // Lets the content's opacity reach its children; otherwise only the node itself would fade and
    // its texts and pictures would stay solid.
    bannerContent->setCascadeOpacityEnabled(true);
    bannerContent->setPosition(p.x, p.y + 70.f);
    bannerContent->setOpacity(0);
    eng::Node* panel = bannerPanel;
    bannerContent->runAction(
        eng::Sequence::create({eng::Spawn::create(eng::FadeTo::create(0.4f, 255),
                                                  eng::MoveTo::create(0.3f, eng::Vec2(p.x, p.y - 20.f))),
                               eng::MoveTo::create(0.1f, p), pop, hold, eng::CallFunc::create([panel] {
                                   if (panel)
                                       panel->runAction(eng::FadeOut::create(0.4f));
                               }),
                               eng::MoveTo::create(0.2f, eng::Vec2(p.x, p.y + 110.f)),
                               eng::Spawn::create(eng::MoveTo::create(0.2f, p), eng::FadeOut::create(0.2f)),
                               eng::CallFunc::create([this] { closeBanner(); })}));
}

void GameTopBaseDialog::closeBanner() {
    if (!bannerRoot)
        return;
    eng::Node* root = bannerRoot;
    // The fields are cleared first, so a second call, or one made during the removal, finds no
    // banner. The subclass drops its own pointers while the nodes still exist.
    bannerRoot = bannerPanel = bannerContent = nullptr;
    forgetBannerNodes();
    root->removeFromParent();
}
