// Percentages of a target and the bars that draw them: a target of 0 or less gives 0 %, never inf
// or NaN, and a bar only ever shows 0 to 100 %.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/ui/LoadingBar.h"
#include "support/TestEnv.h"
#include "ui/widgets/UiHelpers.h"
#include "ui/widgets/vokUIProgressBar.h"

namespace {

struct PercentCase {
    float value, target, percent;
};

class PercentOfTest : public ::testing::TestWithParam<PercentCase> {};

// The float comparison allows a few rounding steps, which a fraction such as 1 of 3 needs.
TEST_P(PercentOfTest, IsAFinitePercentInRange) {
    const PercentCase& c = GetParam();
    const float p = percentOf(c.value, c.target);
    EXPECT_TRUE(std::isfinite(p));
    EXPECT_FLOAT_EQ(c.percent, p) << c.value << " of " << c.target;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares false with every number, so a plain "target <= 0" check would let it through; that
// is why it has cases of its own on both sides.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 900 of 600 would be 150 and is held at 100; -2 of 6 is held at 0. An infinite value gives 0
// here, as a damaged number, whereas the bars below turn an infinite percentage into 100.
INSTANTIATE_TEST_SUITE_P(Targets, PercentOfTest,
                         ::testing::Values(PercentCase{0, 0, 0},          // no target
                                           PercentCase{7, 0, 0},          // something of no target
                                           PercentCase{7, -5, 0},         // a target below 0
                                           PercentCase{-3, -5, 0},        // both below 0
                                           PercentCase{3, 6, 50},         // half way
                                           PercentCase{1, 3, 100.f / 3},  // a fraction
                                           PercentCase{6, 6, 100},        // reached
                                           PercentCase{900, 600, 100},    // beyond the target
                                           PercentCase{-2, 6, 0},         // below nothing
                                           PercentCase{kNaN, 6, 0},       // damaged numbers
                                           PercentCase{5, kNaN, 0}, PercentCase{5, kInf, 0},
                                           PercentCase{kInf, 6, 0}));

class PercentBarTest : public test::EngineTest {};

TEST_F(PercentBarTest, TheKitsBarShowsOnlyZeroToHundred) {
    // The bar is made from a frame name, so a frame has to be in the cache first: 40 by 10 pixels
    // of four bytes each.
    eng::Texture2D* tex =
        eng::Texture2D::createWithPixels(40, 10, std::vector<uint8_t>(40 * 10 * 4, 255), "p");
    eng::SpriteFrameCache::get().addSpriteFrame(eng::SpriteFrame::create(tex, eng::Rect(0, 0, 40, 10)),
                                                "pct.png");
    vokUIProgressBar* bar = vokUIProgressBar::create("pct.png", "");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), eng::Size(40, 10)) << "without a back the bar is its fill's size";
    // Pairs of the percentage asked for and the one shown. 30 comes last, so it also shows that
    // the bar still takes ordinary values after NaN and infinity.
    const std::vector<std::pair<float, float>> shown = {
        {-5, 0}, {kNaN, 0}, {150, 100}, {kInf, 100}, {30, 30}};
    for (const auto& [asked, percent] : shown) {
        bar->setPercentage(asked);
        EXPECT_FLOAT_EQ(percent, bar->getPercentage()) << asked;
    }
    // The bar stands at 30 from the loop, so it has to move back to 0 here. Its fill then covers
    // no width at full height.
    bar->setPercentage(percentOf(4, 0));
    EXPECT_FLOAT_EQ(0.f, bar->getPercentage());
    EXPECT_EQ(eng::Rect(0, 0, 0, 1), bar->getFill()->getBarUnitRect());
    // The cache is shared by the whole process, so the test's frame is taken out again.
    eng::SpriteFrameCache::get().removeAll();
}

TEST_F(PercentBarTest, TheEnginesBarsTakeNaNAsEmpty) {
    eng::ProgressTimer* timer = eng::ProgressTimer::create(eng::Sprite::create());
    eng::ui::LoadingBar* loading = eng::ui::LoadingBar::create();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(loading, nullptr);
    // The temporary list stays alive for the whole loop, so the references into it are valid.
    for (const auto& [asked, percent] :
         std::vector<std::pair<float, float>>{{kNaN, 0}, {-1, 0}, {kInf, 100}}) {
        timer->setPercentage(asked);
        loading->setPercent(asked);
        EXPECT_FLOAT_EQ(percent, timer->getPercentage()) << asked;
        EXPECT_FLOAT_EQ(percent, loading->getPercent()) << asked;
    }
}

}  // namespace
