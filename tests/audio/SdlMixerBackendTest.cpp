// The SDL_mixer backend on SDL's dummy audio driver, playing the generated sounds.

#include <SDL.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "engine/sdl/SdlAudio.h"

namespace {

// Runs the fixture on a real mixer backend. Setup chooses the driver and asset roots but installs
// no backend, so a test can still change the driver first.
class SdlMixerBackendTest : public test::AudioFixture {
protected:
    void SetUp() override {
        test::AudioFixture::SetUp();
        // SDL reads this variable when audio is initialised, so it has to be set before a backend
        // is created.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The built assets come first, so a generated sound is found ahead of the fixture's "RIFF"
        // file of the same name.
        if (!test::builtAssetsDir().empty())
            eng::FileUtils::get().setAssetRoots({test::builtAssetsDir(), assets_});
    }
    void TearDown() override {
        // The engine lets go of its backend before SDL_Quit, while the SDL audio subsystem that
        // backend uses is still up.
        eng::AudioEngine::get().reset();  // closes the device
        SDL_Quit();
        test::AudioFixture::TearDown();
    }
};

TEST_F(SdlMixerBackendTest, PlaysStopsAndTracksGeneratedSounds) {
    auto backend = eng::createSdlMixerBackend();
    ASSERT_NE(backend, nullptr) << "the dummy driver always opens";
    engine().setBackend(std::move(backend));
    EXPECT_STREQ(engine().backendName(), "sdl_mixer");
    EXPECT_TRUE(engine().preloadEffect("audio/click.mp3"));
    int loop = engine().playEffect("audio/blockExplode4.mp3", true);
    int once = engine().playEffect("audio/click.mp3");
    // Looping and one-shot plays draw from the same run of ids.
    EXPECT_EQ(once, loop + 1);
    EXPECT_TRUE(engine().isEffectPlaying(loop));
    EXPECT_TRUE(engine().effectHistory().back().audible);
    engine().stopEffect(loop);
    EXPECT_FALSE(engine().isEffectPlaying(loop));
    int again = engine().playEffect("audio/blockExplode4.mp3", true);
    engine().stopAllEffects();
    EXPECT_FALSE(engine().isEffectPlaying(again));
    // Unloading a sound that is playing halts it first.
    int third = engine().playEffect("audio/popup.mp3", true);
    engine().unloadEffect("audio/popup.mp3");
    EXPECT_FALSE(engine().isEffectPlaying(third));
}

TEST_F(SdlMixerBackendTest, UndecodableAndMissingSoundsStaySilentWithOneLineEach) {
    // The fixture's stand-in files hold only "RIFF": they exist but do not decode.
    addSound("audio/broken.mp3");
    engine().setBackend(eng::createSdlMixerBackend());
    ASSERT_STREQ(engine().backendName(), "sdl_mixer");
    // Clearing after the backend is installed leaves only playback lines for the counts below.
    clearLog();
    // Three rounds make six failed plays but only two log lines, one for each path.
    for (int i = 0; i < 3; ++i) {
        int id = engine().playEffect("audio/broken.mp3");
        EXPECT_FALSE(engine().isEffectPlaying(id));
        engine().playEffect("audio/absent.mp3");
    }
    EXPECT_EQ(countLog("audio/broken.mp3"), 1);
    EXPECT_EQ(countLog("audio/absent.mp3"), 1);
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(SdlMixerBackendTest, ADeviceThatCannotOpenLogsOnceAndLeavesTheNullBackend) {
    // This overrides the dummy driver from SetUp, which sets it again before the next test of this
    // fixture.
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    clearLog();
    engine().setBackend(eng::createSdlMixerBackend());
    EXPECT_STREQ(engine().backendName(), "null");
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logged("sound is off"));
    // The game goes on with ids from the null backend.
    EXPECT_GE(engine().playEffect("audio/click.mp3"), 1);
}

}  // namespace
