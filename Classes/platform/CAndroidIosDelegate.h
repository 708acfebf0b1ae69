/*
 * Declares the game's bridge to the Java side: analytics events, remote settings, device facts,
 * ads, sharing and store links, and small device effects. Arguments are plain strings, numbers and
 * flags, and results come back by value, so a caller never handles a Java object. The public
 * methods share one private way to the helper.
 */
#pragma once
// One method per Java method of "org/tarnix/cpp/FunctionLibrary": converts the arguments and picks
// the call helper. Holds no state; reached through CSingleton<CAndroidIosDelegate>.

#include <string>

// A forward declaration is enough because java() only returns a reference; files that include this
// header do not pull in the helper's own header.
class CJavaHelper;

class CAndroidIosDelegate {
public:
    void doEventByName(const std::string& name);
    void doEventVaule(const std::string& event, int value);
    void doEventVauleInt(const std::string& event, const std::string& key, int value);
    void doEventVaule2Int(const std::string& event, const std::string& key1, int value1,
                          const std::string& key2, int value2);
    void doEventVaule2Bool(const std::string& event, const std::string& key1, bool value1,
                           const std::string& key2, bool value2);
    void doEventVaule2String(const std::string& event, const std::string& key1, const std::string& value1,
                             const std::string& key2, const std::string& value2);
    // Key and value lists are separate strings, text apart from integers, so entries have to be
    // given in the same order in a key list and its value list.
    void doEventVauleByStrings(const std::string& event, const std::string& textKeys,
                               const std::string& intKeys, const std::string& textValues,
                               const std::string& intValues);
    void doFirebaseEventByStrings(const std::string& event, const std::string& textKeys,
                                  const std::string& intKeys, const std::string& textValues,
                                  const std::string& intValues);
    void doUmengEventByStrings(const std::string& event, const std::string& textKeys,
                               const std::string& intKeys, const std::string& textValues,
                               const std::string& intValues);
    void doEventPageStart(const std::string& page);
    void doEventPageEnd(const std::string& page);
    void onPageStart(const std::string& page);
    void onPageEnd(const std::string& page);
    void setGameInfo(const std::string& mode, const std::string& place, const std::string& item);
    void setPlayerLevel(int level);
    void initUmeng();

    void updateRemoteConfig();
    int getRemoteIntValue(const std::string& key);
    // The value travels to Java with the key; see getRemoteIntValue for the form without it.
    int getRemoteIntValueEX(const std::string& key, int value);
    bool getRemoteBoolValue(const std::string& key);
    float getRemoteFloatValue(const std::string& key);
    std::string getRemoteStringValue(const std::string& key);
    std::string getOnlineParam(const std::string& key);

    bool isNetworkConnected();
    std::string getCurVersionName();
    int getCurVersionCode();
    std::string getInstallApps();
    std::string getDeviceIdentify();
    std::string getReleaseVersion();
    std::string getTotalMemory();
    std::string getMemoryFree();
    std::string getInternalToatalSpace();
    void qzLog(const std::string& line);

    void startLoadAds();
    void setBannerVisible(bool visible);
    void setBannerIsTop(bool top);
    // A float, like getRemoteFloatValue, but asked without a key.
    float getBannerHeight();
    void setHalfBannerAdVisiable(bool visible);
    bool isBannerAdLoaded();
    bool isAdsInitialized();
    void initializeAds();

    void doRequestFullAd();
    bool isFullAdFinished();
    void doShowFullAd();
    // The query and the show call are independent; asking does not reserve or start a video on
    // this side.
    bool canShowVedioAd();
    void doShowVedioAd();

    void doRate(bool flag);
    void doShareText(const std::string& text);
    void doShareImage(const std::string& path, const std::string& title, const std::string& text);
    void openWebUrl(const std::string& url);
    void doOpenStoreUrl(const std::string& url);
    void doOpenStoreUrlForLumora(const std::string& url);
    void doListDeveloperApps(const std::string& developer);
    void doSendEmail();
    void showAppWall();
    bool copyToPhoto(const std::string& path, const std::string& fileName);

    void alert(const std::string& text);
    void doShake(int strength);
    void setHorizontalAlignment(int alignment);
    void vibrate(int milliseconds);
    void cancelVibrate();

private:
    // Private, so other code cannot use this class to call a Java method by an arbitrary name; a
    // new Java call needs its own method here.
    CJavaHelper& java();
};
