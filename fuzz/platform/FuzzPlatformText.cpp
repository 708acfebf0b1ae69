// Every text the platform hands back is outside input: remote strings (the combo table, list
// values), the stand-in's settings file, the cup list and the network time, and the Java strings
// themselves on their way through UTF-16. None may crash, and the conversions must be stable.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/GameData.h"
#include "data/split.h"
#include "engine/Director.h"
#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/JniText.h"
#include "engine/Log.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformDelegate.h"
#include "platform/PlatformProperties.h"

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool isValidUtf8(const std::string& s) {
    return eng::JniText::sanitizeUtf8(s) == s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Text conversions: sanitising is idempotent and survives the trip through Java's UTF-16.
    const std::string clean = eng::JniText::sanitizeUtf8(text);
    check(isValidUtf8(clean));
    check(eng::JniText::toUtf8(eng::JniText::toUtf16(clean)) == clean);
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    check(isValidUtf8(eng::JniText::toUtf8(units)));

    // The combo table and its lookups.
    const auto table = GameData::parseRotatePackageTable(text);
    check(table.size() <= split(text, "|").size());

    // The settings file and list values.
    PlatformProperties props;
    props.parse(text);
    for (const auto& kv : props.values()) {
        (void)props.getIntElement(kv.first, 1);
        (void)props.getFloat(kv.first);
        (void)props.getBool(kv.first);
    }

    // The remote string, the cup list and the network time as the bridge delivers them.
    auto registry = std::make_shared<eng::JniFakeRegistry>();
    registry->define("org/tarnix/cpp/FunctionLibrary", "getRemoteStringValue",
                     "(Ljava/lang/String;)Ljava/lang/String;",
                     [&text](const std::vector<eng::JniValue>&) { return eng::JniValue::ofString(text); });
    eng::JniHelper::setBackend(registry);
    const std::string remote = CPlatformDelegate::getRemoteStringValue("Rotate_Gift_cfg");
    check(remote == clean);
    eng::JniHelper::setBackend(nullptr);

    std::string cups, time;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::AchievementInfos,
                                   [&cups](const std::string& t) { cups = t; });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::UpdateNetworkTime,
                                   [&time](const std::string& t) { time = t; });
    CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AchievementInfos, remote);
    CPlatformCallbacks::report(CPlatformCallbacks::TextReport::UpdateNetworkTime, remote);
    eng::Director::getInstance()->drainMainThreadTasks();
    check(cups == remote && time == remote);
    for (const std::string& entry : split(cups, "\xe2\x95\x8f")) (void)split(entry, "\xe2\x94\x83");
    CPlatformCallbacks::clearHandlers();
    return 0;
}
