// The pack's sounds through the real SDL_mixer backend (SDL's dummy driver, so no device is
// needed): each one is MP3 frames, decodes to the length its manifest line records, stays under
// full scale and sits at its designed loudness.

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "AudioFixture.h"
#include "ValidateSounds.h"
#include "backend/sdl_audio/SdlMixerBackend.h"

namespace {

// One sound's line in the manifest, with the fields in the order they are read.
struct ManifestLine {
    std::string path;
    double lengthMs = 0, peakDb = 0, loudness = 0, target = 0;
};

// GoogleTest finds this by argument lookup and prints the path for a parameter instead of a dump
// of its bytes.
void PrintTo(const ManifestLine& m, std::ostream* os) {
    *os << m.path;
}

// Returns the entries in file order. A file that cannot be opened gives an empty list, so callers
// that need entries must check for them.
std::vector<ManifestLine> readManifest() {
    std::vector<ManifestLine> out;
    std::ifstream in(test::builtAssetsDir() + "/audio/sounds.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        ManifestLine m;
        // Extraction fails if any of the five fields is absent or not a number, and the line is
        // then dropped without a message.
        s >> m.path >> m.lengthMs >> m.peakDb >> m.loudness >> m.target;
        if (s)
            out.push_back(m);
    }
    return out;
}

// A missing file gives an empty vector, the same as an empty file.
std::vector<unsigned char> packFile(const std::string& path) {
    std::ifstream in(test::builtAssetsDir() + "/" + path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SoundPackTest : public test::AudioFixture, public ::testing::WithParamInterface<ManifestLine> {
protected:
    void SetUp() override {
        test::AudioFixture::SetUp();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
        auto backend = std::make_unique<eng::SdlMixerBackend>();
        ASSERT_TRUE(backend->isOpen()) << "the dummy driver always opens";
        // The raw pointer is taken before ownership moves to the engine. It gives the test access
        // to loadedChunk and is valid only until the engine is reset in TearDown.
        mixer_ = backend.get();
        engine().setBackend(std::move(backend));
    }
    void TearDown() override {
        eng::AudioEngine::get().reset();  // closes the device
        SDL_Quit();
        test::AudioFixture::TearDown();
    }
    eng::SdlMixerBackend* mixer_ = nullptr;
};

// Checks one sound in two independent ways: the MP3 frames are scanned straight from the file,
// then the mixer's decoded samples are measured against the manifest.
TEST_P(SoundPackTest, DecodesToItsManifestLengthUnderFullScaleAtItsLevel) {
    const ManifestLine& m = GetParam();
    // Real MP3 frames: mono, 44.1 kHz, and nothing else in the file.
    Mp3Scan scan;
    ASSERT_TRUE(scanMp3(packFile(m.path), scan)) << m.path << ": " << scan.error;
    EXPECT_EQ(scan.sampleRate, 44100) << m.path;
    EXPECT_EQ(scan.channels, 1) << m.path;

    // Preloading makes the backend decode the file, so that loadedChunk has something to return.
    ASSERT_TRUE(engine().preloadEffect(m.path)) << m.path;
    const Mix_Chunk* chunk = mixer_->loadedChunk(m.path);
    ASSERT_NE(chunk, nullptr) << m.path;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The mixer converts chunks to the format of the open device, so length has to be worked out
    // from that rate and channel count, not from the file's.
    Mix_QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
    // alen is in bytes and a sample takes two, counted over all channels. At 44100 Hz stereo,
    // 17640 bytes are 8820 values, or 4410 frames, which is 100 ms.
    const size_t values = chunk->alen / 2;
    const double decodedMs = 1000.0 * values / channels / freq;
    // The info frame's delay and padding are trimmed by the mixer's decoder as by the generator's.
    EXPECT_NEAR(decodedMs, m.lengthMs, 1.0) << m.path;
    // The frames hold the decoded sound plus the info frame, the encoder's delay and its padding
    // (under three frames together).
    EXPECT_GE(scan.seconds * 1000.0, decodedMs) << m.path;
    // Three frames of 1152 samples at 44.1 kHz last about 78.4 ms.
    EXPECT_LT(scan.seconds * 1000.0 - decodedMs, 3 * 1152 * 1000.0 / 44100) << m.path;

    const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    int peak = 0, clipped = 0;
    for (size_t i = 0; i < values; ++i) {
        // Widening to int first lets -32768 become 32768, which does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (s[i] >= 32767 || s[i] <= -32767)
            ++clipped;
    }
    EXPECT_EQ(clipped, 0) << m.path << " clips";
    // Decibels relative to 32768: the -0.5 limit is a peak of about 30935. Pure silence gives
    // minus infinity, which passes the upper limit but fails the comparison with the manifest.
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_LE(peakDb, -0.5) << m.path;
    EXPECT_NEAR(peakDb, m.peakDb, 0.1) << m.path;
    // Loudness matched across the set: each sound within half a unit of the level it was made for.
    EXPECT_NEAR(m.loudness, m.target, 0.5) << m.path;

    int id = engine().playEffect(m.path);
    EXPECT_TRUE(engine().isEffectPlaying(id)) << m.path;
    EXPECT_TRUE(engine().effectHistory().back().audible) << m.path;
}

// Builds the test name from the path: "audio/blockExplode0.mp3" becomes "blockExplode0".
// GoogleTest accepts only letters, digits and underscores here and needs unique names, so two
// folders must not hold sounds with the same base name.
std::string soundName(const ::testing::TestParamInfo<ManifestLine>& info) {
    std::string name = info.param.path.substr(info.param.path.find('/') + 1);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The manifest is read while tests are being registered, before any SetUp runs, so the built
// assets must already be in place.
INSTANTIATE_TEST_SUITE_P(EverySound, SoundPackTest, ::testing::ValuesIn(readManifest()), soundName);

TEST(SoundManifest, NamesEverySoundOfThePackOnce) {
    std::vector<ManifestLine> lines = readManifest();
    std::set<std::string> listed;
    // insert reports false in second when the path is already in the set, which is how a duplicate
    // shows.
    for (const auto& l : lines) EXPECT_TRUE(listed.insert(l.path).second) << l.path << " twice";
    std::set<std::string> shipped;
    std::ifstream in(test::builtAssetsDir() + "/asset_manifest.txt");
    // The length test keeps size() - 4 from wrapping round on short lines.
    for (std::string p; std::getline(in, p);)
        if (p.size() > 4 && p.compare(p.size() - 4, 4, ".mp3") == 0)
            shipped.insert(p);
    EXPECT_EQ(listed, shipped);
    // Two empty sets would compare equal, so known names are required as well.
    EXPECT_TRUE(shipped.count("audio/blockExplode4.mp3"));
    EXPECT_TRUE(shipped.count("audio/starAdd5.mp3"));
}

TEST(SoundManifest, TheStreakClimbsInLevelAndTheInterfaceSitsUnderThePlay) {
    std::map<std::string, ManifestLine> by;
    // Indexing by path lets the levels be compared by name; a path not in the manifest would read
    // as a target of 0.
    for (const auto& l : readManifest()) by[l.path] = l;
    for (int i = 1; i <= 4; ++i)
        EXPECT_GT(by["audio/blockExplode" + std::to_string(i) + ".mp3"].target,
                  by["audio/blockExplode" + std::to_string(i - 1) + ".mp3"].target);
    EXPECT_LT(by["audio/click.mp3"].target, by["audio/blockplace.mp3"].target);
    EXPECT_LT(by["audio/blockplace.mp3"].target, by["audio/effectPerfect.mp3"].target);
}

// A broken input and a fragment that the scanner's error message must contain.
struct BadSound {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* error;
};

TEST(Mp3Scan, RefusesWhatIsNotFramesToTheEnd) {
    std::vector<unsigned char> good = packFile("audio/click.mp3");
    // Makes sure the sound was really read and is long enough to lose 50 bytes below.
    ASSERT_GT(good.size(), 400u);
    std::vector<unsigned char> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    std::vector<unsigned char> cut(good.begin(), good.end() - 50);
    std::vector<unsigned char> tail = good;
    // None of these bytes is 0xFF, so they cannot begin an MPEG frame header.
    tail.insert(tail.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    // An ID3v2.4 tag of five bytes of content, then the frames.
    const unsigned char header[15] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
    // The tag is a 10-byte header followed by 5 bytes of content; its size field counts only the
    // content, hence 5 in an array of 15.
    std::vector<unsigned char> id3(sizeof header + good.size());
    std::copy(header, header + sizeof header, id3.begin());
    std::copy(good.begin(), good.end(), id3.begin() + sizeof header);
    const BadSound cases[] = {
        {"a WAVE under an MP3 name", wave, "no MPEG layer III frame at the start"},
        {"empty", {}, "no MPEG audio frames"},
        {"cut short", cut, "the last frame is cut short"},
        {"junk after the frames", tail, "no frame header at offset"},
    };
    for (const BadSound& c : cases) {
        Mp3Scan scan;
        EXPECT_FALSE(scanMp3(c.bytes, scan)) << c.name;
        EXPECT_NE(scan.error.find(c.error), std::string::npos) << c.name << ": " << scan.error;
    }
    Mp3Scan scan;
    EXPECT_TRUE(scanMp3(id3, scan)) << "an ID3v2 tag before the frames is allowed: " << scan.error;
    EXPECT_TRUE(scanMp3(good, scan)) << scan.error;
    EXPECT_GT(scan.frames, 1);
}

}  // namespace

namespace {

// --validate-assets' sound check on a damaged copy of the pack's sounds: each bad file is named once.
class ValidateSoundsTest : public test::AudioFixture {};

// Copies the pack, expects no faults, then damages two files and expects exactly those two to be
// reported.
TEST_F(ValidateSoundsTest, NamesEachSoundThatIsNotADecodableMp3) {
    const std::string root = dataDir() + "/pack";
    std::vector<ManifestLine> lines = readManifest();
    ASSERT_FALSE(lines.empty());
    ::mkdir(root.c_str(), 0755);
    ::mkdir((root + "/audio").c_str(), 0755);
    for (const auto& l : lines) {
        std::vector<unsigned char> b = packFile(l.path);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the check runs.
        std::ofstream(root + "/" + l.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    eng::FileUtils::get().setAssetRoots({root});
    std::vector<std::string> faults;
    EXPECT_EQ(checkSounds(root, faults), static_cast<int>(lines.size()));
    // The message is evaluated only on failure, when the list is not empty, so front() has an
    // element to return.
    EXPECT_TRUE(faults.empty()) << faults.front();

    std::ofstream(root + "/audio/click.mp3", std::ios::binary) << "RIFF....WAVEfmt ";
    std::vector<unsigned char> place = packFile("audio/blockplace.mp3");
    // Opening for output truncates the good copy, leaving only the first half of the sound.
    std::ofstream(root + "/audio/blockplace.mp3", std::ios::binary)
        .write(reinterpret_cast<const char*>(place.data()), place.size() / 2);
    faults.clear();
    checkSounds(root, faults);
    // This has to be an ASSERT, since the lines after it index both entries. The expected order is
    // blockplace, then click, although click was damaged first.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("audio/blockplace.mp3: not an MP3 (the last frame is cut short)"),
              std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("audio/click.mp3: not an MP3 (no MPEG layer III frame at the start)"),
              std::string::npos)
        << faults[1];
}

}  // namespace
