/*
 * Loads small JSON armatures and particle files through the engine's caches, plays them on the
 * test clock and checks callbacks, poses, particle counts and log lines. Two fixtures empty the
 * caches before and after each test, because these are process-wide singletons and an entry left
 * behind could satisfy a later lookup. Nodes are put in the scene first and then driven by
 * advance(), so the expected values follow from the frame rate and the key frames. The malformed
 * inputs must yield a null object and a log line with both the path and the faulty place.
 */
#include <gtest/gtest.h>

#include "engine/Armature.h"
#include "engine/ParticleCache.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine_ui/LayoutFixture.h"

namespace {

// The tests below depend on these numbers: at 30 fps "wave" takes 10 frames (a third of a second)
// and "idle" 20 frames. The arm turns 9 degrees per frame up to frame 10, and "hit" falls at frame
// 5, halfway through "wave".
const char* kArmature = R"({"version":1,"name":"hero","bones":[
    {"name":"body","frame":"body.png","position":[0,0]},
    {"name":"arm","parent":"body","frame":"arm.png","position":[10,20]}],
  "timeline":{"fps":30,"duration":30,
    "animations":[{"name":"wave","start":0,"end":10,"loop":false},{"name":"idle","start":10,"end":30,"loop":true}],
    "events":[{"frame":5,"name":"hit","node":"arm"}],
    "tracks":[{"node":"arm","property":"rotation","keys":[{"frame":0,"value":0},{"frame":10,"value":90}]}]}})";

class ArmatureTest : public test::AssetFileTest {
protected:
    // The base SetUp must run first, since it points the asset root at the directory that
    // writeAsset fills. The cache is emptied before the file is added, so "hero" can only come
    // from this text. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        AssetFileTest::SetUp();
        eng::ArmatureCache::get().removeAll();
        writeAsset("ani/hero/hero.ExportJson", kArmature);
        ASSERT_TRUE(eng::ArmatureCache::get().addArmatureFile("ani/hero/hero.ExportJson"));
    }
    void TearDown() override {
        eng::ArmatureCache::get().removeAll();
        AssetFileTest::TearDown();
    }
};

TEST_F(ArmatureTest, MotionPlaysOnceWithEventsAndCompletion) {
    eng::Armature* a = eng::Armature::create("hero");
    ASSERT_NE(nullptr, a);
    scene()->addChild(a);
    ASSERT_NE(nullptr, a->getBone("arm"));
    EXPECT_EQ(a->getBone("body"), a->getBone("arm")->getParent());
    // Both callbacks append to this one vector, so the final comparison also checks the order
    // between movement events and frame events.
    std::vector<std::string> seen;
    a->setMovementEventCallFunc([&](eng::Armature*, eng::MovementEvent e, const std::string& m) {
        // Whatever is neither Start nor Complete is written as ":lap", so an unwanted loop event
        // would break the exact comparison below.
        seen.push_back(m + (e == eng::MovementEvent::Start      ? ":start"
                            : e == eng::MovementEvent::Complete ? ":complete"
                                                                : ":lap"));
    });
    a->setFrameEventCallFunc(
        [&](eng::Node* bone, const std::string& ev) { seen.push_back(bone->getName() + ":" + ev); });
    ASSERT_TRUE(a->play("wave"));
    // Five frames reach the middle of the 0 to 10 key span, so 0 to 90 degrees gives 45. The
    // tolerance of one degree absorbs rounding in the clock steps.
    advance(5.0 / 30.0);
    EXPECT_NEAR(45.f, a->getBone("arm")->getRotation(), 1.f);
    advance(5.0 / 30.0);
    EXPECT_FLOAT_EQ(90.f, a->getBone("arm")->getRotation());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ((std::vector<std::string>{"wave:start", "arm:hit", "wave:complete"}), seen);
    EXPECT_FALSE(a->play("dance"));
}

TEST_F(ArmatureTest, LoopingMotionReportsEveryLapAndTheFileFlagCanBeOverridden) {
    eng::Armature* a = eng::Armature::create("ani/hero/hero.ExportJson");  // by path as well
    ASSERT_NE(nullptr, a);
    scene()->addChild(a);
    int laps = 0, completes = 0;
    a->setMovementEventCallFunc([&](eng::Armature*, eng::MovementEvent e, const std::string&) {
        if (e == eng::MovementEvent::LoopComplete)
            ++laps;
        if (e == eng::MovementEvent::Complete)
            ++completes;
    });
    a->play("idle");
    // 60 frames make exactly three laps, and the extra 1e-4 s carries the clock past the last
    // boundary in case the summed steps fall a hair short.
    advance(2.0 + 1e-4);  // 20 frames a lap at 30 fps: three laps
    EXPECT_EQ(3, laps);
    // The 0 overrides the file's "loop": true, so the motion ends after 20 frames, about 0.67 s,
    // and one second is enough to see it complete once.
    a->play("idle", 0);
    advance(1.0);
    EXPECT_EQ(1, completes);
}

TEST_F(ArmatureTest, CompletionCallbackMayRemoveTheArmature) {
    eng::Armature* a = eng::Armature::create("hero");
    scene()->addChild(a);
    // The scene's reference is dropped while the armature is still inside its own update, so the
    // engine has to keep the node alive until that call returns. After advance() the test looks
    // only at the scene, as the pointer may dangle.
    a->setMovementEventCallFunc([](eng::Armature* self, eng::MovementEvent e, const std::string&) {
        if (e == eng::MovementEvent::Complete)
            self->removeFromParent();
    });
    a->play("wave");
    advance(0.5);
    EXPECT_EQ(0u, scene()->getChildrenCount());
}

struct BadArmature {
    const char* text;
    // Fragment that the log must contain to show where the fault lies.
    const char* place;
};

class MalformedArmatureTest : public test::AssetFileTest,
                              public ::testing::WithParamInterface<BadArmature> {};

TEST_P(MalformedArmatureTest, IsSkippedWithItsPathAndPlace) {
    writeAsset("ani/bad.ExportJson", GetParam().text);
    EXPECT_FALSE(eng::ArmatureCache::get().addArmatureFile("ani/bad.ExportJson"));
    // Asking by path after the failed load makes sure no half-read armature was left to be found.
    EXPECT_EQ(nullptr, eng::Armature::create("ani/bad.ExportJson"));
    EXPECT_TRUE(logged("ani/bad.ExportJson"));
    EXPECT_TRUE(logged(GetParam().place)) << GetParam().text;
}

// Each text breaks one rule: a parent that no bone has, a repeated bone name, a track on an
// unknown bone, an absent timeline, and JSON cut off in the middle. Indexes in the messages count
// from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedArmatureTest,
    ::testing::Values(
        BadArmature{R"({"version":1,"name":"x","bones":[{"name":"a","parent":"zz"}],"timeline":{}})",
                    "bones[0]"},
        BadArmature{R"({"version":1,"name":"x","bones":[{"name":"a"},{"name":"a"}],"timeline":{}})",
                    "named twice"},
        BadArmature{R"({"version":1,"name":"x","bones":[],"timeline":{"duration":5,
                          "tracks":[{"node":"ghost","property":"rotation","keys":[{"frame":0,"value":1}]}]}})",
                    "tracks[0]"},
        BadArmature{R"({"version":1,"name":"x","bones":[]})", "no \"timeline\""},
        BadArmature{R"({"version":1,"bones":)", "offset"}));

class ParticleTest : public test::AssetFileTest {
protected:
    void SetUp() override {
        AssetFileTest::SetUp();
        eng::ParticleCache::get().removeAll();
    }
    void TearDown() override {
        eng::ParticleCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();  // the placeholders of the missing pictures
        AssetFileTest::TearDown();
    }
};

TEST_F(ParticleTest, ABurstFinishesAndRemovesItself) {
    // 200 particles a second for 0.1 s gives 20, which is also the cap.
    writeAsset("particle/burst.plist", R"({"version":1,"maxParticles":20,"duration":0.1,"emissionRate":200,
        "life":0.5,"lifeVar":0.1,"speed":100,"speedVar":20,"angleVar":180,"startSize":10,"endSize":2,
        "startColor":[1,1,0,1],"endColor":[1,0,0,0],"texture":"particle/dot.png"})");
    eng::ParticleSystem* ps = eng::ParticleSystem::create("particle/burst.plist");
    ASSERT_NE(nullptr, ps);
    ps->setAutoRemoveOnFinish(true);
    scene()->addChild(ps);
    // Auto-removal drops the scene's reference, so this one keeps the system alive for the checks
    // that follow.
    eng::RefPtr<eng::ParticleSystem> hold(ps);
    advance(0.1);
    EXPECT_FALSE(ps->isActive());  // emission time is over
    size_t emitted = ps->getParticleCount();
    // One particle fewer is accepted because rounding over the frames can leave the last one
    // unborn when emission stops.
    EXPECT_GE(emitted, 19u);
    EXPECT_LE(emitted, 20u);
    eng::RenderQueue queue;
    // Drawing adds one quad for each live particle.
    ps->visit(queue, eng::AffineTransform::IDENTITY);
    EXPECT_EQ(emitted, queue.getQuadCount());
    advance(0.3);
    EXPECT_EQ(scene(), ps->getParent());  // particles still alive
    // This brings the clock to 0.8 s. The last particle is born by 0.1 s and lives at most 0.6 s,
    // so all are gone by 0.7 s.
    advance(0.4);
    EXPECT_EQ(0u, ps->getParticleCount());
    EXPECT_EQ(nullptr, ps->getParent());
}

TEST_F(ParticleTest, StopResetAndTheParticleCap) {
    eng::ParticleConfig c;
    c.maxParticles = 5;
    // Ten seconds outlast the whole test, so no particle dies of age and the count changes only
    // through the cap and the reset.
    c.life = 10.f;
    c.emissionRate = 100.f;
    c.texture = "particle/dot.png";
    eng::ParticleSystem* ps = eng::ParticleSystem::createWithConfig(c);
    scene()->addChild(ps);
    advance(1.0);
    EXPECT_EQ(5u, ps->getParticleCount());  // capped
    ps->stopSystem();
    advance(1.0);
    EXPECT_EQ(5u, ps->getParticleCount());  // stopped, not cleared; nothing new
    EXPECT_EQ(scene(), ps->getParent());    // no auto-remove asked
    // Resetting clears the particles at once, before any frame runs, and starts emission again.
    ps->resetSystem();
    EXPECT_EQ(0u, ps->getParticleCount());
    EXPECT_TRUE(ps->isActive());
    advance(0.02);
    EXPECT_GE(ps->getParticleCount(), 1u);
    // The system holds its texture while it lives, and lets go when it dies.
    EXPECT_EQ(2, eng::TextureCache::get().getReferenceCount("particle/dot.png"));
    ps->removeFromParent();
    // One frame lets pending releases run before the count is read. The reference that remains is
    // the cache's own.
    frames(1);
    EXPECT_EQ(1, eng::TextureCache::get().getReferenceCount("particle/dot.png"));
}

TEST_F(ParticleTest, SeededRunsRepeat) {
    eng::ParticleConfig c;
    c.emissionRate = 50.f;
    c.angleVar = 180.f;
    c.speedVar = 50.f;
    c.texture = "particle/dot.png";
    std::vector<float> xs[2];
    for (auto& run : xs) {
        // Seeding comes before the system is created, so every random draw of the run starts from
        // the same state. The first emitter is removed before the second run, or it would draw
        // from the shared generator too.
        eng::Random::get().seed(99);
        eng::ParticleSystem* ps = eng::ParticleSystem::createWithConfig(c);
        scene()->addChild(ps);
        advance(0.5);
        for (const auto& p : ps->getParticles()) run.push_back(p.pos.x);
        ps->removeFromParent();
    }
    EXPECT_EQ(xs[0], xs[1]);
    // Two empty runs would compare equal, so this proves that particles were really emitted.
    EXPECT_FALSE(xs[0].empty());
}

TEST_F(ParticleTest, BadFilesAreSkipped) {
    struct {
        const char* text;
        const char* place;
    } cases[] = {{R"({"version":1,"maxParticles":0,"texture":"a.png"})", "maxParticles"},
                 {R"({"version":1,"startColor":[1,2,0,1],"texture":"a.png"})", "startColor"},
                 {R"({"version":1,"life":0,"texture":"a.png"})", "never live"},
                 {R"({"version":1})", "texture"},
                 {R"({"version":1,"speed":"fast","texture":"a.png"})", "speed"},
                 {"{", "offset"}};
    for (const auto& c : cases) {
        // All cases share one path, so the log and the cache are cleared each time; otherwise an
        // earlier message or entry could decide the result.
        clearLog();
        eng::ParticleCache::get().removeAll();
        writeAsset("particle/bad.plist", c.text);
        EXPECT_EQ(nullptr, eng::ParticleSystem::create("particle/bad.plist")) << c.text;
        EXPECT_TRUE(logged("particle/bad.plist")) << c.text;
        EXPECT_TRUE(logged(c.place)) << c.text;
    }
}

}  // namespace
