/*
 * Gives the game one facade for platform services and carries platform reports back to it. Calls
 * for analytics, ads, device data and sharing go on to one shared CAndroidIosDelegate, with a
 * little state kept here. Reports come in through the on... methods, which use handOver() to reach
 * the main thread and, where a delay is wanted, scheduleOnce() to wait there. Such work carries
 * the generation of its instance and is skipped once that instance is gone. Callbacks sit in slots
 * under callbackMutex_ and are moved or copied out before they run, so a callback may set the next
 * one.
 */
#include "platform/CPlatformDelegate.h"

#include "app/GameNotify.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/CAndroidIosDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CSingleton.h"

namespace {

// Serialises making and removing the instance. Plain reads go through the atomic pointer and do
// not take it.
std::mutex g_instanceMutex;
std::atomic<CPlatformDelegate*> g_instance{nullptr};
// Work handed over for an instance carries its generation; a later instance ignores it.
std::atomic<unsigned> g_generation{0};

// Fetched anew for each use, so the facade keeps no pointer of its own to the implementation.
CAndroidIosDelegate* impl() {
    return CSingleton<CAndroidIosDelegate>::getInstance();
}

// Releases the facade at process exit.
struct InstanceReaper {
    // Has no effect if the instance was already destroyed by hand, as destroyInstance() accepts a
    // missing one.
    ~InstanceReaper() { CPlatformDelegate::destroyInstance(); }
};

// Both tests are needed: the pointer is null after a destroy, but set again once a new instance
// exists. The first instance gets generation 1, destroying it makes the counter 2 and the next
// instance gets 3, so work that carries 1 no longer matches.
bool isCurrent(unsigned generation) {
    CPlatformDelegate* p = g_instance.load();
    return p != nullptr && g_generation.load() == generation;
}

}  // namespace

// ---- lifetime ------------------------------------------------------------------------------------

CPlatformDelegate* CPlatformDelegate::getInstance() {
    // The acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished object, without taking the lock.
    CPlatformDelegate* p = g_instance.load(std::memory_order_acquire);
    if (p)
        return p;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Checked again under the lock, because two threads may both have seen null above. The second
    // one finds the first one's instance here.
    p = g_instance.load(std::memory_order_relaxed);
    if (!p) {
        // A function-local static is built once, however many instances follow, so one reaper
        // serves them all.
        static InstanceReaper reaper;
        p = new CPlatformDelegate();
        // Published only after the constructor has finished. The mutex is still held and is not
        // recursive, so the constructor must not call getInstance() or a static method that uses
        // it.
        g_instance.store(p, std::memory_order_release);
    }
    return p;
}

void CPlatformDelegate::destroyInstance() {
    CPlatformDelegate* p;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        // Pointer and generation change under the same lock that creation takes, so no new
        // instance can come between the two steps.
        p = g_instance.exchange(nullptr);
        ++g_generation;
    }
    // The exchange gives the pointer to one caller only, so it is released once. This happens
    // outside the lock, which keeps the destructor from running with the mutex held.
    if (p)
        p->release();
}

bool CPlatformDelegate::hasInstance() {
    return g_instance.load() != nullptr;
}

CPlatformDelegate::CPlatformDelegate() {
    // Taken before any work can be handed over, since that work copies this number.
    generation_ = ++g_generation;
    // The helper is a shared object, so making a facade resets its class path for every user of
    // it.
    CSingleton<CJavaHelper>::getInstance()->setClassPath(CJavaHelper::kFunctionLibrary);
    // Shaking stays off until setEnableShake() has saved another value under the same key.
    enableShake_ = eng::KeyValueStore::get().getBoolForKey("EnableShake", false);
}

CPlatformDelegate::~CPlatformDelegate() {
    // Waits from scheduleOnce() are registered with this object as target; removing them keeps the
    // scheduler from holding entries for a dead one.
    eng::Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
    if (bannerShowCall_)
        bannerShowCall_->release();
    if (rateTouchCallBack_)
        rateTouchCallBack_->release();
}

// ---- state ---------------------------------------------------------------------------------------

void CPlatformDelegate::setRetained(eng::ActionInstant*& slot, eng::ActionInstant* action) {
    if (slot == action)
        return;
    // The new action is retained before the old one is released, because the old one may hold the
    // last other reference to it. A null action just empties the slot.
    if (action)
        action->retain();
    if (slot)
        slot->release();
    slot = action;
}

void CPlatformDelegate::setBannerShowCall(eng::ActionInstant* action) {
    setRetained(bannerShowCall_, action);
}

void CPlatformDelegate::setRateTouchCallBack(eng::ActionInstant* action) {
    setRetained(rateTouchCallBack_, action);
}

// Starts and steps the action by hand, a single time and with no target, so only actions that can
// do without a target belong in these slots. A null action is accepted and ignored.
void CPlatformDelegate::runAction(eng::ActionInstant* action) {
    if (!action)
        return;
    // Held across the run: the action may replace itself in its slot.
    eng::RefPtr<eng::ActionInstant> keep(action);
    action->startWithTarget(nullptr);
    action->step(0.f);
}

// Goes through getInstance(), so even this query creates the facade if there is none.
bool CPlatformDelegate::isAdsInitialized() {
    return getInstance()->getIsAdsInitialized();
}

// There is one slot: setting a callback replaces one still waiting, which then never runs.
void CPlatformDelegate::setFullAdClosedCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    fullAdClosedCallback_ = std::move(callback);
}

void CPlatformDelegate::setVedioPlayEnd_callBack(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    vedioPlayEndCallback_ = std::move(callback);
}

// Changes the live flag and the stored one together, so the choice survives a restart.
void CPlatformDelegate::setEnableShake(bool on) {
    enableShake_ = on;
    eng::KeyValueStore::get().setBoolForKey("EnableShake", on);
}

// Empties the slot as it reads it, so a callback runs at most once for each time it is set. The
// explicit nullptr is needed because a moved-from std::function is not guaranteed to be empty.
std::function<void()> CPlatformDelegate::takeFullAdClosedCallback() {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    std::function<void()> fn = std::move(fullAdClosedCallback_);
    fullAdClosedCallback_ = nullptr;
    return fn;
}

// Works like takeFullAdClosedCallback(): a second "initialized" report finds an empty slot and
// does nothing.
std::function<void()> CPlatformDelegate::takeAdsReadyCallback() {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    std::function<void()> fn = std::move(adsReadyCallback_);
    adsReadyCallback_ = nullptr;
    return fn;
}

// ---- platform reports ----------------------------------------------------------------------------

void CPlatformDelegate::scheduleOnce(float delay, std::function<void()> task) {
    // Main thread only: callers arrive through handOver(), and the serial number below has no
    // lock.
    const unsigned generation = generation_;
    // Each wait gets its own key so two reports in a row both stay scheduled.
    static unsigned serial = 0;
    // Gives "platform.wait.1", "platform.wait.2" and so on; the number is shared by all instances
    // and never starts again.
    const std::string key = "platform.wait." + std::to_string(++serial);
    // The generation is checked when the wait ends, as the instance may have been replaced in the
    // meantime.
    eng::Director::getInstance()->getScheduler().schedule(
        [generation, task](float) {
            if (isCurrent(generation))
                task();
        },
        this, key, 0.f, 1, delay);
}

// Callable from any thread. `self` is used only after isCurrent() has confirmed that the instance
// is still the live one. A delay of zero or less runs the task in the same main-thread turn;
// anything above goes through scheduleOnce() and is checked a second time there.
void CPlatformDelegate::handOver(float delay, std::function<void()> task) {
    const unsigned generation = generation_;
    CPlatformDelegate* self = this;
    eng::Director::getInstance()->runOnMainThread([self, generation, delay, task]() {
        if (!isCurrent(generation))
            return;
        if (delay <= 0.f)
            task();
        else
            self->scheduleOnce(delay, task);
    });
}

void CPlatformDelegate::onBannerShow() {
    // Set on the reporting thread, so it is visible before the main thread gets to the rest.
    bannerShow_.store(true);
    // bannerIsVisible_ is read when the wait is over, not when the report came in, so a change the
    // game made in between counts.
    handOver(0.1f, [this]() {
        GameNotify::post("BannerShow");
        GameNotify::post("BannerShow2");
        // A banner the platform showed while the game wanted none goes away at once.
        if (!bannerIsVisible_)
            setBannerVisible(false);
        runAction(bannerShowCall_);
    });
}

void CPlatformDelegate::onInterstitialClosed() {
    // Two waits in a row, 0.25 and then 0.1, put at least 0.35 between the hand-over and the
    // callback. The slot is read only at the end, so a callback set during the waits is the one
    // that runs.
    handOver(0.25f, [this]() {
        scheduleOnce(0.1f, [this]() {
            // Taken out first: the continuation may set the next one.
            std::function<void()> fn = takeFullAdClosedCallback();
            if (fn)
                fn();
        });
    });
}

void CPlatformDelegate::onAdsInitialized() {
    // Set before the hand-over, so the flag is already up when the ready callback is fetched on
    // the main thread.
    adsInitialized_.store(true);
    handOver(0.f, [this]() {
        std::function<void()> fn = takeAdsReadyCallback();
        if (fn)
            fn();
    });
}

void CPlatformDelegate::onVedioAdEnd() {
    handOver(0.f, [this]() {
        // Copied, not taken: unlike the full-ad callback, this one stays in its slot and runs
        // again at the next video end. The copy also lets it run without the lock, so it may
        // replace itself.
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(callbackMutex_);
            fn = vedioPlayEndCallback_;
        }
        if (fn)
            fn();
    });
}

// ---- analytics -----------------------------------------------------------------------------------

void CPlatformDelegate::doEventByName(const std::string& name) {
    eng::logTrace("CPlatformDelegate::doEventByName: %s", name.c_str());
    impl()->doEventByName(name);
}

// Unlike its neighbours doEventByName() and doEventVauleInt(), this one writes no trace line.
void CPlatformDelegate::doEventVaule(const std::string& event, int value) {
    impl()->doEventVaule(event, value);
}

void CPlatformDelegate::doEventVauleInt(const std::string& event, const std::string& key, int value) {
    eng::logTrace("CPlatformDelegate::doEventVauleInt: %s", event.c_str());
    impl()->doEventVauleInt(event, key, value);
}

void CPlatformDelegate::doEventVaule2Int(const std::string& event, const std::string& key1, int value1,
                                         const std::string& key2, int value2) {
    eng::logTrace("CPlatformDelegate::doEventVaule2Int: %s", event.c_str());
    impl()->doEventVaule2Int(event, key1, value1, key2, value2);
}

void CPlatformDelegate::doEventVaule2Bool(const std::string& event, const std::string& key1, bool value1,
                                          const std::string& key2, bool value2) {
    eng::logTrace("CPlatformDelegate::doEventVaule2Bool: %s", event.c_str());
    impl()->doEventVaule2Bool(event, key1, value1, key2, value2);
}

void CPlatformDelegate::doEventVaule2String(const std::string& event, const std::string& key1,
                                            const std::string& value1, const std::string& key2,
                                            const std::string& value2) {
    eng::logTrace("CPlatformDelegate::doEventVaule2String: %s", event.c_str());
    impl()->doEventVaule2String(event, key1, value1, key2, value2);
}

// The order is both key lists first, then both value lists, with text before int in each pair. All
// five parameters are strings, so the compiler will not notice a swap; the two variants below
// share this order.
void CPlatformDelegate::doEventVauleByStrings(const std::string& event, const std::string& textKeys,
                                              const std::string& intKeys, const std::string& textValues,
                                              const std::string& intValues) {
    eng::logTrace("CPlatformDelegate::doEventVauleByStrings: %s", event.c_str());
    impl()->doEventVauleByStrings(event, textKeys, intKeys, textValues, intValues);
}

void CPlatformDelegate::doFirebaseEventByStrings(const std::string& event, const std::string& textKeys,
                                                 const std::string& intKeys, const std::string& textValues,
                                                 const std::string& intValues) {
    eng::logTrace("CPlatformDelegate::doFirebaseEventByStrings: %s", event.c_str());
    impl()->doFirebaseEventByStrings(event, textKeys, intKeys, textValues, intValues);
}

void CPlatformDelegate::doUmengEventByStrings(const std::string& event, const std::string& textKeys,
                                              const std::string& intKeys, const std::string& textValues,
                                              const std::string& intValues) {
    eng::logTrace("CPlatformDelegate::doUmengEventByStrings: %s", event.c_str());
    impl()->doUmengEventByStrings(event, textKeys, intKeys, textValues, intValues);
}

void CPlatformDelegate::doEventPageStart(const std::string& page) {
    impl()->doEventPageStart(page);
}
void CPlatformDelegate::doEventPageEnd(const std::string& page) {
    impl()->doEventPageEnd(page);
}
void CPlatformDelegate::onPageStart(const std::string& page) {
    impl()->onPageStart(page);
}
void CPlatformDelegate::onPageEnd(const std::string& page) {
    impl()->onPageEnd(page);
}
void CPlatformDelegate::setGameInfo(const std::string& mode, const std::string& place,
                                    const std::string& item) {
    impl()->setGameInfo(mode, place, item);
}
void CPlatformDelegate::setPlayerLevel(int level) {
    impl()->setPlayerLevel(level);
}
void CPlatformDelegate::initUmeng() {
    impl()->initUmeng();
}
// No fan page on this platform.
void CPlatformDelegate::logFans() {}

// ---- remote configuration ------------------------------------------------------------------------

void CPlatformDelegate::updateRemoteConfig() {
    impl()->updateRemoteConfig();
}
// None of the remote getters caches anything here; each call asks the implementation again.
int CPlatformDelegate::getRemoteIntValue(const std::string& key) {
    return impl()->getRemoteIntValue(key);
}
// The indexed overload goes to a method of another name, getRemoteIntValueEX(), not to an overload
// of the plain one.
int CPlatformDelegate::getRemoteIntValue(const std::string& key, int index) {
    return impl()->getRemoteIntValueEX(key, index);
}
bool CPlatformDelegate::getRemoteBoolValue(const std::string& key) {
    return impl()->getRemoteBoolValue(key);
}
float CPlatformDelegate::getRemoteFloatValue(const std::string& key) {
    return impl()->getRemoteFloatValue(key);
}
std::string CPlatformDelegate::getRemoteStringValue(const std::string& key) {
    return impl()->getRemoteStringValue(key);
}
std::string CPlatformDelegate::getOnlineParam(const std::string& key) {
    return impl()->getOnlineParam(key);
}

// ---- network and device --------------------------------------------------------------------------

bool CPlatformDelegate::isNetworkConnected() {
    return impl()->isNetworkConnected();
}
// The platform watches the network itself; nothing to start here.
void CPlatformDelegate::checkNetWork() {}
// No tracking prompt on this platform.
void CPlatformDelegate::requestATT() {}
std::string CPlatformDelegate::getCurVersionName() {
    return impl()->getCurVersionName();
}
int CPlatformDelegate::getCurVersionCode() {
    return impl()->getCurVersionCode();
}
std::string CPlatformDelegate::getInstallAppPackages() {
    return impl()->getInstallApps();
}
std::string CPlatformDelegate::getDeviceIdentify() {
    return impl()->getDeviceIdentify();
}
std::string CPlatformDelegate::getReleaseVersion() {
    return impl()->getReleaseVersion();
}
std::string CPlatformDelegate::getTotalMemory() {
    return impl()->getTotalMemory();
}
std::string CPlatformDelegate::getMemoryFree() {
    return impl()->getMemoryFree();
}
std::string CPlatformDelegate::getInternalToatalSpace() {
    return impl()->getInternalToatalSpace();
}
void CPlatformDelegate::qzLog(const std::string& line) {
    impl()->qzLog(line);
}

// ---- banner --------------------------------------------------------------------------------------

void CPlatformDelegate::startLoadBannerAd() {
    impl()->startLoadAds();
}

// The wish is stored before the platform is told, so a show report that follows is compared with
// the new value in onBannerShow().
void CPlatformDelegate::setBannerVisible(bool visible) {
    getInstance()->bannerIsVisible_ = visible;
    impl()->setBannerVisible(visible);
}

void CPlatformDelegate::setBannerIsAtTop(bool top) {
    getInstance()->bannerIsAtTop_ = top;
    impl()->setBannerIsTop(top);
}

// Adds a fixed 15 to the platform's figure: 50 becomes 65, and a height of 0 still gives 15.
float CPlatformDelegate::getBannerHeight() {
    return impl()->getBannerHeight() + 15.f;
}
void CPlatformDelegate::setHalfBannerAdVisiable(bool visible) {
    impl()->setHalfBannerAdVisiable(visible);
}

// ---- interstitial and video ----------------------------------------------------------------------

void CPlatformDelegate::doRequestFullAd() {
    impl()->doRequestFullAd();
}
bool CPlatformDelegate::isFullAdFinished() {
    return impl()->isFullAdFinished();
}
// The end of the ad is reported separately through onInterstitialClosed(), so a callback for it
// has to be in place before that report is worked off.
void CPlatformDelegate::doShowInterstitialAd() {
    impl()->doShowFullAd();
}

// The flag is cleared and the callback stored before the platform starts, because its report may
// come at once from another thread. In the reverse order the report could find no callback, or its
// flag could be wiped afterwards.
void CPlatformDelegate::initializeAds(std::function<void()> onReady) {
    CPlatformDelegate* self = getInstance();
    self->setIsAdsInitialized(false);
    {
        // The lock ends before the platform call, so a report that comes back during that call can
        // take it.
        std::lock_guard<std::mutex> lock(self->callbackMutex_);
        self->adsReadyCallback_ = std::move(onReady);
    }
    impl()->initializeAds();
}

bool CPlatformDelegate::getCanPlayVedio() {
    return impl()->canShowVedioAd();
}
void CPlatformDelegate::doShowVedioAd() {
    impl()->doShowVedioAd();
}

// ---- store, sharing, web -------------------------------------------------------------------------

void CPlatformDelegate::doRate(bool flag) {
    // Runs before the store request, on every call: the action stays in its slot. With none set,
    // runAction() returns at once.
    runAction(getInstance()->rateTouchCallBack_);
    impl()->doRate(flag);
}

void CPlatformDelegate::doShareText(const std::string& text) {
    impl()->doShareText(text);
}
void CPlatformDelegate::doShareImage(const std::string& path, const std::string& title,
                                     const std::string& text) {
    impl()->doShareImage(path, title, text);
}
void CPlatformDelegate::openWebUrl(const std::string& url) {
    impl()->openWebUrl(url);
}
void CPlatformDelegate::doOpenStoreUrl(const std::string& url) {
    impl()->doOpenStoreUrl(url);
}
void CPlatformDelegate::doOpenStoreUrlForLumora(const std::string& url) {
    impl()->doOpenStoreUrlForLumora(url);
}
void CPlatformDelegate::doListDeveloperApps(const std::string& developer) {
    impl()->doListDeveloperApps(developer);
}
void CPlatformDelegate::doSendEmail() {
    impl()->doSendEmail();
}
void CPlatformDelegate::showAppWall() {
    impl()->showAppWall();
}

bool CPlatformDelegate::doCopyPictureToPhoto(const std::string& path, const std::string& fileName,
                                             bool flag) {
    (void)flag;
    std::string name = fileName;
    // An empty name is replaced by the last part of the path: in "/a/b/pic.png" the last slash is
    // at index 4, so the name is "pic.png". A path without a slash is used whole, and one that
    // ends in a slash leaves the name empty. Only '/' counts as a separator.
    if (name.empty()) {
        const size_t slash = path.find_last_of('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return impl()->copyToPhoto(path, name);
}

// ---- feedback ------------------------------------------------------------------------------------

void CPlatformDelegate::doAlert(const std::string& text) {
    impl()->alert(text);
}

// Silently does nothing while shaking is switched off, which is the state until the player's
// choice has been saved as on.
void CPlatformDelegate::doShake(int strength) {
    if (getInstance()->getEnableShake())
        impl()->doShake(strength);
}

// The enumerator crosses over as its bare number, so reordering EHAligment would change what the
// platform side receives.
void CPlatformDelegate::doSetHorizontalAlignment(EHAligment alignment) {
    impl()->setHorizontalAlignment(static_cast<int>(alignment));
}
// Not tied to the shake setting: this goes through even when doShake() would be ignored.
void CPlatformDelegate::onVibrate(int milliseconds) {
    impl()->vibrate(milliseconds);
}
void CPlatformDelegate::onCancelVibrate() {
    impl()->cancelVibrate();
}
