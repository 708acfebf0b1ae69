#pragma once
// The SDL_mixer backend of the audio engine. Sounds are read through FileUtils (so search paths
// and the decode hook apply) and decoded with Mix_LoadWAV_RW, which detects the format from the
// bytes. Each engine id maps to the channel it started on; a channel reused by a later effect no
// longer answers to the old id.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/sdl/SdlAudio.h"

namespace eng {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 16;
    // Opens the device; check isOpen() afterwards.
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    bool isOpen() const { return open_; }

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
    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    int channelOwner_[kChannels] = {};  // engine id playing on each channel, 0 when none
    std::map<int, int> channelOf_;      // engine id -> channel
    Mix_Music* music_ = nullptr;
    std::vector<unsigned char> musicBytes_;  // Mix_Music reads from this while it plays
};

}  // namespace eng
