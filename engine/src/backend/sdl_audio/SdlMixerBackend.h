#pragma once
// The SDL_mixer backend of the audio engine. Sounds are read through FileUtils (so search paths
// and the decode hook apply) and decoded with Mix_LoadWAV_RW, which detects the format from the
// bytes (the pack's MP3s go through SDL_mixer's mpg123 decoder). Each engine id maps to the channel
// it started on; a channel reused by a later effect no longer answers to the old id.
//
// On SDL's "disk" driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path) the mixer is paced by the
// game clock instead of the wall clock: the file then holds what played at the game's own times,
// however fast the loop runs (a headless run is many times faster than real time). The mixer
// thread waits at each buffer's end until the game has reached it, and the game's channel calls
// are handed to the mixer thread, which makes them at the first buffer boundary at or after the
// game time they were made at; sample k of the file is game time origin + k / rate. The mixer
// thread holds SDL_mixer's lock while it waits, so every other mixer call of the game (loading a
// sound, setting up channels) is made by that thread too, at once, while the game waits for it.

#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sdl/SdlAudio.h"

namespace eng {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 16;
    static constexpr int kRate = 44100;
    static constexpr int kBufferFrames = 1024;
    // Opens the device; check isOpen() afterwards.
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    bool isOpen() const { return open_; }
    // True on the disk driver: the mixer follows the game clock.
    bool isPacedByGameClock() const { return paced_; }
    // The decoded sound of a loaded effect (device format: 16-bit stereo at kRate), or null.
    const Mix_Chunk* loadedChunk(const std::string& path) const;

    const char* name() const override { return "sdl_mixer"; }
    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(int id, const std::string& path, bool loop, float volume) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(int id) const override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

private:
    // Runs `call` on the mixer now, or (paced) at the buffer boundary of the current game time.
    void onMixer(std::function<void()> call);
    // Runs `call` on the mixer now and returns when it has run (paced: on the mixer thread).
    void mixerNow(const std::function<void()>& call);
    long long gameFrame() const;  // the game clock as a sample count from the origin
    static void afterMix(void* self, Uint8* stream, int len);
    void waitForGameClock(long long mixedFrames);
    // Paced: the file of what was mixed, written from the post-mix hook (closed once the device is).
    void closeCapture();
    // Lets the mixer catch up with the game clock (before closing), bounded by a wall-clock wait.
    void drainToGameClock();
    // Starts a chunk on a free channel under the engine's id (on the mixer's side when paced).
    bool startOnChannel(int id, Mix_Chunk* chunk, bool loop, int volume);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    bool mp3_ = false;  // Mix_Init(MIX_INIT_MP3) succeeded (paired with Mix_Quit)
    std::map<std::string, Mix_Chunk*> chunks_;
    int channelOwner_[kChannels] = {};  // engine id playing on each channel, 0 when none
    std::map<int, int> channelOf_;      // engine id -> channel
    Mix_Music* music_ = nullptr;
    std::shared_ptr<std::vector<unsigned char>> musicBytes_;

    // Pacing (disk driver). The mutex guards everything below and the channel maps above.
    bool paced_ = false;
    double origin_ = 0;  // game time of the file's first sample
    std::FILE* capture_ = nullptr;
    std::string capturePath_;
    int frameBytes_ = 4;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    long long mixedFrames_ = 0;  // frames the mixer has produced
    long long gameFrame_ = 0;    // the game clock as last told, in frames from the origin
    bool closing_ = false;
    bool stalled_ = false;  // the mixer stopped following; calls go straight to it
    struct Pending {
        long long frame;
        std::function<void()> call;
    };
    std::deque<Pending> pending_;
    std::deque<std::function<void()>> immediate_;
    // Paced: when each effect started and how long it lasts, to answer isEffectPlaying in game time.
    struct Started {
        long long frame;
        long long frames;
        bool loop;
        const Mix_Chunk* chunk;
    };
    std::map<int, Started> started_;
};

}  // namespace eng
