#pragma once
// The game's facade for the platform's game service: sign-in, the two score leaderboards, the
// monthly cups of the daily challenge and the network date. Every call goes to a static method of
// "org/tarnix/cpp/GameServiceLibrary", looked up when it is made; a missing class or method answers
// false / an empty text / nothing, and never raises the "function not exist!" alert.
//
// The service answers later through five reports (onFinish, onUnFinished, onGameServiceConnected,
// onAchievementInfosCallback, onUpdateNetworkTime). They may come from any thread; the bridge
// (CPlatformCallbacks) hands each to the main thread, where the handler runs the callback in its
// slot, if any. A callback stays in its slot after it ran, until it is replaced or cleared.
//
// Main thread only. Created on first use; the process's shut-down (ProcessState) destroys it and
// drops its report handlers, so a report handed over later finds nothing to run.
//
// Screens that set the connected callback: the callback must capture nothing of the screen (the
// leaderboard flow in RankBoard reads what it needs when it runs). A screen that wants no late
// sign-in to open a leaderboard calls GameCenterPlatform::clearConnectedCallback() when it leaves
// (it never creates the facade, so it is safe from any onExit, the shut-down's included).

#include <functional>
#include <string>
#include <vector>

#include "engine/JniValue.h"
#include "engine/Ref.h"

class GameCenterPlatform : public eng::Ref {
public:
    static constexpr const char* kGameServiceLibrary = "org/tarnix/cpp/GameServiceLibrary";

    using Callback = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;

    // Created on first use, then init(); later calls return the same instance.
    static GameCenterPlatform* getInstance();
    // The instance if there is one; never creates it.
    static GameCenterPlatform* peekInstance();
    // Drops the instance and its report handlers (the shut-down). Safe without one.
    static void destroyInstance();
    // Empties the connected slot of the instance, if there is one.
    static void clearConnectedCallback();
    // Empties the cup-list slot of the instance, if there is one.
    static void clearAchievementInfosCallback();

    ~GameCenterPlatform() override;
    // Sets the class path and installs the report handlers.
    bool init();

    const std::string& getClassPath() const { return classPath_; }

    // ---- callback slots (one callback each; setting replaces, an empty function clears) ---------
    void setFinishedCallback(Callback callback) { finished_ = std::move(callback); }
    void setUnFinishedCallback(Callback callback) { unfinished_ = std::move(callback); }
    void setConnectedCallback(Callback callback) { connected_ = std::move(callback); }
    bool hasConnectedCallback() const { return static_cast<bool>(connected_); }
    bool hasAchievementInfosCallback() const { return static_cast<bool>(achievementInfos_); }
    bool hasNetworkTimeCallback() const { return static_cast<bool>(networkTime_); }

    // ---- calls into the service -------------------------------------------------------------------
    bool isConnected();
    void connectForcely();
    void submitScore(const std::string& leaderboard, int score);
    void showLeaderboard(const std::string& leaderboard);
    // The player's entry on that board as text; empty when the service has none.
    std::string getRank(const std::string& leaderboard);
    void unlockAchievement(const std::string& achievement);
    void showAchievements();
    // Stores the callback in the cup-list slot, then asks for the list.
    void getAchievementInfos(TextCallback callback);
    // Logs "GameCenterPlatform::getNetworkTime", stores the callback in the network-time slot, then
    // asks for the date.
    void getNetworkTime(TextCallback callback);
    // Offered to the platform side, not used by the game.
    bool isGooglePlayServicesAvailable();
    void reConnectGameService();
    std::string getTopScore(const std::string& leaderboard);

    // ---- the report handlers (main thread) ----------------------------------------------------------
    void onFinish();
    void onUnFinshed();
    void onGameCenterConnected();
    void onAchievementInfos(const std::string& text);
    void onUpdateNetworkTime(const std::string& text);

private:
    GameCenterPlatform() = default;
    // True when the method was found and called; no alert when it is missing.
    bool call(const char* method, const std::string& signature, const std::vector<eng::JniValue>& args,
              eng::JniValue& result);

    Callback finished_;
    Callback unfinished_;
    Callback connected_;
    TextCallback achievementInfos_;
    std::string classPath_ = kGameServiceLibrary;
    TextCallback networkTime_;
};
