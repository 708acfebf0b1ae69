// A whole classic game played by the autoplay bot through the touch path, headless on the fixed
// clock as `corvanta --headless --autoplay` runs it: every frame ticks the director and builds the
// draw list. Reported as moves per second of wall time (items/s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Autoplay.h"
#include "app/ProcessState.h"
#include "app/SceneManager.h"
#include "app/Screens.h"
#include "board/GameCache.h"
#include "board/generator/ActivityCellTypeMgr.h"
#include "board/generator/CellTypeMgr.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/kit/BuildPaths.h"
#include "support/kit/TempDir.h"
#include "ui/Base/ResourceHandler.h"

namespace {

const std::string& dataDir() {
    static kit::TempDir dir("corvanta-bench-game");
    return dir.path();
}

// What the splash loads, once: the classic pieces of the stand-in's "Types_cfg".
void loadPiecesOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    eng::FileUtils::get().setAssetRoots({kit::builtAssetsDir()});
    CellTypeMgr::getInstance()->init("db/types_v1.json");
    ChallengeCellTypeMgr::getInstance()->init("db/typesChallenge.json");
    ActivityCellTypeMgr::getInstance()->init("db/typesActivity.json");
}

// A fresh process state for each game, ended the way the app's exit ends it.
void startFresh() {
    ProcessState::reset();
    eng::setLogSink([](const std::string&) {});
    eng::FileUtils::get().setWritablePath(dataDir());
    eng::FileUtils::get().setAssetRoots({kit::builtAssetsDir()});
    loadPiecesOnce();
    ResourceHandler::setLoadInBackground(false);
    CPlatformSetup::install("stub", dataDir());
    // The bot ends a game on the result screen, after the interstitial, whose close the stand-in
    // reports in wall time: at once, so the figure stays the game's own.
    CPlatformSetup::standIn()->set("standin.ad_seconds", "0");
    GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
    registerGameScreens();
    static eng::RenderQueue queue;
    eng::Director::getInstance()->setFrameHook(
        [](eng::Scene* scene) { eng::Renderer::buildQueue(scene, queue); });
    // A store whose player has done the tutorial.
    eng::KeyValueStore::get().setBoolForKey("toturialGuided", true);
}

// Plays one game from a fresh store; returns the number of moves.
int playOneGame(unsigned seed) {
    eng::Random::get().seed(seed);
    eng::Director* d = eng::Director::getInstance();
    Autoplay bot;
    d->getEventBus().setPostHook([&bot](const std::string& name, eng::Ref*) { bot.onEventPosted(name); });
    GameLayerData::getIntance()->loadGameInfo();
    SceneManager::getInstance()->replaceScene("GameLayer");
    // A game is a few hundred moves; an hour of game time means the bot is stuck.
    for (long frame = 0; frame < 60L * 3600 && !bot.isFinished(); ++frame) {
        bot.beforeFrame();
        d->tick(eng::Director::kFixedStep);
    }
    d->getEventBus().setPostHook(nullptr);
    return bot.getMoves();
}

void BM_AutoplayedGame(benchmark::State& state) {
    long moves = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        startFresh();
        state.ResumeTiming();
        moves += playOneGame(seed++);
    }
    ProcessState::shutDown();
    state.SetItemsProcessed(moves);
    state.counters["moves_per_game"] = benchmark::Counter(static_cast<double>(moves) / state.iterations());
}
BENCHMARK(BM_AutoplayedGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
