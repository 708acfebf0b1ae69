// The splash from its last data step to the first screen, on the real screens with the in-process
// platform stand-in: consent asked or not by country and earlier acceptance, the first run going to
// the tutorial game and a later one home, data files that are missing or empty, and the switch
// that waits until the splash's own tick has returned.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenTestSupport.h"
#include "app/Screens.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayerData.h"
#include "home/consent/GDPRChecker.h"
#include "home/consent/TermsAcceptDialog.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/kit/Files.h"
#include "support/kit/TempDir.h"
#include "ui/Base/SplashLayer.h"
#include "ui/widgets/vokUIProgressBar.h"

namespace fs = std::filesystem;

namespace {

using screentest::GameScreenTest;

class SplashStartTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        registerGameDialogs();  // as the app does at launch
    }
    // The country the platform reports. The stand-in answers an empty setting with the desktop's
    // locale, so an empty answer is put into the registry itself.
    void setCountry(const std::string& code) {
        if (!code.empty()) {
            CPlatformSetup::standIn()->set("standin.country", code);
            return;
        }
        auto registry = std::dynamic_pointer_cast<eng::JniFakeRegistry>(eng::JniHelper::getBackend());
        ASSERT_NE(registry, nullptr);
        registry->define(CJavaHelper::kFunctionLibrary, "getCurrentCountry", "()Ljava/lang/String;",
                         [](const std::vector<eng::JniValue>&) { return eng::JniValue::ofString(""); });
    }
    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
    bool analyticsStarted() const { return analytics().find("initUmeng\n") != std::string::npos; }
    eng::Node* termsDialog() { return scene()->getChildByName(DialogNames::kTerms); }
    // A finger down and up at a point of the window.
    void tapAt(const eng::Vec2& p) {
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(1, p);
        frames(2);
        input.touchEnded(1, p);
        frames(2);
    }
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }
    eng::Node* inDialog(const char* name) {
        eng::Node* dialog = termsDialog();
        return dialog ? dialog->getChildByName("dialog_bg")
                            ? dialog->getChildByName("dialog_bg")->getChildByName(name)
                            : nullptr
                      : nullptr;
    }
};

struct ConsentCase {
    const char* name;
    const char* country;
    bool acceptedBefore;
    bool tutorialDone;
    bool asks;
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashConsent : public SplashStartTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(SplashConsent, AsksWhereItMustAndThenOpensTheFirstScreen) {
    const ConsentCase& c = GetParam();
    setCountry(c.country);
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    if (c.acceptedBefore)
        store.setBoolForKey(GDPRChecker::kAcceptKey, true);
    if (c.tutorialDone)
        GameLayerData::getIntance()->setIsToturialGuided(true);
    const eSceneType first = c.tutorialDone ? SCENE_HOME : SCENE_GAME;

    sm()->replaceScene("SplashLayer");
    advance(3.0);  // 43 or 49 entries at one per 1/30 s, and the data steps
    if (!c.asks) {
        EXPECT_EQ(termsDialog(), nullptr);
        EXPECT_TRUE(analyticsStarted());
        EXPECT_EQ(sm()->getCurrentType(), first);
        EXPECT_EQ(store.getBoolForKey(GDPRChecker::kAcceptKey, false), c.acceptedBefore);
        return;
    }
    // The notice waits; nothing has started and the splash stays.
    ASSERT_NE(termsDialog(), nullptr);
    EXPECT_EQ(termsDialog()->getLocalZOrder(), 101);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_SPLASH);
    EXPECT_FALSE(analyticsStarted());
    advance(0.5);  // the panel's pop-in

    // The links open their pages and leave the notice waiting; so do a touch beside the panel and
    // the back key.
    tap(inDialog("btn_terms_of_use"));
    tap(inDialog("btn_privacy_policy"));
    tapAt(eng::Vec2(20, 20));
    director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
    director()->getInputDispatcher().keyReleased(eng::KeyCode::Back);
    advance(1.0);
    const std::string pages = analytics();
    EXPECT_NE(pages.find(std::string("openWebUrl\t") + TermsAcceptDialog::kTermsOfUseUrl), std::string::npos)
        << pages;
    EXPECT_NE(pages.find(std::string("openWebUrl\t") + TermsAcceptDialog::kPrivacyPolicyUrl),
              std::string::npos)
        << pages;
    EXPECT_NE(termsDialog(), nullptr);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_SPLASH);
    EXPECT_FALSE(analyticsStarted());
    EXPECT_FALSE(store.getBoolForKey(GDPRChecker::kAcceptKey, false));

    // Accepting records it, starts the analytics service and moves on; the notice leaves with the
    // splash.
    tap(inDialog("btn_terms_accept"));
    advance(1.5);
    EXPECT_TRUE(store.getBoolForKey(GDPRChecker::kAcceptKey, false));
    EXPECT_TRUE(analyticsStarted());
    EXPECT_EQ(sm()->getCurrentType(), first);
    EXPECT_EQ(termsDialog(), nullptr);
    EXPECT_EQ(analytics().find("initUmeng\n"), analytics().rfind("initUmeng\n")) << "started once";
}

INSTANTIATE_TEST_SUITE_P(
    Branches, SplashConsent,
    ::testing::Values(ConsentCase{"GermanyFirstRun", "de", false, false, true},
                      ConsentCase{"GermanyNotYetAcceptedLaterRun", "de", false, true, true},
                      ConsentCase{"GermanyAcceptedEarlier", "de", true, true, false},
                      ConsentCase{"UnitedStates", "us", false, false, false},
                      ConsentCase{"UnitedKingdom", "gb", false, true, false},
                      ConsentCase{"NoCountry", "", false, false, false}),
    [](const ::testing::TestParamInfo<ConsentCase>& p) { return std::string(p.param.name); });

TEST_F(GameScreenTest, WithoutTheNoticeTheGameGoesOnButNothingIsAcceptedOrStarted) {
    // No dialogs registered: the notice cannot be built.
    CPlatformSetup::standIn()->set("standin.country", "de");
    sm()->replaceScene("SplashLayer");
    advance(3.0);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
    EXPECT_TRUE(logged("SplashLayer: the terms dialog cannot be shown"));
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey(GDPRChecker::kAcceptKey, false));
    EXPECT_EQ(kit::readFile(dataDir() + "/analytics.log").find("initUmeng"), std::string::npos);
}

TEST_F(SplashStartTest, TheFirstScreenComesTheFrameAfterTheSplashsLastStep) {
    sm()->replaceScene("SplashLayer");
    eng::RefPtr<SplashLayer> splash(dynamic_cast<SplashLayer*>(sm()->getCurrentLayer()));
    ASSERT_NE(splash.get(), nullptr);
    EXPECT_EQ(splash->getTotalSteps(), 50);  // 49 entries on a first run and the activity step
    int guard = 0;
    // The bar follows the steps: a fifth of them done shows 20 %.
    while (splash->getLoadedSteps() < 10 && ++guard < 600) frames(1);
    ASSERT_NE(splash->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(splash->getProgress(), 20.f);
    EXPECT_FLOAT_EQ(splash->getProgressBar()->getPercentage(), 20.f);
    while (splash->getLoadedSteps() < splash->getTotalSteps() && ++guard < 600) frames(1);
    ASSERT_EQ(splash->getLoadedSteps(), splash->getTotalSteps());
    // The tick that finished loading has returned; the splash is still in the scene, and
    // everything the data step records is there before the next screen is built.
    EXPECT_EQ(splash->getProgress(), 100.f);
    EXPECT_TRUE(splash->getIsAccepted());
    EXPECT_NE(splash->getParent(), nullptr);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_SPLASH);
    EXPECT_EQ(GameData::getInstance()->getClassicCellType(), "types_v1");
    frames(1);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
    EXPECT_EQ(splash->getParent(), nullptr);
    EXPECT_TRUE(logged("SplashLayer: loading done; the first screen is the tutorial game"));
}

struct DataFileCase {
    const char* name;
    const char* file;
    bool empty;  // else missing
    const char* line;
};

void PrintTo(const DataFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashDataFile : public SplashStartTest, public ::testing::WithParamInterface<DataFileCase> {};

TEST_P(SplashDataFile, AMissingOrEmptyFileIsLoggedAndTheSplashGoesOn) {
    const DataFileCase& c = GetParam();
    const kit::TempDir pack("corvanta-pack");
    fs::copy(test::builtAssetsDir(), pack.path(), fs::copy_options::recursive);
    // A name ending in "*" stands for every file of the pack it begins (the levels of every season).
    std::vector<fs::path> files;
    const std::string name = c.file;
    if (name.back() == '*') {
        const fs::path dir = fs::path(pack.path()) / fs::path(name).parent_path();
        const std::string prefix = fs::path(name.substr(0, name.size() - 1)).filename().string();
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                files.push_back(e.path());
        ASSERT_FALSE(files.empty()) << name;
    } else {
        files.push_back(fs::path(pack.path()) / name);
    }
    for (const fs::path& file : files) {
        if (c.empty)
            ASSERT_TRUE(kit::writeFile(file.string(), ""));
        else
            fs::remove(file);
    }
    eng::FileUtils::get().setAssetRoots({pack.path()});
    GameLayerData::getIntance()->setIsToturialGuided(true);

    sm()->replaceScene("SplashLayer");
    advance(3.0);
    EXPECT_TRUE(logged(c.line)) << c.line;
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
}

INSTANTIATE_TEST_SUITE_P(Files, SplashDataFile,
                         ::testing::Values(DataFileCase{"ChallengesMissing", "db/DailyChallenge.bin", false,
                                                        "db/DailyChallenge.bin is missing or empty"},
                                           DataFileCase{"ChallengesEmpty", "db/DailyChallenge.bin", true,
                                                        "db/DailyChallenge.bin is missing or empty"},
                                           DataFileCase{"LanguagesMissing", "db/language_support.json", false,
                                                        "languages: db/language_support.json is missing"},
                                           DataFileCase{"LanguagesEmpty", "db/language_support.json", true,
                                                        "languages: db/language_support.json does not parse"},
                                           DataFileCase{"ActivitiesMissing", "db/acticity.json", false,
                                                        "ActivityConfigMgr: db/acticity.json does not exist"},
                                           DataFileCase{"ActivitiesEmpty", "db/acticity.json", true,
                                                        "ActivityConfigMgr: db/acticity.json does not parse"},
                                           DataFileCase{"ActivityLevelsMissing", "db/ActivityConfig_*", false,
                                                        "SplashLayer: no activity levels were read"},
                                           DataFileCase{"ActivityLevelsEmpty", "db/ActivityConfig_*", true,
                                                        "SplashLayer: no activity levels were read"}),
                         [](const ::testing::TestParamInfo<DataFileCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
