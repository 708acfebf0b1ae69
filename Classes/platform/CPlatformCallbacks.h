#pragma once
// The reports the platform layer sends back, whatever carries them (a Java VM through the exported
// native methods, or the in-process stand-in). Reports may come from any thread; each is handed to
// the main thread before a handler runs. The function-library reports go to CPlatformDelegate; the
// ad and game-service reports go to the handler their facade installs here.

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
