#include "app/ProcessState.h"

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameData.h"
#include "app/SceneManager.h"
#include "board/GameCache.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/ArmatureCache.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/ParticleCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "game/GameLayerData.h"
#include "home/RateDataMgr.h"
#include "home/consent/GDPRChecker.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformDelegate.h"
#include "platform/CPlatformSetup.h"
#include "platform/GameCenterPlatform.h"
#include "platform/RemoteDefaults.h"
#include "platform/VideoAdsHandler.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/widgets/Audio.h"

namespace {

void tearDown() {
    eng::Director* director = eng::Director::getInstance();

    // 1. Nothing comes in from the platform any more, and nothing of it is still running (it still
    //    answers the calls the screens make as they leave).
    CPlatformCallbacks::closeGate();
    CPlatformSetup::stopReports();
    // 2. What reports handed over finds no facade and no handler: it does nothing.
    CPlatformCallbacks::clearHandlers();
    CPlatformDelegate::destroyInstance();
    GameCenterPlatform::destroyInstance();
    CAdsDelegate::destroyInstance();
    CJavaHelper::setAlertHandler(nullptr);

    // 3. Pictures still loading reach the screens while they exist; then the screens go, and the
    //    director drops its scene, schedules, actions, listeners, events and queued work.
    eng::TextureCache::get().waitForQueue();
    director->drainMainThreadTasks();
    DialogMgr::destroyInstance();
    SceneManager::destroyInstance();
    SceneManager::clearScreenBuilders();
    // The sound ends while the game clock still reads the end of the run: a mixer that follows the
    // game clock (SDL's disk driver) writes up to that moment before its device closes.
    Audio::purgeInstance();
    eng::AudioEngine::get().reset();
    director->reset();
    eng::TextureCache::get().waitForQueue();
    director->drainMainThreadTasks();

    // 4. The game's single objects. A screen that left may have asked for the facades again.
    CPlatformDelegate::destroyInstance();
    GameCenterPlatform::destroyInstance();
    VideoAdsHandler::destroyInstance();
    CAdsDelegate::destroyInstance();
    RemoteDefaults::resetLogged();
    GameCache::destroyInstance();
    GameLayerData::destroyInstance();
    GameData::destroyInstance();
    GameData::setActivitySource({});
    DailyChallengeMgr::destroyInstance();
    ActivityGameData::destroyInstance();
    ActivityConfigMgr::destroyInstance();
    RateDataMgr::destroyInstance();
    GDPRChecker::destroyInstance();
    GameConfig::destroyInstance();

    // 5. Nothing asks the platform any more.
    CPlatformSetup::uninstall();

    // 6. The caches, after everything that showed their pictures.
    eng::AutoreleasePool::get().drain();
    eng::ArmatureCache::get().removeAll();
    eng::ParticleCache::get().removeAll();
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    ResourceHandler::getInstance()->clearDataCache();
    eng::AutoreleasePool::get().drain();

    // 7. The player's data, closed while everything around it still exists.
    eng::KeyValueStore::resetShared();
}

}  // namespace

void ProcessState::shutDown() {
    tearDown();
}

void ProcessState::reset() {
    tearDown();
    CPlatformCallbacks::openGate();
}
