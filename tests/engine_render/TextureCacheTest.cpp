// Pictures by path: decoding through the file layer, placeholders, reference counts, async loads.

#include <atomic>
#include <cstdio>

#include "RenderFixture.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"

namespace test {
namespace {

class TextureCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::get().setAssetRoots({dataDir()});
    }
    // The caches outlive a test. A texture left under a name would hide the file the next test
    // writes under it.
    void TearDown() override {
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        EngineTest::TearDown();
    }
    // A 3x2 picture whose pixel (x, y) is (10x, 10y, 7, 255), written as PNG below the asset root.
    void writePicture(const std::string& name) {
        // Each pixel encodes its own position, so a swapped axis or a flipped row shows up as a
        // wrong colour: (2, 1) must read (20, 10, 7).
        std::vector<uint8_t> px;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) px.insert(px.end(), {uint8_t(10 * x), uint8_t(10 * y), 7, 255});
        ASSERT_TRUE(eng::Image::writePng(dataDir() + "/" + name, 3, 2, px));
    }
    eng::TextureCache& cache() { return eng::TextureCache::get(); }
};

TEST_F(TextureCacheTest, DecodesThroughTheFileLayerIncludingItsDecodeHook) {
    writePicture("plain.png");
    eng::Texture2D* t = cache().addImage("plain.png");
    // A failed load gives a placeholder and not null, so this is the check that the file was
    // really decoded.
    ASSERT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->getPixelsWide(), 3);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getPixel(2, 1), eng::Color4B(20, 10, 7, 255));
    EXPECT_EQ(cache().addImage("plain.png"), t) << "cached by path";

    // A scrambled copy: every byte xor the key; the hook undoes it as the file is read.
    writePicture("scrambled.png");
    // The bytes are read by full path while no hook is installed, so they are the plain PNG that
    // was just written.
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(eng::FileUtils::readRaw(dataDir() + "/scrambled.png", bytes));
    for (auto& b : bytes) b ^= 0x5A;
    ASSERT_TRUE(kit::writeFile(dataDir() + "/scrambled.png", bytes.data(), bytes.size()));
    // The hook changes the buffer in place, and xor with the same key is its own inverse. It
    // leaves the length alone, although that is passed by reference.
    eng::FileUtils::get().setDecodeHook([](const std::string&, unsigned char* p, size_t& n, uint32_t key) {
        for (size_t i = 0; i < n; ++i) p[i] ^= static_cast<unsigned char>(key);
    });
    // Decoding is switched on by file extension. It has to happen before the load below, whose
    // name is not cached yet and so makes the cache read the file.
    eng::FileUtils::get().enableDecode("png", 0x5A);
    eng::Texture2D* s = cache().addImage("scrambled.png");
    EXPECT_FALSE(s->isPlaceholder());
    EXPECT_EQ(s->getPixel(1, 0), eng::Color4B(10, 0, 7, 255));
}

TEST_F(TextureCacheTest, MissingOrBrokenPictureIsAPlaceholderReportedOncePerPath) {
    ASSERT_TRUE(kit::writeFile(dataDir() + "/broken.png", "not a picture"));
    // The two paths fail at different stages: the first file does not exist, the second can be
    // read but not decoded.
    for (const char* path : {"nowhere.png", "broken.png"}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the count below covers just the two sprites made from this
        // one.
        clearLog();
        eng::Sprite* a = eng::Sprite::create(path);
        eng::Sprite* b = eng::Sprite::create(path);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->getTexture()->isPlaceholder());
        EXPECT_EQ(a->getTexture(), b->getTexture());
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_TRUE(logged(path));
        // Magenta and black checker, visible whatever the background.
        EXPECT_EQ(a->getTexture()->getPixel(0, 0), eng::Color4B(255, 0, 255, 255));
        // Four pixels to the right is another square of the checker.
        EXPECT_EQ(a->getTexture()->getPixel(4, 0), eng::Color4B(0, 0, 0, 255));
        EXPECT_GT(a->getContentSize().width, 0.f);
    }
    clearLog();
    // An unknown frame name follows the same rule as a bad path: two sprites, one log line.
    eng::Sprite* m1 = eng::Sprite::createWithSpriteFrameName("no/such_frame.png");
    eng::Sprite::createWithSpriteFrameName("no/such_frame.png");
    EXPECT_TRUE(m1->getTexture()->isPlaceholder());
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(TextureCacheTest, ReferenceCountsFollowTheSpritesThatShowATexture) {
    writePicture("counted.png");
    eng::Texture2D* t = cache().addImage("counted.png");
    // The cache's own reference is the one counted here; each sprite that shows the texture adds
    // another.
    EXPECT_EQ(cache().getReferenceCount("counted.png"), 1);
    eng::RefPtr<eng::Sprite> s(eng::Sprite::create("counted.png"));
    EXPECT_EQ(cache().getReferenceCount("counted.png"), 2);
    cache().removeTextureForKey("counted.png");
    // Asked by path, the count is 0 once the cache has dropped the entry. Asked of the texture
    // itself, as below, it is still 1, held by the sprite.
    EXPECT_EQ(cache().getReferenceCount("counted.png"), 0);
    EXPECT_EQ(cache().getTextureForKey("counted.png"), nullptr);
    // The sprite keeps its picture alive.
    EXPECT_EQ(s->getTexture(), t);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(cache().getReferenceCount("never.png"), 0);
}

TEST_F(TextureCacheTest, AsyncLoadsDecodeAwayAndCompleteOnTheMainThreadOnce) {
    writePicture("async.png");
    std::vector<eng::Texture2D*> got;
    cache().addImageAsync("async.png", [&got](eng::Texture2D* t) { got.push_back(t); });
    // A second request for a path that is still loading must share the first one's texture and yet
    // get its own callback.
    cache().addImageAsync("async.png", [&got](eng::Texture2D* t) { got.push_back(t); });
    cache().addImageAsync("missing-async.png", [&got](eng::Texture2D* t) { got.push_back(t); });
    cache().waitForQueue();
    // Waiting for the queue finishes the decoding only. The callbacks run in the frame that
    // follows, which lets them touch engine objects on the main thread.
    EXPECT_TRUE(got.empty()) << "callbacks wait for the main thread";
    frames(1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0], cache().getTextureForKey("async.png"));
    EXPECT_FALSE(got[0]->isPlaceholder());
    // Results arrive in the order of the requests, and a missing file still calls back, with the
    // placeholder.
    EXPECT_TRUE(got[2]->isPlaceholder());
    EXPECT_EQ(cache().getReferenceCount("async.png"), 1);

    // Already cached: still answered on a later tick.
    got.clear();
    cache().addImageAsync("async.png", [&got](eng::Texture2D* t) { got.push_back(t); });
    // A cached picture must not call back from inside the request itself, so callers see the same
    // order of events in both cases.
    EXPECT_TRUE(got.empty());
    frames(1);
    ASSERT_EQ(got.size(), 1u);
}

TEST_F(TextureCacheTest, RemovingEverythingDropsPendingLoads) {
    writePicture("dropped.png");
    bool called = false;
    cache().addImageAsync("dropped.png", [&called](eng::Texture2D*) { called = true; });
    cache().removeAllTextures();
    // Waiting after the removal gives a decode already under way time to finish. The two frames
    // then give a late callback its chance to show up, and the count proves that nothing was put
    // back into the cache.
    cache().waitForQueue();
    frames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

}  // namespace
}  // namespace test
