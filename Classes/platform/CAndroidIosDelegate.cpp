/*
 * Forwards each call to a static Java method, chosen by a name string, through one shared
 * CJavaHelper. Each method picks the helper function whose name fits its argument and return
 * types, then passes the arguments on and returns the answer unchanged. There are no range checks,
 * defaults or stored results on this side. The compiler cannot check the name strings, so a rename
 * has to be made here and in Java together.
 */
#include "platform/CAndroidIosDelegate.h"

#include "platform/CJavaHelper.h"
#include "platform/CSingleton.h"

CJavaHelper& CAndroidIosDelegate::java() {
    // One helper serves the whole process, and no class name is given here, unlike in
    // CAdsDelegate, which builds a helper for its own ads class.
    return *CSingleton<CJavaHelper>::getInstance();
}

void CAndroidIosDelegate::doEventByName(const std::string& name) {
    java().callStaticVoidStringFunction("doEventByName", name);
}
void CAndroidIosDelegate::doEventVaule(const std::string& event, int value) {
    // The string has to match the Java method letter for letter, "Vaule" included. Correcting the
    // spelling on one side only would break the lookup.
    java().callStaticVoidString_IntFunction("doEventVaule", event, value);
}
void CAndroidIosDelegate::doEventVauleInt(const std::string& event, const std::string& key, int value) {
    // The 1Int form carries a key between the event and the number; the Int form used above sends
    // the event and the number alone.
    java().callStaticVoidString_1IntFunction("doEventVauleInt", event, key, value);
}
void CAndroidIosDelegate::doEventVaule2Int(const std::string& event, const std::string& key1, int value1,
                                           const std::string& key2, int value2) {
    // Keys and values alternate, so each value directly follows its key: event, key1, value1,
    // key2, value2.
    java().callStaticVoidString_2IntFunction("doEventVaule2Int", event, key1, value1, key2, value2);
}
void CAndroidIosDelegate::doEventVaule2Bool(const std::string& event, const std::string& key1, bool value1,
                                            const std::string& key2, bool value2) {
    // Takes two key and value pairs like the 2Int and 2String forms, although this helper's name
    // has no count in it.
    java().callStaticVoidString_BoolFunction("doEventVaule2Bool", event, key1, value1, key2, value2);
}
void CAndroidIosDelegate::doEventVaule2String(const std::string& event, const std::string& key1,
                                              const std::string& value1, const std::string& key2,
                                              const std::string& value2) {
    java().callStaticVoidString_2StringFunction("doEventVaule2String", event, key1, value1, key2, value2);
}
void CAndroidIosDelegate::doEventVauleByStrings(const std::string& event, const std::string& textKeys,
                                                const std::string& intKeys, const std::string& textValues,
                                                const std::string& intValues) {
    // Both key lists go before both value lists: textKeys belongs with textValues, and intKeys
    // with intValues. Integer values travel as text too. All five arguments are strings, so a
    // swapped pair would still compile.
    java().callStaticVoidString_ByStringFunction("doEventVauleByStrings", event, textKeys, intKeys,
                                                 textValues, intValues);
}
void CAndroidIosDelegate::doFirebaseEventByStrings(const std::string& event, const std::string& textKeys,
                                                   const std::string& intKeys, const std::string& textValues,
                                                   const std::string& intValues) {
    // The Java name has a capital B in "FireBase" while the C++ name does not. Java names are
    // case-sensitive, so the string must stay as it is.
    java().callStaticVoidString_ByStringFunction("doFireBaseEventByStrings", event, textKeys, intKeys,
                                                 textValues, intValues);
}
void CAndroidIosDelegate::doUmengEventByStrings(const std::string& event, const std::string& textKeys,
                                                const std::string& intKeys, const std::string& textValues,
                                                const std::string& intValues) {
    // Same helper and argument order as the two methods above; only the Java name decides where
    // the event goes.
    java().callStaticVoidString_ByStringFunction("doUmengEventByStrings", event, textKeys, intKeys,
                                                 textValues, intValues);
}
void CAndroidIosDelegate::doEventPageStart(const std::string& page) {
    java().callStaticVoidStringFunction("doEventPageStart", page);
}
void CAndroidIosDelegate::doEventPageEnd(const std::string& page) {
    java().callStaticVoidStringFunction("doEventPageEnd", page);
}
void CAndroidIosDelegate::onPageStart(const std::string& page) {
    // A separate Java method from doEventPageStart. Neither calls the other here, so a caller that
    // needs both must make both calls.
    java().callStaticVoidStringFunction("onPageStart", page);
}
void CAndroidIosDelegate::onPageEnd(const std::string& page) {
    java().callStaticVoidStringFunction("onPageEnd", page);
}
void CAndroidIosDelegate::setGameInfo(const std::string& mode, const std::string& place,
                                      const std::string& item) {
    // The three strings are told apart by position only: mode, place, item.
    java().callStaticVoidString3Function("setGameInfo", mode, place, item);
}
void CAndroidIosDelegate::setPlayerLevel(int level) {
    java().callStaticVoidIntFunction("setPlayerLevel", level);
}
void CAndroidIosDelegate::initUmeng() {
    java().callStaticVoidVoidFunction("initUmeng");
}

void CAndroidIosDelegate::updateRemoteConfig() {
    // Returns nothing, so the caller gets no word here of whether or when new values arrived.
    java().callStaticVoidVoidFunction("updateRemoteConfig");
}
int CAndroidIosDelegate::getRemoteIntValue(const std::string& key) {
    return java().callStaticIntStringFunction("getRemoteIntValue", key);
}
int CAndroidIosDelegate::getRemoteIntValueEX(const std::string& key, int value) {
    // Uses the same helper function as getRemoteIntValue with one more argument. The value is
    // handed to Java and is not applied as a fallback on this side.
    return java().callStaticIntStringFunction("getRemoteIntValueEX", key, value);
}
bool CAndroidIosDelegate::getRemoteBoolValue(const std::string& key) {
    return java().callStaticBoolStringFunction("getRemoteBoolValue", key);
}
float CAndroidIosDelegate::getRemoteFloatValue(const std::string& key) {
    // The raw answer, with no default put in for an unset key; a caller that needs one has to
    // supply it.
    return java().callStaticFloatStringFunction("getRemoteFloatValue", key);
}
std::string CAndroidIosDelegate::getRemoteStringValue(const std::string& key) {
    // The String_String form takes a string and returns one; the StringVoid form used further down
    // takes no argument.
    return java().callStaticString_StringFunction("getRemoteStringValue", key);
}
std::string CAndroidIosDelegate::getOnlineParam(const std::string& key) {
    // The Java name begins with a capital G, unlike the C++ one. The same holds for
    // GetInstallApps, GetDeviceIdentify and GetReleaseVersion below.
    return java().callStaticString_StringFunction("GetOnlineParam", key);
}

bool CAndroidIosDelegate::isNetworkConnected() {
    return java().callStaticBoolVoidFunction("isNetworkConnected");
}
std::string CAndroidIosDelegate::getCurVersionName() {
    return java().callStaticStringVoidFunction("getCurVersionName");
}
int CAndroidIosDelegate::getCurVersionCode() {
    return java().callStaticIntVoidFunction("getCurVersionCode");
}
std::string CAndroidIosDelegate::getInstallApps() {
    return java().callStaticStringVoidFunction("GetInstallApps");
}
std::string CAndroidIosDelegate::getDeviceIdentify() {
    return java().callStaticStringVoidFunction("GetDeviceIdentify");
}
std::string CAndroidIosDelegate::getReleaseVersion() {
    return java().callStaticStringVoidFunction("GetReleaseVersion");
}
std::string CAndroidIosDelegate::getTotalMemory() {
    // The memory and space figures come back as text, not numbers, so a caller that wants to
    // compare them has to convert them first.
    return java().callStaticStringVoidFunction("getTotalMemory");
}
std::string CAndroidIosDelegate::getMemoryFree() {
    return java().callStaticStringVoidFunction("getMemoryFree");
}
std::string CAndroidIosDelegate::getInternalToatalSpace() {
    return java().callStaticStringVoidFunction("getInternalToatalSpace");
}
void CAndroidIosDelegate::qzLog(const std::string& line) {
    java().callStaticVoidStringFunction("qzLog", line);
}

void CAndroidIosDelegate::startLoadAds() {
    // CAdsDelegate::startLoadAds calls a method of the same name on its own ads class; this one
    // goes through the shared helper instead.
    java().callStaticVoidVoidFunction("startLoadAds");
}
void CAndroidIosDelegate::setBannerVisible(bool visible) {
    java().callStaticVoidBoolFunction("setBannerVisible", visible);
}
void CAndroidIosDelegate::setBannerIsTop(bool top) {
    java().callStaticVoidBoolFunction("setBannerIsTop", top);
}
float CAndroidIosDelegate::getBannerHeight() {
    // Handed on without scaling: the caller gets the number in whatever unit the Java side uses.
    return java().callStaticFloatVoidFunction("getBannerHeight");
}
void CAndroidIosDelegate::setHalfBannerAdVisiable(bool visible) {
    java().callStaticVoidBoolFunction("setHalfBannerAdVisiable", visible);
}
bool CAndroidIosDelegate::isBannerAdLoaded() {
    return java().callStaticBoolVoidFunction("isBannerAdLoaded");
}
bool CAndroidIosDelegate::isAdsInitialized() {
    return java().callStaticBoolVoidFunction("isAdsInitialized");
}
void CAndroidIosDelegate::initializeAds() {
    java().callStaticVoidVoidFunction("initializeAds");
}

void CAndroidIosDelegate::doRequestFullAd() {
    java().callStaticVoidVoidFunction("doRequestFullAd");
}
bool CAndroidIosDelegate::isFullAdFinished() {
    return java().callStaticBoolVoidFunction("isFullAdFinished");
}
void CAndroidIosDelegate::doShowFullAd() {
    // Sent whether or not isFullAdFinished was asked first; nothing here ties the request, the
    // query and the show together.
    java().callStaticVoidVoidFunction("doShowFullAd");
}
bool CAndroidIosDelegate::canShowVedioAd() {
    return java().callStaticBoolVoidFunction("canShowVedioAd");
}
void CAndroidIosDelegate::doShowVedioAd() {
    // Does not consult canShowVedioAd itself, so a caller that depends on a video being ready has
    // to ask before this call.
    java().callStaticVoidVoidFunction("doShowVedioAd");
}

void CAndroidIosDelegate::doRate(bool flag) {
    java().callStaticVoidBoolFunction("doRate", flag);
}
void CAndroidIosDelegate::doShareText(const std::string& text) {
    java().callStaticVoidStringFunction("doShareText", text);
}
void CAndroidIosDelegate::doShareImage(const std::string& path, const std::string& title,
                                       const std::string& text) {
    // Shares its helper function with setGameInfo; here the positions mean path, title and text.
    java().callStaticVoidString3Function("doShareImage", path, title, text);
}
void CAndroidIosDelegate::openWebUrl(const std::string& url) {
    java().callStaticVoidStringFunction("openWebUrl", url);
}
void CAndroidIosDelegate::doOpenStoreUrl(const std::string& url) {
    java().callStaticVoidStringFunction("doOpenStoreUrl", url);
}
void CAndroidIosDelegate::doOpenStoreUrlForLumora(const std::string& url) {
    // A different Java method from doOpenStoreUrl with the same signature, so the choice between
    // them is made by the caller.
    java().callStaticVoidStringFunction("doOpenStoreUrlForLumora", url);
}
void CAndroidIosDelegate::doListDeveloperApps(const std::string& developer) {
    java().callStaticVoidStringFunction("doListDeveloperApps", developer);
}
void CAndroidIosDelegate::doSendEmail() {
    java().callStaticVoidVoidFunction("doSendEmail");
}
void CAndroidIosDelegate::showAppWall() {
    java().callStaticVoidVoidFunction("showAppWall");
}
bool CAndroidIosDelegate::copyToPhoto(const std::string& path, const std::string& fileName) {
    // Unlike the sharing calls above, this one reports back: the bool is Java's answer, returned
    // as it came.
    return java().callStaticBoolString2Function("copyToPhoto", path, fileName);
}

void CAndroidIosDelegate::alert(const std::string& text) {
    java().callStaticVoidStringFunction("alert", text);
}
void CAndroidIosDelegate::doShake(int strength) {
    java().callStaticVoidIntFunction("doShake", strength);
}
void CAndroidIosDelegate::setHorizontalAlignment(int alignment) {
    // The alignment is a bare int passed through unchecked, so its meaning is set by the Java
    // side.
    java().callStaticVoidIntFunction("setHorizontalAlignment", alignment);
}
void CAndroidIosDelegate::vibrate(int milliseconds) {
    // Takes a duration, while doShake above takes a strength. Both send one int, so the compiler
    // would not notice a mix-up.
    java().callStaticVoidIntFunction("vibrate", milliseconds);
}
void CAndroidIosDelegate::cancelVibrate() {
    java().callStaticVoidVoidFunction("cancelVibrate");
}
