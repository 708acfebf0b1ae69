#include "platform/CPlatformStandIn.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/AdsMode.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/StandInBoard.h"
#include "platform/StandInPages.h"
#include "ui/lang/DeviceLocale.h"

using eng::JniValue;

namespace {

// JNI class names with slashes, as the registry keys use them. Changing one moves its methods to a
// class the game does not look up.
const char kFunctionLibrary[] = "org/tarnix/cpp/FunctionLibrary";
const char kAds[] = "org/tarnix/cpp/ads/AdsJniHelper";
const char kGameService[] = "org/tarnix/cpp/GameServiceLibrary";
const char kConsent[] = "org/tarnix/cpp/AdmobConsentLibrary";

// Turns an argument into its log field. Floats go through std::to_string, so 1.5 is written as
// "1.500000"; a void value becomes an empty field.
std::string text(const JniValue& v) {
    switch (v.kind) {
        case JniValue::Kind::Bool:
            return v.b ? "true" : "false";
        case JniValue::Kind::Int:
            return std::to_string(v.i);
        case JniValue::Kind::Float:
            return std::to_string(v.f);
        case JniValue::Kind::String:
            return v.s;
        case JniValue::Kind::Void:
            break;
    }
    return std::string();
}

// The log separates fields with tabs and records with newlines, so these characters inside a value
// become spaces. Without this, one argument "a<tab>b" would read back as two fields.
std::string clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// A file name that stays inside the folder it is joined to.
bool isPlainFileName(const std::string& name) {
    // Both kinds of slash are refused on every platform, and so is an embedded null, which would
    // cut the name short once it reaches a C file call. "shot.png" passes; "../shot.png" and "" do
    // not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

// The order matters: reload() publishes the first snapshot_, so no method can find it null, and
// the worker starts last, when all the members it uses have been constructed.
CPlatformStandIn::CPlatformStandIn(std::string dataDir) : dataDir_(std::move(dataDir)) {
    reload();
    worker_ = std::thread([this]() { run(); });
}

// Scheduled videos hold a raw this, so they are cancelled here, and stop() joins the worker while
// the queue and its mutex still exist.
CPlatformStandIn::~CPlatformStandIn() {
    eng::Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
    stop();
}

void CPlatformStandIn::stop() {
    {
        // stopping_ changes under the queue's mutex, so run() cannot test it, miss the
        // notification and then sleep for good. Clearing the queue in the same step means nothing
        // dropped can still be picked up.
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
        queue_.clear();
    }
    queueChanged_.notify_all();
    // A second call finds the thread no longer joinable and skips the join. The id check covers a
    // report that itself calls stop(): a thread cannot join itself, so the loop ends once that
    // report returns.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

// Does not count the report being sent, which run() has already taken off the queue, nor videos
// waiting on the game clock.
size_t CPlatformStandIn::pendingReports() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

// Overrides are applied after the file, so a value given through set() survives each reread. A
// call that already holds the old snapshot finishes with it.
void CPlatformStandIn::reload() {
    std::lock_guard<std::mutex> lock(propsMutex_);
    props_.load(dataDir_);
    for (const auto& kv : overrides_) props_.set(kv.first, kv.second);
    snapshot_ = std::make_shared<const PlatformProperties>(props_);
}

// The value goes into overrides_ for later reloads and into props_ for now; the new snapshot makes
// it visible to the registered methods.
void CPlatformStandIn::set(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(propsMutex_);
    overrides_[key] = value;
    props_.set(key, value);
    snapshot_ = std::make_shared<const PlatformProperties>(props_);
}

// Negative, zero and NaN settings all fail the comparison and give 0.0, so callers can use the
// result as a delay without checking it: "-2" means at once.
double CPlatformStandIn::seconds(const char* key) const {
    std::lock_guard<std::mutex> lock(propsMutex_);
    const float s = props_.getFloat(key);
    return s > 0.f ? s : 0.0;
}

CPlatformStandIn::GameServiceMode CPlatformStandIn::parseGameServiceMode(const std::string& value) {
    std::string v;
    // Case is ignored, so "Sign_In" matches "sign_in". The cast to unsigned char is needed because
    // std::tolower is undefined for negative char values.
    for (char c : value) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "failing")
        return GameServiceMode::Failing;
    if (v == "sign_in")
        return GameServiceMode::SignInOnRequest;
    // Any other text is read as a boolean, so a value that does not parse as true means signed
    // out.
    return PlatformProperties::parseBool(v) ? GameServiceMode::SignedIn : GameServiceMode::SignedOut;
}

CPlatformStandIn::GameServiceMode CPlatformStandIn::gameServiceMode() const {
    std::lock_guard<std::mutex> lock(propsMutex_);
    return parseGameServiceMode(props_.get("standin.game_service"));
}

// Parses the setting itself instead of calling gameServiceMode(), which would lock the
// non-recursive propsMutex_ a second time. Holding the lock once also makes the mode and
// signedInBySession_ belong to the same moment.
bool CPlatformStandIn::gameServiceConnected() const {
    std::lock_guard<std::mutex> lock(propsMutex_);
    const GameServiceMode mode = parseGameServiceMode(props_.get("standin.game_service"));
    return mode == GameServiceMode::SignedIn ||
           (mode == GameServiceMode::SignInOnRequest && signedInBySession_);
}

// ---- the report thread ------------------------------------------------------------------------------

void CPlatformStandIn::later(double delaySeconds, std::function<void()> report) {
    {
        // The stop test and the push share one lock, so no report can enter the queue after stop()
        // has cleared it.
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (stopping_)
            return;
        const auto due = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(delaySeconds));
        queue_.push_back(Pending{due, std::move(report)});
    }
    // Wakes the worker even if it is already waiting for another report, since the new one may be
    // due sooner. waitIdle() shares this condition variable, hence notify_all.
    queueChanged_.notify_all();
}

// Sends reports one at a time in order of due time, not of arrival. The lock is held except while
// waiting and while a report runs.
void CPlatformStandIn::run() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            queueChanged_.wait(lock);
            continue;
        }
        // The strict comparison keeps the earliest queued among equals: with due times 5, 3, 3 the
        // second entry goes first, then the third, then the first.
        auto next = queue_.begin();
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->due < next->due)
                next = it;
        if (std::chrono::steady_clock::now() < next->due) {
            // Copy the time: later() may grow the queue (and move its elements) while we wait.
            const auto due = next->due;
            // A wake-up proves nothing by itself: it may be the due time, a new report, a stop or
            // a spurious one. The loop therefore starts over and searches the queue again.
            queueChanged_.wait_until(lock, due);
            continue;
        }
        // The callback is moved out before the erase, which destroys the entry and shifts those
        // behind it.
        std::function<void()> report = std::move(next->report);
        queue_.erase(next);
        // Set under the same lock as the erase, so waitIdle() never sees the report as neither
        // queued nor running.
        running_ = true;
        // The report runs unlocked because it calls into the game, which may call back a method
        // that uses later(); with the mutex held, that would deadlock.
        lock.unlock();
        report();
        lock.lock();
        running_ = false;
        queueChanged_.notify_all();
    }
}

// Must not be called from inside a report: running_ is then true and cannot become false until
// that report returns.
void CPlatformStandIn::waitIdle() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    // The time is taken once, on entry, so reports falling due later do not prolong the wait. With
    // entries due 1 second ago and 10 seconds ahead, only the first is waited for.
    const auto now = std::chrono::steady_clock::now();
    queueChanged_.wait(lock, [&]() {
        if (running_)
            return false;
        for (const Pending& p : queue_)
            if (p.due <= now)
                return false;
        return true;
    });
}

// ---- videos -----------------------------------------------------------------------------------------

void CPlatformStandIn::onGameClock(double delaySeconds, std::function<void()> fn) {
    if (delaySeconds <= 0) {
        fn();
        return;
    }
    // Each timer gets its own key, "standin.video.1", then "standin.video.2", so two videos
    // pending for the same target are not taken for one.
    const std::string key = "standin.video." + std::to_string(++videoSerial_);
    eng::Director::getInstance()->getScheduler().schedule([fn](float) { fn(); }, this, key, 0.f, 1,
                                                          static_cast<float>(delaySeconds));
}

void CPlatformStandIn::reportVideo(double delaySeconds, bool rewarded) {
    onGameClock(delaySeconds, [this, rewarded]() {
        // The outcome is logged before the game hears of it, so events the game logs in response
        // come after it in the file.
        logEvent(rewarded ? "onRewardedAdViewed" : "onRewardedAdCanceled", {});
        CPlatformCallbacks::report(rewarded ? CPlatformCallbacks::Report::RewardedAdViewed
                                            : CPlatformCallbacks::Report::RewardedAdCanceled);
    });
}

void CPlatformStandIn::showOverlay(bool full) {
    // The length is read when the video is requested, so a reload before the main thread opens the
    // overlay does not change it.
    const float length = static_cast<float>(seconds("standin.overlay_seconds"));
    const std::weak_ptr<int> alive = alive_;
    // The overlay is the app's UI, opened on the main thread; its answer is reported as the platform
    // would, through the report path (the stand-in may be gone by then: then nothing).
    eng::Director::getInstance()->runOnMainThread([this, full, length, alive]() {
        if (!alive.lock())
            return;
        const VideoOverlayHook hook = videoOverlayHook();
        // The overlay may call this long after the opening lambda has returned, so it carries its
        // own copy of the weak pointer and checks again.
        auto done = [this, alive](bool rewarded) {
            if (alive.lock())
                reportVideo(0, rewarded);
        };
        if (hook)
            hook(full, length, done);
        else
            reportVideo(length, true);  // no window to show it in: it plays unseen
    });
}

// ---- analytics log ------------------------------------------------------------------------------------

void CPlatformStandIn::logEvent(const std::string& method, const std::vector<std::string>& args) {
    // Builds one record, for example "submitScore<tab>board<tab>120" and a newline. This happens
    // before the lock, which covers only the file.
    std::string line = method;
    for (const std::string& a : args) line += "\t" + clean(a);
    line += "\n";
    std::lock_guard<std::mutex> lock(logMutex_);
    // Opened for each record, so the file may be moved or deleted between events. The mutex keeps
    // records from different threads from mixing, and binary mode keeps the newline a single byte.
    std::ofstream out(dataDir_ + "/" + kAnalyticsFileName, std::ios::app | std::ios::binary);
    if (!out) {
        // A failed open loses this record but not the call: the platform method still returns
        // normally.
        eng::logWarning("platform stand-in: cannot append to %s/%s", dataDir_.c_str(), kAnalyticsFileName);
        return;
    }
    out << line;
}

// ---- the methods ---------------------------------------------------------------------------------------

void CPlatformStandIn::install(eng::JniFakeRegistry& r) {
    // JNI spelling of a String parameter or result: "(" + S + "I)V" takes a String and an int and
    // returns nothing. The signature is part of the method's key, so it must match the game's
    // lookup exactly.
    const std::string S = "Ljava/lang/String;";
    // A snapshot: a reload on another thread never changes a value under a running call.
    const auto props = [this]() {
        std::lock_guard<std::mutex> lock(propsMutex_);
        // Returns a shared pointer, so the snapshot stays alive for the whole expression after the
        // lock is released, even if reload() replaces it meanwhile. Two calls to props() may see
        // different snapshots.
        return snapshot_;
    };
    // Methods that only leave a line in the analytics log.
    const auto logOnly = [this, &r](const char* cls, const std::string& name, const std::string& sig) {
        r.define(cls, name, sig, [this, name](const std::vector<JniValue>& a) {
            std::vector<std::string> args;
            for (const JniValue& v : a) args.push_back(text(v));
            logEvent(name, args);
            return JniValue();
        });
    };
    const auto constant = [&r](const char* cls, const std::string& name, const std::string& sig, JniValue v) {
        r.define(cls, name, sig, [v](const std::vector<JniValue>&) { return v; });
    };

    // Analytics.
    logOnly(kFunctionLibrary, "doEventByName", "(" + S + ")V");
    // Names such as this one are lookup keys, so correcting the spelling would define a different
    // method.
    logOnly(kFunctionLibrary, "doEventVaule", "(" + S + "I)V");
    logOnly(kFunctionLibrary, "doEventVauleInt", "(" + S + S + "I)V");
    logOnly(kFunctionLibrary, "doEventVaule2Int", "(" + S + S + S + "II)V");
    logOnly(kFunctionLibrary, "doEventVaule2Bool", "(" + S + S + S + "ZZ)V");
    logOnly(kFunctionLibrary, "doEventVaule2String", "(" + S + S + S + S + S + ")V");
    logOnly(kFunctionLibrary, "doEventVauleByStrings", "(" + S + S + S + S + S + ")V");
    logOnly(kFunctionLibrary, "doFireBaseEventByStrings", "(" + S + S + S + S + S + ")V");
    logOnly(kFunctionLibrary, "doUmengEventByStrings", "(" + S + S + S + S + S + ")V");
    logOnly(kFunctionLibrary, "doEventPageStart", "(" + S + ")V");
    logOnly(kFunctionLibrary, "doEventPageEnd", "(" + S + ")V");
    logOnly(kFunctionLibrary, "onPageStart", "(" + S + ")V");
    logOnly(kFunctionLibrary, "onPageEnd", "(" + S + ")V");
    logOnly(kFunctionLibrary, "setGameInfo", "(" + S + S + S + ")V");
    logOnly(kFunctionLibrary, "setPlayerLevel", "(I)V");
    logOnly(kFunctionLibrary, "initUmeng", "()V");
    // Goes to the engine's trace log, not to the analytics file. Indexing a[0] without a size
    // check, here and below, relies on calls carrying the arguments their signature declares.
    r.define(kFunctionLibrary, "qzLog", "(" + S + ")V", [](const std::vector<JniValue>& a) {
        eng::logTrace("[platform] %s", a[0].s.c_str());
        return JniValue();
    });

    // Remote configuration.
    r.define(kFunctionLibrary, "updateRemoteConfig", "()V", [this](const std::vector<JniValue>&) {
        // Runs on the caller's thread, so the new values are in place when the call returns.
        reload();
        return JniValue();
    });
    r.define(kFunctionLibrary, "getRemoteIntValue", "(" + S + ")I",
             [props](const std::vector<JniValue>& a) { return JniValue::ofInt(props()->getInt(a[0].s)); });
    r.define(kFunctionLibrary, "getRemoteIntValueEX", "(" + S + "I)I",
             [props](const std::vector<JniValue>& a) {
                 return JniValue::ofInt(props()->getIntElement(a[0].s, a[1].i));
             });
    r.define(kFunctionLibrary, "getRemoteBoolValue", "(" + S + ")Z",
             [props](const std::vector<JniValue>& a) { return JniValue::ofBool(props()->getBool(a[0].s)); });
    r.define(
        kFunctionLibrary, "getRemoteFloatValue", "(" + S + ")F",
        [props](const std::vector<JniValue>& a) { return JniValue::ofFloat(props()->getFloat(a[0].s)); });
    r.define(kFunctionLibrary, "getRemoteStringValue", "(" + S + ")" + S,
             [props](const std::vector<JniValue>& a) { return JniValue::ofString(props()->get(a[0].s)); });
    r.define(kFunctionLibrary, "GetOnlineParam", "(" + S + ")" + S,
             [props](const std::vector<JniValue>& a) { return JniValue::ofString(props()->get(a[0].s)); });

    // Network and device.
    r.define(kFunctionLibrary, "isNetworkConnected", "()Z", [props](const std::vector<JniValue>&) {
        return JniValue::ofBool(props()->getBool("standin.network"));
    });
    r.define(kFunctionLibrary, "getCurVersionName", "()" + S, [props](const std::vector<JniValue>&) {
        return JniValue::ofString(props()->get("standin.version_name"));
    });
    r.define(kFunctionLibrary, "getCurVersionCode", "()I", [props](const std::vector<JniValue>&) {
        return JniValue::ofInt(props()->getInt("standin.version_code"));
    });
    // Language and country: the settings when given, else the desktop's locale.
    r.define(kFunctionLibrary, "getCurrentCountry", "()" + S, [props](const std::vector<JniValue>&) {
        std::string c = props()->get("standin.country");
        // desktopLocale() fills both values, but only the country is wanted here. A configured
        // country is kept even when the language is left to the desktop.
        if (c.empty()) {
            std::string language;
            DeviceLocale::desktopLocale(language, c);
        }
        // Applied to either source, so a setting of "US" and a desktop answer of "US" both come
        // out as "us".
        for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return JniValue::ofString(c);
    });
    r.define(kFunctionLibrary, "getCurrentLanguage", "()" + S, [props](const std::vector<JniValue>&) {
        std::string l = props()->get("standin.language");
        if (l.empty()) {
            std::string country;
            DeviceLocale::desktopLocale(l, country);
        }
        for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return JniValue::ofString(l);
    });
    constant(kFunctionLibrary, "GetInstallApps", "()" + S, JniValue::ofString(""));
    constant(kFunctionLibrary, "GetDeviceIdentify", "()" + S, JniValue::ofString("desktop"));
    constant(kFunctionLibrary, "GetReleaseVersion", "()" + S, JniValue::ofString("desktop"));
    // The sizes are text because the Java signatures return String; a number here would not fit
    // the declared result.
    constant(kFunctionLibrary, "getTotalMemory", "()" + S, JniValue::ofString("0"));
    constant(kFunctionLibrary, "getMemoryFree", "()" + S, JniValue::ofString("0"));
    constant(kFunctionLibrary, "getInternalToatalSpace", "()" + S, JniValue::ofString("0"));

    // Banner.
    r.define(kFunctionLibrary, "startLoadAds", "()V", [this, props](const std::vector<JniValue>&) {
        // Only None holds the report back; a banner still arrives in the modes where rewarded
        // videos fail or come late. Mode and delay are both read at the call, not when the report
        // is sent.
        if (adsModeOf(*props()) != AdsMode::None)
            later(seconds("standin.ad_seconds"), []() { CPlatformCallbacks::reportBannerShow(); });
        return JniValue();
    });
    // Accepted and ignored, without a log line.
    constant(kFunctionLibrary, "setBannerVisible", "(Z)V", JniValue());
    constant(kFunctionLibrary, "setBannerIsTop", "(Z)V", JniValue());
    r.define(kFunctionLibrary, "getBannerHeight", "()F", [props](const std::vector<JniValue>&) {
        return JniValue::ofFloat(props()->getFloat("standin.banner_height"));
    });
    logOnly(kFunctionLibrary, "setHalfBannerAdVisiable", "(Z)V");
    r.define(kFunctionLibrary, "isBannerAdLoaded", "()Z", [props](const std::vector<JniValue>&) {
        return JniValue::ofBool(adsModeOf(*props()) != AdsMode::None);
    });
    r.define(kFunctionLibrary, "isAdsInitialized", "()Z", [props](const std::vector<JniValue>&) {
        return JniValue::ofBool(adsModeOf(*props()) != AdsMode::None);
    });
    r.define(kFunctionLibrary, "initializeAds", "()V", [this](const std::vector<JniValue>&) {
        later(seconds("standin.ad_seconds"), []() { CPlatformCallbacks::reportAdsInitialized(); });
        return JniValue();
    });

    // Interstitial and video.
    r.define(kFunctionLibrary, "doRequestFullAd", "()V", [this, props](const std::vector<JniValue>&) {
        if (adsModeOf(*props()) != AdsMode::None)
            later(seconds("standin.ad_seconds"),
                  []() { CPlatformCallbacks::report(CPlatformCallbacks::Report::FullAdLoaded); });
        return JniValue();
    });
    // Depends on the ads mode alone: no doRequestFullAd has to come first, and showing an ad does
    // not use it up.
    r.define(kFunctionLibrary, "isFullAdFinished", "()Z", [props](const std::vector<JniValue>&) {
        return JniValue::ofBool(adsModeOf(*props()) != AdsMode::None);
    });
    r.define(kFunctionLibrary, "doShowFullAd", "()V", [this, props](const std::vector<JniValue>&) {
        // Shown and closed without covering the game; a failing network closes it at once.
        const double wait = adsModeOf(*props()) == AdsMode::Fail ? 0.0 : seconds("standin.ad_seconds");
        logEvent("doShowFullAd", {});
        // The close is queued in every mode, None included, so a game waiting for it can go on.
        // With ad_seconds at 2 it comes after 2 seconds, or at once under Fail.
        later(wait, []() { CPlatformCallbacks::reportInterstitialClosed(); });
        return JniValue();
    });
    r.define(kFunctionLibrary, "canShowVedioAd", "()Z", [props](const std::vector<JniValue>&) {
        return JniValue::ofBool(adsModeOf(*props()) != AdsMode::None);
    });
    r.define(kFunctionLibrary, "doShowVedioAd", "()V", [this](const std::vector<JniValue>&) {
        // Timed by the wall clock on the report thread, unlike the rewarded videos below, and sent
        // whatever the ads mode.
        later(seconds("standin.video_seconds"), []() { CPlatformCallbacks::reportVedioAdEnd(); });
        return JniValue();
    });

    // Store, sharing, web, feedback.
    logOnly(kFunctionLibrary, "doRate", "(Z)V");
    r.define(kFunctionLibrary, "doShareText", "(" + S + ")V", [this](const std::vector<JniValue>& a) {
        logEvent("doShareText", {a[0].s});
        StandInBoard::share(a[0].s);
        return JniValue();
    });
    logOnly(kFunctionLibrary, "doShareImage", "(" + S + S + S + ")V");
    r.define(kFunctionLibrary, "openWebUrl", "(" + S + ")V", [this](const std::vector<JniValue>& a) {
        logEvent("openWebUrl", {a[0].s});
        StandInPages::open(a[0].s);
        return JniValue();
    });
    logOnly(kFunctionLibrary, "doOpenStoreUrl", "(" + S + ")V");
    logOnly(kFunctionLibrary, "doOpenStoreUrlForLumora", "(" + S + ")V");
    logOnly(kFunctionLibrary, "doListDeveloperApps", "(" + S + ")V");
    logOnly(kFunctionLibrary, "doSendEmail", "()V");
    logOnly(kFunctionLibrary, "showAppWall", "()V");
    // Copies a picture into "<data dir>/gallery" and answers false at the first step that fails.
    // Only the target name is restricted; an existing picture of that name is overwritten.
    r.define(kFunctionLibrary, "copyToPhoto", "(" + S + S + ")Z", [this](const std::vector<JniValue>& a) {
        const std::string& path = a[0].s;
        const std::string& name = a[1].s;
        if (!isPlainFileName(name))
            return JniValue::ofBool(false);
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return JniValue::ofBool(false);
        const std::string gallery = dataDir_ + "/gallery";
        std::error_code ec;
        // The error_code form does not throw, and a folder that already exists is not an error.
        std::filesystem::create_directories(gallery, ec);
        if (ec)
            return JniValue::ofBool(false);
        std::ofstream out(gallery + "/" + name, std::ios::binary | std::ios::trunc);
        if (!out)
            return JniValue::ofBool(false);
        // Inserting an empty stream buffer sets the output's fail bit, so an empty source file
        // answers false and leaves an empty copy behind.
        out << in.rdbuf();
        return JniValue::ofBool(static_cast<bool>(out));
    });
    r.define(kFunctionLibrary, "alert", "(" + S + ")V", [](const std::vector<JniValue>& a) {
        eng::logWarning("[platform alert] %s", a[0].s.c_str());
        return JniValue();
    });
    logOnly(kFunctionLibrary, "doShake", "(I)V");
    logOnly(kFunctionLibrary, "setHorizontalAlignment", "(I)V");
    logOnly(kFunctionLibrary, "vibrate", "(I)V");
    logOnly(kFunctionLibrary, "cancelVibrate", "()V");

    // Rewarded video and ad limits. How a video goes is the run's ads mode (--ads, AdsMode.h).
    const auto mode = [props]() { return adsModeOf(*props()); };
    // Slow needs a finished load before a video counts as ready; the other modes except None are
    // ready without one.
    const auto rewardReady = [this, mode]() {
        const AdsMode m = mode();
        return m != AdsMode::None && (m != AdsMode::Slow || slowVideoReady_.load());
    };
    const auto load = [this, mode](const std::vector<JniValue>&) {
        const AdsMode m = mode();
        if (m == AdsMode::None)
            return JniValue();
        if (m == AdsMode::Slow) {
            // A slow network: the video comes, but well after the game's wait for it has ended.
            onGameClock(seconds("standin.slow_seconds"), [this]() {
                // Set before the report, so a game that asks isRewardedAdLoaded or shows the video
                // from inside the callback already finds it ready.
                slowVideoReady_ = true;
                CPlatformCallbacks::report(CPlatformCallbacks::Report::NativeRewardedAdLoaded);
            });
            return JniValue();
        }
        later(seconds("standin.ad_seconds"),
              []() { CPlatformCallbacks::report(CPlatformCallbacks::Report::NativeRewardedAdLoaded); });
        return JniValue();
    };
    r.define(kAds, "startLoadAds", "()V", load);
    r.define(kAds, "requestAds", "()V", load);
    r.define(kAds, "isRewardedAdLoaded", "()Z",
             [rewardReady](const std::vector<JniValue>&) { return JniValue::ofBool(rewardReady()); });
    r.define(kAds, "isFullRewardedAdLoaded", "()Z",
             [rewardReady](const std::vector<JniValue>&) { return JniValue::ofBool(rewardReady()); });
    // Every request ends in one of the reports from reportVideo(), with or without a reward. The
    // flag matters only to the overlay; the other modes just log it.
    r.define(kAds, "showRewardedAd", "(Z)V", [this, rewardReady, mode](const std::vector<JniValue>& a) {
        logEvent("showRewardedAd", {text(a[0])});
        const bool full = a[0].b;
        if (!rewardReady()) {
            // With a zero delay the cancellation reaches the game before showRewardedAd returns.
            // In None mode the log then gets "showRewardedAd" followed by "onRewardedAdCanceled".
            reportVideo(0, false);
            return JniValue();
        }
        switch (mode()) {
            case AdsMode::Fail:
                // The network drops the video as it starts: closed without a reward.
                reportVideo(seconds("standin.ad_seconds"), false);
                break;
            case AdsMode::Overlay:
                // No end is scheduled here: the overlay decides whether the player earned the
                // reward and answers through its callback.
                showOverlay(full);
                break;
            case AdsMode::Slow:
                slowVideoReady_ = false;  // each video is shown once; the next needs a new load
                reportVideo(seconds("standin.video_seconds"), true);
                break;
            // The remaining playing mode needs no window: the video runs unseen for video_seconds
            // of game time, then rewards.
            default:
                reportVideo(seconds("standin.video_seconds"), true);
                break;
        }
        return JniValue();
    });
    logOnly(kAds, "forbidBannerAds", "()V");
    logOnly(kAds, "forbidFullAds", "()V");
    logOnly(kAds, "forbidRewardAds", "()V");
    // Follows rewardReady, so Slow answers 3 until its load arrives and again after the video has
    // been shown.
    r.define(kAds, "getAdsLoadErrorCode", "()I",
             [rewardReady](const std::vector<JniValue>&) { return JniValue::ofInt(rewardReady() ? 0 : 3); });

    // Game service: a signed-in player's, its boards, cups and shares kept in the game's store.
    r.define(kGameService, "isGooglePlayServicesAvailable", "()Z", [this](const std::vector<JniValue>&) {
        // Available is not the same as connected: under "sign_in" this is true from the start,
        // while isConnected stays false until a connect has been reported.
        const GameServiceMode service = gameServiceMode();
        return JniValue::ofBool(service == GameServiceMode::SignedIn ||
                                service == GameServiceMode::SignInOnRequest);
    });
    r.define(kGameService, "isConnected", "()Z",
             [this](const std::vector<JniValue>&) { return JniValue::ofBool(gameServiceConnected()); });
    const auto connect = [this](const std::vector<JniValue>&) {
        const GameServiceMode service = gameServiceMode();
        const double delay = seconds("standin.game_service_seconds");
        // Returns without queuing anything, so the game has to rely on its own timeout in this
        // mode.
        if (service == GameServiceMode::Failing)
            return JniValue();
        if (service == GameServiceMode::SignedOut) {
            later(delay,
                  []() { CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceUnFinished); });
            return JniValue();
        }
        later(delay, [this]() {
            {
                // The flag is set before the reports, so isConnected is already true inside their
                // callbacks. The inner scope frees propsMutex_ first, because those callbacks may
                // read settings, which lock it again.
                std::lock_guard<std::mutex> lock(propsMutex_);
                signedInBySession_ = true;
            }
            CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceConnected);
            // Connected goes before Finish, both from one queue entry, so no other queued report
            // can come between them.
            CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceFinish);
        });
        return JniValue();
    };
    r.define(kGameService, "reConnectGameService", "()V", connect);
    r.define(kGameService, "connectForcely", "()V", connect);
    r.define(kGameService, "getAchievementInfos", "()V", [this, props](const std::vector<JniValue>&) {
        if (gameServiceMode() == GameServiceMode::Failing)
            return JniValue();
        // The list is built at the call and captured as text, so cups unlocked during the delay
        // are not in this answer. A signed-out player also gets a list; only Failing withholds it.
        const std::string cups = StandInBoard::cupList(props()->get("standin.achievements"));
        later(seconds("standin.game_service_seconds"), [cups]() {
            CPlatformCallbacks::report(CPlatformCallbacks::TextReport::AchievementInfos, cups);
        });
        return JniValue();
    });
    r.define(kGameService, "getWebsiteDatetime", "()V", [this](const std::vector<JniValue>&) {
        if (gameServiceMode() == GameServiceMode::Failing)
            return JniValue();
        // The computer's clock stands in for the website's, in UTC.
        const std::time_t now = static_cast<std::time_t>(eng::WallClock::now());
        std::tm utc{};
        // gmtime_r fills the local utc rather than a buffer shared between threads.
        gmtime_r(&now, &utc);
        char buf[32];
        // With a four-digit year the text takes 19 characters and a terminator, well within the 32
        // bytes.
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &utc);
        // Copied into a string because buf is gone when the report runs. The time is that of the
        // call, so with a delay of 2 seconds it arrives 2 seconds old.
        const std::string stamp = buf;
        later(seconds("standin.game_service_seconds"), [stamp]() {
            CPlatformCallbacks::report(CPlatformCallbacks::TextReport::UpdateNetworkTime, stamp);
        });
        return JniValue();
    });
    r.define(kGameService, "submitScore", "(" + S + "I)V", [this](const std::vector<JniValue>& a) {
        // Logged whether or not the player is connected; the score reaches the board only when
        // connected. showLeaderboard and unlockAchievement follow the same rule.
        logEvent("submitScore", {a[0].s, text(a[1])});
        if (gameServiceConnected())
            StandInBoard::submit(a[0].s, a[1].i);
        return JniValue();
    });
    r.define(kGameService, "showLeaderboard", "(" + S + ")V", [this](const std::vector<JniValue>& a) {
        logEvent("showLeaderboard", {a[0].s});
        if (gameServiceConnected()) {
            // Seeding comes before the request, so the board is prepared by the time it is to be
            // shown.
            StandInBoard::seed(a[0].s);
            StandInBoard::requestShow(a[0].s);
        }
        return JniValue();
    });
    r.define(kGameService, "unlockAchievement", "(" + S + ")V", [this](const std::vector<JniValue>& a) {
        logEvent("unlockAchievement", {a[0].s});
        if (gameServiceConnected())
            StandInBoard::unlock(a[0].s);
        return JniValue();
    });
    logOnly(kGameService, "showAchievement", "()V");
    r.define(kGameService, "getLeaderboardRank", "(" + S + ")" + S, [this](const std::vector<JniValue>& a) {
        // Signed out gives an empty string, not an error; the game receives a String either way.
        return JniValue::ofString(gameServiceConnected() ? StandInBoard::playerEntry(a[0].s) : std::string());
    });
    r.define(kGameService, "getTopScore", "(" + S + ")" + S, [this](const std::vector<JniValue>& a) {
        if (!gameServiceConnected())
            return JniValue::ofString("");
        const std::vector<StandInBoard::Entry> list = StandInBoard::entries(a[0].s);
        // Takes the first entry as the top one, so it depends on entries() listing the best score
        // first. A first score of 120 gives "120"; an empty board gives the same empty text as
        // being signed out.
        return JniValue::ofString(list.empty() ? "" : std::to_string(list.front().score));
    });

    // Consent.
    r.define(kConsent, "isConsentInfoReceived", "()Z", [props](const std::vector<JniValue>&) {
        // Read from the settings on each call, so a reload or an override changes the consent
        // answers without a restart.
        return JniValue::ofBool(props()->getBool("standin.consent_received"));
    });
    r.define(kConsent, "isLocationInEeaOrUnknown", "()Z", [props](const std::vector<JniValue>&) {
        return JniValue::ofBool(props()->getBool("standin.eea"));
    });
}
