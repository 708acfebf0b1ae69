#pragma once
// The facade every screen uses to reach the app's platform layer: analytics, remote configuration,
// banner and full-screen ads, rating, sharing, web pages and device information. Calls are static,
// synchronous and made on the main thread; a missing platform method answers its default (0, false,
// empty text) and the game treats that as an ordinary answer.
//
// The instance keeps the few states the game reads back and the callbacks the platform fires later.
// Platform reports may arrive on any thread: only the plain flags are set there, everything else is
// handed to the main thread first.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "engine/Action.h"
#include "engine/Ref.h"

class CPlatformDelegate : public eng::Ref {
public:
    enum EHAligment { EHAligment_Left = 0, EHAligment_Center = 1, EHAligment_Right = 2 };

    // Created on first use (safe when two threads race), destroyed at process exit.
    static CPlatformDelegate* getInstance();

    // ---- state read back by the game -----------------------------------------------------------
    virtual bool getIsAdsInitialized() const { return adsInitialized_.load(); }
    virtual void setIsAdsInitialized(bool on) { adsInitialized_.store(on); }
    // Run each time a banner has come on screen; retained while held.
    virtual eng::ActionInstant* getBannerShowCall() const { return bannerShowCall_; }
    virtual void setBannerShowCall(eng::ActionInstant* action);
    // Run at the start of every doRate; retained while held.
    virtual eng::ActionInstant* getRateTouchCallBack() const { return rateTouchCallBack_; }
    virtual void setRateTouchCallBack(eng::ActionInstant* action);

    static bool isAdsInitialized();
    // One-shot continuation after an interstitial closes.
    void setFullAdClosedCallback(std::function<void()> callback);
    bool getIsBannerShow() const { return bannerShow_.load(); }
    bool getBannerIsAtTop() const { return bannerIsAtTop_; }
    bool getBannerIsVisible() const { return bannerIsVisible_; }
    bool getEnableShake() const { return enableShake_; }
    // Stored under "EnableShake".
    void setEnableShake(bool on);
    // Run on every report of a video's end; stays set.
    void setVedioPlayEnd_callBack(std::function<void()> callback);

    // ---- platform reports (any thread) ----------------------------------------------------------
    // Banner on screen: flag now; 0.1 s later on the main thread "BannerShow", "BannerShow2", hide
    // again when the game wants no banner, then the banner-show action.
    void onBannerShow();
    // Interstitial closed: 0.35 s later on the main thread the full-ad-closed callback, once.
    void onInterstitialClosed();
    // Ads ready: flag now, the ads-ready callback once on the main thread.
    void onAdsInitialized();
    // Video end: the video-end callback on the main thread.
    void onVedioAdEnd();

    // ---- analytics -----------------------------------------------------------------------------
    static void doEventByName(const std::string& name);
    static void doEventVaule(const std::string& event, int value);
    static void doEventVauleInt(const std::string& event, const std::string& key, int value);
    static void doEventVaule2Int(const std::string& event, const std::string& key1, int value1,
                                 const std::string& key2, int value2);
    static void doEventVaule2Bool(const std::string& event, const std::string& key1, bool value1,
                                  const std::string& key2, bool value2);
    static void doEventVaule2String(const std::string& event, const std::string& key1,
                                    const std::string& value1, const std::string& key2,
                                    const std::string& value2);
    // Each of the last four is a comma-separated list; values in the order of their names.
    static void doEventVauleByStrings(const std::string& event, const std::string& textKeys,
                                      const std::string& intKeys, const std::string& textValues,
                                      const std::string& intValues);
    static void doFirebaseEventByStrings(const std::string& event, const std::string& textKeys,
                                         const std::string& intKeys, const std::string& textValues,
                                         const std::string& intValues);
    static void doUmengEventByStrings(const std::string& event, const std::string& textKeys,
                                      const std::string& intKeys, const std::string& textValues,
                                      const std::string& intValues);
    static void doEventPageStart(const std::string& page);
    static void doEventPageEnd(const std::string& page);
    static void onPageStart(const std::string& page);
    static void onPageEnd(const std::string& page);
    // Context of the ad about to be shown: mode, place, item.
    static void setGameInfo(const std::string& mode, const std::string& place, const std::string& item);
    static void setPlayerLevel(int level);
    static void initUmeng();
    static void logFans();

    // ---- remote configuration ------------------------------------------------------------------
    static void updateRemoteConfig();
    // 0 means unset.
    static int getRemoteIntValue(const std::string& key);
    // With a list value ("a,b,..."), element `index`; with a single value, that value; unset: `index`
    // is the answer, so callers pass the element they want.
    static int getRemoteIntValue(const std::string& key, int index);
    static bool getRemoteBoolValue(const std::string& key);
    static float getRemoteFloatValue(const std::string& key);
    // Empty when unset.
    static std::string getRemoteStringValue(const std::string& key);
    static std::string getOnlineParam(const std::string& key);

    // ---- network and device --------------------------------------------------------------------
    static bool isNetworkConnected();
    static void checkNetWork();
    static void requestATT();
    static std::string getCurVersionName();
    static int getCurVersionCode();
    static std::string getInstallAppPackages();
    static std::string getDeviceIdentify();
    static std::string getReleaseVersion();
    static std::string getTotalMemory();
    static std::string getMemoryFree();
    static std::string getInternalToatalSpace();
    static void qzLog(const std::string& line);

    // ---- banner --------------------------------------------------------------------------------
    static void startLoadBannerAd();
    static void setBannerVisible(bool visible);
    static void setBannerIsAtTop(bool top);
    // The platform's banner height plus 15 design units.
    static float getBannerHeight();
    static void setHalfBannerAdVisiable(bool visible);

    // ---- interstitial and video ----------------------------------------------------------------
    static void doRequestFullAd();
    static bool isFullAdFinished();
    static void doShowInterstitialAd();
    // Clears the ads-initialised flag; `onReady` runs once when the platform reports ads ready.
    static void initializeAds(std::function<void()> onReady);
    static bool getCanPlayVedio();
    static void doShowVedioAd();

    // ---- store, sharing, web -------------------------------------------------------------------
    // Runs the rate-touch action first, then asks the platform.
    static void doRate(bool flag);
    static void doShareText(const std::string& text);
    static void doShareImage(const std::string& path, const std::string& title, const std::string& text);
    static void openWebUrl(const std::string& url);
    static void doOpenStoreUrl(const std::string& url);
    static void doOpenStoreUrlForLumora(const std::string& url);
    static void doListDeveloperApps(const std::string& developer);
    static void doSendEmail();
    static void showAppWall();
    // Copies a saved picture into the gallery; an empty file name is taken from after the path's
    // last "/". `flag` is not passed on.
    static bool doCopyPictureToPhoto(const std::string& path, const std::string& fileName, bool flag);

    // ---- feedback ------------------------------------------------------------------------------
    static void doAlert(const std::string& text);
    // Only when shake is enabled.
    static void doShake(int strength);
    static void doSetHorizontalAlignment(EHAligment alignment);
    static void onVibrate(int milliseconds);
    static void onCancelVibrate();

    // Drops the instance (cancels its pending work) so the next getInstance() starts fresh: the
    // shut-down (ProcessState) and tests.
    static void destroyInstance();
    // Whether the instance exists; asking creates nothing.
    static bool hasInstance();

    CPlatformDelegate();

protected:
    ~CPlatformDelegate() override;

private:
    static void runAction(eng::ActionInstant* action);
    void setRetained(eng::ActionInstant*& slot, eng::ActionInstant* action);
    // Runs `task` on the main thread after `delay` seconds of game time counted from the hand-over,
    // unless this instance is gone by then.
    void handOver(float delay, std::function<void()> task);
    // Main thread: runs `task` once after `delay` seconds, unless this instance is gone by then.
    void scheduleOnce(float delay, std::function<void()> task);
    std::function<void()> takeFullAdClosedCallback();
    std::function<void()> takeAdsReadyCallback();

    std::atomic<bool> adsInitialized_{false};
    eng::ActionInstant* bannerShowCall_ = nullptr;
    eng::ActionInstant* rateTouchCallBack_ = nullptr;
    std::function<void()> fullAdClosedCallback_;
    std::atomic<bool> bannerShow_{false};
    bool bannerIsAtTop_ = true;
    bool bannerIsVisible_ = true;
    bool enableShake_ = false;
    std::function<void()> vedioPlayEndCallback_;
    std::function<void()> adsReadyCallback_;
    // Guards the callback slots: a Java thread may report while the main thread sets one.
    std::mutex callbackMutex_;
    // Work handed over for an instance that is gone by then does nothing.
    unsigned generation_ = 0;
};
