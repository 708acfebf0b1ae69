// Geometry of the nine-slice sprite and the progress timer.

#include <cmath>

#include "RenderFixture.h"
#include "engine/ActionsInterval.h"
#include "engine/NineSliceSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace test {
namespace {

using eng::Rect;
using eng::Vec2;
using NineSliceTest = EngineTest;
using ProgressTimerTest = EngineTest;

// The picture is 30x30 in every test here, so the expected numbers below are fractions of 30. The
// argument is the stretchable centre as a rectangle in picture coordinates, not four border
// widths: Rect(10, 10, 10, 10) leaves borders of 10 on each side.
eng::NineSliceSprite* panel(const Rect& caps) {
    eng::Texture2D* tex = solidTexture(30, 30, eng::Color4B(255, 255, 255, 255));
    return eng::NineSliceSprite::createWithSpriteFrame(eng::SpriteFrame::create(tex, Rect(0, 0, 30, 30)),
                                                       caps);
}

TEST_F(NineSliceTest, KeepsCornersAndStretchesEdgesAndCentre) {
    eng::NineSliceSprite* s = panel(Rect(10, 10, 10, 10));
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 30)) << "the picture's own size until one is set";
    s->setPreferredSize(eng::Size(100, 50));
    std::vector<eng::NineSliceSprite::Slice> slices = s->getSlices();
    ASSERT_EQ(slices.size(), 9u);
    // Row by row from the top: corners 10x10, edges stretched along one axis, centre along both.
    EXPECT_EQ(slices[0].local, Rect(0, 40, 10, 10));
    // Source rectangles count y down from the picture's top, local ones count up from the sprite's
    // bottom. The top left corner is therefore at source y 0 but at local y 50 - 10 = 40.
    EXPECT_EQ(slices[0].source, Rect(0, 0, 10, 10));
    // The middle column takes what the two borders leave: 100 - 10 - 10 = 80.
    EXPECT_EQ(slices[1].local, Rect(10, 40, 80, 10));
    EXPECT_EQ(slices[2].local, Rect(90, 40, 10, 10));
    EXPECT_EQ(slices[4].local, Rect(10, 10, 80, 30));
    EXPECT_EQ(slices[4].source, Rect(10, 10, 10, 10));
    EXPECT_EQ(slices[8].local, Rect(90, 0, 10, 10));
    // The bottom right corner shows the flip the other way round: source y 20, local y 0.
    EXPECT_EQ(slices[8].source, Rect(20, 20, 10, 10));

    // The arguments run left, top, right, bottom. The centre they leave in a 30x30 picture starts
    // at (4, 6) and measures 30 - 4 - 8 = 18 by 30 - 6 - 2 = 22.
    s->setInsets(4, 6, 8, 2);
    EXPECT_EQ(s->getCapInsets(), Rect(4, 6, 18, 22));
    EXPECT_EQ(s->getInsetRight(), 8.f);
    EXPECT_EQ(s->getInsetBottom(), 2.f);
}

TEST_F(NineSliceTest, ShrinksBordersWhenSmallerThanThemAndDefaultsToThirds) {
    eng::NineSliceSprite* s = panel(Rect(10, 10, 10, 10));
    s->setPreferredSize(eng::Size(10, 30));
    std::vector<eng::NineSliceSprite::Slice> slices = s->getSlices();
    // Width 10 for borders of 10 + 10: both halve, the centre column vanishes.
    ASSERT_EQ(slices.size(), 6u);
    // Empty slices are left out of the list, so indexes shift: with two columns and three rows,
    // slice 1 is now the top right corner. Only the width is short; a height of 30 still holds
    // both borders at 10.
    EXPECT_EQ(slices[0].local, Rect(0, 20, 5, 10));
    EXPECT_EQ(slices[1].local, Rect(5, 20, 5, 10));

    eng::NineSliceSprite* thirds = panel(Rect());
    // An empty rectangle is reported back as it was given, while the inset getters give the
    // borders really used, a third of 30 on each side.
    EXPECT_EQ(thirds->getCapInsets(), Rect());
    EXPECT_EQ(thirds->getInsetLeft(), 10.f);
    EXPECT_EQ(thirds->getInsetBottom(), 10.f);

    // Caps reaching outside the picture are clamped into it.
    eng::NineSliceSprite* wild = panel(Rect(25, -5, 40, 10));
    // The centre asked for spans x 25 to 65 and y -5 to 5. Cut at the picture's edges it becomes
    // 25 to 30 and 0 to 5, which leaves no border on the right or at the top.
    EXPECT_EQ(wild->getInsetLeft(), 25.f);
    EXPECT_EQ(wild->getInsetRight(), 0.f);
    EXPECT_EQ(wild->getInsetTop(), 0.f);
}

// The shown rectangle is in units of the sprite, 0 to 1 on each axis with y up, so the size of the
// texture does not matter.
struct BarCase {
    Vec2 midpoint, rate;
    float percent;
    Rect shown;
};

class ProgressBarTest : public EngineTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarTest, ShowsThePartGrownFromTheMidpoint) {
    eng::ProgressTimer* p =
        eng::ProgressTimer::create(eng::Sprite::createWithTexture(solidTexture(4, 4, {})));
    p->setType(eng::ProgressTimer::Type::Bar);
    p->setMidpoint(GetParam().midpoint);
    p->setBarChangeRate(GetParam().rate);
    p->setPercentage(GetParam().percent);
    // The rate picks the axis that grows; an axis with rate 0 stays at full length. The midpoint
    // is the spot that stays put: at 25 percent with midpoint x 1, the width is 0.25 and the left
    // edge lies at 1 - 0.25 = 0.75.
    Rect r = p->getBarUnitRect();
    const Rect& want = GetParam().shown;
    EXPECT_NEAR(r.origin.x, want.origin.x, 1e-5f);
    EXPECT_NEAR(r.origin.y, want.origin.y, 1e-5f);
    EXPECT_NEAR(r.size.width, want.size.width, 1e-5f);
    EXPECT_NEAR(r.size.height, want.size.height, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressBarTest,
    ::testing::Values(BarCase{Vec2(0, 0.5f), Vec2(1, 0), 50, Rect(0, 0, 0.5f, 1)},       // left to right
                      BarCase{Vec2(1, 0.5f), Vec2(1, 0), 25, Rect(0.75f, 0, 0.25f, 1)},  // right to left
                      BarCase{Vec2(0.5f, 0), Vec2(0, 1), 40, Rect(0, 0, 1, 0.4f)},       // bottom up
                      BarCase{Vec2(0.5f, 0.5f), Vec2(1, 1), 50, Rect(0.25f, 0.25f, 0.5f, 0.5f)},
                      BarCase{Vec2(0, 0), Vec2(1, 0), 0, Rect(0, 0, 0, 1)},
                      BarCase{Vec2(0, 0), Vec2(1, 0), 150, Rect(0, 0, 1, 1)}));  // clamped to 100

TEST_F(ProgressTimerTest, RadialSweepRunsFromTwelveOClockEitherWay) {
    eng::ProgressTimer* p =
        eng::ProgressTimer::create(eng::Sprite::createWithTexture(solidTexture(4, 4, {})));
    // No type is set in this test, so it also relies on a new timer being radial and standing at 0
    // percent.
    EXPECT_TRUE(p->getRadialFan().empty()) << "nothing at 0 %";
    p->setPercentage(25);
    std::vector<Vec2> cw = p->getRadialFan();
    // The fan lists the centre, the start at the top, each corner the sweep has passed, then the
    // end point on the edge. A quarter turn passes one corner, which makes four points.
    ASSERT_EQ(cw.size(), 4u);
    EXPECT_EQ(cw[0], Vec2(0.5f, 0.5f));
    EXPECT_EQ(cw[1], Vec2(0.5f, 1));
    EXPECT_EQ(cw[2], Vec2(1, 1));
    // The sweep ends halfway up the right edge. That point gets a tolerance, unlike the corners,
    // which must match exactly.
    EXPECT_NEAR(cw[3].x, 1.f, 1e-5f);
    EXPECT_NEAR(cw[3].y, 0.5f, 1e-5f);

    // The percentage stays at 25, so the same quarter is expected mirrored in x.
    p->setReverseDirection(true);
    std::vector<Vec2> ccw = p->getRadialFan();
    ASSERT_EQ(ccw.size(), 4u);
    EXPECT_EQ(ccw[2], Vec2(0, 1));
    EXPECT_NEAR(ccw[3].x, 0.f, 1e-5f);
    EXPECT_NEAR(ccw[3].y, 0.5f, 1e-5f);

    p->setPercentage(100);
    std::vector<Vec2> full = p->getRadialFan();
    EXPECT_EQ(full.size(), 7u) << "centre, top, four corners, top again";
    EXPECT_EQ(full.back(), Vec2(0.5f, 1));
}

TEST_F(ProgressTimerTest, ProgressActionDrivesItOnTheFixedClock) {
    eng::ProgressTimer* p =
        eng::ProgressTimer::create(eng::Sprite::createWithTexture(solidTexture(4, 4, {})));
    scene()->addChild(p);
    p->runAction(eng::ProgressFromTo::create(1.f, 0.f, 80.f));
    advance(0.5);
    // Halfway through one second the value is half of 80. The margin allows for fixed steps that
    // do not end exactly on the half second.
    EXPECT_NEAR(p->getPercentage(), 40.f, 0.5f);
    // This runs to 1.5 seconds, past the end of the action, which must stop at its target and not
    // overshoot.
    advance(1.0);
    EXPECT_FLOAT_EQ(p->getPercentage(), 80.f);
}

class ProgressRenderTest : public RenderTest {};

TEST_F(ProgressRenderTest, RadialQuarterFillsTheTopRightQuadrantOnly) {
    eng::ProgressTimer* p = eng::ProgressTimer::create(
        eng::Sprite::createWithTexture(solidTexture(32, 32, eng::Color4B(0, 255, 0, 255))));
    p->setPercentage(25);
    p->setPosition(32, 32);  // 16..48
    scene()->addChild(p);
    renderFrame();
    dump("radial");
    EXPECT_GT(pixel(40, 40).g, 200);
    // The three other samples lie inside the sprite's box too, one in each remaining quadrant, so
    // a zero here means the sweep left them out and not that the sprite missed them.
    EXPECT_EQ(pixel(24, 40).g, 0);
    EXPECT_EQ(pixel(40, 24).g, 0);
    EXPECT_EQ(pixel(24, 24).g, 0);
}

}  // namespace
}  // namespace test
