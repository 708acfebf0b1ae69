// Every file of the pack decodes as what its name says, and the scrambled pictures decode to
// exactly the bytes the generator drew.

#include <cstdio>
#include <cstring>

#include "AssetTestSupport.h"

namespace {

using test::AssetPackTest;
using test::Bytes;

// Reads the built pack and checks that its contents fit the file names, and that scrambled
// pictures come back as their plain copies. The AssetPackTest fixture supplies the pack folder and
// the picture and sound helpers. Two ways of reading matter: FileUtils::getData() goes through the
// decode hook, while rawFile() gives the bytes as they are stored.
bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

TEST_F(AssetPackTest, EveryFileOfTheManifestDecodes) {
    std::vector<std::string> files = test::readLines(root_ + "/asset_manifest.txt");
    // Guards against a missing or cut-off manifest, with which the loop would check little or
    // nothing.
    ASSERT_GT(files.size(), 300u);
    ASSERT_TRUE(sdlReady()) << SDL_GetError();
    int pictures = 0, sounds = 0;
    for (const auto& f : files) {
        if (endsWith(f, ".png") || endsWith(f, ".jpg")) {
            int w = 0, h = 0;
            EXPECT_TRUE(pictureSize(f, w, h)) << f << ": " << IMG_GetError();
            EXPECT_GT(w, 0) << f;
            ++pictures;
        } else if (endsWith(f, ".mp3")) {
            EXPECT_GT(soundSeconds(f), 0) << f << ": " << Mix_GetError();
            ++sounds;
        } else {
            // Other files, such as sheets and layouts, are only required to be readable and not
            // empty.
            EXPECT_FALSE(eng::FileUtils::get().getData(f).empty()) << f;
        }
    }
    EXPECT_GT(pictures, 250);
    EXPECT_GE(sounds, 31);
}

TEST_F(AssetPackTest, JpegPathsHoldRealJpegs) {
    for (const char* f : {"img/bg_game.jpg", "img/challenge_bg.jpg", "img/activity_bg.jpg"}) {
        // Read through getData() because a background may be stored scrambled, and its raw bytes
        // would not start like a JPEG.
        Bytes b = eng::FileUtils::get().getData(f);
        ASSERT_GE(b.size(), 4u) << f;
        EXPECT_EQ(b[0], 0xFF) << f;
        EXPECT_EQ(b[1], 0xD8) << f;
        EXPECT_EQ(b[2], 0xFF) << f;
        int w = 0, h = 0;
        ASSERT_TRUE(pictureSize(f, w, h)) << f;
        EXPECT_EQ(w, 720);
        EXPECT_EQ(h, 1280);
    }
}

TEST_F(AssetPackTest, SoundsAreRealMonoMp3) {
    for (const char* f : {"audio/click.mp3", "audio/blockExplode0.mp3", "audio/blockExplode4.mp3",
                          "audio/overNewRecord.mp3"}) {
        Bytes b = test::rawFile(root_ + "/" + f);
        ASSERT_GE(b.size(), 4u) << f;
        EXPECT_NE(std::memcmp(b.data(), "RIFF", 4), 0) << f << " is a WAVE under an MP3 name";
        // The first frame header: sync, MPEG-1 layer III, 44.1 kHz, single channel.
        EXPECT_EQ(b[0], 0xFF) << f;
        // The mask drops the lowest bit, which only tells whether a checksum follows: 0xFB and
        // 0xFA both pass.
        EXPECT_EQ(b[1] & 0xFE, 0xFA) << f << " MPEG-1 layer III";
        EXPECT_EQ((b[2] >> 2) & 3, 0) << f << " 44.1 kHz";
        EXPECT_EQ(b[3] >> 6, 3) << f << " mono";
        EXPECT_GT(soundSeconds(f), 0.04) << f;
    }
}

// Zero crossings per second of a decoded sound: a rough measure of how high a sound sits.
double crossingRate(const std::vector<int16_t>& samples) {
    if (samples.empty())
        return 0;
    int crossings = 0;
    int16_t prev = 0;
    for (int16_t v : samples) {
        // Zero counts as positive, so after -1 the samples 0, 0, 1 add one crossing, not two.
        if ((prev < 0 && v >= 0) || (prev >= 0 && v < 0))
            ++crossings;
        prev = v;
    }
    // Crossings divided by the length in seconds: 20 crossings in 441 samples give 20 * 22050 /
    // 441 = 1000 per second.
    return crossings * 22050.0 / samples.size();
}

TEST_F(AssetPackTest, ClimbingSoundsRiseStepByStep) {
    struct Series {
        const char* pattern;
        int count;
    };
    for (const Series& s : {Series{"audio/blockExplode%d.mp3", 5}, Series{"audio/starAdd%d.mp3", 6}}) {
        // Starts again for each series, so step 0 only has to be above zero; a sound without
        // samples has rate 0 and fails.
        double previous = 0;
        for (int i = 0; i < s.count; ++i) {
            char path[64];
            std::snprintf(path, sizeof path, s.pattern, i);
            double rate = crossingRate(soundSamples(path));
            EXPECT_GT(rate, previous) << path << " is not higher than the step before";
            previous = rate;
        }
    }
}

TEST_F(AssetPackTest, ScrambledPicturesDecodeToTheGeneratedBytes) {
    std::vector<std::string> list = test::readLines(CORVANTA_SCRAMBLE_LIST);
    ASSERT_FALSE(list.empty());
    for (const auto& path : list) {
        Bytes stored = test::rawFile(root_ + "/" + path);
        Bytes plain = test::rawFile(std::string(CORVANTA_PLAIN_ASSETS) + "/" + path);
        ASSERT_GT(plain.size(), 100u) << path;
        // Must hold before the memcmp below, which reads the trailer just past the plain length.
        ASSERT_EQ(stored.size(), plain.size() + kScrambleTrailerLength) << path;
        EXPECT_EQ(std::memcmp(stored.data() + plain.size(), "dataencrypto", kScrambleTrailerLength), 0)
            << path;
        EXPECT_NE(stored[0], plain[0]) << path << " is not scrambled";
        EXPECT_EQ(eng::FileUtils::get().getData(path), plain) << path;
    }
}

TEST_F(AssetPackTest, AScrambledPictureWithoutTheHookDoesNotPassAsAPicture) {
    // The decode hook is what makes these load: with it off the bytes are not a picture.
    eng::FileUtils::get().disableAllDecoding();
    std::vector<std::string> list = test::readLines(CORVANTA_SCRAMBLE_LIST);
    // Protects list.front() below; one picture is enough to show the effect.
    ASSERT_FALSE(list.empty());
    int w = 0, h = 0;
    EXPECT_FALSE(pictureSize(list.front(), w, h)) << list.front();
}

}  // namespace
