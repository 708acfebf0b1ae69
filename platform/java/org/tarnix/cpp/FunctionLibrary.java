package org.tarnix.cpp;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.Locale;

/**
 * Desktop stand-in of the app's function library: a friendly phone with the network on, ads always
 * filled, remote configuration from platform.properties and analytics appended to analytics.log.
 */
public final class FunctionLibrary {
    private static volatile boolean bannerVisible = true;
    private static volatile boolean bannerTop = false;
    private static volatile boolean bannerLoaded = false;
    private static volatile boolean adsInitialized = false;
    private static volatile boolean fullAdLoaded = false;

    private FunctionLibrary() {}

    // ---- reports into the game ---------------------------------------------------------------
    public static native void onBannerShow();
    public static native void onInterstitialClosed();
    public static native void onAdsInitialized();
    public static native void onVedioAdEnd();

    // ---- analytics ---------------------------------------------------------------------------
    public static void doEventByName(String name) { StandIn.logEvent("doEventByName", name); }
    public static void doEventVaule(String event, int value) { StandIn.logEvent("doEventVaule", event, value); }
    public static void doEventVauleInt(String event, String key, int value) {
        StandIn.logEvent("doEventVauleInt", event, key, value);
    }
    public static void doEventVaule2Int(String event, String key1, String key2, int value1, int value2) {
        StandIn.logEvent("doEventVaule2Int", event, key1, key2, value1, value2);
    }
    public static void doEventVaule2Bool(String event, String key1, String key2, boolean value1, boolean value2) {
        StandIn.logEvent("doEventVaule2Bool", event, key1, key2, value1, value2);
    }
    public static void doEventVaule2String(String event, String key1, String key2, String value1, String value2) {
        StandIn.logEvent("doEventVaule2String", event, key1, key2, value1, value2);
    }
    public static void doEventVauleByStrings(String event, String textKeys, String intKeys, String textValues,
                                             String intValues) {
        StandIn.logEvent("doEventVauleByStrings", event, textKeys, intKeys, textValues, intValues);
    }
    public static void doFireBaseEventByStrings(String event, String textKeys, String intKeys, String textValues,
                                                String intValues) {
        StandIn.logEvent("doFireBaseEventByStrings", event, textKeys, intKeys, textValues, intValues);
    }
    public static void doUmengEventByStrings(String event, String textKeys, String intKeys, String textValues,
                                             String intValues) {
        StandIn.logEvent("doUmengEventByStrings", event, textKeys, intKeys, textValues, intValues);
    }
    public static void doEventPageStart(String page) { StandIn.logEvent("doEventPageStart", page); }
    public static void doEventPageEnd(String page) { StandIn.logEvent("doEventPageEnd", page); }
    public static void onPageStart(String page) { StandIn.logEvent("onPageStart", page); }
    public static void onPageEnd(String page) { StandIn.logEvent("onPageEnd", page); }
    public static void setGameInfo(String mode, String place, String item) {
        StandIn.logEvent("setGameInfo", mode, place, item);
    }
    public static void setPlayerLevel(int level) { StandIn.logEvent("setPlayerLevel", level); }
    public static void initUmeng() { StandIn.logEvent("initUmeng"); }
    public static void qzLog(String line) { System.err.println("[platform] " + line); }

    // ---- remote configuration ----------------------------------------------------------------
    public static void updateRemoteConfig() { StandIn.reload(); }
    public static int getRemoteIntValue(String key) { return StandIn.getInt(key); }
    public static int getRemoteIntValueEX(String key, int index) { return StandIn.getIntElement(key, index); }
    public static boolean getRemoteBoolValue(String key) { return StandIn.getBool(key); }
    public static float getRemoteFloatValue(String key) { return StandIn.getFloat(key); }
    public static String getRemoteStringValue(String key) {
        String v = StandIn.get(key);
        return v == null ? "" : v;
    }
    public static String GetOnlineParam(String key) { return getRemoteStringValue(key); }

    // ---- network and device ------------------------------------------------------------------
    public static boolean isNetworkConnected() { return StandIn.getBool("standin.network"); }
    public static String getCurVersionName() { return getRemoteStringValue("standin.version_name"); }
    public static int getCurVersionCode() { return StandIn.getInt("standin.version_code"); }
    /**
     * The settings when given (the game's --lang sets both, the country from the tag's region or the
     * language's usual country), else the desktop's locale (LC_ALL, LC_MESSAGES, LANG).
     */
    public static String getCurrentCountry() {
        String c = getRemoteStringValue("standin.country");
        if (c.isEmpty()) c = desktopLocale()[1];
        return c.toLowerCase(Locale.ROOT);
    }
    public static String getCurrentLanguage() {
        String l = getRemoteStringValue("standin.language");
        if (l.isEmpty()) l = desktopLocale()[0];
        return l.toLowerCase(Locale.ROOT);
    }
    /**
     * {language, country} of the desktop's locale. Read from the environment: a VM hosted in the
     * game's process sees the C locale, whatever the desktop says.
     */
    static String[] desktopLocale() {
        for (String var : new String[] {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            String v = System.getenv(var);
            if (v == null || v.isEmpty()) continue;
            String name = v.split("[.@]", 2)[0];
            if (name.equals("C") || name.equals("POSIX")) return new String[] {"en", ""};
            String[] parts = name.split("[-_]");
            String lang = parts[0].matches("[A-Za-z]{2,3}") ? parts[0] : "";
            String country = "";
            for (int i = 1; i < parts.length; ++i)
                if (parts[i].matches("[A-Za-z]{2}")) country = parts[i];
            return new String[] {lang, country};
        }
        return new String[] {"", ""};
    }
    public static String GetInstallApps() { return ""; }
    public static String GetDeviceIdentify() { return "desktop"; }
    public static String GetReleaseVersion() { return System.getProperty("os.version", ""); }
    public static String getTotalMemory() { return Long.toString(Runtime.getRuntime().maxMemory()); }
    public static String getMemoryFree() { return Long.toString(Runtime.getRuntime().freeMemory()); }
    public static String getInternalToatalSpace() { return Long.toString(StandIn.dataDir().getTotalSpace()); }

    // ---- banner ------------------------------------------------------------------------------
    public static void startLoadAds() {
        if (!StandIn.adsFilled()) return;
        StandIn.later(StandIn.adSeconds(), () -> {
            bannerLoaded = true;
            onBannerShow();
        });
    }
    public static void setBannerVisible(boolean visible) { bannerVisible = visible; }
    public static void setBannerIsTop(boolean top) { bannerTop = top; }
    public static float getBannerHeight() { return StandIn.getFloat("standin.banner_height"); }
    public static void setHalfBannerAdVisiable(boolean visible) { StandIn.logEvent("setHalfBannerAdVisiable", visible); }
    public static boolean isBannerAdLoaded() { return bannerLoaded; }
    public static boolean isAdsInitialized() { return adsInitialized; }
    public static void initializeAds() {
        StandIn.later(StandIn.adSeconds(), () -> {
            adsInitialized = true;
            onAdsInitialized();
        });
    }

    // ---- interstitial and video --------------------------------------------------------------
    public static void doRequestFullAd() {
        if (!StandIn.adsFilled()) return;
        StandIn.later(StandIn.adSeconds(), () -> {
            fullAdLoaded = true;
            org.tarnix.cpp.ads.AdsJniHelper.onFullAdLoaded();
        });
    }
    /** Filled ads are ready at once, so a game that asks before loading still gets one. */
    public static boolean isFullAdFinished() { return StandIn.adsFilled(); }
    public static void doShowFullAd() {
        fullAdLoaded = false;
        StandIn.logEvent("doShowFullAd");
        // Shown and closed without covering the game; a failing network closes it at once.
        StandIn.later("fail".equals(StandIn.adsMode()) ? 0 : StandIn.adSeconds(), FunctionLibrary::onInterstitialClosed);
    }
    public static boolean canShowVedioAd() { return StandIn.adsFilled(); }
    public static void doShowVedioAd() { StandIn.later(StandIn.videoSeconds(), FunctionLibrary::onVedioAdEnd); }

    // ---- store, sharing, web -----------------------------------------------------------------
    public static void doRate(boolean flag) { StandIn.logEvent("doRate", flag); }
    public static void doShareText(String text) {
        StandIn.logEvent("doShareText", text);
        StandIn.share(text);
    }
    public static void doShareImage(String path, String title, String text) {
        StandIn.logEvent("doShareImage", path, title, text);
    }
    public static void openWebUrl(String url) {
        StandIn.logEvent("openWebUrl", url);
        StandIn.show("web", url);
    }
    public static void doOpenStoreUrl(String url) { StandIn.logEvent("doOpenStoreUrl", url); }
    public static void doOpenStoreUrlForLumora(String url) { StandIn.logEvent("doOpenStoreUrlForLumora", url); }
    public static void doListDeveloperApps(String developer) { StandIn.logEvent("doListDeveloperApps", developer); }
    public static void doSendEmail() { StandIn.logEvent("doSendEmail"); }
    public static void showAppWall() { StandIn.logEvent("showAppWall"); }

    /** Copies the picture into "<data dir>/gallery/<fileName>"; the name may not leave that folder. */
    public static boolean copyToPhoto(String path, String fileName) {
        if (path == null || fileName == null || fileName.isEmpty() || fileName.contains("/")
                || fileName.contains("\\") || fileName.equals(".") || fileName.equals("..")) {
            return false;
        }
        File source = new File(path);
        if (!source.isFile()) return false;
        File gallery = new File(StandIn.dataDir(), "gallery");
        if (!gallery.isDirectory() && !gallery.mkdirs()) return false;
        try {
            Files.copy(source.toPath(), new File(gallery, fileName).toPath(), StandardCopyOption.REPLACE_EXISTING);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    // ---- feedback ----------------------------------------------------------------------------
    public static void alert(String text) { System.err.println("[platform alert] " + text); }
    public static void doShake(int strength) { StandIn.logEvent("doShake", strength); }
    public static void setHorizontalAlignment(int alignment) { StandIn.logEvent("setHorizontalAlignment", alignment); }
    public static void vibrate(int milliseconds) { StandIn.logEvent("vibrate", milliseconds); }
    public static void cancelVibrate() { StandIn.logEvent("cancelVibrate"); }

    static boolean isBannerVisible() { return bannerVisible; }
    static boolean isBannerTop() { return bannerTop; }
    static boolean isFullAdLoaded() { return fullAdLoaded; }
}
