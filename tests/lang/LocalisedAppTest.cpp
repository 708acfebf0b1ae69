// The real app picks its language from --lang, the platform stand-in's settings or the desktop's
// locale, and shows the home screen's texts in it.

#include <cstdlib>
#include <fstream>

#include "AppOptions.h"
#include "AppRunner.h"
#include "support/TestEnv.h"
#include "ui/lang/DeviceLocale.h"

namespace test {
namespace {

class LocalisedAppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (builtAssetsDir().empty())
            GTEST_SKIP() << "no generated asset pack";
        // Copied into strings at once, because the pointer from getenv may not survive later
        // changes to the environment.
        const char* lang = std::getenv("LANG");
        savedLang = lang ? lang : "";
        const char* all = std::getenv("LC_ALL");
        savedAll = all ? all : "";
        // LC_ALL and LC_MESSAGES rank above LANG, so either one would hide the locale that a case
        // puts there.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
    }
    void TearDown() override {
        setenv("LANG", savedLang.c_str(), 1);
        if (!savedAll.empty())
            setenv("LC_ALL", savedAll.c_str(), 1);
        DeviceLocale::setOverride("", "");
        EngineTest::TearDown();
    }
    AppOptions options() {
        AppOptions o;
        o.headless = true;
        o.seconds = 4;
        o.dataDir = dataDir() + "/app";
        o.platform = "stub";
        o.assetsDir = builtAssetsDir();
        o.setStore = {"toturialGuided=bool:true"};
        return o;
    }
    std::string savedLang, savedAll;
};

// The flag ranks above the setting, and the setting above the desktop: with ar as flag and ja as
// setting the app starts in Arabic, and with ja as setting on a Russian desktop it starts in
// Japanese.
TEST_F(LocalisedAppTest, LanguageComesFromTheFlagTheSettingsOrTheDesktop) {
    struct Case {
        const char* name;
        const char* flag;
        const char* desktop;
        const char* setting;  // standin.language in platform.properties
        const char* expect;
    } cases[] = {
        {"FlagWithCountry", "zh-TW", "ru_RU.UTF-8", "", "starting in chinese_tradition (2)"},
        {"DesktopLocale", "", "ru_RU.UTF-8", "", "starting in russian (8)"},
        {"DesktopCLocale", "", "C", "", "starting in english (0)"},
        {"StandInSetting", "", "ru_RU.UTF-8", "ja", "starting in japanese (10)"},
        {"FlagBeatsSetting", "ar", "", "ja", "starting in arabic (13)"},
    };
    for (const Case& c : cases) {
        clearLog();
        // Drops an override left by the round before, so that each case decides from its own
        // inputs.
        DeviceLocale::setOverride("", "");
        AppOptions o = options();
        // A folder for each case keeps the settings file and stored values of one from reaching
        // the next.
        o.dataDir += std::string("-") + c.name;
        o.lang = c.flag;
        setenv("LANG", c.desktop, 1);
        // Written before runApp so the settings are there at start. The folder is made first
        // because ofstream does not create it.
        if (*c.setting) {
            std::string mk = "mkdir -p '" + o.dataDir + "'";
            ASSERT_EQ(std::system(mk.c_str()), 0);
            std::ofstream(o.dataDir + "/platform.properties") << "standin.language=" << c.setting << "\n";
        }
        ASSERT_EQ(runApp(o), 0) << c.name;
        EXPECT_TRUE(logged(c.expect)) << c.name;
    }
}

TEST(LangOptionTest, ParsesCodeAndCountry) {
    // args is taken by value because the program name has to go in front, where argv[0] belongs.
    auto parse = [](std::vector<const char*> args, AppOptions& o, std::string& err) {
        args.insert(args.begin(), "corvanta");
        return parseAppOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o, err);
    };
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--lang", "pt-BR"}, o, err));
    EXPECT_EQ(o.lang, "pt-BR");
    // The value must be a language code with at most a short country, so another option's name is
    // refused too and not taken as the language.
    for (const char* bad : {"p", "pt-BRAZIL", "12", "--headless"}) {
        AppOptions b;
        EXPECT_FALSE(parse({"--lang", bad}, b, err)) << bad;
        EXPECT_NE(err.find("--lang"), std::string::npos) << bad;
    }
    AppOptions none;
    // An option at the end of the line with no value after it is an error.
    EXPECT_FALSE(parse({"--lang"}, none, err));
}

}  // namespace
}  // namespace test
