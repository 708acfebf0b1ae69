/*
 * Reads remote numbers and puts the caller's fallback in place of an unusable one, logging each
 * such key once. Both readers share the set of logged keys, which a mutex guards and resetLogged()
 * empties.
 */
#include "platform/RemoteDefaults.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "platform/CPlatformDelegate.h"

namespace {

std::mutex g_mutex;
std::set<std::string> g_logged;

void logFallbackOnce(const std::string& key, const std::string& value) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // insert() tells whether the key was new, so testing and marking are one step under the
        // lock; the log call follows after the lock is released.
        if (!g_logged.insert(key).second)
            return;
    }
    eng::logInfo("remote %s unset: using %s", key.c_str(), value.c_str());
}

}  // namespace

namespace RemoteDefaults {

float floatValue(const std::string& key, float fallback) {
    const float v = CPlatformDelegate::getRemoteFloatValue(key);
    // Infinity would pass the > 0 test alone, hence the finite test.
    if (std::isfinite(v) && v > 0.f)
        return v;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(fallback));
    logFallbackOnce(key, text);
    return fallback;
}

int intValue(const std::string& key, int fallback) {
    const int v = CPlatformDelegate::getRemoteIntValue(key);
    if (v > 0)
        return v;
    logFallbackOnce(key, std::to_string(fallback));
    return fallback;
}

void resetLogged() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logged.clear();
}

}  // namespace RemoteDefaults
