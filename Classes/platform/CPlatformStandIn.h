#pragma once
// The in-process desktop stand-in of the platform layer (--platform stub): the methods of the four
// Java classes, defined in a fake JNI registry, behaving as the Java stand-in does - a friendly phone
// with the network on, ads always filled, remote configuration from "<data dir>/platform.properties"
// over built-in defaults, analytics appended to "<data dir>/analytics.log", the game service's
// boards, cups and shares kept in the game's store (StandInBoard). Ads, videos and game services
// report back from the stand-in's own thread after the configured delay, through the same entry
// points the Java VM's native methods use; a rewarded video is watched in game time and reports its
// end from the main loop (AdsMode.h says how each --ads mode plays one).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/JniFakeRegistry.h"
#include "platform/PlatformProperties.h"

class CPlatformStandIn {
public:
    static constexpr const char* kAnalyticsFileName = "analytics.log";

    explicit CPlatformStandIn(std::string dataDir);
    ~CPlatformStandIn();
    CPlatformStandIn(const CPlatformStandIn&) = delete;
    CPlatformStandIn& operator=(const CPlatformStandIn&) = delete;

    // Defines every method of the four classes in `registry`.
    void install(eng::JniFakeRegistry& registry);

    // Rereads the properties file (as "updateRemoteConfig" does).
    void reload();
    // Tests: a setting for this case, over the file.
    void set(const std::string& key, const std::string& value);
    const PlatformProperties& properties() const { return props_; }
    const std::string& dataDir() const { return dataDir_; }

    // Blocks until every report due so far has been sent (tests use 0-second delays).
    void waitIdle();
    // Stops the report thread: reports not sent yet are dropped, one being sent is finished, and
    // the thread is joined. Later calls that would report send nothing. Safe to call twice.
    void stop();
    // Reports waiting for their time.
    size_t pendingReports();

    // "standin.game_service": "true" a signed-in player (connected from the start), "sign_in" signed
    // in by the first connectForcely, "false" signed out (connecting reports onUnFinished),
    // "failing" (every answer empty, no report ever). Reports come "standin.game_service_seconds"
    // after the call.
    enum class GameServiceMode { SignedIn, SignInOnRequest, SignedOut, Failing };
    static GameServiceMode parseGameServiceMode(const std::string& value);
    GameServiceMode gameServiceMode() const;

private:
    void later(double seconds, std::function<void()> report);
    void logEvent(const std::string& method, const std::vector<std::string>& args);
    void run();
    double seconds(const char* key) const;
    // Videos are watched in game time: a headless run goes faster than the wall clock, and a video
    // timed by the wall clock would end on a different frame in every run. Main thread.
    void onGameClock(double delaySeconds, std::function<void()> fn);
    // Reports the end of a video (watched or closed without reward) after that much game time,
    // logging it.
    void reportVideo(double delaySeconds, bool rewarded);
    // Plays a video in the app's overlay (AdsMode.h), or unseen when the app installed none.
    void showOverlay(bool full);

    std::string dataDir_;
    mutable std::mutex propsMutex_;
    PlatformProperties props_;
    std::shared_ptr<const PlatformProperties> snapshot_;
    std::map<std::string, std::string> overrides_;
    std::mutex logMutex_;

    bool gameServiceConnected() const;
    bool signedInBySession_ = false;  // "sign_in": connectForcely has signed the player in
    std::atomic<bool> slowVideoReady_{false};
    unsigned videoSerial_ = 0;
    // Lives as long as the stand-in: an overlay that answers later checks it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::function<void()> report;
    };
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::vector<Pending> queue_;
    bool running_ = false;  // a report is being sent
    bool stopping_ = false;
    std::thread worker_;
};
