/*
 * Launches the app delegate against a test director and checks what it sets up: search path,
 * decoding by file extension, view size and first scene. It then checks that going to the
 * background and back stops and restarts the loop, and that scrambled pictures are decoded when
 * files are read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "SceneTestSupport.h"
#include "app/AppDelegate.h"
#include "data/GameConfig.h"
#include "engine/FileUtils.h"
#include "ui/Base/DataDecode.h"

namespace {

class AppDelegateTest : public test::SceneManagerTestBase {};

TEST_F(AppDelegateTest, LaunchConfiguresFilesViewAndEntersTheSplash) {
    SceneManager::destroyInstance();  // the delegate creates both
    GameConfig::destroyInstance();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& files = eng::FileUtils::get();
    // The search path and the decode switches are set by launching, so they are read only after
    // it.
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"plist"}));
    EXPECT_TRUE(files.isDecodeEnabled("png"));
    EXPECT_TRUE(files.isDecodeEnabled("jpg"));
    EXPECT_FALSE(files.isDecodeEnabled("json"));
    EXPECT_TRUE(director()->hasView());
    EXPECT_EQ(director()->getFrameSize(), eng::Size(360, 780));
    // 360x780 is taller than 9:16, so the design stretches to 720x1560.
    EXPECT_EQ(director()->getDesignResolutionSize(), eng::Size(720, 1560));
    // Fetches the instance that launching created, since the earlier one was destroyed at the top
    // of the test.
    sm = SceneManager::getInstance();
    EXPECT_EQ(sm->getCurrentType(), SCENE_SPLASH);
    EXPECT_EQ(screensShown(), 1);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndForegroundRestartsIt) {
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
}

TEST_F(AppDelegateTest, ScrambledFilesDecodeThroughTheInstalledHook) {
    SceneManager::destroyInstance();
    AppDelegate app;
    // Installs the decode hook; the files written below are read through it.
    app.applicationDidFinishLaunching();
    std::string root = dataDir() + "/assets";
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    std::vector<unsigned char> plain = {0x89, 'P', 'N', 'G', 1, 2, 3};
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        ASSERT_TRUE(kit::writeFile(root + "/" + name, bytes.data(), bytes.size())) << name;
    };
    write("a.png", vok_DataEncode(plain, assetDecodeKey()));
    write("b.png", plain);
    write("c.json", vok_DataEncode(plain, assetDecodeKey()));
    eng::FileUtils::get().setAssetRoots({root});
    EXPECT_EQ(eng::FileUtils::get().getData("a.png"), plain);
    // A picture that was never scrambled comes back unchanged, so both forms can lie side by side.
    EXPECT_EQ(eng::FileUtils::get().getData("b.png"), plain);
    // The scrambled form is longer than the plain bytes by its trailer, so this size shows that
    // the json file was returned as stored.
    EXPECT_EQ(eng::FileUtils::get().getData("c.json").size(), plain.size() + kScrambleTrailerLength)
        << "only pictures are decoded";
}

}  // namespace
