/*
 * Takes reports that arrive on any thread, from Java or from C++ callers, and passes them on to
 * the game. A report first takes a Pass at one process-wide gate; if the gate is closed it is
 * counted as dropped and goes no further. Past the gate, report() gives the director a task that
 * looks its handler up only when it runs, while the function-library reports go directly to
 * CPlatformDelegate. The exported native methods are thin entries to these same functions, and the
 * tables pair them with names and signatures for registration. Shut-down must call closeGate()
 * before it destroys anything the reports use.
 */
#include "platform/CPlatformCallbacks.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/Director.h"
#include "engine/JniVm.h"
#include "platform/CPlatformDelegate.h"

namespace {

// Guards both handler maps. It is held for a lookup or a change, never while a handler runs, so a
// handler may install or remove handlers itself.
std::mutex g_mutex;
// A kind with no entry has no handler; setHandler() erases the entry instead of storing an empty
// function.
std::map<CPlatformCallbacks::Report, std::function<void()>> g_handlers;
std::map<CPlatformCallbacks::TextReport, std::function<void(const std::string&)>> g_textHandlers;

// The gate's state is never destroyed: a late report may knock while static objects are torn down.
struct Gate {
    std::mutex mutex;
    // Signalled when `inside` falls to zero; closeGate() is what waits on it.
    std::condition_variable idle;
    bool open = true;
    int inside = 0;  // reports that passed and have not finished yet
    // Runs for the whole process: openGate() does not reset it.
    long dropped = 0;
};

// The object is built on first use, which C++ makes thread-safe, so the first report may come from
// any thread.
Gate& gate() {
    static Gate* g = new Gate();
    return *g;
}

// Held for the length of one report. Never blocks: a closed gate only says no.
class Pass {
public:
    // The test of `open` and the count go under one lock. closeGate() therefore either sees this
    // report in `inside` or has already shut it out; there is no moment in between.
    Pass() {
        Gate& g = gate();
        std::lock_guard<std::mutex> lock(g.mutex);
        if (g.open) {
            ++g.inside;
            passed_ = true;
        } else {
            ++g.dropped;
        }
    }
    ~Pass() {
        // A refused pass was never counted in, so counting it out would spoil `inside` and the
        // wait in closeGate().
        if (!passed_)
            return;
        Gate& g = gate();
        std::lock_guard<std::mutex> lock(g.mutex);
        // Passes nest: a native method that calls report() takes `inside` from 0 to 1 to 2 and
        // back, and only the last step to 0 wakes closeGate().
        if (--g.inside == 0)
            g.idle.notify_all();
    }
    // A copy would count one entry out twice.
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    explicit operator bool() const { return passed_; }

private:
    bool passed_ = false;
};

}  // namespace

// Shuts the gate first, so that `inside` can only fall, then waits for zero; with nobody inside it
// returns at once. The wait gives up the mutex, which lets the passes still held finish. Called
// from inside a report, it would wait for its own caller's Pass and never return. A Pass ends with
// the hand-over, so tasks still queued for the main thread are not waited for.
void CPlatformCallbacks::closeGate() {
    Gate& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    g.open = false;
    g.idle.wait(lock, [&g]() { return g.inside == 0; });
}

// Handlers and the dropped count stay as they were.
void CPlatformCallbacks::openGate() {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.open = true;
}

// The answer may be out of date as soon as the lock is released. Work that depends on an open gate
// must hold a Pass instead.
bool CPlatformCallbacks::isGateOpen() {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.open;
}

long CPlatformCallbacks::droppedReports() {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.dropped;
}

// Handlers are looked up when the main thread runs the report, so a change here also affects
// reports handed over earlier but not yet run.
void CPlatformCallbacks::setHandler(Report r, std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (handler)
        g_handlers[r] = std::move(handler);
    else
        g_handlers.erase(r);
}

void CPlatformCallbacks::setHandler(TextReport r, std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (handler)
        g_textHandlers[r] = std::move(handler);
    else
        g_textHandlers.erase(r);
}

// Reports still waiting for the main thread will find no entry and end without effect.
void CPlatformCallbacks::clearHandlers() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handlers.clear();
    g_textHandlers.clear();
}

void CPlatformCallbacks::report(Report r) {
    // Lives until the function returns, so the director is used only while closeGate() would have
    // to wait.
    const Pass pass;
    if (!pass)
        return;
    // The kind is captured by value because the task may run after this call has returned.
    eng::Director::getInstance()->runOnMainThread([r]() {
        // Working on a copy lets the handler run without g_mutex, and keeps it alive if it
        // replaces or removes itself.
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            auto it = g_handlers.find(r);
            if (it != g_handlers.end())
                fn = it->second;
        }
        if (fn)
            fn();
    });
}

void CPlatformCallbacks::report(TextReport r, const std::string& text) {
    const Pass pass;
    if (!pass)
        return;
    // The text is copied into the task, as the caller's string may be gone by the time it runs.
    eng::Director::getInstance()->runOnMainThread([r, text]() {
        std::function<void(const std::string&)> fn;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            auto it = g_textHandlers.find(r);
            if (it != g_textHandlers.end())
                fn = it->second;
        }
        if (fn)
            fn(text);
    });
}

// The facade is reached only through the open gate, so a late report never builds a new one.
void CPlatformCallbacks::reportBannerShow() {
    // Held across the delegate's call, so closeGate() cannot return while the facade is in use
    // here.
    const Pass pass;
    if (pass)
        CPlatformDelegate::getInstance()->onBannerShow();
}
void CPlatformCallbacks::reportInterstitialClosed() {
    const Pass pass;
    if (pass)
        CPlatformDelegate::getInstance()->onInterstitialClosed();
}
void CPlatformCallbacks::reportAdsInitialized() {
    const Pass pass;
    if (pass)
        CPlatformDelegate::getInstance()->onAdsInitialized();
}
void CPlatformCallbacks::reportVedioAdEnd() {
    const Pass pass;
    if (pass)
        CPlatformDelegate::getInstance()->onVedioAdEnd();
}

// Gives the name of the Java native method, not of the enumerator: GameServiceFinish gives
// "onFinish".
const char* CPlatformCallbacks::reportName(Report r) {
    switch (r) {
        case Report::RewardedAdViewed:
            return "onRewardedAdViewed";
        case Report::RewardedAdClicked:
            return "onRewardedAdClicked";
        case Report::RewardedAdCanceled:
            return "onRewardedAdCanceled";
        case Report::NativeRewardedAdLoaded:
            return "onNativeRewardedAdLoaded";
        case Report::FullAdLoaded:
            return "onFullAdLoaded";
        case Report::GameServiceFinish:
            return "onFinish";
        case Report::GameServiceUnFinished:
            return "onUnFinished";
        case Report::GameServiceConnected:
            return "onGameServiceConnected";
    }
    // Reached only by a value outside the enumeration. With no default case above, compilers can
    // warn about an enumerator that was left out.
    return "?";
}

const char* CPlatformCallbacks::reportName(TextReport r) {
    switch (r) {
        case TextReport::AdsClicked:
            return "onAdsClicked";
        case TextReport::AchievementInfos:
            return "onAchievementInfosCallback";
        case TextReport::UpdateNetworkTime:
            return "onUpdateNetworkTime";
    }
    return "?";
}

// ---- the exported native methods ------------------------------------------------------------------
// Standard JNI names, so a VM that loads the game library finds them by itself; the second
// parameter (the class) is not used. Each passes the gate before it does anything, the text's
// conversion included; the report it makes passes again (a gate closed in between drops it).

#define CORVANTA_NATIVE(cls, name, body)                                                    \
    extern "C" JNIEXPORT void JNICALL Java_org_tarnix_cpp_##cls##_##name(JNIEnv*, jclass) { \
        const Pass pass;                                                                    \
        if (pass)                                                                           \
            body;                                                                           \
    }
// The text is converted within the native call because env belongs to the calling thread and the
// jstring is a local reference that ends with the call. Only the UTF-8 copy travels to the main
// thread.
#define CORVANTA_NATIVE_TEXT(cls, name, which)                                                             \
    extern "C" JNIEXPORT void JNICALL Java_org_tarnix_cpp_##cls##_##name(JNIEnv* env, jclass, jstring s) { \
        const Pass pass;                                                                                   \
        if (pass)                                                                                          \
            CPlatformCallbacks::report(CPlatformCallbacks::TextReport::which, eng::JniVm::toUtf8(env, s)); \
    }

// Each line defines one function whose name encodes the Java class, with underscores for slashes:
// ads_AdsJniHelper stands for org/tarnix/cpp/ads/AdsJniHelper. Moving or renaming a Java class
// means changing both these lines and the tables below.
CORVANTA_NATIVE(FunctionLibrary, onBannerShow, CPlatformCallbacks::reportBannerShow())
CORVANTA_NATIVE(FunctionLibrary, onInterstitialClosed, CPlatformCallbacks::reportInterstitialClosed())
CORVANTA_NATIVE(FunctionLibrary, onAdsInitialized, CPlatformCallbacks::reportAdsInitialized())
CORVANTA_NATIVE(FunctionLibrary, onVedioAdEnd, CPlatformCallbacks::reportVedioAdEnd())
CORVANTA_NATIVE(ads_AdsJniHelper, onRewardedAdViewed,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdViewed))
CORVANTA_NATIVE(ads_AdsJniHelper, onRewardedAdClicked,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdClicked))
CORVANTA_NATIVE(ads_AdsJniHelper, onRewardedAdCanceled,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdCanceled))
CORVANTA_NATIVE(ads_AdsJniHelper, onNativeRewardedAdLoaded,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::NativeRewardedAdLoaded))
CORVANTA_NATIVE(ads_AdsJniHelper, onFullAdLoaded,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::FullAdLoaded))
CORVANTA_NATIVE_TEXT(ads_AdsJniHelper, onAdsClicked, AdsClicked)
CORVANTA_NATIVE(GameServiceLibrary, onFinish,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceFinish))
CORVANTA_NATIVE(GameServiceLibrary, onUnFinished,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceUnFinished))
CORVANTA_NATIVE(GameServiceLibrary, onGameServiceConnected,
                CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceConnected))
CORVANTA_NATIVE_TEXT(GameServiceLibrary, onAchievementInfosCallback, AchievementInfos)
CORVANTA_NATIVE_TEXT(GameServiceLibrary, onUpdateNetworkTime, UpdateNetworkTime)

namespace {

// JNINativeMethod stores its entry as void*. The template accepts both the plain and the
// text-taking function types.
template <class F>
void* fn(F f) {
    return reinterpret_cast<void*>(f);
}

// The casts serve JNI headers that declare these fields as plain char*. The signature must agree
// with the C++ function by hand, since the void* hides a mismatch from the compiler.
const JNINativeMethod kFunctionLibrary[] = {
    {const_cast<char*>("onBannerShow"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_FunctionLibrary_onBannerShow)},
    {const_cast<char*>("onInterstitialClosed"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_FunctionLibrary_onInterstitialClosed)},
    {const_cast<char*>("onAdsInitialized"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_FunctionLibrary_onAdsInitialized)},
    {const_cast<char*>("onVedioAdEnd"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_FunctionLibrary_onVedioAdEnd)},
};
// onAdsClicked is the one entry here that takes a text, hence its different signature.
const JNINativeMethod kAdsJniHelper[] = {
    {const_cast<char*>("onRewardedAdViewed"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_ads_AdsJniHelper_onRewardedAdViewed)},
    {const_cast<char*>("onRewardedAdClicked"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_ads_AdsJniHelper_onRewardedAdClicked)},
    {const_cast<char*>("onRewardedAdCanceled"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_ads_AdsJniHelper_onRewardedAdCanceled)},
    {const_cast<char*>("onNativeRewardedAdLoaded"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_ads_AdsJniHelper_onNativeRewardedAdLoaded)},
    {const_cast<char*>("onAdsClicked"), const_cast<char*>("(Ljava/lang/String;)V"),
     fn(&Java_org_tarnix_cpp_ads_AdsJniHelper_onAdsClicked)},
    {const_cast<char*>("onFullAdLoaded"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_ads_AdsJniHelper_onFullAdLoaded)},
};
const JNINativeMethod kGameServiceLibrary[] = {
    {const_cast<char*>("onFinish"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_GameServiceLibrary_onFinish)},
    {const_cast<char*>("onUnFinished"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_GameServiceLibrary_onUnFinished)},
    {const_cast<char*>("onGameServiceConnected"), const_cast<char*>("()V"),
     fn(&Java_org_tarnix_cpp_GameServiceLibrary_onGameServiceConnected)},
    {const_cast<char*>("onAchievementInfosCallback"), const_cast<char*>("(Ljava/lang/String;)V"),
     fn(&Java_org_tarnix_cpp_GameServiceLibrary_onAchievementInfosCallback)},
    {const_cast<char*>("onUpdateNetworkTime"), const_cast<char*>("(Ljava/lang/String;)V"),
     fn(&Java_org_tarnix_cpp_GameServiceLibrary_onUpdateNetworkTime)},
};

// The counts are written by hand and must follow the arrays: one too high reads past the end, one
// too low leaves a method out of the registration.
const CPlatformCallbacks::NativeTable kTables[] = {
    {"org/tarnix/cpp/FunctionLibrary", kFunctionLibrary, 4},
    {"org/tarnix/cpp/ads/AdsJniHelper", kAdsJniHelper, 6},
    {"org/tarnix/cpp/GameServiceLibrary", kGameServiceLibrary, 5},
};

}  // namespace

// The count comes from the array's size, so a row added above needs no change here. The tables are
// static and the caller frees nothing.
const CPlatformCallbacks::NativeTable* CPlatformCallbacks::nativeTables(int& count) {
    count = static_cast<int>(sizeof kTables / sizeof kTables[0]);
    return kTables;
}
