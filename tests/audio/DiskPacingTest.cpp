// On SDL's disk driver the SDL_mixer backend follows the game clock: the fixed headless clock
// races ahead of real time, yet each effect lands in the file at the game time it was started.

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "AudioFixture.h"
#include "backend/sdl_audio/SdlMixerBackend.h"

namespace {

// The left channel of a 16-bit stereo file.
std::vector<int16_t> leftChannel(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(raw.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) std::memcpy(&out[i], raw.data() + 4 * i, 2);
    return out;
}

// The first sample at or after `from` louder than the threshold, or -1.
long onset(const std::vector<int16_t>& s, size_t from, int threshold = 200) {
    for (size_t i = from; i < s.size(); ++i)
        if (std::abs(static_cast<int>(s[i])) > threshold)
            return static_cast<long>(i);
    return -1;
}

class DiskPacingTest : public test::AudioFixture {
protected:
    void SetUp() override {
        test::AudioFixture::SetUp();
        file_ = dataDir() + "/mix.raw";
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
    }
    void TearDown() override {
        eng::AudioEngine::get().reset();
        SDL_Quit();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::AudioFixture::TearDown();
    }
    std::string file_;
};

TEST_F(DiskPacingTest, EffectsLandInTheFileAtTheirGameTimes) {
    auto backend = std::make_unique<eng::SdlMixerBackend>();
    ASSERT_TRUE(backend->isOpen());
    ASSERT_TRUE(backend->isPacedByGameClock());
    EXPECT_TRUE(logged("paced by the game clock"));
    const double origin = director()->getTime();
    engine().setBackend(std::move(backend));
    ASSERT_TRUE(engine().preloadEffect("audio/click.mp3"));
    ASSERT_TRUE(engine().preloadEffect("audio/blockplace.mp3"));
    // Loading happens on the waiting mixer thread; the game clock has not moved meanwhile.
    advance(1.0);
    const double clickAt = director()->getTime() - origin;
    int click = engine().playEffect("audio/click.mp3");
    EXPECT_TRUE(engine().isEffectPlaying(click));
    advance(0.5);
    EXPECT_FALSE(engine().isEffectPlaying(click)) << "55 ms of click are long over in game time";
    const double placeAt = director()->getTime() - origin;
    int place = engine().playEffect("audio/blockplace.mp3");
    advance(0.05);
    engine().stopEffect(place);  // cut after 50 ms of game time
    // A long quiet stretch after the last call: the mixer writes it all before the file closes.
    advance(30.0);
    const double endAt = director()->getTime() - origin;
    eng::AudioEngine::get().reset();  // drains the mixer to the clock and closes the file

    std::vector<int16_t> left = leftChannel(file_);
    const double rate = eng::SdlMixerBackend::kRate, buffer = eng::SdlMixerBackend::kBufferFrames;
    ASSERT_GE(left.size(), static_cast<size_t>(endAt * rate)) << "the file reaches the game's end";
    EXPECT_EQ(onset(left, 0), onset(left, static_cast<size_t>(clickAt * rate - buffer)))
        << "nothing sounds before the click";
    // Each start is made at the first mixer buffer boundary at or after its game time.
    long c = onset(left, 0), p = onset(left, static_cast<size_t>((placeAt - 0.1) * rate));
    ASSERT_GE(c, 0);
    ASSERT_GE(p, 0);
    // The file holds exactly the mixer's buffers from the origin on (the backend writes it), so
    // each start is exact to the boundary, and so is the distance between two starts.
    const double slack = 0.002;
    EXPECT_GE(c / rate, clickAt - slack);
    EXPECT_LE(c / rate, clickAt + buffer / rate + slack);
    EXPECT_GE(p / rate, placeAt - slack);
    EXPECT_LE(p / rate, placeAt + buffer / rate + slack);
    EXPECT_NEAR((p - c) / rate, placeAt - clickAt, buffer / rate + 0.002);
    // The stop came 50 ms of game time later: silence well before the sound's own 170 ms.
    const long quiet = onset(left, static_cast<size_t>(p + (0.05 * rate) + 2 * buffer));
    EXPECT_TRUE(quiet < 0 || quiet > p + 0.4 * rate) << "still sounding at " << quiet / rate;
}

}  // namespace
