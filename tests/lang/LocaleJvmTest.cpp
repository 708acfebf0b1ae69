// The Java stand-in answers the desktop's locale too, read from the environment the VM starts
// with (a VM hosted in the game's process sees only the C locale through Java's own Locale), and
// its settings beat it.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppOptions.h"
#include "AppRunner.h"
#include "platform/CPlatformSetup.h"
#include "support/TestEnv.h"

namespace test {
namespace {

class LocaleJvmTest : public EngineTest {};

TEST_F(LocaleJvmTest, DesktopLocaleThenSettings) {
    if (CPlatformSetup::findPlatformJar().empty() || builtAssetsDir().empty())
        GTEST_SKIP() << "no platform jar or asset pack in this build";
    // The VM reads its environment once, when it starts: this is the first and only VM here.
    setenv("LANG", "ko_KR.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    struct Case {
        const char* setting;
        const char* expect;
    } cases[] = {{"", "starting in korean (9)"},
                 {"standin.language=zh\nstandin.country=HK\n", "starting in chinese_tradition (2)"}};
    // One data folder: the VM keeps the one it started with; the stand-in rereads its settings there.
    const std::string dir = dataDir() + "/app";
    int n = 0;
    for (const Case& c : cases) {
        clearLog();
        AppOptions o;
        o.headless = true;
        o.seconds = 3;
        o.dataDir = dir;
        o.platform = "jvm";
        o.assetsDir = builtAssetsDir();
        o.setStore = {"toturialGuided=bool:true"};
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/platform.properties") << c.setting;
        ASSERT_EQ(runApp(o), 0) << n;
        EXPECT_TRUE(logged(c.expect)) << c.expect;
        ++n;
    }
}

}  // namespace
}  // namespace test
