// The app's headless view: the delegate's createView makes the offscreen surface, and --screenshot
// writes the last frame as PNG.

#include "AppOptions.h"
#include "AppRunner.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/OffscreenView.h"
#include "support/TestEnv.h"

namespace test {
namespace {

class AppViewTest : public EngineTest {
protected:
    AppOptions headless(int frames) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = dataDir() + "/app";
        o.platform = "none";
        if (!builtAssetsDir().empty())
            o.assetsDir = builtAssetsDir();
        return o;
    }
};

TEST_F(AppViewTest, HeadlessScreenshotIsTheFrameAsAPng) {
    if (!eng::OffscreenView::shared())
        GTEST_SKIP() << eng::OffscreenView::unavailableReason();
    AppOptions o = headless(3);
    o.windowWidth = 180;
    o.windowHeight = 390;
    o.screenshot = dataDir() + "/shot.png";
    ASSERT_EQ(runApp(o), 0);
    // The run's exit ended the game's state (the view's frame is seen in the picture's size below).
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(eng::FileUtils::readRaw(o.screenshot, bytes));
    eng::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getWidth(), 180);
    EXPECT_EQ(image.getHeight(), 390);
    // Letterboxing of 720x1280 into 180x390: black bars above and below the design area.
    EXPECT_EQ(image.getPixels()[3], 255) << "opaque frame";
}

TEST_F(AppViewTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    if (!eng::OffscreenView::shared())
        GTEST_SKIP() << eng::OffscreenView::unavailableReason();
    AppOptions o = headless(1);
    o.screenshot = dataDir() + "/no/such/dir/shot.png";
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApp(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the screenshot"), std::string::npos);
    EXPECT_TRUE(logged("no/such/dir/shot.png"));
}

}  // namespace
}  // namespace test
