// The design resolution and scales for the screens the game is tuned on, computed in single
// precision as on the phone (1536 x 2048 gives 0.74999994, not 0.75).

#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "engine/Director.h"
#include "support/TestEnv.h"

namespace {

// Frame size in, expected results out. A tall frame keeps the design width: 1080 x 2340 gives 720
// x (720 * 2340 / 1080 = 1560) and an hScale of 1560 / 1280 = 1.21875. A wide one keeps the
// height: 1536 x 2048 gives a width of 1280 * 1536 / 2048 = 960 and a wScale of 960 / 720. In each
// row bgScale equals the larger of the two scales.
struct ScreenCase {
    float frameW, frameH;
    float designW, designH;
    float bgScale, wScale, hScale;
};

class GameConfigTable : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The design size is static and outlives a test, so it is set again before initData fits it to
    // the frame.
    void SetUp() override { GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f)); }
};

TEST_P(GameConfigTable, FitsTheDesignToTheScreen) {
    const ScreenCase& c = GetParam();
    GameConfig config;
    config.initData(eng::Size(c.frameW, c.frameH));
    // Exact comparisons: the values are specified to the last bit of a float.
    EXPECT_EQ(config.getDesignResolutionSize().width, c.designW);
    EXPECT_EQ(config.getDesignResolutionSize().height, c.designH);
    EXPECT_EQ(config.getBgScale(), c.bgScale);
    EXPECT_EQ(config.getDesignWScale(), c.wScale);
    EXPECT_EQ(config.getDesignHScale(), c.hScale);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GameConfigTable,
    ::testing::Values(ScreenCase{720, 1280, 720, 1280, 1, 1, 1}, ScreenCase{1080, 1920, 720, 1280, 1, 1, 1},
                      ScreenCase{1080, 2340, 720, 1560, 1.21875f, 1, 1.21875f},
                      ScreenCase{1536, 2048, 960, 1280, 1.3333334f, 1.3333334f, 0.74999994f},
                      ScreenCase{1200, 1600, 960, 1280, 1.3333334f, 1.3333334f, 0.75f},
                      // The desktop window of the app.
                      ScreenCase{360, 780, 720, 1560, 1.21875f, 1, 1.21875f}));

// 360 / 640 and 720 / 1280 are both 0.5625, the border between widening the design and lengthening
// it.
TEST(GameConfig, ExactDesignProportionsTakeTheTallerBranch) {
    GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
    GameConfig config;
    config.initData(eng::Size(360.f, 640.f));
    EXPECT_EQ(config.getDesignWScale(), 1.f);
    EXPECT_EQ(config.getDesignResolutionSize().width, 720.f);
    EXPECT_EQ(config.getDesignResolutionSize().height, 1280.f);
}

// A 0 x 0 frame has no proportions, and 0 / 0 in float is NaN, so finite defaults are expected.
TEST(GameConfig, AnEmptyFrameKeepsTheDesignSizeAndUnitScales) {
    GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
    GameConfig config;
    config.initData(eng::Size(0.f, 0.f));
    EXPECT_EQ(config.getDesignResolutionSize().width, 720.f);
    EXPECT_EQ(config.getDesignResolutionSize().height, 1280.f);
    EXPECT_EQ(config.getBgScale(), 1.f);
    EXPECT_EQ(config.getDesignWScale(), 1.f);
    EXPECT_EQ(config.getDesignHScale(), 1.f);
}

}  // namespace
