// The season preview through the real app: on the first day of a decorated season the home screen
// opens the preview by itself; its play button takes the player to the level map, counting the
// first entry and storing that it happened.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "activity/ActivityConfigMgr.h"
#include "app/SceneManager.h"
#include "app/Screens.h"
#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

TEST(ActivityEntryApp, TheHomeScreensPreviewLeadsToTheLevelMap) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no built asset pack";
    std::time_t clock = 0;
    ASSERT_TRUE(ActivityConfigMgr::parseTimeText("2026-02-10;12:00:00", clock));  // season 5 is open
    // The map is another screen of the app; where this build has it, the script waits for it too.
    registerGameScreens();
    const bool withMap = SceneManager::hasScreenBuilder(SCENE_LEVEL_HOME);

    kit::TempDir data;
    const std::string shot = data.path() + "/preview.png";
    std::string script =
        "expect-node activity_enter_view 20\n"
        "wait 0.5\n"
        "screenshot " +
        shot +
        "\n"
        "press btn_play\n"
        "wait 2\n";
    // Without it the player stays on the home screen instead of an empty one.
    script += withMap ? "expect-node LevelHomeLayer 10\n"
                      : "expect-node HomeLayer 1\nexpect-node activity_enter_view 1\n";
    kit::writeFile(data.path() + "/entry.txt", script);
    kit::RunOptions o;
    o.env = {"ASAN_OPTIONS=detect_leaks=0"};
    const kit::RunResult r = kit::run(
        kit::appBinary(),
        {"--headless", "--seed", "3", "--clock", std::to_string(static_cast<long long>(clock)), "--data-dir",
         data.path(), "--set-store", "toturialGuided=bool:true", "--script", data.path() + "/entry.txt"},
        o);
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_TRUE(kit::fileExists(shot));
    const std::string analytics = kit::readFile(data.path() + "/analytics.log");
    EXPECT_NE(std::string::npos, analytics.find("doEventByName\tgame_entry_activity\n")) << analytics;

    const kit::RunResult store = kit::run(kit::appBinary(), {"--data-dir", data.path(), "--dump-store"}, o);
    ASSERT_TRUE(store.exitedWith(0)) << store.describe();
    EXPECT_NE(std::string::npos, store.out.find("isFirstEnterLevelView")) << store.out;
}

}  // namespace
