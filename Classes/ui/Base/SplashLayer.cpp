/*
 * Drives the launch from the first asset to the first real screen. A repeating tick loads one list
 * entry at a time, then a single tick runs the whole data step, whose completion brings the
 * progress to 100 and leads into the consent check. Several paths end in joinGameScene: the
 * generators' callbacks, the end of loading and the accept button. It acts only once consent is
 * settled and all three generators report loaded, and a flag lets it through a single time.
 */
#include "ui/Base/SplashLayer.h"

#include <cstdio>
#include <functional>
#include <string>

#include "activity/ActivityConfigMgr.h"
#include "app/AssetCatalogue.h"
#include "app/SceneManager.h"
#include "board/generator/ActivityCellTypeMgr.h"
#include "board/generator/CellTypeMgr.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ParticleCache.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WallClock.h"
#include "game/GameLayerData.h"
#include "home/RateDataMgr.h"
#include "home/consent/GDPRChecker.h"
#include "home/consent/TermsAcceptDialog.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/Base/ScreenBackground.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/UiHelpers.h"
#include "ui/widgets/vokUIProgressBar.h"

SplashLayer* SplashLayer::create() {
    auto* s = new SplashLayer();
    if (!s->init()) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

ResList SplashLayer::preloadList(bool tutorialDone) {
    return AssetCatalogue::splashList(tutorialDone);
}

bool SplashLayer::init() {
    if (!eng::Layer::init())
        return false;
    // The stored flag picks the list; on a first run the key is absent and counts as false, which
    // selects the longer list. The odd spelling is part of the saved key, so changing it would
    // lose the stored value.
    resInfos = preloadList(eng::KeyValueStore::get().getBoolForKey("toturialGuided", false));
    return true;
}

SplashLayer::~SplashLayer() {
    // The generators are singletons that outlive this screen, and their callbacks hold a plain
    // pointer to it. Clearing them here keeps a late load from calling into a deleted splash.
    CellTypeMgr::getInstance()->setLoadFinishCallback(nullptr);
    ChallengeCellTypeMgr::getInstance()->setLoadFinishCallback(nullptr);
    ActivityCellTypeMgr::getInstance()->setLoadFinishCallback(nullptr);
}

void SplashLayer::onEnter() {
    eng::Layer::onEnter();
    initView();
    loadResouces();
    CPlatformDelegate::updateRemoteConfig();
}

void SplashLayer::initView() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    if (!eng::FileUtils::get().isFileExist("img/bg_game.jpg")) {
        // The splash has nothing to stand on without its background; the pack is broken.
        const auto& roots = eng::FileUtils::get().getAssetRoots();
        AssetCatalogue::reportFatal("SplashLayer: img/bg_game.jpg is missing from the asset folder " +
                                    (roots.empty() ? std::string("(none set)") : roots.front()) +
                                    "; the app ends");
        eng::Director::getInstance()->end();
        return;
    }
    // Draw order 10 puts the top and bottom frames above the progress bar, which is added at 1.
    addScreenBackground(this, win, 10);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    // A missing frame yields an empty sprite instead of null, so the positions derived from the
    // logo and the loading text still work.
    auto frameOrEmpty = [&frames](const char* name) {
        return frames.getSpriteFrameByName(name) ? eng::Sprite::createWithSpriteFrameName(name)
                                                 : eng::Sprite::create();
    };
    eng::Sprite* logo = frameOrEmpty("img/load/logo.png");
    // The column is laid out from the logo downwards: for a height of 1920 the logo sits at y =
    // 1224, the loading text at 799 and the bar at 879.
    logo->setPosition(W * 0.5f, H * 0.6375f);
    addChild(logo);
    eng::Sprite* loading = frameOrEmpty("img/load/loading.png");
    loading->setPosition(W / 2, logo->getPositionY() - 425);
    addChild(loading);
    // Both pictures are needed for a bar; without them progressBar stays null, and updateProgress
    // checks for that before each use.
    if (frames.getSpriteFrameByName("img/load/progress_f.png") &&
        frames.getSpriteFrameByName("img/load/progress_b.png")) {
        progressBar = vokUIProgressBar::create("img/load/progress_f.png", "img/load/progress_b.png");
        if (progressBar) {
            progressBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            progressBar->setPosition(W / 2, loading->getPositionY() + 80);
            progressBar->setPercentage(0);
            addChild(progressBar, 1);
        }
    }
    CPlatformDelegate::doEventByName(CPlatformDelegate::isNetworkConnected() ? "game_open_online"
                                                                             : "game_open_offline");
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    store.setBoolForKey("fullRewardAdCanShow", true);
    store.setBoolForKey("firstHomeChallenge", true);
}

void SplashLayer::loadResouces() {
    // The extra step stands for the game data, so the assets alone cannot complete the progress:
    // with 4 entries there are 5 steps, and the fourth entry gives 80 percent.
    totalSteps = static_cast<int>(resInfos.size()) + 1;
    loadedSteps = 0;
    // The first tick is delayed by 0.1 s and the rest follow every 1/30 s. The name is what
    // updateProgress later uses to stop the schedule.
    schedule([this](float dt) { updateLoad(dt); }, 1.f / 30.f, 0xFFFFFFFFu, 0.1f, "update_load");
}

void SplashLayer::loadEntry(const ResInfo& info) {
    ResourceHandler* res = ResourceHandler::getInstance();
    switch (info.type) {
        case ResInfo::kPicture:
            res->toloadImage(info.path);
            break;
        case ResInfo::kSheet:
            res->toloadPlist(info.path);
            break;
        case ResInfo::kSound:
            Audio::getInstance()->preloadEffect(info.path);
            break;
        case ResInfo::kArmature:
            res->toloadArmature(info.path);
            break;
        case ResInfo::kParticle:
            eng::ParticleCache::get().getConfig(info.path);
            break;
        // An unknown type loads nothing, but updateLoad still counts it as a step, so the progress
        // can reach its end.
        default:
            break;
    }
}

void SplashLayer::updateLoad(float) {
    eng::RefPtr<SplashLayer> keep(this);  // the last step replaces this screen
    // One entry per tick, loaded on this thread, so that the bar can be redrawn between entries.
    if (loadedIndex < static_cast<int>(resInfos.size())) {
        const ResInfo& info = resInfos[static_cast<size_t>(loadedIndex)];
        eng::logTrace("updateLoad %s", info.path.c_str());
        loadEntry(info);
        ++loadedIndex;
        ++loadedSteps;
        updateProgress();
        return;
    }
    // The daily-challenge data's load-finish callback is the data step. A data file that is missing
    // or empty never calls it back; the splash then takes the step itself rather than wait for good.
    if (!dataStepDone) {
        // Set before the work starts, so that no further tick can begin the data step again.
        dataStepDone = true;
        bool calledBack = false;
        DailyChallengeMgr* challenges = DailyChallengeMgr::getInstance();
        challenges->setLoadFinishCallback([this, &calledBack] {
            calledBack = true;
            onDataStep();
        });
        challenges->loadConfig();
        // The callback refers to the local calledBack and to this splash, so it must be dropped
        // before the function returns; a later load by the same manager would otherwise write to a
        // variable that is gone.
        challenges->setLoadFinishCallback(nullptr);
        if (!calledBack) {
            eng::logInfo("SplashLayer: no daily challenge data was read; going on without it");
            onDataStep();
        }
    }
}

void SplashLayer::onDataStep() {
    eng::logTrace("onUpdateLoad: finishCallBack");
    // The callbacks are set before the init calls so that a generator finishing during init is
    // heard. At that point isAccepted is still false, so joinGameScene simply returns;
    // onLoadFinish or the accept button calls it again later.
    auto join = [this] { joinGameScene(); };
    CellTypeMgr::getInstance()->setLoadFinishCallback(join);
    ChallengeCellTypeMgr::getInstance()->setLoadFinishCallback(join);
    ActivityCellTypeMgr::getInstance()->setLoadFinishCallback(join);
    const std::string remote = CPlatformDelegate::getRemoteStringValue("Types_cfg");
    eng::logTrace("SplashLayer::updateLoad typeStr = %s", remote.c_str());
    // Only the plain name of a shipped configuration is taken; anything else plays the default.
    const std::string typeStr = CellTypeMgr::configNameFor(remote);
    CellTypeMgr::getInstance()->init(CellTypeMgr::configPath(typeStr));
    ActivityCellTypeMgr::getInstance()->init("db/typesActivity.json");
    ChallengeCellTypeMgr::getInstance()->init("db/typesChallenge.json");
    MultiLanguageManager::getInstance()->init(MultiLanguageManager::kListFile);
    GameLayerData::getIntance()->loadGameInfo();
    ResourceHandler::getInstance()->toloadPlist(getLanguagePlistFilePath());
    // The last step of the progress: the activity configuration. Its load-finish callback completes
    // it; a level list that cannot be read never calls back, and the step completes all the same.
    loadActivityConfig([this] {
        ++loadedSteps;
        updateProgress();
    });
    // The screen switch may already be queued by now, but it waits for the main-thread queue, so
    // the cell type is still set before the first screen opens.
    GameData::getInstance()->setClassicCellType(typeStr);
}

void SplashLayer::loadActivityConfig(const std::function<void()>& done) {
    ActivityConfigMgr* activity = ActivityConfigMgr::getInstance();
    // The activity step finishes even with zero levels; the count decides only whether a log line
    // is written.
    activity->loadConfigThen([activity, &done] {
        if (activity->getAllLevelNums() == 0)
            eng::logInfo("SplashLayer: no activity levels were read; going on without them");
        done();
    });
}

void SplashLayer::updateProgress() {
    // Nothing to load is done loading; the bar itself never divides by an empty list.
    progress =
        totalSteps > 0 ? percentOf(static_cast<float>(loadedSteps), static_cast<float>(totalSteps)) : 100.f;
    // Below 100 only the bar changes. Reaching 100 is the one way into onLoadFinish, so each step
    // must be counted exactly once.
    if (progress < 100.f) {
        eng::logTrace("SplashLayer::updateProgress >> %.02f", progress);
        if (progressBar)
            progressBar->setPercentage(progress);
        return;
    }
    if (progressBar)
        progressBar->setPercentage(100.f);
    // Stopped before going on, because the splash may stay up for as long as the terms notice
    // waits for an answer.
    unschedule("update_load");
    onLoadFinish();
}

void SplashLayer::onLoadFinish() {
    CPlatformDelegate::checkNetWork();
    const std::tm t = eng::WallClock::localTime();
    // Only the local hour is sent, from 0 to 23: a launch at 14:35 reports "14".
    CPlatformDelegate::doEventVauleByStrings("open_at", "open_time", "", std::to_string(t.tm_hour), "");
    if (TermsAcceptDialog::isNeedShow()) {
        showAcceptDialog();
        return;
    }
    // Analytics starts here only when no notice is due; otherwise the accept callback starts it.
    CPlatformDelegate::initUmeng();
    isAccepted = true;
    joinGameScene();
}

void SplashLayer::showAcceptDialog() {
    // The cast gives null both when the factory returns nothing and when it returns another kind
    // of dialog, so one check below covers both.
    auto* dialog = dynamic_cast<TermsAcceptDialog*>(DialogFactory::getDialogByName(DialogNames::kTerms));
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!dialog || !scene) {
        // Without the notice nobody can accept: the game goes on, but nothing is recorded and the
        // analytics service stays off.
        eng::logError("SplashLayer: the terms dialog cannot be shown; going on without analytics");
        isAccepted = true;
        joinGameScene();
        return;
    }
    eng::logInfo("SplashLayer: waiting for the player to accept the terms");
    // The dialog's callback holds a counted reference, which keeps the splash alive until the
    // button can no longer call it.
    eng::RefPtr<SplashLayer> self(this);
    dialog->setOnAcceptCallback([self](eng::Ref*) {
        if (self->isAccepted)
            return;  // a second tap while the first screen is on its way
        GDPRChecker::getInstance()->accept();
        CPlatformDelegate::initUmeng();
        self->isAccepted = true;
        self->joinGameScene();
    });
    scene->addChild(dialog, 101);
}

void SplashLayer::joinGameScene() {
    // Whichever condition is met last triggers the switch: earlier calls return here without
    // effect, and calls after the switch is queued are stopped by joined.
    if (joined || !isAccepted || !CellTypeMgr::getInstance()->getIsLoaded() ||
        !ChallengeCellTypeMgr::getInstance()->getIsLoaded() ||
        !ActivityCellTypeMgr::getInstance()->getIsLoaded())
        return;
    joined = true;
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // The second-open test must come before the first-open one. On the first launch
    // game_first_open is still true, so only the block below runs and clears it; the second launch
    // then passes this test, and the third passes neither. In the reverse order, one launch would
    // report both events.
    if (!store.getBoolForKey("game_first_open", true) && store.getBoolForKey("game_second_open", true)) {
        CPlatformDelegate::doEventByName("game_second_open");
        store.setBoolForKey("game_second_open", false);
    }
    if (store.getBoolForKey("game_first_open", true)) {
        CPlatformDelegate::doEventByName("game_first_open");
        store.setBoolForKey("game_first_open", false);
    }
    GameLayerData* layerData = GameLayerData::getIntance();
    const bool tutorial = !layerData->getIsToturialGuided();
    if (!tutorial)
        layerData->setIsLoadingReplace(true);
    eng::logInfo("SplashLayer: loading done; the first screen is %s",
                 tutorial ? "the tutorial game" : "home");
    // This runs inside the splash's own tick, a generator's callback or the terms dialog's button:
    // the switch that removes the splash waits for the start of the next frame, when none of them
    // is on the stack any more.
    eng::RefPtr<SplashLayer> self(this);
    eng::Director::getInstance()->runOnMainThread([self, tutorial] {
        if (!self->getParent())
            return;  // something else has replaced the splash meanwhile
        SceneManager::getInstance()->replaceScene(tutorial ? "GameLayer" : "HomeLayer");
    });
    RateDataMgr::requestReviewAtLaunch();
}
