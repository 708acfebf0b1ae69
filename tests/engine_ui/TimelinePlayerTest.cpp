/*
 * Plays timelines on real node trees and checks what the nodes show after an exact number of
 * ticks. The fixture loads the dialog layout, puts the tree in the scene and runs a TimelinePlayer
 * on its root as an action, so the director's clock drives playback. Tests then start a range,
 * step the clock with frames or advance, and compare properties, last-frame callbacks and the
 * recorded events. The sprite test builds its own tree and player, and the ease test calls
 * applyEase without any fixture.
 */
#include <gtest/gtest.h>

#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TimelinePlayer.h"
#include "engine_ui/LayoutFixture.h"

namespace {

// The scene holds the tree and the running action holds the player, so the raw pointers here are
// good only while the root stays in the scene.
class TimelinePlayerTest : public test::AssetFileTest {
protected:
    // The order counts: the layout must be on disk before it is loaded, and the tree is in the
    // scene before the player runs on it. Nothing plays yet, so each test picks its own range.
    void SetUp() override {
        AssetFileTest::SetUp();
        writeAsset("ui/dialog.csb", test::kDialogLayout);
        root = eng::LayoutLoader::createNode("ui/dialog.csb");
        ASSERT_NE(nullptr, root);
        scene()->addChild(root);
        player = eng::TimelinePlayer::create(eng::LayoutLoader::createTimeline("ui/dialog.csb"));
        ASSERT_NE(nullptr, player);
        root->runAction(player);
        // Each event is stored as name@frame/tTick, which pins both its place in the timeline and
        // the tick on which it was heard, as in "show_end@20/t20".
        player->setFrameEventCallback([this](const std::string& name, eng::Node*, int frame) {
            events.push_back(name + "@" + std::to_string(frame) + "/t" +
                             std::to_string(director()->getFrameCount()));
        });
    }
    eng::Node* panel() { return root->getChildByName("_root"); }

    eng::Node* root = nullptr;
    eng::TimelinePlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(TimelinePlayerTest, GetPlaysOnceAndCallsTheLastFrameOnTheFixedClock) {
    int calls = 0;
    unsigned long atFrame = 0;
    player->setLastFrameCallback([&] {
        ++calls;
        atFrame = director()->getFrameCount();
    });
    ASSERT_TRUE(player->play("get", false));
    // No tick has passed yet: play itself applies the first frame of the range, so the panel does
    // not flash at its layout values.
    EXPECT_FLOAT_EQ(0.5f, panel()->getScale());
    EXPECT_EQ(0, panel()->getOpacity());
    EXPECT_FALSE(root->getChildByPath("_root/btn_close")->isVisible());

    frames(5);  // frame 5: halfway through the opacity ramp, a quarter of the scale ramp
    // The opacity ramp gives 255 * 5 / 10 = 127.5, and the tolerance allows rounding either way.
    // Scale gives 0.5 + 0.5 * 5 / 20 = 0.625.
    EXPECT_NEAR(127.5, panel()->getOpacity(), 1.0);
    EXPECT_NEAR(0.625f, panel()->getScale(), 1e-4);
    // Now 19 ticks in, one short of the end.
    frames(14);
    EXPECT_EQ(0, calls);
    frames(1);  // the 20th frame after the start is the last of "get"
    EXPECT_EQ(1, calls);
    EXPECT_EQ(20u, atFrame);
    EXPECT_FLOAT_EQ(1.f, panel()->getScale());
    EXPECT_TRUE(root->getChildByPath("_root/btn_close")->isVisible());
    EXPECT_FALSE(player->isPlaying());
    // Ticks after the end must repeat neither the callback nor the event. "finish" at frame 40
    // lies outside "get" and is not heard.
    frames(30);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(std::vector<std::string>{"show_end@20/t20"}, events);
}

TEST_F(TimelinePlayerTest, LoopingRunsTheCallbackEveryLapAndEventsAtTheRangeStart) {
    int laps = 0;
    player->setLastFrameCallback([&] { ++laps; });
    ASSERT_TRUE(player->play("out", true));
    // One lap is 20 frames at 60 a second, so three laps take one second; the tiny extra keeps
    // rounding from dropping the last tick.
    advance(20.0 / 60.0 * 3 + 1e-6);
    EXPECT_EQ(3, laps);
    EXPECT_TRUE(player->isPlaying());
    // "show_end" sits on the first frame of "out": heard when play starts and on every new lap.
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("finish@40", 0) == 0; }), 3);
    // One from play plus one for each of the three wraps, because the end of the third lap already
    // begins the fourth.
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("show_end@20", 0) == 0; }),
        4);
}

TEST_F(TimelinePlayerTest, UnknownRangeChangesNothing) {
    EXPECT_FALSE(player->play("idle", false));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->hasAnimation("out"));
    EXPECT_FALSE(player->hasAnimation(""));
}

// The callback clears itself while it is running, so that the end of "out" does not start "out"
// again. The range it starts must also survive the finish of "get".
TEST_F(TimelinePlayerTest, ACallbackMayStartAnotherRange) {
    player->setLastFrameCallback([&] {
        player->clearLastFrameCallback();
        player->play("out", false);
    });
    player->play("get", false);
    frames(20);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(20, player->getStartFrame());
    frames(20);
    EXPECT_FALSE(player->isPlaying());
    // The scale track runs from 1 at frame 20 to 0 at frame 40.
    EXPECT_FLOAT_EQ(0.f, panel()->getScale());
}

TEST_F(TimelinePlayerTest, ACallbackMayRemoveTheAnimatedTree) {
    bool finished = false;
    player->setLastFrameCallback([&] {
        root->removeFromParent();  // drops the last reference to the tree and stops the player
        finished = true;
    });
    player->play("get", false);
    // The range ends after 20 ticks; five more run with the tree gone. From the callback on, root
    // and player must not be used.
    frames(25);
    EXPECT_TRUE(finished);
    EXPECT_EQ(0u, scene()->getChildrenCount());
}

TEST_F(TimelinePlayerTest, FrameAndColourTracksOnASprite) {
    // Two pixels of four bytes each make the eight bytes. Each frame below covers one pixel, so
    // the x of the texture rect tells which picture is shown.
    auto* tex = eng::Texture2D::createWithPixels(2, 1, std::vector<uint8_t>(8, 255), "test/two.png");
    eng::SpriteFrameCache::get().addSpriteFrame(eng::SpriteFrame::create(tex, eng::Rect(0, 0, 1, 1)),
                                                "anim/a.png");
    eng::SpriteFrameCache::get().addSpriteFrame(eng::SpriteFrame::create(tex, eng::Rect(1, 0, 1, 1)),
                                                "anim/b.png");
    writeAsset(
        "spr.csb",
        R"({"version":1,"root":{"kind":"Node","children":[{"kind":"Sprite","name":"s","frame":"anim/a.png"}]},
      "timeline":{"fps":10,"duration":10,"animations":[{"name":"blink","start":0,"end":10}],"tracks":[
        {"node":"s","property":"frame","keys":[{"frame":0,"value":"anim/a.png"},{"frame":5,"value":"anim/b.png"}]},
        {"node":"s","property":"color","keys":[{"frame":0,"value":[255,0,0]},{"frame":10,"value":[0,0,255]}]}]}})");
    eng::Node* r = eng::LayoutLoader::createNode("spr.csb");
    scene()->addChild(r);
    auto* p = eng::TimelinePlayer::create(eng::LayoutLoader::createTimeline("spr.csb"));
    r->runAction(p);
    auto* sprite = dynamic_cast<eng::Sprite*>(r->getChildByName("s"));
    ASSERT_NE(nullptr, sprite);
    auto shownX = [&] { return sprite->getTextureRect().origin.x; };  // a is x 0, b is x 1
    p->play("blink", false);
    EXPECT_FLOAT_EQ(0.f, shownX());
    EXPECT_EQ(eng::Color3B(255, 0, 0), sprite->getColor());
    advance(0.5);  // frame 5 of 10 frames a second, on the 30th tick
    EXPECT_FLOAT_EQ(1.f, shownX());
    // Halfway from red to blue both channels are near 127.5.
    EXPECT_NEAR(128, sprite->getColor().r, 1);
    EXPECT_NEAR(128, sprite->getColor().b, 1);
    // Pictures are not blended: a key holds until the next one, so frame 2 still belongs to the
    // key at 0.
    p->gotoFrameAndPause(2);  // going back shows the earlier picture again
    EXPECT_FLOAT_EQ(0.f, shownX());
    // The cache is shared by the whole process, so the test's frames are taken out again.
    eng::SpriteFrameCache::get().removeAll();
}

// The loop runs from 0 up to BackOut, so an ease declared after BackOut would not be covered.
TEST(EaseTest, EndsAreExactForEveryEase) {
    for (int e = 0; e <= static_cast<int>(eng::Ease::BackOut); ++e) {
        EXPECT_FLOAT_EQ(0.f, eng::applyEase(static_cast<eng::Ease>(e), 0.f)) << e;
        EXPECT_FLOAT_EQ(1.f, eng::applyEase(static_cast<eng::Ease>(e), 1.f)) << e;
    }
    EXPECT_GT(eng::applyEase(eng::Ease::BackOut, 0.8f), 1.f);  // overshoots before settling
    EXPECT_LT(eng::applyEase(eng::Ease::QuadIn, 0.5f), 0.5f);
}

}  // namespace
