// The bridge against the real Java stand-in in a hosted VM started with -Xcheck:jni: the VM itself
// checks every signature, parameter order and reference the native side uses, and any warning it
// prints fails the test that caused it.

#include <chrono>
#include <functional>
#include <thread>

#include "app/GameNotify.h"
#include "engine/JniVm.h"
#include "engine/Log.h"
#include "platform/CPlatformSetup.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RemoteDefaults.h"
#include "platform/StandInBoard.h"

namespace {

using eng::JniValue;

// Class names are given in JNI form, with slashes where Java source has dots, because they go
// straight to the static-call helper.
const char kLib[] = "org/tarnix/cpp/FunctionLibrary";
const char kAds[] = "org/tarnix/cpp/ads/AdsJniHelper";
const char kGame[] = "org/tarnix/cpp/GameServiceLibrary";
const char kConsent[] = "org/tarnix/cpp/AdmobConsentLibrary";
// Spelled out once so that descriptors can be built by joining: "(" + S + "I)V" gives
// "(Ljava/lang/String;I)V", a method taking a string and an int and returning nothing.
const std::string S = "Ljava/lang/String;";

// The VM's data directory is fixed when the VM starts, once per process.
std::string& vmDataDir() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // this program's globals are initialised. The environment fills it, and the fixture then
    // builds its file paths from it.
    static std::string dir;
    return dir;
}

// Owns the data directory for the whole run: created before the VM starts and deleted after the
// last test. Tests share both, so whatever one test leaves in the directory or the VM is there for
// the next unless the fixture's SetUp replaces it.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        vmDataDir() = test::makeTempDir("corvanta-jvm");
        const std::string jar = CPlatformSetup::findPlatformJar();
        // A fatal failure in a global environment makes GoogleTest skip the tests altogether, so a
        // missing jar gives this one message and not a failure per test.
        ASSERT_FALSE(jar.empty()) << "corvanta-platform.jar not built";
        ASSERT_TRUE(CPlatformSetup::startJvm(jar, vmDataDir(), true));
    }
    void TearDown() override { test::removeTree(vmDataDir()); }
};

// Registering from a static initialiser gets the environment in place before RUN_ALL_TESTS, with
// no special main. GoogleTest takes ownership of the object and deletes it, so nothing here may
// free it.
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

using kit::readFile;

// Puts each test in front of the same running VM with fresh settings, an empty analytics log and
// empty VM output. The bodies act through the native facade or call(), then check what came back,
// what Java wrote to its log, or what waitFor() let arrive.
class JvmBridgeTest : public test::PlatformTest {
protected:
    // The order matters: the bridge must point at the VM before writeProperties, because that
    // helper ends in a facade call which has to reach Java to reload the settings.
    void SetUp() override {
        PlatformTest::SetUp();
        vm_ = eng::JniVm::running();
        ASSERT_TRUE(vm_);
        // As a new start in this process: the last test's reset stopped the Java stand-in's reports.
        ASSERT_TRUE(CPlatformSetup::useJvm(vm_));
        // Reports come at once; every test starts from the default settings and an empty log.
        writeProperties("standin.ad_seconds=0\nstandin.video_seconds=0\nstandin.game_service_seconds=0\n");
        // Some tests compare the whole log with an exact text, so lines of an earlier test must be
        // gone. The result of remove is ignored, since there may be no file yet.
        std::remove((vmDataDir() + "/analytics.log").c_str());
        // Comes last, so that what the VM printed before or during set-up is not counted against
        // this test in TearDown.
        eng::JniVm::clearVmOutput();
    }
    // The output is read before the base class tears down, so it covers the test body. EXPECT is
    // used and not ASSERT, so each warning line is reported and the base clean-up still runs after
    // a failure.
    void TearDown() override {
        for (const std::string& line : eng::JniVm::vmOutput())
            EXPECT_EQ(line.find("WARNING"), std::string::npos) << "the VM said: " << line;
        // Nothing may be left half-done in the VM for the next test.
        PlatformTest::TearDown();
    }
    // Writing the file changes nothing in Java by itself; the reload after it does. Callers pass
    // the full text they want in the file, which is why tests repeat the standin lines they depend
    // on. A failed write leaves this helper but not the calling test.
    void writeProperties(const std::string& text) {
        ASSERT_TRUE(kit::writeFile(vmDataDir() + "/platform.properties", text));
        CPlatformDelegate::updateRemoteConfig();
    }
    // The log grows over the whole test, so the text holds what Java has written since SetUp, not
    // just since the last call.
    std::string analytics() { return readFile(vmDataDir() + "/analytics.log"); }
    // Runs the main loop's hand-over queue until `done` holds; the Java thread needs real time.
    bool waitFor(const std::function<bool()>& done) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            director()->drainMainThreadTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Calls through the engine helper and insists that the VM found the method.
    JniValue call(const char* cls, const std::string& method, const std::string& sig,
                  std::vector<JniValue> args = {}) {
        JniValue r;
        EXPECT_EQ(eng::JniHelper::callStatic(cls, method, sig, args, r), eng::JniCallStatus::Ok)
            << cls << "." << method << sig;
        return r;
    }
    // The dot and the colon pin the whole name. Looking for ".doEventVaule: " does not match a
    // miss logged for doEventVauleInt, although one name begins with the other.
    bool missed(const std::string& method) const { return logged("." + method + ": "); }

    // Holds a share of the VM for the length of the test and gives the raw JNI test its
    // environment pointer.
    std::shared_ptr<eng::JniVm> vm_;
};

// Every row of the function library, through the facade. A missing method or wrong signature
// would log a miss (or raise the alert); -Xcheck:jni checks the calls themselves.
TEST_F(JvmBridgeTest, EveryFunctionLibraryMethodIsFoundWithItsSignature) {
    // The first column is the name looked for in the log, and it can differ from the facade's:
    // doFirebaseEventByStrings is listed as doFireBaseEventByStrings, and the indexed
    // getRemoteIntValue as getRemoteIntValueEX. Keep the spelling exact when adding a row, because
    // a misspelt name is never found in the log and its row would pass.
    const std::vector<std::pair<std::string, std::function<void()>>> rows = {
        {"doEventByName", [] { CPlatformDelegate::doEventByName("n"); }},
        {"doEventVaule", [] { CPlatformDelegate::doEventVaule("n", 1); }},
        {"doEventVauleInt", [] { CPlatformDelegate::doEventVauleInt("e", "k", 1); }},
        {"doEventVaule2Int", [] { CPlatformDelegate::doEventVaule2Int("e", "a", 1, "b", 2); }},
        {"doEventVaule2Bool", [] { CPlatformDelegate::doEventVaule2Bool("e", "a", true, "b", false); }},
        {"doEventVaule2String", [] { CPlatformDelegate::doEventVaule2String("e", "a", "x", "b", "y"); }},
        {"doEventVauleByStrings", [] { CPlatformDelegate::doEventVauleByStrings("e", "t", "i", "tv", "1"); }},
        {"doFireBaseEventByStrings",
         [] { CPlatformDelegate::doFirebaseEventByStrings("e", "t", "i", "tv", "1"); }},
        {"doUmengEventByStrings", [] { CPlatformDelegate::doUmengEventByStrings("e", "t", "i", "tv", "1"); }},
        {"doEventPageStart", [] { CPlatformDelegate::doEventPageStart("p"); }},
        {"doEventPageEnd", [] { CPlatformDelegate::doEventPageEnd("p"); }},
        {"onPageStart", [] { CPlatformDelegate::onPageStart("p"); }},
        {"onPageEnd", [] { CPlatformDelegate::onPageEnd("p"); }},
        {"setGameInfo", [] { CPlatformDelegate::setGameInfo("classicmode", "gameover", ""); }},
        {"setPlayerLevel", [] { CPlatformDelegate::setPlayerLevel(3); }},
        {"initUmeng", [] { CPlatformDelegate::initUmeng(); }},
        {"updateRemoteConfig", [] { CPlatformDelegate::updateRemoteConfig(); }},
        {"getRemoteIntValue", [] { CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"); }},
        {"getRemoteIntValueEX", [] { CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 1); }},
        {"getRemoteBoolValue", [] { CPlatformDelegate::getRemoteBoolValue("rate_switch"); }},
        {"getRemoteFloatValue", [] { CPlatformDelegate::getRemoteFloatValue("relive_button_delay"); }},
        {"getRemoteStringValue", [] { CPlatformDelegate::getRemoteStringValue("Types_cfg"); }},
        {"GetOnlineParam", [] { CPlatformDelegate::getOnlineParam("Types_cfg"); }},
        {"isNetworkConnected", [] { CPlatformDelegate::isNetworkConnected(); }},
        {"getCurVersionName", [] { CPlatformDelegate::getCurVersionName(); }},
        {"getCurVersionCode", [] { CPlatformDelegate::getCurVersionCode(); }},
        {"GetInstallApps", [] { CPlatformDelegate::getInstallAppPackages(); }},
        {"GetDeviceIdentify", [] { CPlatformDelegate::getDeviceIdentify(); }},
        {"GetReleaseVersion", [] { CPlatformDelegate::getReleaseVersion(); }},
        {"getTotalMemory", [] { CPlatformDelegate::getTotalMemory(); }},
        {"getMemoryFree", [] { CPlatformDelegate::getMemoryFree(); }},
        {"getInternalToatalSpace", [] { CPlatformDelegate::getInternalToatalSpace(); }},
        {"qzLog", [] { CPlatformDelegate::qzLog("line"); }},
        {"setBannerVisible", [] { CPlatformDelegate::setBannerVisible(true); }},
        {"setBannerIsTop", [] { CPlatformDelegate::setBannerIsAtTop(false); }},
        {"getBannerHeight", [] { CPlatformDelegate::getBannerHeight(); }},
        {"setHalfBannerAdVisiable", [] { CPlatformDelegate::setHalfBannerAdVisiable(false); }},
        {"isFullAdFinished", [] { CPlatformDelegate::isFullAdFinished(); }},
        {"canShowVedioAd", [] { CPlatformDelegate::getCanPlayVedio(); }},
        {"doRate", [] { CPlatformDelegate::doRate(false); }},
        {"doShareText", [] { CPlatformDelegate::doShareText("t"); }},
        {"doShareImage", [] { CPlatformDelegate::doShareImage("/p", "t", "x"); }},
        {"openWebUrl", [] { CPlatformDelegate::openWebUrl("https://example.invalid/terms"); }},
        {"doOpenStoreUrl", [] { CPlatformDelegate::doOpenStoreUrl("u"); }},
        {"doOpenStoreUrlForLumora", [] { CPlatformDelegate::doOpenStoreUrlForLumora("u"); }},
        {"doListDeveloperApps", [] { CPlatformDelegate::doListDeveloperApps("d"); }},
        {"doSendEmail", [] { CPlatformDelegate::doSendEmail(); }},
        {"showAppWall", [] { CPlatformDelegate::showAppWall(); }},
        {"copyToPhoto", [] { CPlatformDelegate::doCopyPictureToPhoto("/nonexistent/p.png", "", false); }},
        {"alert", [] { CPlatformDelegate::doAlert("hello"); }},
        {"setHorizontalAlignment",
         [] { CPlatformDelegate::doSetHorizontalAlignment(CPlatformDelegate::EHAligment_Center); }},
        {"vibrate", [] { CPlatformDelegate::onVibrate(20); }},
        {"cancelVibrate", [] { CPlatformDelegate::onCancelVibrate(); }},
    };
    CPlatformDelegate::getInstance()->setEnableShake(true);
    CPlatformDelegate::doShake(2);
    EXPECT_FALSE(missed("doShake"));
    for (const auto& row : rows) {
        row.second();
        EXPECT_FALSE(missed(row.first)) << row.first;
    }
    // The alert row has run by now too, so this also expects the text of doAlert to have gone to
    // Java and not into the list behind alerts().
    EXPECT_TRUE(alerts().empty());
    // The three methods no facade operation needs.
    call(kLib, "isBannerAdLoaded", "()Z");
    call(kLib, "isAdsInitialized", "()Z");
    // Language and country follow the desktop's locale unless the settings give them: lower-case
    // letters or nothing.
    for (const char* method : {"getCurrentCountry", "getCurrentLanguage"}) {
        const std::string code = call(kLib, method, "()" + S).s;
        // Java's language codes have two or three letters, hence the limit of three. An empty
        // answer passes this check and the loop below, while an upper-case country such as "US"
        // would fail there.
        EXPECT_LE(code.size(), 3u) << method;
        for (char c : code) EXPECT_TRUE(c >= 'a' && c <= 'z') << method << " = " << code;
    }
}

TEST_F(JvmBridgeTest, EveryAdsGameServiceAndConsentMethodIsFound) {
    call(kAds, "startLoadAds", "()V");
    call(kAds, "requestAds", "()V");
    // Both videos must be ready here, before the forbid calls further down take them away.
    EXPECT_TRUE(call(kAds, "isRewardedAdLoaded", "()Z").b);
    EXPECT_TRUE(call(kAds, "isFullRewardedAdLoaded", "()Z").b);
    call(kAds, "showRewardedAd", "(Z)V", {JniValue::ofBool(true)});
    call(kAds, "forbidBannerAds", "()V");
    call(kAds, "forbidFullAds", "()V");
    EXPECT_EQ(call(kAds, "getAdsLoadErrorCode", "()I").i, 0);
    // Placed after the showing and the checks that need a video, because from here on
    // isRewardedAdLoaded has to answer false.
    call(kAds, "forbidRewardAds", "()V");
    EXPECT_FALSE(call(kAds, "isRewardedAdLoaded", "()Z").b);
    call(kAds, "resetSession", "()V");

    EXPECT_TRUE(call(kGame, "isGooglePlayServicesAvailable", "()Z").b);
    call(kGame, "isConnected", "()Z");
    call(kGame, "reConnectGameService", "()V");
    call(kGame, "connectForcely", "()V");
    call(kGame, "getAchievementInfos", "()V");
    call(kGame, "getWebsiteDatetime", "()V");
    // This score is what the rank lookup below reads back, so the submit must stay ahead of it.
    call(kGame, "submitScore", "(" + S + "I)V", {JniValue::ofString("classic"), JniValue::ofInt(900)});
    call(kGame, "showLeaderboard", "(" + S + ")V", {JniValue::ofString("classic")});
    call(kGame, "unlockAchievement", "(" + S + ")V", {JniValue::ofString("cup_2025_12")});
    call(kGame, "showAchievement", "()V");
    // The player's own entry, and the board's best (a seeded rival).
    EXPECT_EQ(call(kGame, "getLeaderboardRank", "(" + S + ")" + S, {JniValue::ofString("classic")}).s, "900");
    EXPECT_EQ(call(kGame, "getTopScore", "(" + S + ")" + S, {JniValue::ofString("classic")}).s, "812400");

    EXPECT_TRUE(call(kConsent, "isConsentInfoReceived", "()Z").b);
    EXPECT_FALSE(call(kConsent, "isLocationInEeaOrUnknown", "()Z").b);
    // Let the reports of the calls above land before the next test.
    waitFor([] { return true; });
}

// The facade takes key, value, key, value, while Java expects key, key, value, value. For the
// string variant the parameters share one type, so a swapped pair would still fit the signature
// and pass the VM's checks; the logged order is what shows it.
TEST_F(JvmBridgeTest, TheTwoValueHelpersReachJavaWithBothKeysFirst) {
    CPlatformDelegate::doEventVaule2Int("e", "a", 1, "b", 2);
    CPlatformDelegate::doEventVaule2String("e", "a", "x", "b", "y");
    CPlatformDelegate::doEventVaule2Bool("e", "a", true, "b", false);
    // Each comma-separated list travels as one string. The expected line has the commas intact,
    // with tabs just between arguments.
    CPlatformDelegate::doEventVauleByStrings("classic_game_over", "isNewBest,game_types", "s1,s2",
                                             "1,types_v1", "10,20");
    CPlatformDelegate::doEventVauleInt("activity_level_play", "game_in_level", 4);
    // Each log line is the Java method's name and then its arguments as received. The call with
    // a=1 and b=2 must read a, b, 1, 2. The exact comparison also catches a call that is missing,
    // doubled or out of order.
    EXPECT_EQ(analytics(),
              "doEventVaule2Int\te\ta\tb\t1\t2\n"
              "doEventVaule2String\te\ta\tb\tx\ty\n"
              "doEventVaule2Bool\te\ta\tb\ttrue\tfalse\n"
              "doEventVauleByStrings\tclassic_game_over\tisNewBest,game_types\ts1,s2\t1,types_v1\t10,20\n"
              "doEventVauleInt\tactivity_level_play\tgame_in_level\t4\n");
}

// JNI's own UTF functions use a modified UTF-8, in which a NUL takes two bytes and a character
// outside the BMP is written as two surrogates. Plain UTF-8 with such content therefore needs a
// real conversion in each direction.
TEST_F(JvmBridgeTest, TextsCrossBothWaysIntact) {
    // Outside the BMP, an embedded NUL and bytes that are not UTF-8 at all.
    const std::string text = std::string("d\xc3\xa9j\xc3\xa0 \xf0\x9f\x8e\xb2 a\0b \xff!", 19);
    writeProperties("standin.ad_seconds=0\nname=" + std::string("d\xc3\xa9j\xc3\xa0 \xf0\x9f\x8e\xb2") +
                    "\n");
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("name"), "d\xc3\xa9j\xc3\xa0 \xf0\x9f\x8e\xb2");
    CPlatformDelegate::doShareText(text);
    // The lone 0xff byte comes back as U+FFFD, which is three bytes in UTF-8, so 19 bytes become
    // 21. Both NULs are still there, the last one just before the line break.
    EXPECT_EQ(
        analytics(),
        "doShareText\t" + std::string("d\xc3\xa9j\xc3\xa0 \xf0\x9f\x8e\xb2 a\0b \xef\xbf\xbd!", 21) + "\n");
}

TEST_F(JvmBridgeTest, RemoteConfigurationComesFromThePropertiesFile) {
    writeProperties(
        "Magnet_Unlock=6\nclassic_adi_cfg=700,120\nrelive_button_delay=1.5\nrate_switch=false\n"
        "standin.banner_height=90\n");
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 6);
    // The index picks one entry of a comma-separated value: from "700,120", 0 gives 700 and 1
    // gives 120.
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 0), 700);
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 1), 120);
    EXPECT_FLOAT_EQ(CPlatformDelegate::getRemoteFloatValue("relive_button_delay"), 1.5f);
    EXPECT_FALSE(CPlatformDelegate::getRemoteBoolValue("rate_switch"));
    // A key left out of the file falls back to its built-in default, while a key unknown to both
    // gives an empty string, as the next check shows.
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("Types_cfg"), "types_v1") << "defaults stay";
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("no_such_value"), "");
    // The file says 90 and the facade answers 105, so the height is converted on the way and not
    // passed on as it is.
    EXPECT_FLOAT_EQ(CPlatformDelegate::getBannerHeight(), 105.f);
    // The player data store reads its tuning through the same calls.
    EXPECT_EQ(GameData::getInstance()->getClassicTimeLimit(), 120);
}

TEST_F(JvmBridgeTest, ReportsFromJavaThreadsArriveOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // A default-constructed id belongs to no thread, so it serves as the "not arrived yet" mark
    // that the waits below test for.
    std::thread::id closedOn, viewedOn, timeOn;
    std::string time;
    bool bannerEvent = false;
    GameNotify::observe(this, "BannerShow", [&](eng::Ref*) { bannerEvent = true; });
    CPlatformDelegate::getInstance()->setFullAdClosedCallback([&] { closedOn = std::this_thread::get_id(); });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::Report::RewardedAdViewed,
                                   [&] { viewedOn = std::this_thread::get_id(); });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::UpdateNetworkTime,
                                   [&](const std::string& t) {
                                       time = t;
                                       timeOn = std::this_thread::get_id();
                                   });

    CPlatformDelegate::startLoadBannerAd();
    CPlatformDelegate::doShowInterstitialAd();
    call(kAds, "showRewardedAd", "(Z)V", {JniValue::ofBool(false)});
    call(kGame, "getWebsiteDatetime", "()V");
    // A Java string handed to a native method.
    std::string clicked;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::AdsClicked,
                                   [&](const std::string& kind) { clicked = kind; });
    call(kAds, "simulateClick", "(" + S + ")V", {JniValue::ofString("banner \xc3\xa9")});
    // Each wait needs its own sign of arrival. Here a non-empty text is enough, because the string
    // sent to Java is not empty.
    ASSERT_TRUE(waitFor([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, "banner \xc3\xa9");
    ASSERT_TRUE(waitFor([&] { return CPlatformDelegate::getInstance()->getIsBannerShow(); }));
    ASSERT_TRUE(waitFor([&] { return viewedOn != std::thread::id() && timeOn != std::thread::id(); }));
    EXPECT_EQ(viewedOn, mainThread);
    EXPECT_EQ(timeOn, mainThread);
    // A date and time such as "2025-12-23 00:00:00" has 10 + 1 + 8 = 19 characters. The value
    // itself is checked in the game service test.
    EXPECT_EQ(time.size(), 19u) << time;
    // The interstitial's hand-over arrived; its waits run on the game clock.
    ASSERT_TRUE(waitFor([&] { return director()->getScheduler().scheduleCount() >= 2; }));
    advance(0.4);
    // This also proves that the callback ran, since the unset id cannot equal a live thread's.
    EXPECT_EQ(closedOn, mainThread);
    EXPECT_TRUE(bannerEvent);
    // The observer's lambda refers to a local of this test, so it must be dropped before the
    // function returns.
    GameNotify::forgetAll(this);
}

// SetUp's file sets none of these keys, so Java answers from its own fallbacks, and the expected
// values are the native constants. A default changed on one side has to be changed on the other.
TEST_F(JvmBridgeTest, TheJavaStandInAnswersUnsetValuesWithTheGamesFallbacks) {
    EXPECT_FLOAT_EQ(CPlatformDelegate::getRemoteFloatValue("full_video_delay"),
                    RemoteDefaults::kFullVideoDelayMinutes);
    EXPECT_FLOAT_EQ(CPlatformDelegate::getRemoteFloatValue("relive_button_delay"),
                    RemoteDefaults::kReliveButtonDelaySeconds);
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Rotate_Gift_CountDown"),
              RemoteDefaults::kRotateGiftCountDownSeconds);
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), RemoteDefaults::kMagnetUnlockGames);
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_CDTime"), RemoteDefaults::kMagnetCDTimeSeconds);
}

TEST_F(JvmBridgeTest, EachAdsModeAnswersAsItsName) {
    // The slow mode's delay is set to zero as well, so that a slow video still arrives well inside
    // waitFor's limit.
    writeProperties("standin.ad_seconds=0\nstandin.video_seconds=0\nstandin.slow_seconds=0\n");
    int viewed = 0, cancelled = 0, loaded = 0;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::Report::RewardedAdViewed, [&] { ++viewed; });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::Report::RewardedAdCanceled, [&] { ++cancelled; });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::Report::NativeRewardedAdLoaded, [&] { ++loaded; });
    const auto ready = [this] { return call(kAds, "isRewardedAdLoaded", "()Z").b; };

    ASSERT_TRUE(CPlatformSetup::setAdsMode("none"));
    EXPECT_FALSE(ready());
    EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());

    ASSERT_TRUE(CPlatformSetup::setAdsMode("fail"));
    // In this mode a video is offered as ready and the failure shows up when it is played: a
    // cancelled report arrives and no viewed one.
    EXPECT_TRUE(ready());
    call(kAds, "showRewardedAd", "(Z)V", {JniValue::ofBool(false)});
    ASSERT_TRUE(waitFor([&] { return cancelled == 1; }));
    EXPECT_EQ(viewed, 0);

    ASSERT_TRUE(CPlatformSetup::setAdsMode("slow"));
    EXPECT_FALSE(ready()) << "a slow video comes only after a request";
    // The request has to come before the wait, because in slow mode nothing is loaded until it is
    // asked for.
    call(kAds, "requestAds", "()V");
    ASSERT_TRUE(waitFor([&] { return loaded == 1; }));
    EXPECT_TRUE(ready());
    call(kAds, "showRewardedAd", "(Z)V", {JniValue::ofBool(true)});
    ASSERT_TRUE(waitFor([&] { return viewed == 1; }));
    EXPECT_FALSE(ready()) << "each video is shown once";
    // The two lines must follow each other directly. The show in fail mode passed false, so its
    // entry cannot match this text.
    EXPECT_NE(analytics().find("showRewardedAd\ttrue\nonRewardedAdViewed\n"), std::string::npos)
        << analytics();

    // The mode holds over a reload of the settings, until it is set again.
    CPlatformDelegate::updateRemoteConfig();
    // Still not ready means slow mode is in force: the one video was used up above, and instant
    // mode would offer one without a request, as the last check shows.
    EXPECT_FALSE(ready());
    // An unknown mode name is refused with false, and a valid name is accepted afterwards.
    EXPECT_FALSE(CPlatformSetup::setAdsMode("sometimes"));
    ASSERT_TRUE(CPlatformSetup::setAdsMode("instant"));
    EXPECT_TRUE(ready());
}

// A failed lookup leaves a Java exception pending, and most JNI calls are not allowed until it is
// cleared. Running the failures one after another shows that each was cleared, since the next one
// still gets its own correct status.
TEST_F(JvmBridgeTest, AFailedLookupOrAThrowingCallIsClearedAndLogged) {
    JniValue r;
    EXPECT_EQ(eng::JniHelper::callStatic("org/tarnix/cpp/Missing", "x", "()V", {}, r),
              eng::JniCallStatus::ClassNotFound);
    EXPECT_EQ(eng::JniHelper::callStatic(kLib, "noSuchMethod", "()V", {}, r),
              eng::JniCallStatus::MethodNotFound);
    // JNI finds a method by name and descriptor together, so a name that exists with other
    // parameter types counts as missing.
    EXPECT_EQ(eng::JniHelper::callStatic(kLib, "getRemoteIntValue", "(I)I", {JniValue::ofInt(1)}, r),
              eng::JniCallStatus::MethodNotFound)
        << "a wrong signature is not found";
    EXPECT_TRUE(logged("ClassNotFoundException"));
    EXPECT_TRUE(logged("NoSuchMethodError"));
    // A call that throws answers the default, and the VM is usable after it.
    EXPECT_EQ(eng::JniHelper::callStatic("java/lang/Integer", "parseInt", "(" + S + ")I",
                                         {JniValue::ofString("not a number")}, r),
              eng::JniCallStatus::Failed);
    // The result is an int zero, in keeping with the "I" at the end of the signature, and not a
    // value left from the throwing call.
    EXPECT_EQ(r, JniValue::ofInt(0));
    EXPECT_TRUE(logged("NumberFormatException"));
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 3);
}

TEST_F(JvmBridgeTest, TheVmsJniWarningsAreCaught) {
    // Proves the check in TearDown can see a warning: a call whose exception state is not checked.
    JNIEnv* env = vm_->env();
    ASSERT_NE(env, nullptr);
    // Raw JNI is used here because the test needs to leave out one check on purpose. The lookups
    // are still checked, so that the call below is the one place where a check is missing.
    jclass cls = env->FindClass("java/lang/System");
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID nano = env->GetStaticMethodID(cls, "nanoTime", "()J");
    ASSERT_FALSE(env->ExceptionCheck());
    env->CallStaticLongMethod(cls, nano);
    jclass other = env->FindClass("java/lang/String");  // without ExceptionCheck first: -Xcheck:jni warns
    // Makes up for the skipped check, so that the calls that follow do not warn again.
    env->ExceptionCheck();
    env->DeleteLocalRef(other);
    env->DeleteLocalRef(cls);
    bool warned = false;
    for (const std::string& line : eng::JniVm::vmOutput())
        warned = warned || line.find("WARNING") != std::string::npos;
    EXPECT_TRUE(warned);
    // Without this, TearDown would find the warning provoked here and fail the test.
    eng::JniVm::clearVmOutput();
}

TEST_F(JvmBridgeTest, ManyCallsLeaveNoLocalReferencesBehind) {
    // An attached thread outside a native method never frees its locals by itself; a leak would
    // overflow the VM's local table (and -Xcheck:jni reports it).
    for (int i = 0; i < 5000; ++i) {
        CPlatformDelegate::getRemoteStringValue("Types_cfg");
        CPlatformDelegate::doEventVaule2String("e", "a", "x", "b", "y");
    }
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("Types_cfg"), "types_v1");
}

TEST_F(JvmBridgeTest, CallsFromAThreadOfOurOwnAttachAndDetach) {
    std::string answer;
    // A JNI environment belongs to one thread, so the main thread's cannot be used here; the
    // facade has to attach this thread before it can call Java.
    std::thread worker([&] { answer = CPlatformDelegate::getRemoteStringValue("Types_cfg"); });
    // Joining comes before the answer is read, which makes the worker's write visible here and
    // lets the thread finish, detaching included, within the test.
    worker.join();
    EXPECT_EQ(answer, "types_v1");
}

}  // namespace

// The Java stand-in's game service keeps its boards, cups and shares in the game's store in the
// same form as the in-process one, so both answer alike.
TEST_F(JvmBridgeTest, TheJavaGameServiceKeepsTheSameStoreAsTheInProcessOne) {
    const std::string board = "corvanta.classic";
    EXPECT_TRUE(call(kGame, "isConnected", "()Z").b);
    // With no score of the player's own the answer is empty, not "0".
    EXPECT_EQ(call(kGame, "getLeaderboardRank", "(" + S + ")" + S, {JniValue::ofString(board)}).s, "");
    call(kGame, "submitScore", "(" + S + "I)V", {JniValue::ofString(board), JniValue::ofInt(45000)});
    // The lower score must not replace the better one: after 45000 and then 300, the lookup and
    // the store both still say 45000.
    call(kGame, "submitScore", "(" + S + "I)V", {JniValue::ofString(board), JniValue::ofInt(300)});
    EXPECT_EQ(call(kGame, "getLeaderboardRank", "(" + S + ")" + S, {JniValue::ofString(board)}).s, "45000");
    EXPECT_EQ(store().getStringForKey(StandInBoard::scoreKey(board)), "45000");
    // Rivals are stored as name:score, joined by "|", highest first. The player's score is kept
    // under a key of its own and is not part of this text.
    EXPECT_EQ(store().getStringForKey(StandInBoard::boardKey(board)),
              "Mira:812400|Jonas:564000|Aiko:233500|Tobias:98200|Lena:41750");
    const auto entries = StandInBoard::entries(board);
    // Five rivals and the player make six. 45000 falls between Tobias with 98200 and Lena with
    // 41750, so the player is fifth, at index 4.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(entries[4].player);
    // A board name the key cannot hold as it is becomes the same plain key in both.
    call(kGame, "submitScore", "(" + S + "I)V", {JniValue::ofString("a/b \xc3\xa9"), JniValue::ofInt(5)});
    EXPECT_EQ(store().getStringForKey(StandInBoard::scoreKey("a/b \xc3\xa9")), "5");

    // Showing a board reaches the desktop's hook on the main thread.
    std::vector<std::string> opened;
    StandInBoard::setShowHook([&](const std::string& b) { opened.push_back(b); });
    call(kGame, "showLeaderboard", "(" + S + ")V", {JniValue::ofString(board)});
    // A single drain is enough here, because the request is expected to be in the queue by the
    // time the Java call returns.
    director()->drainMainThreadTasks();
    EXPECT_EQ(opened, std::vector<std::string>{board});
    // The hook refers to the local list above, so it must be removed before the test ends.
    StandInBoard::setShowHook(nullptr);

    // The share, the cups and the network time.
    CPlatformDelegate::doShareText("my score: 45000");
    EXPECT_EQ(store().getStringForKey(StandInBoard::kLastShareKey), "my score: 45000");
    EXPECT_TRUE(logged("info: platform stand-in: shared text: my score: 45000"));
    call(kGame, "unlockAchievement", "(" + S + ")V", {JniValue::ofString("cup.x")});
    EXPECT_EQ(store().getStringForKey(StandInBoard::kUnlockedKey), "cup.x");
    std::string cups, time;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::AchievementInfos,
                                   [&](const std::string& t) { cups = t; });
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::UpdateNetworkTime,
                                   [&](const std::string& t) { time = t; });
    call(kGame, "getAchievementInfos", "()V");
    call(kGame, "getWebsiteDatetime", "()V");
    ASSERT_TRUE(waitFor([&] { return !cups.empty() && !time.empty(); }));
    // The expected text comes from the native builder, so the two sides have to agree on the
    // list's format as well as its content.
    EXPECT_EQ(cups, StandInBoard::cupList(""));
    EXPECT_EQ(time, "2025-12-23 00:00:00") << "the game's pinned clock, in UTC";
}

TEST_F(JvmBridgeTest, TheJavaGameServiceSettingsAnswerAsTheInProcessOnes) {
    std::vector<std::string> reports;
    using R = CPlatformCallbacks::Report;
    for (R r : {R::GameServiceFinish, R::GameServiceUnFinished, R::GameServiceConnected})
        CPlatformCallbacks::setHandler(
            r, [&reports, r] { reports.push_back(CPlatformCallbacks::reportName(r)); });

    writeProperties("standin.game_service_seconds=0\nstandin.game_service=false\n");
    EXPECT_FALSE(call(kGame, "isConnected", "()Z").b);
    call(kGame, "connectForcely", "()V");
    ASSERT_TRUE(waitFor([&] { return reports.size() == 1; }));
    EXPECT_EQ(reports[0], "onUnFinished");
    // With the service off, a submitted score is dropped and not kept for later: the store has
    // nothing under this board's key.
    call(kGame, "submitScore", "(" + S + "I)V", {JniValue::ofString("b"), JniValue::ofInt(9)});
    EXPECT_EQ(store().getStringForKey(StandInBoard::scoreKey("b")), "");

    // Emptied so that the count below starts from zero and the report of the refused connection is
    // not included.
    reports.clear();
    writeProperties("standin.game_service_seconds=0\nstandin.game_service=sign_in\n");
    EXPECT_FALSE(call(kGame, "isConnected", "()Z").b);
    call(kGame, "connectForcely", "()V");
    // In sign_in mode one connect request gives two reports, connected first and then finish.
    // Equality is tested, so a surplus report would fail here or in the comparison below.
    ASSERT_TRUE(waitFor([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports, (std::vector<std::string>{"onGameServiceConnected", "onFinish"}));
    EXPECT_TRUE(call(kGame, "isConnected", "()Z").b);

    writeProperties("standin.game_service_seconds=0\nstandin.game_service=failing\n");
    // The service was connected a moment ago, so this also shows that the reloaded setting ends
    // that state.
    EXPECT_FALSE(call(kGame, "isConnected", "()Z").b);
    EXPECT_EQ(call(kGame, "getLeaderboardRank", "(" + S + ")" + S, {JniValue::ofString("b")}).s, "");
}
