#include "support/TestEnv.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "app/ProcessState.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "ui/Base/ResourceHandler.h"

namespace test {

std::string makeTempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return "";
    return buf.data();
}

void removeTree(const std::string& path) {
    if (path.empty() || path == "/")
        return;
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

std::string builtAssetsDir() {
#ifdef CORVANTA_BUILT_ASSETS
    return CORVANTA_BUILT_ASSETS;
#else
    return "";
#endif
}

void EngineTest::SetUp() {
    // Whatever an earlier test or tool left in the process goes, the same way the app's exit ends it.
    ProcessState::reset();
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
    // The platform's threads, the screens, the game's single objects, the caches and the store.
    ProcessState::reset();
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
