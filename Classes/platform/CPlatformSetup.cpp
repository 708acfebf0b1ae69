#include "platform/CPlatformSetup.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/JniVm.h"
#include "engine/Log.h"
#include "platform/AdsMode.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformDelegate.h"
#include "platform/CPlatformStandIn.h"
#include "platform/StandInBoard.h"

#ifndef CORVANTA_PLATFORM_JAR_PATH
// The build may define one more place to look; findPlatformJar tries it last, after the places
// around the executable.
#define CORVANTA_PLATFORM_JAR_PATH ""
#endif

namespace {

// Owned here and set only in "stub" mode, from install() until the next uninstall(); null
// otherwise.
std::unique_ptr<CPlatformStandIn> g_standIn;
// A VM runs the Java stand-in, whose report thread the shut-down stops.
bool g_javaStandIn = false;
const char kJavaStandIn[] = "org/tarnix/cpp/StandIn";

// Directory of the running program, or empty text when the link cannot be read. readlink writes no
// terminator, so one byte of the buffer is held back: at most 4095 bytes are read and buf[n] stays
// in range.
std::string executableDir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    buf[n] = '\0';
    return std::filesystem::path(buf).parent_path().string();
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// The environment variable wins, but only when it names an existing file; otherwise the search
// goes on as if it were unset. Its path is returned as given, while the other candidates are
// normalised: "/opt/game/bin/../corvanta-platform.jar" becomes "/opt/game/corvanta-platform.jar",
// links resolved. Empty text means no jar was found.
std::string CPlatformSetup::findPlatformJar() {
    const char* fromEnv = std::getenv("CORVANTA_PLATFORM_JAR");
    if (fromEnv && isFile(fromEnv))
        return fromEnv;
    const std::string dir = executableDir();
    for (const std::string& candidate : {dir + "/corvanta-platform.jar", dir + "/../corvanta-platform.jar",
                                         std::string(CORVANTA_PLATFORM_JAR_PATH)})
        if (isFile(candidate))
            return std::filesystem::weakly_canonical(candidate).string();
    return std::string();
}

bool CPlatformSetup::startJvm(const std::string& jar, const std::string& dataDir, bool checkJni) {
    eng::JniVm::Options options;
    options.classPath = jar;
    options.checkJni = checkJni;
    // The checks print to the VM's own output; keep it where the checker can read it.
    if (checkJni)
        options.vmLogFile = dataDir + "/jvm-output.log";
    // Passed as a system property, so the data directory is known to Java code from the VM's
    // start.
    options.extraOptions.push_back("-Dcorvanta.dataDir=" + dataDir);
    // The stand-in is small; a small heap keeps start-up quick.
    options.extraOptions.push_back("-Xmx64m");
    options.extraOptions.push_back("-Xss2m");
    std::string error;
    std::shared_ptr<eng::JniVm> vm = eng::JniVm::start(options, &error);
    if (!vm)
        return false;
    return useJvm(vm);
}

// Natives are bound before reports resume, because a Java thread calling an unbound native method
// gets an UnsatisfiedLinkError. One failed binding does not end the work: the remaining classes
// are still bound, the backend is still set, and the result is false.
bool CPlatformSetup::useJvm(const std::shared_ptr<eng::JniVm>& vm) {
    int count = 0;
    const CPlatformCallbacks::NativeTable* tables = CPlatformCallbacks::nativeTables(count);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        if (!vm->registerNatives(tables[i].classPath, tables[i].methods, tables[i].count)) {
            eng::logWarning("platform: cannot bind the native methods of %s", tables[i].classPath);
            ok = false;
        }
    }
    // The desktop game's own natives of the Java stand-in (its store and screens); the phone's
    // library binds none, and the stand-in then keeps to itself.
    int natives = 0;
    const JNINativeMethod* desktop = StandInBoard::javaNatives(natives);
    if (!vm->registerNatives(StandInBoard::kJavaClass, desktop, natives)) {
        eng::logWarning("platform: cannot bind the native methods of %s", StandInBoard::kJavaClass);
        ok = false;
    }
    eng::JniHelper::setBackend(vm);
    // A VM that ran an earlier game in this process had its reports stopped at that game's end.
    eng::JniValue ignored;
    eng::JniHelper::callStatic(kJavaStandIn, "resumeReports", "()V", {}, ignored);
    g_javaStandIn = true;
    return ok;
}

// The old platform goes first, so an unknown mode or a missing jar leaves no backend at all.
// "none" ends in that same state but counts as success.
bool CPlatformSetup::install(const std::string& mode, const std::string& dataDir) {
    uninstall();
    if (mode == "none") {
        eng::logInfo("platform: none (every platform call answers its default)");
        return true;
    }
    if (mode == "stub") {
        auto registry = std::make_shared<eng::JniFakeRegistry>();
        g_standIn = std::make_unique<CPlatformStandIn>(dataDir);
        // The registry is filled before it becomes the backend, so no call can meet a half-filled
        // one.
        g_standIn->install(*registry);
        eng::JniHelper::setBackend(registry);
        eng::logInfo("platform: in-process stand-in (settings %s/platform.properties)", dataDir.c_str());
        // Must follow setBackend: the values are read through the platform calls themselves.
        logRemoteConfiguration();
        return true;
    }
    if (mode == "jvm") {
        const std::string jar = findPlatformJar();
        if (jar.empty()) {
            eng::logWarning(
                "platform: corvanta-platform.jar not found (set CORVANTA_PLATFORM_JAR); running without a "
                "platform");
            return false;
        }
        if (!startJvm(jar, dataDir, false)) {
            eng::logError("platform: the Java VM did not start; running without a platform");
            return false;
        }
        eng::logInfo("platform: hosted Java VM with %s", jar.c_str());
        logRemoteConfiguration();
        return true;
    }
    eng::logWarning("platform: unknown mode '%s'; running without a platform", mode.c_str());
    return false;
}

// Null outside "stub" mode. The caller does not own the pointer, and it dangles after the next
// install() or uninstall().
CPlatformStandIn* CPlatformSetup::standIn() {
    return g_standIn.get();
}

// Only reports end here; the backend stays, so ordinary platform calls are still answered. Neither
// variable is cleared, so a later uninstall() runs the same stops again.
void CPlatformSetup::stopReports() {
    if (g_standIn) {
        // Counted before the stop, so the trace tells what the stop cut off.
        const size_t unsent = g_standIn->pendingReports();
        g_standIn->stop();
        if (unsent > 0)
            eng::logTrace("platform: stand-in stopped; dropped %zu unsent report(s)", unsent);
    }
    if (g_javaStandIn) {
        eng::JniValue ignored;
        eng::JniHelper::callStatic(kJavaStandIn, "stopReports", "()V", {}, ignored);
    }
}

void CPlatformSetup::uninstall() {
    // The report threads stop while the backend is still there to ask the Java one; then nothing
    // answers any more.
    stopReports();
    g_javaStandIn = false;
    eng::JniHelper::setBackend(nullptr);
    g_standIn.reset();
}

bool CPlatformSetup::setAdsMode(const std::string& mode) {
    AdsMode parsed;
    if (!parseAdsMode(mode, parsed)) {
        eng::logWarning("platform: unknown ads mode '%s'", mode.c_str());
        return false;
    }
    if (g_standIn)
        g_standIn->set("standin.ads", mode);
    if (g_javaStandIn) {
        eng::JniValue ignored;
        eng::JniHelper::callStatic(kJavaStandIn, "setOverride", "(Ljava/lang/String;Ljava/lang/String;)V",
                                   {eng::JniValue::ofString("standin.ads"), eng::JniValue::ofString(mode)},
                                   ignored);
    }
    if (g_standIn || g_javaStandIn)
        eng::logInfo("platform: ads %s", mode.c_str());
    return true;
}

// Each setting is forwarded separately and unchecked: "pt" and "BR" become standin.language=pt and
// standin.country=BR.
void CPlatformSetup::setLocale(const std::string& language, const std::string& country) {
    const std::pair<const char*, std::string> settings[] = {{"standin.language", language},
                                                            {"standin.country", country}};
    for (const auto& [key, value] : settings) {
        if (g_standIn)
            g_standIn->set(key, value);
        if (g_javaStandIn) {
            eng::JniValue ignored;
            eng::JniHelper::callStatic(kJavaStandIn, "setOverride", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       {eng::JniValue::ofString(key), eng::JniValue::ofString(value)},
                                       ignored);
        }
    }
    if (g_standIn || g_javaStandIn)
        eng::logInfo("platform: language \"%s\", country \"%s\"", language.c_str(), country.c_str());
}

// Reads each value through the same calls the game uses, so the log shows what the game would get.
// The temporary strings behind c_str() live until the whole logging call ends.
void CPlatformSetup::logRemoteConfiguration() {
    eng::logInfo(
        "platform: remote configuration: Types_cfg=%s Magnet_Unlock=%d Magnet_CDTime=%d rate_switch=%s",
        CPlatformDelegate::getRemoteStringValue("Types_cfg").c_str(),
        CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"),
        CPlatformDelegate::getRemoteIntValue("Magnet_CDTime"),
        CPlatformDelegate::getRemoteBoolValue("rate_switch") ? "true" : "false");
    eng::logInfo(
        "platform: remote configuration: Rotate_Gift_Unlock=%d Rotate_Gift_CDTime=%d Rotate_Gift_cfg=%s "
        "activity_level_guide=%s",
        CPlatformDelegate::getRemoteIntValue("Rotate_Gift_Unlock"),
        CPlatformDelegate::getRemoteIntValue("Rotate_Gift_CDTime"),
        CPlatformDelegate::getRemoteStringValue("Rotate_Gift_cfg").c_str(),
        CPlatformDelegate::getRemoteBoolValue("activity_level_guide") ? "true" : "false");
    // The indexed reads show how a list was understood: "3,5" logs 3,5, a single 4 logs 4,4, and
    // an unset key logs 0,1 because the index itself is then the answer.
    eng::logInfo(
        "platform: remote configuration: classic_adi_cfg=%d,%d challenge_adi_cfg=%d,%d ads_limit_banner=%d "
        "ads_limit_full_screen=%d",
        CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 0),
        CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 1),
        CPlatformDelegate::getRemoteIntValue("challenge_adi_cfg", 0),
        CPlatformDelegate::getRemoteIntValue("challenge_adi_cfg", 1),
        CPlatformDelegate::getRemoteIntValue("ads_limit_banner"),
        CPlatformDelegate::getRemoteIntValue("ads_limit_full_screen"));
    eng::logInfo(
        "platform: remote configuration: full_video_delay=%g relive_button_delay=%g Rotate_Gift_CountDown=%d",
        static_cast<double>(CPlatformDelegate::getRemoteFloatValue("full_video_delay")),
        static_cast<double>(CPlatformDelegate::getRemoteFloatValue("relive_button_delay")),
        CPlatformDelegate::getRemoteIntValue("Rotate_Gift_CountDown"));
}
