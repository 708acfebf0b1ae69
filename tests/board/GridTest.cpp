// Squares and the pool: reuse leaves nothing of a former life, ice layers, blast events.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "BoardTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

using boardtest::BoardTest;
using GridTest = BoardTest;

// Gives one square as much leftover state as possible, returns it to the pool and takes it out
// again, first as a normal square and then as a hint. Whatever pushGrid and getGrid fail to reset
// between them shows up in the checks.
TEST_F(GridTest, ReusedSquareStartsClean) {
    GameCache* pool = GameCache::getInstance();
    Grid* g = pool->getGrid(3, true, 0, CELL_TYPE_ACTIVITY, 7);
    // Code 7 splits into kind 5 and two layers of ice; ActivityCodesGiveKindAndIce has more cases.
    EXPECT_EQ(g->getActivityType(), 5);
    EXPECT_EQ(g->getRetainTimes(), 2);
    board->addChild(g);
    g->setRotation(90);
    g->setVisible(false);
    g->setDisableStatus();
    // An endless action never finishes by itself, so it would go on fading the next user's square
    // unless reuse stops it.
    g->runAction(eng::RepeatForever::create(eng::FadeOut::create(1.f)));
    pool->pushGrid(g);
    EXPECT_EQ(g->getParent(), nullptr);

    Grid* again = pool->getGrid(2, false, 0, CELL_TYPE_NORMAL, 1);
    // The checks below mean something only if this is the very same object; a fresh square would
    // pass them without any reset.
    ASSERT_EQ(again, g);
    EXPECT_EQ(again->getActivityType(), 1);
    EXPECT_EQ(again->getRetainTimes(), 0);
    EXPECT_EQ(again->getRotation(), 0.f);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(again->getChildByName("mStoneDisableCover"), nullptr);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_EQ(again->getShownPicture(), "cells/v1/jewel_2.png");

    pool->pushGrid(again);
    Grid* guide = pool->getGrid(1, false, 0, CELL_TYPE_GUIDE, 1);
    ASSERT_EQ(guide, g);
    EXPECT_EQ(guide->getShownPicture(), "cells/guide.png");
    eng::Node* star = guide->getChildByName("mStarView");
    // The star and ice nodes may stay attached to a reused square as long as they are hidden, so
    // both a missing child and an invisible one are accepted.
    EXPECT_TRUE(star == nullptr || !star->isVisible());
    eng::Node* ice = guide->getChildByName("mLockState");
    EXPECT_TRUE(ice == nullptr || !ice->isVisible());
}

// The three kinds react differently to a spot where they can't be placed: a normal square swaps
// its picture, a target square keeps its picture and turns grey, and a hint ignores the call.
TEST_F(GridTest, PlaceableLookPerKind) {
    Grid* normal = Grid::create(4, true, 0);
    board->addChild(normal);  // kept alive across frames
    normal->setIsPlaceaAvailable(false);
    EXPECT_EQ(normal->getShownPicture(), "cells/v1/jewel_disable.png");
    normal->setIsPlaceaAvailable(true);
    EXPECT_EQ(normal->getShownPicture(), "cells/v1/jewel_4.png");

    // This square and the hint below get no parent, unlike the first one, and are used only before
    // time advances.
    Grid* target = Grid::createByActivityType(3, 5);
    EXPECT_EQ(target->getShownPicture(), "cells/activity_cell/level_gem_3.png");
    target->setIsPlaceaAvailable(false);
    EXPECT_TRUE(target->getPicture()->isGrey());
    EXPECT_EQ(target->getShownPicture(), "cells/activity_cell/level_gem_3.png");
    target->changeTempoFileNum(6);
    EXPECT_EQ(target->getTempoFileNum(), 3) << "a target square keeps its own colour";

    Grid* guide = Grid::createByGuideType();
    guide->setIsPlaceaAvailable(false);
    EXPECT_EQ(guide->getShownPicture(), "cells/guide.png");

    normal->changeTempoFileNum(6);
    EXPECT_EQ(normal->getShownPicture(), "cells/v1/jewel_6.png");
    // The temporary colour lies over the square's own colour 4, which returns when it is cleaned.
    normal->cleanTempoFileNum();
    EXPECT_EQ(normal->getTempoFileNum(), 4);
    normal->setDisableStatus();
    // The star has a cover of its own, present here because the square was created with a star.
    EXPECT_NE(normal->getChildByName("mStarDisableCover"), nullptr);
    advance(0.6);
    // The cover fades in to 200, not 255, so the picture still shows faintly through it.
    EXPECT_EQ(normal->getChildByName("mStoneDisableCover")->getOpacity(), 200);
    normal->setEnableStatus();
    // No time passes between the call and this check: enabling removes the covers at once, without
    // a fade.
    EXPECT_EQ(normal->getChildByName("mStoneDisableCover"), nullptr);
    EXPECT_EQ(normal->getChildByName("mStarDisableCover"), nullptr);
}

// The kind is 1 for the codes below 5 and 5 from there on, and the ice is the code minus the kind:
// 4 gives 4 - 1 = 3 layers, 7 gives 7 - 5 = 2.
TEST_F(GridTest, ActivityCodesGiveKindAndIce) {
    const struct { int code, kind, ice; } cases[] = {{1, 1, 0}, {3, 1, 2}, {4, 1, 3}, {5, 5, 0}, {7, 5, 2}};
    for (const auto& c : cases) {
        Grid* g = Grid::createByActivityType(2, c.code);
        EXPECT_EQ(g->getActivityType(), c.kind) << c.code;
        EXPECT_EQ(g->getRetainTimes(), c.ice) << c.code;
    }
}

TEST_F(GridTest, TwoIceLayersSurviveTwoHitsShownAfterTheirDelay) {
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);  // ice is a daily-challenge square
    Grid* g = put(0, 4, false, 2);
    board->setGird(0, 4, nullptr);
    auto* lock = dynamic_cast<eng::Sprite*>(g->getChildByName("mLockState"));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());

    // The result says whether there was a layer to remove. The count drops at once, while the
    // picture changes only after the delay, so game logic must read getRetainTimes and not what is
    // on screen.
    EXPECT_TRUE(g->removeOneLock(0));
    EXPECT_EQ(g->getRetainTimes(), 1);
    advance(0.05);
    // One layer is left, so the ice must still be showing after the first hit.
    EXPECT_TRUE(lock->isVisible());
    EXPECT_TRUE(g->removeOneLock(4));  // the last layer goes after 4 x 0.03 s
    // 0.1 s is short of the 0.12 s delay, and the next 0.05 s takes the clock past it to 0.15 s.
    advance(0.1);
    EXPECT_TRUE(lock->isVisible());
    advance(0.05);
    EXPECT_FALSE(lock->isVisible());
    // With no ice left the call reports false.
    EXPECT_FALSE(g->removeOneLock(0));
}

TEST_F(GridTest, OnlyTheSenderBlastsAndAReusedSquareStillHears) {
    Grid* a = put(0, 0);
    Grid* b = put(0, 1);
    a->playJewelBlastEffect();
    EXPECT_EQ(a->getBlastTimes(), 1);
    // Both squares are listening on the board, so a blast has to be matched to its sender;
    // otherwise one blast would set off the neighbours too.
    EXPECT_EQ(b->getBlastTimes(), 0);

    GameCache::getInstance()->pushGrid(a);
    a->playJewelBlastEffect();
    EXPECT_EQ(a->getBlastTimes(), 1) << "a square off the board does not listen";

    Grid* again = put(5, 5);
    ASSERT_EQ(again, a);
    again->playJewelBlastEffect();
    // The blast count is carried over when a square is reused: one from its first life and one
    // from now. Compare against an earlier value when counting blasts of a pooled square.
    EXPECT_EQ(again->getBlastTimes(), 2);
}

TEST_F(GridTest, PoolTakesBackOnlyWhatItHandedOutAndKnowsNoEighthColour) {
    GameCache* pool = GameCache::getInstance();
    Grid* stranger = Grid::create(1, false, 0);
    board->addChild(stranger);
    // A square the pool did not hand out is still taken off its parent but is not kept for reuse.
    pool->pushGrid(stranger);
    EXPECT_EQ(stranger->getParent(), nullptr);
    EXPECT_TRUE(pool->getIdleGirds().empty());
    pool->pushGrid(nullptr);

    Grid* g = pool->getGrid(1, false, 0, CELL_TYPE_NORMAL, 1);
    pool->pushGrid(g);
    // Returning the same square twice must leave a single idle entry, or two later calls would
    // receive the same object.
    pool->pushGrid(g);
    EXPECT_EQ(pool->getIdleGirds().size(), 1u);

    // Loads the shard pictures so that the two lookups test the colour range, 1 to 7, and not just
    // a pool that has loaded nothing.
    pool->init();
    EXPECT_EQ(pool->getJewelfall(8), nullptr);
    EXPECT_EQ(pool->getJewelfall(0), nullptr);
}

TEST_F(GridTest, BlastEffectsComeFromThePoolAndGoBackWhenDone) {
    ::mkdir((dataDir() + "/particle").c_str(), 0755);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the effect is loaded from it. Emission of 0.1 s and a life of 0.2 s end
    // well within the 1.0 s advanced below.
    std::ofstream(dataDir() + "/particle/zhalie.plist")
        << R"({"version": 1, "texture": "cells/bg.png", "maxParticles": 5, "duration": 0.1, "life": 0.2})";
    eng::FileUtils::get().setAssetRoots({dataDir()});
    GameCache* pool = GameCache::getInstance();
    const std::string burst = "particle/zhalie.plist";

    Grid* a = put(3, 3);
    a->playJewelBlastEffect();
    ASSERT_EQ(pool->getUsedParticleCount(burst), 1u);
    advance(1.0);
    EXPECT_EQ(pool->getUsedParticleCount(burst), 0u);
    EXPECT_EQ(pool->getIdleParticleCount(burst), 1u);

    Grid* b = put(4, 4, true);
    b->playJewelBlastEffect();
    // The second blast moves the idle effect back into use, so idle goes from 1 to 0 and used from
    // 0 to 1, with no second effect created.
    EXPECT_EQ(pool->getIdleParticleCount(burst), 0u) << "the idle effect is reused";
    EXPECT_EQ(pool->getUsedParticleCount(burst), 1u);
    EXPECT_EQ(pool->getUsedParticleCount("particle/starsblast.plist"), 0u) << "no file, no effect";
}

TEST_F(GridTest, ShardPicturesShareOneSheetAndABadOneKeepsItsStandIn) {
    ::mkdir((dataDir() + "/particle").c_str(), 0755);
    // Colour 1 is the only one given an effect file. The blasts of the other colours use it too
    // and swap in their own picture.
    std::ofstream(dataDir() + "/particle/jewel_fall_1.plist")
        << R"({"version": 1, "texture": "particle/jewel_fall_1.png", "maxParticles": 5, "duration": 0.1, "life": 0.2})";
    for (int c = 1; c <= 7; ++c) {
        const std::string path = dataDir() + "/particle/jewel_fall_" + std::to_string(c) + ".png";
        if (c == 3) {
            std::ofstream(path) << "not a picture";  // a damaged file
        } else if (c != 5) {                         // colour 5's is missing
            // Every byte of a picture is its colour number times 30, so a pixel read back later
            // tells which picture it came from: 60 for colour 2, 210 for colour 7.
            std::vector<uint8_t> px(6 * 4 * 4, static_cast<uint8_t>(c * 30));
            ASSERT_TRUE(eng::Image::writePng(path, 6, 4, px));
        }
    }
    eng::FileUtils::get().setAssetRoots({dataDir()});
    GameCache* pool = GameCache::getInstance();
    for (int round = 0; round < 2; ++round) {  // and again after the pool let go of everything
        pool->init();
        eng::Texture2D* sheet = pool->getJewelfall(1);
        ASSERT_NE(sheet, nullptr);
        for (int c : {2, 4, 6, 7}) {
            EXPECT_EQ(pool->getJewelfall(c), sheet) << c;
            const eng::Rect r = pool->getJewelfallRect(c);
            EXPECT_EQ(r.size, eng::Size(6, 4)) << c;
            // The point 2 across and 1 up from the rectangle's corner lies inside the 6 x 4
            // picture, so it shows that the rectangle leads to this colour's pixels and not to a
            // neighbour's.
            EXPECT_EQ(sheet->getPixel(static_cast<int>(r.origin.x) + 2, static_cast<int>(r.origin.y) + 1),
                      eng::Color4B(c * 30, c * 30, c * 30, c * 30))
                << c;
        }
        // A missing file gives no texture and a log line, whereas the damaged file of colour 3
        // gives a placeholder texture of its own, used whole and kept out of the shared sheet.
        EXPECT_EQ(pool->getJewelfall(5), nullptr);
        EXPECT_TRUE(logged("jewel_fall_5.png not found"));
        eng::Texture2D* stub = pool->getJewelfall(3);
        ASSERT_NE(stub, nullptr);
        EXPECT_TRUE(stub->isPlaceholder());
        EXPECT_EQ(pool->getJewelfallRect(3), eng::Rect(0, 0, stub->getPixelsWide(), stub->getPixelsHigh()));

        // A blast shows its own colour's shards.
        Grid* g = put(2, 2 + round, false, 0, 4);
        g->playJewelBlastEffect();
        eng::ParticleSystem* fall = nullptr;
        // The falling shards are a direct child of the running scene, not of the square, and are
        // named after their effect file.
        for (eng::Node* n : eng::Director::getInstance()->getRunningScene()->getChildren())
            if (n->getName() == "particle/jewel_fall_1.plist")
                fall = dynamic_cast<eng::ParticleSystem*>(n);
        ASSERT_NE(fall, nullptr);
        EXPECT_EQ(fall->getTexture(), sheet);
        EXPECT_EQ(fall->getTextureRect(), pool->getJewelfallRect(4));
        // Lets the effects run out before the pool releases everything.
        advance(1.0);
        // The cell is emptied before the square is returned, so the board doesn't keep pointing at
        // a square the pool may hand out again.
        board->setGird(2, 2 + round, nullptr);
        pool->pushGrid(g);
        pool->releaseAll();
        EXPECT_EQ(pool->getJewelfall(1), nullptr);
    }
}

TEST_F(GridTest, IceBreakEffectPlaysOnceAndGoesBackToThePool) {
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    ::mkdir((dataDir() + "/ui").c_str(), 0755);
    ::mkdir((dataDir() + "/ui/challenge").c_str(), 0755);
    // 12 frames at 60 per second make the effect last 0.2 s.
    std::ofstream(dataDir() + "/ui/challenge/iceblast.csb")
        << R"({"version": 1, "root": {"name": "ice"}, "timeline": {"fps": 60, "duration": 12}})";
    eng::FileUtils::get().setAssetRoots({dataDir()});
    // Two layers, so the same square can break twice and ask for the effect a second time.
    Grid* g = put(2, 2, false, 2);
    g->changeTempoFileNum(4);
    // A delay index of 1 starts the break after 0.03 s, so the effect is there at 0.05 s and over
    // by about 0.23 s, before the check at 0.35 s.
    ASSERT_TRUE(g->removeOneLock(1));
    advance(0.05);
    eng::Node* effect = g->getChildByName("ui/challenge/iceblast.csb");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), 11);
    EXPECT_EQ(g->getTempoFileNum(), g->getFileNum()) << "the colour comes back with the break";
    advance(0.3);
    // The effect has left the square, yet the pointer is used again below; that works because the
    // pool keeps the node alive.
    EXPECT_EQ(effect->getParent(), nullptr);
    ASSERT_TRUE(g->removeOneLock(0));
    advance(0.02);
    EXPECT_EQ(g->getChildByName("ui/challenge/iceblast.csb"), effect) << "the same effect, reused";
}

}  // namespace
