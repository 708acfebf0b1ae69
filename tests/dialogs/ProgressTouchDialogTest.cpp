// The wait while a rewarded video loads: its cover and turning spinner from the generated pack, its
// count from the moment it enters the screen, the touches it keeps off the game, and a stop when it
// leaves the screen early.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/ProgressTouchDialog.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/ResourceHandler.h"

namespace {

class ProgressTouchDialogTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The skip returns from SetUp, but TearDown still runs, so its clean-up has to work with
        // nothing loaded.
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "the generated asset pack is not built";
        eng::FileUtils& files = eng::FileUtils::get();
        files.setAssetRoots({test::builtAssetsDir()});
        // The hook and the key must be in place before the sheet below is loaded, since the pack's
        // pictures are stored scrambled.
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        ResourceHandler::getInstance()->clearDataCache();
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist"));
        scene();
    }
    void TearDown() override {
        director()->reset();
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        ResourceHandler::getInstance()->clearDataCache();
        EngineTest::TearDown();
    }
    // The time and the callback are set before addChild, because entering the screen is what
    // starts the count.
    ProgressTouchDialog* open(int seconds) {
        ProgressTouchDialog* d = ProgressTouchDialog::create();
        d->setTimeoutSeconds(seconds);
        d->setTimeoutCallback([this](ProgressTouchDialog* who) { fired.push_back(who); });
        scene()->addChild(d, 1001);
        return d;
    }
    // One entry for each time-out, so a test can check both how often it fired and for which
    // dialog. The pointers are only compared and own nothing.
    std::vector<ProgressTouchDialog*> fired;
};

TEST_F(ProgressTouchDialogTest, CoversTheWindowAndTurnsItsSpinnerUntilTheFirstTickAfterItsTime) {
    EXPECT_EQ(ProgressTouchDialog::create()->getTimeoutSeconds(), 10);
    // The dialog takes itself off the scene when its time is up; this reference keeps it readable
    // for the checks after that.
    eng::RefPtr<ProgressTouchDialog> d(open(5));
    ASSERT_NE(d->getSpinner(), nullptr) << "the spinner comes from the loaded sheet";
    const eng::Size win = director()->getWinSize();
    EXPECT_EQ(d->getSpinner()->getPosition(), eng::Vec2(win.width / 2, win.height / 2));
    eng::LayerColor* cover = nullptr;
    // The cover is looked up by type, so the test does not depend on a name or on the order of the
    // children.
    for (eng::Node* child : d->getChildren())
        if (auto* c = dynamic_cast<eng::LayerColor*>(child))
            cover = c;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getOpacity(), 135);
    EXPECT_EQ(cover->getContentSize(), win);
    EXPECT_LT(cover->getLocalZOrder(), d->getSpinner()->getLocalZOrder());
    EXPECT_FLOAT_EQ(d->getRemainingTime(), 5.f);

    advance(1.0);
    // Ten ticks of 20 degrees make 200. The fmod keeps the check valid if the angle is ever stored
    // with whole turns added.
    EXPECT_NEAR(std::fmod(d->getSpinner()->getRotation(), 360.f), 200.f, 0.01f) << "20 degrees per 0.1 s";
    advance(3.95);
    EXPECT_TRUE(fired.empty());
    advance(0.1);  // 5.05 s: the time is used up, but the tick that sees it is at 5.1 s
    EXPECT_TRUE(fired.empty());
    // Now at 5.15 s, past the tick at 5.1 s. Ticks come every 0.1 s, so a time-out is seen up to
    // one tick late.
    advance(0.1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], d.get());
    EXPECT_EQ(d->getParent(), nullptr) << "it removes itself";
    advance(5.0);
    EXPECT_EQ(fired.size(), 1u);
}

// The listener on a node at order 0 stands in for the game. Its count goes to 1 before the wait
// opens, stays at 1 under it and reaches 2 after it, so the first and last touches prove that the
// listener itself works.
TEST_F(ProgressTouchDialogTest, SwallowsEveryTouchWhileItIsUp) {
    int reached = 0;
    eng::TouchListener* below = eng::TouchListener::create();
    below->onTouchBegan = [&](eng::Touch*, eng::InputEvent*) {
        ++reached;
        return true;
    };
    eng::Node* game = eng::Node::create();
    game->setContentSize(director()->getWinSize());
    scene()->addChild(game, 0);
    director()->getInputDispatcher().addTouchListener(below, game);
    eng::InputDispatcher& input = director()->getInputDispatcher();
    input.touchBegan(1, eng::Vec2(100, 100));
    input.touchEnded(1, eng::Vec2(100, 100));
    EXPECT_EQ(reached, 1);
    open(1);
    input.touchBegan(1, eng::Vec2(100, 100));
    input.touchEnded(1, eng::Vec2(100, 100));
    EXPECT_EQ(reached, 1) << "the wait keeps the touch";
    // A wait of 1 s ends by the tick at 1.1 s, so 1.2 s is enough for it to fire and leave.
    advance(1.2);
    ASSERT_EQ(fired.size(), 1u);
    input.touchBegan(1, eng::Vec2(100, 100));
    input.touchEnded(1, eng::Vec2(100, 100));
    EXPECT_EQ(reached, 2) << "gone with the wait";
}

TEST_F(ProgressTouchDialogTest, LeavingTheScreenStopsTheCount) {
    // Held so that the dialog outlives its removal: the silence afterwards then comes from the
    // stopped count and not from the object being destroyed. Half of its second is used up, so a
    // count still running would fire well within the 3 s.
    eng::RefPtr<ProgressTouchDialog> d(open(1));
    advance(0.5);
    d->removeFromParent();
    advance(3.0);
    EXPECT_TRUE(fired.empty());
}

}  // namespace
