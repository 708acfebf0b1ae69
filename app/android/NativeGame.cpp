/*
 * Runs the game as a library for a host that supplies the folders, the surface size, the frames
 * and the touches. All state sits in one process-wide Game, whose phase only moves forward from
 * NotCreated to Running to Destroyed. create must succeed first; after it the host calls drawFrame
 * once a frame, passes on input, pauses and resumes, and finally calls destroy. state and findNode
 * let a test harness read what the game is doing.
 */
#include "NativeGame.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "app/AppDelegate.h"
#include "app/SceneManager.h"
#include "board/GameCache.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputListener.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/RenderQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/CPlatformDelegate.h"
#include "platform/CPlatformSetup.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace {

// Destroyed is final: create accepts only NotCreated, so a process runs the game at most once.
enum class Phase { NotCreated, Running, Destroyed };

struct Game {
    Phase phase = Phase::NotCreated;
    bool paused = false;
    std::unique_ptr<AppDelegate> app;
    // Refilled by the frame hook from the scene that is being drawn.
    eng::RenderQueue queue;
    // How often each event name was posted since create; state prints these counts.
    std::map<std::string, long> events;
};

// The object lives until the process exits, so the hooks set in create can hold a reference to it.
Game& game() {
    static Game g;
    return g;
}

// With create set, missing parent folders are made too. The result rests on the final directory
// test, so a folder that already exists is fine.
bool usableDir(const std::string& path, bool create) {
    std::error_code ec;
    if (create && !path.empty())
        std::filesystem::create_directories(path, ec);
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The first node in draw order that is visible with all its ancestors and has this name.
eng::Node* findVisible(eng::Node* node, const std::string& name) {
    if (!node || !node->isVisible())
        return nullptr;
    if (node->getName() == name)
        return node;
    // Depth first: a match deep inside the first child wins over the second child itself.
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findVisible(child, name))
            return found;
    return nullptr;
}

// Looks the type up backwards by asking SceneManager for the type of each known name. A type
// outside this list gives "none".
const char* screenName(eSceneType type) {
    for (const char* name : {"SplashLayer", "HomeLayer", "GameLayer", "ChallengeLayer", "NewGameOverLayer",
                             "LevelHomeLayer", "ActivityGameLayer"})
        if (SceneManager::typeForName(name) == type)
            return name;
    return "none";
}

}  // namespace

bool NativeGame::create(const std::string& assetsDir, const std::string& dataDir, int width, int height) {
    Game& g = game();
    // The checks from here to the data folder leave the phase untouched, so after a bad size or
    // folder the host may call create again. After a failed launch it may not, because destroy has
    // run by then.
    if (g.phase != Phase::NotCreated) {
        eng::logError("native: the game was already created in this process; create refused");
        return false;
    }
    if (width <= 0 || height <= 0) {
        eng::logError("native: a frame of %dx%d cannot be drawn; create refused", width, height);
        return false;
    }
    if (!usableDir(assetsDir, false)) {
        eng::logError("native: the asset folder '%s' does not exist", assetsDir.c_str());
        return false;
    }
    // Unlike the asset folder, the data folder is created when it is missing.
    if (!usableDir(dataDir, true)) {
        eng::logError("native: the data folder '%s' cannot be made", dataDir.c_str());
        return false;
    }
    eng::Director* director = eng::Director::getInstance();
    eng::FileUtils& files = eng::FileUtils::get();
    files.setWritablePath(dataDir);
    files.setAssetRoots({assetsDir});
    ResourceHandler::setLoadInBackground(false);
    // Opens no window: the host owns the surface, so the factory only passes its size to the
    // director.
    director->setViewFactory([director, width, height](const std::string&, const eng::Size&) {
        director->setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
        return true;
    });
    director->setFrameHook([&g](eng::Scene* scene) { eng::Renderer::buildQueue(scene, g.queue); });
    director->getEventBus().setPostHook([&g](const std::string& name, eng::Ref*) { ++g.events[name]; });
    eng::logInfo("native: game library starting (%dx%d, assets %s, data %s)", width, height,
                 assetsDir.c_str(), dataDir.c_str());
    CPlatformSetup::logRemoteConfiguration();
    g.app = std::make_unique<AppDelegate>();
    // Set before the launch because destroy does nothing in any other phase; a failed launch could
    // not be cleaned up otherwise.
    g.phase = Phase::Running;
    if (!g.app->applicationDidFinishLaunching()) {
        eng::logError("native: the game did not launch");
        destroy();
        return false;
    }
    return true;
}

bool NativeGame::isRunning() {
    return game().phase == Phase::Running;
}

void NativeGame::drawFrame() {
    Game& g = game();
    if (g.phase != Phase::Running || g.paused)
        return;
    // Every call advances the game by the same fixed step, so game time depends on the number of
    // frames drawn and not on the clock.
    eng::Director::getInstance()->tick(eng::Director::kFixedStep);
}

// x and y are surface pixels counted from the top left. The pointer id goes through unchanged,
// which lets the dispatcher tell several fingers apart.
void NativeGame::touch(int action, int pointerId, float x, float y) {
    if (!isRunning())
        return;
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 at = director->frameToDesign(eng::Vec2(x, y));
    eng::InputDispatcher& input = director->getInputDispatcher();
    switch (action) {
        case kTouchDown:
            input.touchBegan(pointerId, at);
            break;
        case kTouchMove:
            input.touchMoved(pointerId, at);
            break;
        case kTouchUp:
            input.touchEnded(pointerId, at);
            break;
        case kTouchCancel:
            input.touchCancelled(pointerId, at);
            break;
        default:
            eng::logWarning("native: unknown touch action %d ignored", action);
            break;
    }
}

// Sends press and release together, since the host reports back as a single event.
void NativeGame::backPressed() {
    if (!isRunning())
        return;
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    input.keyPressed(eng::KeyCode::Back);
    input.keyReleased(eng::KeyCode::Back);
}

// Repeated calls are ignored, so the app sees background and foreground strictly in turn. While
// paused, drawFrame does not tick and game time stands still.
void NativeGame::pause() {
    Game& g = game();
    if (g.phase != Phase::Running || g.paused)
        return;
    g.paused = true;
    g.app->applicationDidEnterBackground();
}

void NativeGame::resume() {
    Game& g = game();
    if (g.phase != Phase::Running || !g.paused)
        return;
    g.paused = false;
    g.app->applicationWillEnterForeground();
}

// Takes the game down once, from the screens to the shared services. Calling it before create or a
// second time does nothing.
void NativeGame::destroy() {
    Game& g = game();
    if (g.phase != Phase::Running)
        return;
    // Set first, so that a drawFrame, touch or pause arriving during the teardown returns at once.
    g.phase = Phase::Destroyed;
    eng::Director* director = eng::Director::getInstance();
    director->end();
    // From here on, events posted while the screens go down are no longer counted.
    director->getEventBus().setPostHook(nullptr);
    director->setFrameHook(nullptr);
    director->setViewFactory(nullptr);
    // The screens hold pictures and sheets; they go first, then the caches that outlive them.
    DialogMgr::destroyInstance();
    if (eng::Scene* scene = director->getRunningScene())
        scene->removeAllChildren();
    SceneManager::destroyInstance();
    GameCache::destroyInstance();
    // Objects waiting in the pool may still hold frames or textures, so they are freed before the
    // caches are emptied.
    eng::AutoreleasePool::get().drain();
    // Frames refer to textures, so they go before the textures do.
    eng::SpriteFrameCache::get().removeAll();
    // Waits for queued loads first, so that none of them puts a texture back after the cache is
    // cleared.
    eng::TextureCache::get().waitForQueue();
    eng::TextureCache::get().removeAllTextures();
    g.app.reset();
    CPlatformSetup::uninstall();
    eng::KeyValueStore::resetShared();
    eng::logInfo("native: game library stopped after %lu frames (%.2f s of game time)",
                 director->getFrameCount(), director->getTime());
}

// Describes the game in one line of key=value pairs and works in every phase, also before create
// and after destroy.
std::string NativeGame::state() {
    Game& g = game();
    eng::Director* director = eng::Director::getInstance();
    std::string s = "screen=";
    // The scene manager is asked only while the game runs, because destroy has already removed its
    // instance. The banner test below is guarded in the same way.
    s += g.phase == Phase::Running     ? screenName(SceneManager::getInstance()->getCurrentType())
         : g.phase == Phase::Destroyed ? "destroyed"
                                       : "none";
    char buf[160];
    std::snprintf(buf, sizeof buf, " frames=%lu time=%.3f paused=%d bannerShown=%d adsInitialized=%d",
                  director->getFrameCount(), director->getTime(), g.paused ? 1 : 0,
                  g.phase == Phase::Running && CPlatformDelegate::getInstance()->getIsBannerShow() ? 1 : 0,
                  CPlatformDelegate::isAdsInitialized() ? 1 : 0);
    s += buf;
    s += " events=";
    bool first = true;
    // The map is sorted by name, so equal counts always print alike: two posts of a and one of b
    // give "events=a:2,b:1".
    for (const auto& [name, count] : g.events) {
        if (!first)
            s += ",";
        first = false;
        s += name + ":" + std::to_string(count);
    }
    return s;
}

// Gives the centre of a visible node in the same pixels touch expects, so a script can tap what it
// finds. On false, x and y are left as they were. An empty name is refused because it would match
// a node without a name.
bool NativeGame::findNode(const std::string& name, float& x, float& y) {
    if (!isRunning() || name.empty())
        return false;
    eng::Director* director = eng::Director::getInstance();
    eng::Node* node = findVisible(director->getRunningScene(), name);
    if (!node)
        return false;
    const eng::Size& size = node->getContentSize();
    const eng::Vec2 design = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    // Design (origin bottom-left) to surface pixels (origin top-left): frameToDesign backwards.
    const eng::Rect viewport = director->getViewportInFrame();
    // With a 1080 x 1920 viewport at (0, 240) and a scale of 1.5, design point (360, 100) becomes
    // x = 540 and y = 240 + 1920 - 150 = 2010.
    x = viewport.origin.x + design.x * director->getScaleX();
    y = viewport.origin.y + viewport.size.height - design.y * director->getScaleY();
    return true;
}
