// The effects of the pack as the game plays them: a cleared square drops shards of its own colour,
// and the power-ups' armatures play every motion the code asks for.
#include <gtest/gtest.h>

#include "app/AssetCatalogue.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "engine/Armature.h"
#include "engine/ArmatureCache.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"

namespace {

// Plays real effects from the built pack in a test scene and looks at what ends up there. The
// fixture points the engine's file reader at the pack, and the caches then fill as the tests ask
// for things. One test follows a blast from the pooled square to its particles and back to the
// pool; the other loads each catalogued armature and plays its motions.
class PackEffects : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string built = test::builtAssetsDir();
        if (built.empty())
            GTEST_SKIP() << "the pack is not built";
        eng::FileUtils& files = eng::FileUtils::get();
        files.setAssetRoots({built});
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
    }
    // The caches are shared by the whole process, so what was loaded from the pack is dropped
    // here, users before what they use: the pool, armatures, frames, then textures.
    void TearDown() override {
        GameCache::destroyInstance();
        eng::ArmatureCache::get().removeAll();
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        EngineTest::TearDown();
    }
};

TEST_F(PackEffects, AClearedSquareDropsShardsOfItsOwnColour) {
    GameCache* pool = GameCache::getInstance();
    pool->init();
    EXPECT_FALSE(logged("not found")) << "all seven shard pictures are in the pack";
    for (int colour = 1; colour <= 7; ++colour) {
        ASSERT_NE(pool->getJewelfall(colour), nullptr) << colour;
        Grid* g = pool->getGrid(colour, false, 0, CELL_TYPE_NORMAL, 1);
        scene()->addChild(g);
        frames(1);
        g->playJewelBlastEffect();
        eng::ParticleSystem* fall = nullptr;
        // The effect carries colour 1's name whatever the colour, so name and depth only find it;
        // texture and rectangle tell the colour.
        for (eng::Node* n : scene()->getChildren())
            if (n->getName() == "particle/jewel_fall_1.plist" && n->getLocalZOrder() == 101)
                fall = dynamic_cast<eng::ParticleSystem*>(n);
        ASSERT_NE(fall, nullptr) << "colour " << colour << ": no falling jewels";
        EXPECT_EQ(fall->getTexture(), pool->getJewelfall(colour)) << colour;
        // All seven share one sheet (one batch for a blast's shards), each showing its own picture.
        EXPECT_EQ(pool->getJewelfall(colour), pool->getJewelfall(1)) << colour;
        const eng::Rect rect = fall->getTextureRect();
        EXPECT_EQ(rect, pool->getJewelfallRect(colour)) << colour;
        const eng::Texture2D* own =
            eng::TextureCache::get().addImage("particle/jewel_fall_" + std::to_string(colour) + ".png");
        // This must stop the test on a mismatch, since the loop below walks the picture's size
        // inside the shared sheet.
        ASSERT_EQ(rect.size, own->getContentSize()) << colour;
        for (int y = 0; y < own->getPixelsHigh(); ++y)
            for (int x = 0; x < own->getPixelsWide(); ++x)
                ASSERT_EQ(fall->getTexture()->getPixel(static_cast<int>(rect.origin.x) + x,
                                                       static_cast<int>(rect.origin.y) + y),
                          own->getPixel(x, y))
                    << "colour " << colour << " at " << x << "," << y;
        frames(6);
        EXPECT_GT(fall->getParticleCount(), 0) << colour;
        // The wait also keeps this colour's effect from being found in the next round.
        advance(2.0);  // the shards fall and the effect goes back to the pool
        pool->pushGrid(g);
    }
    EXPECT_GE(pool->getIdleParticleCount("particle/jewel_fall_1.plist"), 1u);
    EXPECT_EQ(pool->getUsedParticleCount("particle/jewel_fall_1.plist"), 0u);
}

TEST_F(PackEffects, EveryArmaturePlaysTheMotionsTheCodeAsksFor) {
    for (const AssetEntry& e : AssetCatalogue::entries()) {
        if (e.kind != AssetKind::Armature)
            continue;
        ASSERT_TRUE(eng::ArmatureCache::get().addArmatureFile(e.path)) << e.path;
        // Takes the text between the last slash and the last dot:
        // ani/rotate_add/Starslight.ExportJson has them at 14 and 25, so 10 characters from 15
        // give Starslight.
        const std::string name =
            e.path.substr(e.path.find_last_of('/') + 1, e.path.rfind('.') - e.path.find_last_of('/') - 1);
        for (const auto& motion : e.motions) {
            // Each motion gets a fresh armature, so none starts from the state the previous one
            // left.
            eng::Armature* a = eng::Armature::create(name);
            ASSERT_NE(a, nullptr) << e.path;
            scene()->addChild(a);
            EXPECT_TRUE(a->play(motion)) << e.path << " " << motion;
            frames(10);
            EXPECT_EQ(a->getCurrentMotion(), motion);
            a->removeFromParent();
        }
    }
    EXPECT_FALSE(logged("placeholder")) << "every bone's picture is in the pack";
}

}  // namespace
