
#include "AudioFixture.h"

namespace {

using AudioEngineTest = test::AudioFixture;

TEST_F(AudioEngineTest, EffectIdsStartAtOneAndNeverRepeat) {
    int a = engine().playEffect("audio/click.mp3");
    int b = engine().playEffect("audio/click.mp3", true);
    int c = engine().playEffect("audio/popup.mp3");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(engine().isEffectPlaying(a));
    EXPECT_TRUE(engine().isEffectPlaying(b));
    engine().stopEffect(b);
    EXPECT_FALSE(engine().isEffectPlaying(b));
    EXPECT_TRUE(engine().isEffectPlaying(a));
    // A stopped id is not handed out again.
    EXPECT_EQ(engine().playEffect("audio/click.mp3"), 4);
    engine().stopAllEffects();
    for (int id = 1; id <= 4; ++id) EXPECT_FALSE(engine().isEffectPlaying(id)) << id;
    ASSERT_EQ(engine().effectHistory().size(), 4u);
    EXPECT_TRUE(engine().effectHistory()[1].loop);
    EXPECT_EQ(engine().effectHistory()[2].path, "audio/popup.mp3");
}

TEST_F(AudioEngineTest, HistoryKeepsOnlyTheRecentPartOfALongSession) {
    const size_t limit = eng::AudioEngine::kHistoryLimit;
    int last = 0;
    for (size_t i = 0; i < limit * 3; ++i) last = engine().playEffect("audio/click.mp3");
    EXPECT_LE(engine().effectHistory().size(), limit);
    EXPECT_GE(engine().effectHistory().size(), limit / 2);
    EXPECT_EQ(engine().effectHistory().back().id, last);
    EXPECT_EQ(last, static_cast<int>(limit * 3)) << "ids keep counting";
}

TEST_F(AudioEngineTest, StoppingIdsThatWereNeverHandedOutIsHarmless) {
    int a = engine().playEffect("audio/click.mp3");
    for (int id : {0, -1, -100, 99}) engine().stopEffect(id);
    EXPECT_TRUE(engine().isEffectPlaying(a));
    EXPECT_FALSE(engine().isEffectPlaying(0));
}

TEST_F(AudioEngineTest, MissingSoundIsSilentWithOneLogLinePerPath) {
    int first = engine().playEffect("audio/nothing.mp3");
    int second = engine().playEffect("audio/nothing.mp3");
    EXPECT_FALSE(engine().preloadEffect("audio/nothing.mp3"));
    engine().playEffect("audio/other_missing.mp3");
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_FALSE(engine().isEffectPlaying(first));
    EXPECT_FALSE(engine().effectHistory()[0].audible);
    EXPECT_EQ(countLog("audio/nothing.mp3"), 1);
    EXPECT_EQ(countLog("audio/other_missing.mp3"), 1);
    // A sound that exists still plays next to the missing ones.
    EXPECT_TRUE(engine().isEffectPlaying(engine().playEffect("audio/click.mp3")));
}

TEST_F(AudioEngineTest, PreloadAndUnloadFollowTheFiles) {
    auto* null = new eng::NullAudioBackend();
    engine().setBackend(std::unique_ptr<eng::AudioBackend>(null));
    EXPECT_TRUE(engine().preloadEffect("audio/click.mp3"));
    EXPECT_TRUE(null->isLoaded("audio/click.mp3"));
    engine().unloadEffect("audio/click.mp3");
    EXPECT_FALSE(null->isLoaded("audio/click.mp3"));
    // Playing loads it again.
    engine().playEffect("audio/click.mp3");
    EXPECT_TRUE(null->isLoaded("audio/click.mp3"));
    EXPECT_STREQ(engine().backendName(), "null");
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    addSound("audio/theme.mp3");
    EXPECT_FALSE(engine().isMusicPlaying());
    engine().pauseMusic();  // nothing to pause
    EXPECT_FALSE(engine().isMusicPaused());
    engine().playMusic("audio/theme.mp3");
    EXPECT_TRUE(engine().isMusicPlaying());
    EXPECT_EQ(engine().currentMusic(), "audio/theme.mp3");
    engine().pauseMusic();
    EXPECT_TRUE(engine().isMusicPaused());
    EXPECT_FALSE(engine().isMusicPlaying());
    engine().resumeMusic();
    EXPECT_TRUE(engine().isMusicPlaying());
    engine().stopMusic();
    EXPECT_EQ(engine().currentMusic(), "");
    engine().playMusic("audio/missing_theme.mp3");
    engine().playMusic("audio/missing_theme.mp3");
    EXPECT_FALSE(engine().isMusicPlaying());
    EXPECT_EQ(countLog("audio/missing_theme.mp3"), 1);
}

TEST_F(AudioEngineTest, MusicVolumeIsClampedToTheUnitRange) {
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {3.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}};
    for (const auto& c : cases) {
        engine().setMusicVolume(c.first);
        EXPECT_FLOAT_EQ(engine().getMusicVolume(), c.second) << c.first;
    }
}

TEST_F(AudioEngineTest, ANullBackendChoiceFallsBackToTheNullBackend) {
    engine().playEffect("audio/click.mp3", true);
    engine().setBackend(nullptr);
    EXPECT_STREQ(engine().backendName(), "null");
    // Replacing the backend stopped what was playing; ids keep counting.
    EXPECT_FALSE(engine().isEffectPlaying(1));
    EXPECT_EQ(engine().playEffect("audio/click.mp3"), 2);
}

}  // namespace
