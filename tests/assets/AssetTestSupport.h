#pragma once
// Helpers of the asset pack checks: reading the pack through the game's file reader (search
// paths and the decode hook as at launch), decoding pictures and sounds with SDL.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AssetCatalogue.h"
#include "engine/FileUtils.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"

namespace test {

using Bytes = std::vector<unsigned char>;

// Every sprite sheet the game asks for, from the one catalogue (never a list of the tests' own).
inline std::vector<std::string> catalogueSheets() {
    std::vector<std::string> out;
    for (const AssetEntry& e : AssetCatalogue::entries())
        if (e.kind == AssetKind::Sheet)
            out.push_back(e.path);
    return out;
}

inline std::vector<std::string> readLines(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (!line.empty())
            out.push_back(line);
    }
    return out;
}

// Copies the built pack to `dest` as hard links (a plain copy where links cannot be made). Change
// the copy only by removing a file first (a write through a link would change the built pack).
inline bool copyPackLinked(const std::string& built, const std::string& dest) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(built, dest, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
    if (ec) {
        fs::remove_all(dest, ec);
        fs::copy(built, dest, fs::copy_options::recursive, ec);
    }
    return !ec;
}

inline Bytes rawFile(const std::string& path) {
    Bytes b;
    eng::FileUtils::readRaw(path, b);
    return b;
}

// The pack as the game reads it: built assets as the root, pictures through the decode hook.
class AssetPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        sdlReady_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) == 0;
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    static void TearDownTestSuite() {
        if (sdlReady_)
            Mix_CloseAudio();
        IMG_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        root_ = builtAssetsDir();
        ASSERT_FALSE(root_.empty()) << "the build did not pass its asset folder";
        eng::FileUtils& files = eng::FileUtils::get();
        files.reset();
        files.setAssetRoots({root_});
        files.addSearchPath("plist");
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
    }
    void TearDown() override { eng::FileUtils::get().reset(); }

public:
    // Decoded size of a picture, or false when SDL_image cannot read it.
    static bool pictureSize(const std::string& path, int& w, int& h) {
        Bytes bytes = eng::FileUtils::get().getData(path);
        if (bytes.empty())
            return false;
        SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!s)
            return false;
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
        return true;
    }
    // Length in seconds of a sound loaded with the mixer, negative when it does not load.
    static double soundSeconds(const std::string& path) {
        Bytes bytes = eng::FileUtils::get().getData(path);
        if (bytes.empty() || !sdlReady_)
            return -1;
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!c)
            return -1;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        double seconds = static_cast<double>(c->alen) / (freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        Mix_FreeChunk(c);
        return seconds;
    }
    // The mixer's decoding of a sound (mono 16-bit at the suite's 22050 Hz); empty when it does not load.
    static std::vector<int16_t> soundSamples(const std::string& path) {
        std::vector<int16_t> out;
        Bytes bytes = eng::FileUtils::get().getData(path);
        if (bytes.empty() || !sdlReady_)
            return out;
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!c)
            return out;
        out.resize(c->alen / 2);
        std::copy(c->abuf, c->abuf + out.size() * 2, reinterpret_cast<unsigned char*>(out.data()));
        Mix_FreeChunk(c);
        return out;
    }
    static bool sdlReady() { return sdlReady_; }

protected:
    std::string root_;

private:
    static inline bool sdlReady_ = false;
};

}  // namespace test
