/*
 * Forwards the game's requests to the Java game service and brings the service's later reports
 * back to stored callbacks. Requests go through call(), and an answer that is ready at once is
 * read from its JniValue; slower answers arrive as reports through CPlatformCallbacks. init()
 * installs one handler per report, and each handler finds the facade through g_instance and runs
 * the matching slot. That pointer is the shared state the whole life cycle hangs on:
 * destroyInstance() empties it before the release, and the destructor relies on that order.
 */
#include "platform/GameCenterPlatform.h"

#include "engine/Log.h"
#include "engine/Ref.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformCallbacks.h"

using eng::JniValue;

namespace {

// Owns the reference made by getInstance() until destroyInstance() releases it. No lock guards it,
// which is why the facade belongs to the main thread.
GameCenterPlatform* g_instance = nullptr;

const char kS[] = "Ljava/lang/String;";

// Builds the JNI signature of a method that takes one string: sig1("V") gives
// "(Ljava/lang/String;)V".
std::string sig1(const char* result) {
    return std::string("(") + kS + ")" + result;
}

// Runs a copy: the callback stays in its slot, and may replace itself while it runs.
void runSlot(const GameCenterPlatform::Callback& slot) {
    GameCenterPlatform::Callback copy = slot;
    // Calling an empty std::function throws std::bad_function_call, so an unset slot is skipped.
    if (copy)
        copy();
}

void runSlot(const GameCenterPlatform::TextCallback& slot, const std::string& text) {
    GameCenterPlatform::TextCallback copy = slot;
    if (copy)
        copy(text);
}

using R = CPlatformCallbacks::Report;
using T = CPlatformCallbacks::TextReport;

}  // namespace

GameCenterPlatform* GameCenterPlatform::getInstance() {
    if (!g_instance) {
        g_instance = new GameCenterPlatform();
        // The pointer is already set when init() installs the handlers, so a handler that runs
        // from then on finds the facade.
        g_instance->init();
    }
    return g_instance;
}

GameCenterPlatform* GameCenterPlatform::peekInstance() {
    return g_instance;
}

void GameCenterPlatform::destroyInstance() {
    // The pointer is emptied before the release because the destructor drops the report handlers
    // only when it finds no current instance; releasing first would leave them installed. If a
    // report handler is running, its own reference delays the destruction until that handler
    // returns.
    GameCenterPlatform* gone = g_instance;
    g_instance = nullptr;
    if (gone)
        gone->release();
}

void GameCenterPlatform::clearConnectedCallback() {
    if (g_instance)
        g_instance->setConnectedCallback(nullptr);
}

void GameCenterPlatform::clearAchievementInfosCallback() {
    // The slot is written directly, since getAchievementInfos() with an empty function would also
    // send a request to the service.
    if (g_instance)
        g_instance->achievementInfos_ = nullptr;
}

GameCenterPlatform::~GameCenterPlatform() {
    // The handlers reach the instance only through g_instance, which no longer names this one;
    // they are dropped so a report handed over later runs nothing at all (unless a new facade has
    // installed its own meanwhile).
    if (g_instance)
        return;
    for (R r : {R::GameServiceFinish, R::GameServiceUnFinished, R::GameServiceConnected})
        CPlatformCallbacks::setHandler(r, std::function<void()>());
    for (T t : {T::AchievementInfos, T::UpdateNetworkTime})
        CPlatformCallbacks::setHandler(t, std::function<void(const std::string&)>());
}

bool GameCenterPlatform::init() {
    classPath_ = kGameServiceLibrary;
    // Each handler looks the facade up when it runs: one destroyed in between is not touched.
    CPlatformCallbacks::setHandler(R::GameServiceFinish, [] {
        if (GameCenterPlatform* p = peekInstance())
            p->onFinish();
    });
    CPlatformCallbacks::setHandler(R::GameServiceUnFinished, [] {
        if (GameCenterPlatform* p = peekInstance())
            p->onUnFinshed();
    });
    CPlatformCallbacks::setHandler(R::GameServiceConnected, [] {
        if (GameCenterPlatform* p = peekInstance())
            p->onGameCenterConnected();
    });
    CPlatformCallbacks::setHandler(T::AchievementInfos, [](const std::string& text) {
        if (GameCenterPlatform* p = peekInstance())
            p->onAchievementInfos(text);
    });
    CPlatformCallbacks::setHandler(T::UpdateNetworkTime, [](const std::string& text) {
        if (GameCenterPlatform* p = peekInstance())
            p->onUpdateNetworkTime(text);
    });
    return true;
}

// The helper is built for each call from the current class path. `result` has a meaning only when
// this returns true, so methods that give an answer test the return value before they read it.
bool GameCenterPlatform::call(const char* method, const std::string& signature,
                              const std::vector<JniValue>& args, JniValue& result) {
    CJavaHelper helper(classPath_);
    return helper.call(method, signature, args, result, false);
}

// ---- calls into the service ---------------------------------------------------------------------------

bool GameCenterPlatform::isConnected() {
    JniValue r;
    // Two things must hold: the call went through and the service answered true. A missing service
    // therefore reads as not connected.
    return call("isConnected", "()Z", {}, r) && r.b;
}

void GameCenterPlatform::connectForcely() {
    JniValue r;
    call("connectForcely", "()V", {}, r);
}

void GameCenterPlatform::submitScore(const std::string& leaderboard, int score) {
    JniValue r;
    // The signature comes out as "(Ljava/lang/String;I)V"; the argument list must keep the same
    // order and types, string first, then int.
    call("submitScore", std::string("(") + kS + "I)V",
         {JniValue::ofString(leaderboard), JniValue::ofInt(score)}, r);
}

void GameCenterPlatform::showLeaderboard(const std::string& leaderboard) {
    JniValue r;
    call("showLeaderboard", sig1("V"), {JniValue::ofString(leaderboard)}, r);
}

std::string GameCenterPlatform::getRank(const std::string& leaderboard) {
    JniValue r;
    // A failed call gives an empty text, which RankBoard::boardToShow() takes as no entry and then
    // decides by the best score.
    return call("getLeaderboardRank", sig1(kS), {JniValue::ofString(leaderboard)}, r) ? r.s : std::string();
}

void GameCenterPlatform::unlockAchievement(const std::string& achievement) {
    JniValue r;
    call("unlockAchievement", sig1("V"), {JniValue::ofString(achievement)}, r);
}

void GameCenterPlatform::showAchievements() {
    JniValue r;
    call("showAchievement", "()V", {}, r);
}

void GameCenterPlatform::getAchievementInfos(TextCallback callback) {
    // Stored before the request goes out, so the slot is ready however soon the report comes.
    // There is one slot: a second request made before the answer replaces the first callback.
    achievementInfos_ = std::move(callback);
    JniValue r;
    call("getAchievementInfos", "()V", {}, r);
}

void GameCenterPlatform::getNetworkTime(TextCallback callback) {
    eng::logTrace("GameCenterPlatform::getNetworkTime");
    // The same order as in getAchievementInfos(); the answer comes as the UpdateNetworkTime
    // report, and its text reaches the callback unchanged.
    networkTime_ = std::move(callback);
    JniValue r;
    call("getWebsiteDatetime", "()V", {}, r);
}

bool GameCenterPlatform::isGooglePlayServicesAvailable() {
    JniValue r;
    return call("isGooglePlayServicesAvailable", "()Z", {}, r) && r.b;
}

void GameCenterPlatform::reConnectGameService() {
    JniValue r;
    call("reConnectGameService", "()V", {}, r);
}

std::string GameCenterPlatform::getTopScore(const std::string& leaderboard) {
    JniValue r;
    return call("getTopScore", sig1(kS), {JniValue::ofString(leaderboard)}, r) ? r.s : std::string();
}

// ---- the report handlers ----------------------------------------------------------------------------------

void GameCenterPlatform::onFinish() {
    // The callback may call destroyInstance(); this extra reference keeps the object alive until
    // the handler returns. The other handlers hold one for the same reason.
    eng::RefPtr<GameCenterPlatform> keep(this);
    runSlot(finished_);
}

void GameCenterPlatform::onUnFinshed() {
    eng::RefPtr<GameCenterPlatform> keep(this);
    runSlot(unfinished_);
}

void GameCenterPlatform::onGameCenterConnected() {
    eng::RefPtr<GameCenterPlatform> keep(this);
    runSlot(connected_);
}

void GameCenterPlatform::onAchievementInfos(const std::string& text) {
    eng::RefPtr<GameCenterPlatform> keep(this);
    runSlot(achievementInfos_, text);
}

void GameCenterPlatform::onUpdateNetworkTime(const std::string& text) {
    eng::RefPtr<GameCenterPlatform> keep(this);
    runSlot(networkTime_, text);
}
