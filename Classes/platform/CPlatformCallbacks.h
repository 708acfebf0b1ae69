#pragma once
// The reports the platform layer sends back, whatever carries them (a Java VM through the exported
// native methods, or the in-process stand-in). Reports may come from any thread; each is handed to
// the main thread before a handler runs. The function-library reports go to CPlatformDelegate; the
// ad and game-service reports go to the handler their facade installs here.
//
// Every report, and every native method a VM calls, passes one gate first. The gate is open while
// the game runs; the game's shut-down closes it before anything is destroyed, so a report that
// comes later (a platform thread that outlived the game, a VM calling in while the process exits)
// is dropped at the door: it touches no game object and creates no single instance.

#include <jni.h>

#include <functional>
#include <string>

class CPlatformCallbacks {
public:
    enum class Report {
        RewardedAdViewed,
        RewardedAdClicked,
        RewardedAdCanceled,
        NativeRewardedAdLoaded,
        FullAdLoaded,
        GameServiceFinish,
        GameServiceUnFinished,
        GameServiceConnected,
    };
    enum class TextReport { AdsClicked, AchievementInfos, UpdateNetworkTime };

    // Main thread. An empty handler removes it; a report without a handler is dropped.
    static void setHandler(Report report, std::function<void()> handler);
    static void setHandler(TextReport report, std::function<void(const std::string&)> handler);
    static void clearHandlers();

    // Any thread.
    static void report(Report report);
    static void report(TextReport report, const std::string& text);
    static void reportBannerShow();
    static void reportInterstitialClosed();
    static void reportAdsInitialized();
    static void reportVedioAdEnd();

    // ---- the gate ------------------------------------------------------------------------------
    // Closes the gate and returns once every report that had already passed it has handed its
    // work over; from then on reports are dropped. Main thread, never from inside a report.
    static void closeGate();
    // Opens it again (a fresh start in the same process: the next test).
    static void openGate();
    static bool isGateOpen();
    // Reports dropped at the closed gate since the process started.
    static long droppedReports();

    static const char* reportName(Report report);
    static const char* reportName(TextReport report);

    // The native methods of one Java class, for RegisterNatives.
    struct NativeTable {
        const char* classPath;
        const JNINativeMethod* methods;
        int count;
    };
    // The four classes' tables; `count` set to how many there are.
    static const NativeTable* nativeTables(int& count);
};
