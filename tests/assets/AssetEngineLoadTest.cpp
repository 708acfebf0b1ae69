// The pack loads through the engine's own caches, as the screens load it: sheets into the frame
// cache, scrambled backgrounds through the decode hook into textures.

#include "AssetTestSupport.h"
#include "engine/AutoreleasePool.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace {

class AssetEngineLoadTest : public test::AssetPackTest {
protected:
    void TearDown() override {
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        // Frames and textures are handed out autoreleased, as in a frame of the game.
        eng::AutoreleasePool::get().drain();
        test::AssetPackTest::TearDown();
    }
};

TEST_F(AssetEngineLoadTest, EverySheetLoadsAndItsNamedFramesResolve) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    for (const std::string& sheet : test::catalogueSheets())
        EXPECT_TRUE(frames.addSpriteFramesWithFile(sheet)) << sheet;
    for (const char* name :
         {"img/load/logo.png", "img/load/progress_f.png", "new_common/bg_game_top.png",
          "cells/v1/jewel_3.png", "cells/bg.png", "cells/v1/stars.png", "game/effect/amazing.png",
          "new_common/mask.9.png", "game/btn_pause.png", "img/revive/btn_revive.png"})
        EXPECT_NE(frames.getSpriteFrameByName(name), nullptr) << name;
}

TEST_F(AssetEngineLoadTest, ScrambledPicturesBecomeRealTextures) {
    struct Case {
        const char* path;
        int w, h;
    };
    for (const Case& c : {Case{"img/bg_game.jpg", 720, 1280}, Case{"img/board/board.png", 690, 690}}) {
        eng::Texture2D* t = eng::TextureCache::get().addImage(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_FALSE(t->isPlaceholder()) << c.path;
        EXPECT_EQ(static_cast<int>(t->getPixelsWide()), c.w) << c.path;
        EXPECT_EQ(static_cast<int>(t->getPixelsHigh()), c.h) << c.path;
    }
}

}  // namespace
