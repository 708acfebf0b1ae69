#include "support/TestEnv.h"

#include "engine/ArmatureCache.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/WallClock.h"
#include "ui/Base/ResourceHandler.h"

namespace test {

void EngineTest::SetUp() {
    director()->reset();
    eng::FileUtils::get().reset();
    eng::Random::get().seed(12345);
    // Screen switches load on the fixed clock, the same way every run.
    ResourceHandler::setLoadInBackground(false);
    eng::WallClock::pin(1766448000);  // 2025-12-23 00:00:00 UTC
    dataDir_ = makeTempDir();
    eng::FileUtils::get().setWritablePath(dataDir_);
    logLines_.clear();
    // Tests read every line, the game's chatter included.
    eng::setLogLevel(eng::LogLevel::Trace);
    eng::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
}

void EngineTest::TearDown() {
    director()->reset();
    // Caches keep what they loaded for the whole process; a test starts from empty ones.
    eng::TextureCache::get().waitForQueue();
    director()->drainMainThreadTasks();
    eng::ArmatureCache::get().removeAll();
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    eng::AutoreleasePool::get().drain();
    eng::setLogSink(nullptr);
    eng::setLogLevel(eng::LogLevel::Info);
    eng::WallClock::unpin();
    eng::FileUtils::get().reset();
    removeTree(dataDir_);
}

eng::Scene* EngineTest::scene() {
    if (!director()->getRunningScene())
        director()->runWithScene(eng::Scene::create());
    return director()->getRunningScene();
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) director()->tick(eng::Director::kFixedStep);
}

bool EngineTest::logged(const std::string& fragment) const {
    for (const auto& l : logLines_)
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

}  // namespace test
