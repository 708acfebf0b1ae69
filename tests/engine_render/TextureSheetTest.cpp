// Pictures packed into one sheet at run time: each keeps its texels and a copied edge, and
// particles showing different pictures of the sheet draw in one batch with the look they have when
// each picture is a texture of its own.

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/TextureSheet.h"

namespace test {
namespace {

// A picture whose every texel differs from its neighbours and from the other pictures', opaque at
// the edges (so a sample there that strayed past the picture would show).
eng::Texture2D* patterned(int w, int h, int seed) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(
                px.end(),
                {static_cast<uint8_t>(40 + x * 23 + seed * 61), static_cast<uint8_t>(30 + y * 29),
                 static_cast<uint8_t>(seed * 90 + (x ^ y) * 11),
                 static_cast<uint8_t>(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 255 : 120 + x * 9)});
    return eng::Texture2D::createWithPixels(w, h, std::move(px), "pattern" + std::to_string(seed));
}

bool powerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

using TextureSheetTest = EngineTest;

TEST_F(TextureSheetTest, EachPictureKeepsItsTexelsWithItsEdgeCopiedAroundIt) {
    std::vector<eng::RefPtr<eng::Texture2D>> keep;
    std::vector<const eng::Texture2D*> pictures;
    const int sizes[][2] = {{5, 3}, {8, 8}, {2, 6}, {13, 4}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
        keep.emplace_back(patterned(sizes[i][0], sizes[i][1], i));
        pictures.push_back(keep.back().get());
    }
    std::vector<eng::Rect> rects;
    eng::RefPtr<eng::Texture2D> sheet(eng::TextureSheet::pack(pictures, "sheet", rects, 20));
    ASSERT_NE(sheet.get(), nullptr);
    sheet->release();  // the pack's own reference; the RefPtr keeps one
    ASSERT_EQ(rects.size(), pictures.size());
    EXPECT_TRUE(powerOfTwo(sheet->getPixelsWide())) << sheet->getPixelsWide();
    EXPECT_TRUE(powerOfTwo(sheet->getPixelsHigh())) << sheet->getPixelsHigh();
    EXPECT_FALSE(sheet->isPlaceholder());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const eng::Texture2D& p = *pictures[i];
        const int x0 = static_cast<int>(rects[i].origin.x), y0 = static_cast<int>(rects[i].origin.y);
        EXPECT_EQ(rects[i].size, p.getContentSize()) << i;
        // The picture, and one texel round it taking the nearest edge texel's colour.
        for (int y = -1; y <= p.getPixelsHigh(); ++y)
            for (int x = -1; x <= p.getPixelsWide(); ++x) {
                const int sx = std::min(std::max(x, 0), p.getPixelsWide() - 1);
                const int sy = std::min(std::max(y, 0), p.getPixelsHigh() - 1);
                ASSERT_EQ(sheet->getPixel(x0 + x, y0 + y), p.getPixel(sx, sy))
                    << "picture " << i << " at " << x << "," << y;
            }
        // No two bordered areas overlap.
        for (size_t j = 0; j < i; ++j) {
            const eng::Rect& a = rects[i];
            const eng::Rect& b = rects[j];
            EXPECT_TRUE(a.getMaxX() + 1 <= b.getMinX() - 1 || b.getMaxX() + 1 <= a.getMinX() - 1 ||
                        a.getMaxY() + 1 <= b.getMinY() - 1 || b.getMaxY() + 1 <= a.getMinY() - 1)
                << i << " and " << j;
        }
    }
}

TEST_F(TextureSheetTest, NothingToPackAStandInOrATooLargeSheetGivesNoSheet) {
    eng::RefPtr<eng::Texture2D> a(patterned(4, 4, 1));
    eng::RefPtr<eng::Texture2D> stub(eng::Texture2D::newPlaceholder("missing.png"));
    stub->release();
    struct Case {
        const char* what;
        std::vector<const eng::Texture2D*> pictures;
        int maxSide;
    };
    const Case cases[] = {{"none", {}, 2048},
                          {"a null", {a.get(), nullptr}, 2048},
                          {"a stand-in", {a.get(), stub.get()}, 2048},
                          {"over the side", {a.get(), a.get(), a.get()}, 8}};
    for (const Case& c : cases) {
        std::vector<eng::Rect> rects{eng::Rect(1, 1, 1, 1)};
        EXPECT_EQ(eng::TextureSheet::pack(c.pictures, "sheet", rects, 512, c.maxSide), nullptr) << c.what;
        EXPECT_TRUE(rects.empty()) << c.what;
    }
    EXPECT_TRUE(logged("over 8 texels"));
}

class TextureSheetRenderTest : public RenderTest {
protected:
    // One still particle, 24 units wide, at (x, y), turned by `spin` degrees.
    eng::ParticleSystem* still(float x, float y, float spin) {
        eng::ParticleConfig c;
        c.maxParticles = 1;
        c.emissionRate = 100.f;
        c.life = 100.f;
        c.speed = 0.f;
        c.startSize = 24.f;
        c.startSpin = c.endSpin = spin;
        c.endColor = c.startColor;
        eng::ParticleSystem* ps = eng::ParticleSystem::createWithConfig(c);
        ps->setPosition(x, y);
        scene()->addChild(ps);
        return ps;
    }
    std::vector<eng::Color4B> frame() {
        std::vector<eng::Color4B> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) out.push_back(pixel(x, y));
        return out;
    }
};

TEST_F(TextureSheetRenderTest, ParticlesOfAlternatingPicturesFromOneSheetAreOneDrawAndLookTheSame) {
    eng::RefPtr<eng::Texture2D> a(patterned(8, 8, 1)), b(patterned(6, 10, 2));
    std::vector<eng::Rect> rects;
    eng::RefPtr<eng::Texture2D> sheet(eng::TextureSheet::pack({a.get(), b.get()}, "sheet", rects));
    ASSERT_NE(sheet.get(), nullptr);
    sheet->release();
    // Overlapping, magnified, some turned: the edges' filtering and the blending both show.
    const float at[][3] = {{14, 14, 0}, {26, 18, 0}, {40, 40, 30}, {48, 20, 0}, {20, 46, 75}, {34, 30, 0}};
    std::vector<eng::ParticleSystem*> systems;
    for (const auto& p : at) systems.push_back(still(p[0], p[1], p[2]));
    frames(2);
    for (size_t i = 0; i < systems.size(); ++i) ASSERT_EQ(systems[i]->getParticleCount(), 1u) << i;

    for (size_t i = 0; i < systems.size(); ++i) systems[i]->setTexture(i % 2 ? b.get() : a.get());
    renderFrame();
    EXPECT_EQ(renderer().getLastDrawCalls(), systems.size()) << "a texture of its own each";
    const std::vector<eng::Color4B> apart = frame();
    dump("sheet_apart");

    for (size_t i = 0; i < systems.size(); ++i) systems[i]->setTexture(sheet.get(), rects[i % 2]);
    EXPECT_EQ(systems[1]->getTextureRect(), rects[1]);
    renderFrame();
    EXPECT_EQ(renderer().getLastDrawCalls(), 1u) << "one sheet";
    dump("sheet_together");
    const std::vector<eng::Color4B> together = frame();
    int shown = 0;
    for (size_t i = 0; i < apart.size(); ++i) {
        shown += apart[i].a > 0 && (apart[i].r || apart[i].g || apart[i].b);
        ASSERT_TRUE(near(together[i], apart[i], 1)) << "pixel " << i % kWidth << "," << i / kWidth;
    }
    EXPECT_GT(shown, 6 * 24 * 10) << "the particles are drawn";

    // Back to a whole texture: the rectangle goes with it.
    systems[0]->setTexture(a.get());
    EXPECT_EQ(systems[0]->getTextureRect(), eng::Rect(0, 0, 8, 8));
}

}  // namespace
}  // namespace test
