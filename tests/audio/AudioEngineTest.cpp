/*
 * Plays effects and music through the audio engine and checks ids, history, logging and music
 * state, then checks how long sounds last. Small WAVE and MP3 files are built in memory and given
 * to the length reader. The same WAVE builder writes files of a known length for the null backend,
 * where an effect ends once that length has passed on a clock. The tests move this clock
 * themselves and never wait in real time. The engine owns its backend, so the plain pointers some
 * tests keep are good only until the backend is replaced.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include "AudioFixture.h"

namespace {

using AudioEngineTest = test::AudioFixture;

// The exact numbers hold only if the engine has handed out no ids before the test, so they rely on
// the fixture starting each test afresh.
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
    // The history lists effects in the order they were started and keeps those that have been
    // stopped, so index 1 is the looping effect b.
    ASSERT_EQ(engine().effectHistory().size(), 4u);
    EXPECT_TRUE(engine().effectHistory()[1].loop);
    EXPECT_EQ(engine().effectHistory()[2].path, "audio/popup.mp3");
}

TEST_F(AudioEngineTest, HistoryKeepsOnlyTheRecentPartOfALongSession) {
    const size_t limit = eng::AudioEngine::kHistoryLimit;
    int last = 0;
    // Three times the limit forces old entries out. The size may then be anywhere from half the
    // limit up to the limit, so entries may be dropped in blocks and not one by one, but the
    // newest must be there.
    for (size_t i = 0; i < limit * 3; ++i) last = engine().playEffect("audio/click.mp3");
    EXPECT_LE(engine().effectHistory().size(), limit);
    EXPECT_GE(engine().effectHistory().size(), limit / 2);
    EXPECT_EQ(engine().effectHistory().back().id, last);
    EXPECT_EQ(last, static_cast<int>(limit * 3)) << "ids keep counting";
}

TEST_F(AudioEngineTest, StoppingIdsThatWereNeverHandedOutIsHarmless) {
    int a = engine().playEffect("audio/click.mp3");
    // Covers zero, negative numbers and a positive id that lies beyond those given out so far.
    for (int id : {0, -1, -100, 99}) engine().stopEffect(id);
    EXPECT_TRUE(engine().isEffectPlaying(a));
    EXPECT_FALSE(engine().isEffectPlaying(0));
}

TEST_F(AudioEngineTest, MissingSoundIsSilentWithOneLogLinePerPath) {
    int first = engine().playEffect("audio/nothing.mp3");
    int second = engine().playEffect("audio/nothing.mp3");
    EXPECT_FALSE(engine().preloadEffect("audio/nothing.mp3"));
    engine().playEffect("audio/other_missing.mp3");
    // A missing sound still uses up an id, so callers get a valid number either way; only
    // isEffectPlaying and the `audible` mark in the history tell that nothing is heard.
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_FALSE(engine().isEffectPlaying(first));
    EXPECT_FALSE(engine().effectHistory()[0].audible);
    // Two plays and one preload asked for this path, and together they leave a single line in the
    // log.
    EXPECT_EQ(countLog("audio/nothing.mp3"), 1);
    EXPECT_EQ(countLog("audio/other_missing.mp3"), 1);
    // A sound that exists still plays next to the missing ones.
    EXPECT_TRUE(engine().isEffectPlaying(engine().playEffect("audio/click.mp3")));
}

TEST_F(AudioEngineTest, PreloadAndUnloadFollowTheFiles) {
    // The engine takes ownership through the unique_ptr on the next line; the plain pointer is
    // kept to ask the backend itself what it has loaded.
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
    // While paused, the music is not counted as playing. Stopping goes further and also clears the
    // current path.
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
    // Each pair is the value set and the value expected back: -1 becomes 0, 3 becomes 1, and both
    // ends of the range are kept as they are.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {3.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}};
    for (const auto& c : cases) {
        engine().setMusicVolume(c.first);
        EXPECT_FLOAT_EQ(engine().getMusicVolume(), c.second) << c.first;
    }
}

TEST_F(AudioEngineTest, ANullBackendChoiceFallsBackToTheNullBackend) {
    // The effect loops so that it cannot end by itself, which leaves the change of backend as the
    // reason it is no longer playing.
    engine().playEffect("audio/click.mp3", true);
    engine().setBackend(nullptr);
    EXPECT_STREQ(engine().backendName(), "null");
    // Replacing the backend stopped what was playing; ids keep counting.
    EXPECT_FALSE(engine().isEffectPlaying(1));
    // The next id is 2 although the backend is new, so the count has to live in the engine and not
    // in the backend.
    EXPECT_EQ(engine().playEffect("audio/click.mp3"), 2);
}

}  // namespace

namespace {

// A WAVE file's bytes: 16-bit PCM at `rate` with `channels`, holding `seconds` of silence (or a
// data chunk that claims more than the file holds when `claimed` is larger).
std::vector<unsigned char> waveBytes(int rate, int channels, double seconds, double claimed = -1) {
    // Two bytes per sample: 22050 Hz mono makes 44100 bytes a second, so 0.25 s takes 11025 bytes.
    const uint32_t byteRate = static_cast<uint32_t>(rate * channels * 2);
    const uint32_t have = static_cast<uint32_t>(seconds * byteRate);
    const uint32_t says = claimed < 0 ? have : static_cast<uint32_t>(claimed * byteRate);
    std::vector<unsigned char> b;
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    // WAVE stores its numbers with the lowest byte first.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&b](uint32_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    tag("RIFF");
    u32(36 + have);
    tag("WAVE");
    tag("LIST");  // a chunk before the format, as some tools write
    // The chunk holds three bytes, and RIFF pads an odd chunk to an even length. The zero written
    // after 'c' is that padding and is not counted in the size, so a reader that skips only three
    // bytes misses the "fmt " chunk.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    tag("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(byteRate);
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    tag("data");
    // Only this number carries the claim; the samples appended below always amount to `have`
    // bytes.
    u32(says);
    b.resize(b.size() + have, 0);
    return b;
}

// An MPEG-1 layer III file of `bytes` bytes at 128 kbit/s, optionally behind an ID3 tag.
std::vector<unsigned char> mp3Bytes(size_t bytes, size_t id3 = 0) {
    std::vector<unsigned char> b;
    if (id3) {
        b = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
        // ID3 sizes use seven bits of each byte: 1000 is stored as 7 and 104, since 7 * 128 + 104
        // = 1000. Only the two low bytes are filled, so the tag must stay below 16384 bytes.
        b[8] = static_cast<unsigned char>((id3 >> 7) & 0x7f);
        b[9] = static_cast<unsigned char>(id3 & 0x7f);
        b.resize(10 + id3, 0);
    }
    const unsigned char frame[4] = {0xff, 0xfb, 0x90, 0x64};  // MPEG-1, layer III, 128 kbit/s
    b.insert(b.end(), frame, frame + 4);
    // The four header bytes are part of `bytes`, which therefore must be at least 4. At 128 kbit/s
    // a second takes 16000 bytes, so 32000 bytes stand for 2 s, and the tag in front must not be
    // counted.
    b.resize(b.size() + bytes - 4, 0);
    return b;
}

TEST(SoundDurationTest, TheLengthComesFromTheFilesHeader) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        double seconds;  // < 0: unknown
    };
    // The file cut short holds 8000 bytes at 16000 a second but claims 160000, and the answer must
    // follow what is there, 0.5 s. An empty WAVE has the known length 0, which is different from
    // the negative answer for an unknown one.
    const Case cases[] = {
        {"mono WAVE, 0.25 s at 22050 Hz", waveBytes(22050, 1, 0.25), 0.25},
        {"stereo WAVE, 1.5 s at 44100 Hz", waveBytes(44100, 2, 1.5), 1.5},
        {"WAVE cut short of its data chunk", waveBytes(8000, 1, 0.5, 10.0), 0.5},
        {"empty WAVE", waveBytes(8000, 1, 0), 0},
        {"MP3, 16000 bytes at 128 kbit/s", mp3Bytes(16000), 1.0},
        {"MP3 behind a 1000-byte ID3 tag", mp3Bytes(32000, 1000), 2.0},
        {"only the four letters", {'R', 'I', 'F', 'F'}, -1},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, -1},
        {"nothing", {}, -1},
        {"WAVE without a format chunk",
         {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4},
         -1},
        {"WAVE whose chunk size runs past the end",
         {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0xff, 0xff, 0xff, 0x7f},
         -1},
    };
    for (const Case& c : cases) {
        const double got = eng::soundDurationSeconds(c.bytes);
        if (c.seconds < 0)
            EXPECT_LT(got, 0) << c.what;
        else
            EXPECT_NEAR(got, c.seconds, 1e-3) << c.what;
    }
}

// Runs the engine on a null backend that the test can also question directly.
class NullBackendTest : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        backend_ = new eng::NullAudioBackend();
        engine().setBackend(std::unique_ptr<eng::AudioBackend>(backend_));
    }
    void addWave(const std::string& rel, double seconds) {
        // addSound leaves a file holding only "RIFF", which is then overwritten with a real WAVE.
        // The name may end in .mp3 because the length is taken from the file's header and not from
        // its name.
        addSound(rel);
        const std::vector<unsigned char> b = waveBytes(8000, 1, seconds);
        std::ofstream(assets_ + "/" + rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    eng::NullAudioBackend* backend_ = nullptr;
};

TEST_F(NullBackendTest, AnEffectEndsAfterItsSoundsLengthOnTheGameClock) {
    addWave("audio/short.mp3", 0.5);
    const int once = engine().playEffect("audio/short.mp3");
    const int loop = engine().playEffect("audio/short.mp3", true);
    EXPECT_NEAR(backend_->effectSeconds("audio/short.mp3"), 0.5, 1e-3);
    // The two steps stop at 0.45 s and 0.55 s, just before and just after the sound's 0.5 s.
    advance(0.45);
    EXPECT_TRUE(engine().isEffectPlaying(once));
    advance(0.1);
    EXPECT_FALSE(engine().isEffectPlaying(once));
    EXPECT_TRUE(engine().isEffectPlaying(loop)) << "a looping effect plays until it is stopped";
    engine().stopEffect(loop);
    EXPECT_FALSE(engine().isEffectPlaying(loop));
}

TEST_F(NullBackendTest, ASoundWhoseLengthCannotBeReadPlaysForTheDefaultLength) {
    // The fixture's sound files hold only "RIFF".
    const int id = engine().playEffect("audio/click.mp3");
    EXPECT_DOUBLE_EQ(backend_->effectSeconds("audio/click.mp3"),
                     eng::NullAudioBackend::kDefaultEffectSeconds);
    advance(eng::NullAudioBackend::kDefaultEffectSeconds - 0.1);
    EXPECT_TRUE(engine().isEffectPlaying(id));
    advance(0.2);
    EXPECT_FALSE(engine().isEffectPlaying(id));
}

TEST_F(NullBackendTest, ALongSessionKeepsOnlyABoundedNumberOfEffects) {
    addWave("audio/short.mp3", 0.2);
    // Effects that end on their own are forgotten as the session goes on: two a frame, 0.2 s each,
    // leaves about 24 playing at any time.
    for (int i = 0; i < 20000; ++i) {
        engine().playEffect("audio/short.mp3");
        if (i % 2 == 1)
            frames(1);
    }
    // An effect of 0.2 s lasts about 12 frames, so two a frame make 24; the bound leaves room for
    // one more frame's pair.
    EXPECT_LE(backend_->playingCount(), 26u);
    // ...and looping ones that are never stopped make room for new ones, oldest first.
    int last = 0;
    for (int i = 0; i < 5000; ++i) last = engine().playEffect("audio/click.mp3", true);
    EXPECT_EQ(backend_->playingCount(), eng::NullAudioBackend::kMaxPlaying);
    EXPECT_TRUE(engine().isEffectPlaying(last));
    // The effects still playing are the last kMaxPlaying ids, so this one, just below them, is the
    // newest that had to make room.
    EXPECT_FALSE(engine().isEffectPlaying(last - static_cast<int>(eng::NullAudioBackend::kMaxPlaying)));
}

TEST_F(NullBackendTest, AGivenClockDrivesTheLengths) {
    addWave("audio/short.mp3", 1.0);
    // The clock starts away from zero, so the length has to be counted from the moment the effect
    // began.
    double t = 100.0;
    // The clock reads `t` by reference, so each assignment below moves the time at once, without
    // any frames being run.
    backend_->setClock([&t] { return t; });
    const int id = engine().playEffect("audio/short.mp3");
    t = 100.9;
    EXPECT_TRUE(engine().isEffectPlaying(id));
    // At exactly the start plus the length, 100 + 1, the effect already counts as ended.
    t = 101.0;
    EXPECT_FALSE(engine().isEffectPlaying(id));
}

}  // namespace
