// A window wider than a phone screen starts letterboxed, as a window widened while running is: the
// design resolution is worked out for a phone-shaped frame, and the frame shows it with borders.

#include "AppOptions.h"
#include "AppRunner.h"
#include "data/GameConfig.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/OffscreenView.h"
#include "support/TestEnv.h"

namespace test {
namespace {

struct StartFrame {
    int width, height;
    float designW, designH;  // the design resolution the game lays out in
    float viewportX;         // left edge of the design area in the frame (pixels)
};

class StartFrameTest : public EngineTest, public testing::WithParamInterface<StartFrame> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::destroyInstance();
    }
    void TearDown() override {
        GameConfig::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_P(StartFrameTest, TheDesignIsAPhoneScreenLetterboxedInTheFrame) {
    if (!eng::OffscreenView::shared())
        GTEST_SKIP() << eng::OffscreenView::unavailableReason();
    if (builtAssetsDir().empty())
        GTEST_SKIP() << "no generated assets in this build";
    const StartFrame& f = GetParam();
    AppOptions o;
    o.headless = true;
    o.frames = 90;  // the splash is up and drawn
    o.dataDir = dataDir() + "/app";
    o.platform = "none";
    o.assetsDir = builtAssetsDir();
    o.windowWidth = f.width;
    o.windowHeight = f.height;
    o.screenshot = dataDir() + "/shot.png";
    // The run's view of the frame, read before the app's exit resets the director.
    eng::Size frame, design, gameDesign;
    float wScale = 0, viewportX = -1;
    o.atLoopEnd = [&] {
        frame = director()->getFrameSize();
        design = director()->getDesignResolutionSize();
        gameDesign = GameConfig::getInstance()->getDesignResolutionSize();
        wScale = GameConfig::getInstance()->getDesignWScale();
        viewportX = director()->getViewportInFrame().origin.x;
    };
    ASSERT_EQ(runApp(o), 0);
    EXPECT_EQ(frame, eng::Size(static_cast<float>(f.width), static_cast<float>(f.height)));
    EXPECT_EQ(design, eng::Size(f.designW, f.designH));
    EXPECT_EQ(gameDesign, eng::Size(f.designW, f.designH));
    EXPECT_FLOAT_EQ(wScale, 1.f) << "never wider than the design";
    EXPECT_NEAR(viewportX, f.viewportX, 0.01f);

    std::vector<unsigned char> bytes;
    ASSERT_TRUE(eng::FileUtils::readRaw(o.screenshot, bytes));
    eng::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    ASSERT_EQ(image.getWidth(), f.width);
    auto rgb = [&image](int x, int y) {
        const unsigned char* p = &image.getPixels()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
        return p[0] + p[1] + p[2];
    };
    const int midY = f.height / 2;
    EXPECT_GT(rgb(f.width / 2, midY), 0) << "the backdrop fills the design area";
    if (f.viewportX >= 2.f) {
        EXPECT_EQ(rgb(0, midY), 0) << "a border left of the design area";
        EXPECT_EQ(rgb(f.width - 1, midY), 0) << "and right of it";
        EXPECT_GT(rgb(static_cast<int>(f.viewportX) + 2, midY), 0) << "the design area begins there";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StartFrameTest,
                         testing::Values(StartFrame{360, 780, 720, 1560, 0},  // the desktop default
                                         StartFrame{1024, 600, 720, 1280, 343.25f},
                                         StartFrame{600, 600, 720, 1280, 131.25f}));

}  // namespace
}  // namespace test
