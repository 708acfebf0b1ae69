#pragma once
// Chooses what answers the game's platform calls, once at start-up:
//   "stub" - the in-process stand-in (CPlatformStandIn) in a fake JNI registry;
//   "jvm"  - a hosted Java VM running the Java stand-in (corvanta-platform.jar), its native methods
//            bound to the game's exports;
//   "none" - nothing: every call answers its default.
// The stand-ins read "<data dir>/platform.properties" and append to "<data dir>/analytics.log".

#include <memory>
#include <string>

class CPlatformStandIn;
namespace eng {
class JniVm;
}

class CPlatformSetup {
public:
    // False (with a log line) when the mode cannot be set up; the game then runs with no platform.
    static bool install(const std::string& mode, const std::string& dataDir);
    // The stub's stand-in, null in the other modes.
    static CPlatformStandIn* standIn();
    // Stops the stand-in's report thread (the stub's, joined; the Java stand-in's, ended), dropping
    // the reports it had not sent. The platform still answers calls, but reports nothing more.
    static void stopReports();
    // stopReports(), then removes the backend. The VM itself stays: one per process.
    static void uninstall();

    // The jar of the Java stand-in: $CORVANTA_PLATFORM_JAR, then beside the executable, then the
    // build tree's. Empty when none exists.
    static std::string findPlatformJar();
    // Starts (or reuses) the process's VM with the jar and binds the native methods.
    static bool startJvm(const std::string& jar, const std::string& dataDir, bool checkJni);
    // Makes a running VM the platform: binds the native methods, sets the backend and lets the Java
    // stand-in report again (a new start in a process whose VM outlived the last one).
    static bool useJvm(const std::shared_ptr<eng::JniVm>& vm);
    // How the stand-in answers ad requests for this run (AdsMode.h: none, instant, overlay, fail,
    // slow); false for an unknown mode. Nothing to set with no platform.
    static bool setAdsMode(const std::string& mode);
    // The device's language and country for this run (--lang): both stand-ins answer
    // "getCurrentLanguage" and "getCurrentCountry" with them. Nothing to set with no platform.
    static void setLocale(const std::string& language, const std::string& country);
    // Logs the remote values the game reads at start-up, as the platform answers them.
    static void logRemoteConfiguration();
};
