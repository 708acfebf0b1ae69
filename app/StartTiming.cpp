#include "StartTiming.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// The process's start in seconds since boot: field 22 of /proc/self/stat, in clock ticks. The
// command name (field 2) may hold spaces and parentheses, so the fields are counted after its ')'.
bool processStartSinceBoot(double& seconds) {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return false;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long ticks = 0;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22)
            ticks = std::strtoull(field.c_str(), nullptr, 10);
    const long hz = sysconf(_SC_CLK_TCK);
    if (ticks == 0 || hz <= 0)
        return false;
    seconds = static_cast<double>(ticks) / static_cast<double>(hz);
    return true;
}

bool uptime(double& seconds) {
    std::ifstream in("/proc/uptime");
    return static_cast<bool>(in >> seconds);
}

}  // namespace

double StartTiming::secondsSinceProcessStart() {
    static const auto firstCall = std::chrono::steady_clock::now();
    double start = 0, now = 0;
    if (processStartSinceBoot(start) && uptime(now) && now >= start)
        return now - start;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - firstCall).count();
}

void StartTiming::afterFrame(double gameSeconds) {
    if (reported_)
        return;
    if (firstFrame_ < 0)
        firstFrame_ = secondsSinceProcessStart();
    SceneManager* sm = SceneManager::getInstance();
    const eSceneType type = sm->getCurrentType();
    if (type != SCENE_HOME && type != SCENE_GAME)
        return;
    // A switch through the loading view shows the cover first: the screen counts once it is built.
    if (!sm->getCurrentLayer() || !sm->getCurrentLayer()->getParent())
        return;
    reported_ = true;
    const double wall = secondsSinceProcessStart();
    eng::logInfo(
        "corvanta: first screen (%s) takes input %.3f s after the process started; game clock %.3f s; first "
        "frame at %.3f s",
        type == SCENE_HOME ? "home" : "game", wall, gameSeconds, firstFrame_);
}
