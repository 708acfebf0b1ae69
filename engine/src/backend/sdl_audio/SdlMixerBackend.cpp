#include "SdlMixerBackend.h"

#include <SDL.h>

#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

std::unique_ptr<AudioBackend> createSdlMixerBackend() {
    auto backend = std::make_unique<SdlMixerBackend>();
    if (!backend->isOpen())
        return nullptr;
    return backend;
}

SdlMixerBackend::SdlMixerBackend() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarning("AudioEngine: no audio device (%s); sound is off", SDL_GetError());
            return;
        }
        ownsSubsystem_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("AudioEngine: the audio device cannot be opened (%s); sound is off", Mix_GetError());
        if (ownsSubsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    logInfo("AudioEngine: SDL_mixer on the %s audio driver, %d channels", driver ? driver : "unknown",
            kChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    Mix_CloseAudio();
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::loadEffect(const std::string& path) {
    if (chunks_.count(path))
        return true;
    std::vector<unsigned char> bytes = FileUtils::get().getData(path);
    if (bytes.empty())
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    // The engine writes the one log line for a sound that fails.
    if (!chunk)
        return false;
    chunks_[path] = chunk;
    return true;
}

void SdlMixerBackend::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return;
    // A chunk must not be freed while a channel still plays it.
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == it->second && Mix_Playing(ch))
            Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

bool SdlMixerBackend::playEffect(int id, const std::string& path, bool loop, float volume) {
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return false;
    int v = static_cast<int>(std::lround(std::fmax(0.f, std::fmin(1.f, volume)) * MIX_MAX_VOLUME));
    Mix_VolumeChunk(it->second, v);
    int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels)
        return false;
    if (channelOwner_[ch] != 0)
        channelOf_.erase(channelOwner_[ch]);
    channelOwner_[ch] = id;
    channelOf_[id] = ch;
    return true;
}

void SdlMixerBackend::stopEffect(int id) {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end())
        return;
    if (channelOwner_[it->second] == id) {
        Mix_HaltChannel(it->second);
        channelOwner_[it->second] = 0;
    }
    channelOf_.erase(it);
}

void SdlMixerBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (int& owner : channelOwner_) owner = 0;
    channelOf_.clear();
}

bool SdlMixerBackend::isEffectPlaying(int id) const {
    auto it = channelOf_.find(id);
    return it != channelOf_.end() && channelOwner_[it->second] == id && Mix_Playing(it->second);
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    musicBytes_ = FileUtils::get().getData(path);
    if (musicBytes_.empty())
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        stopMusic();
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicBytes_.clear();
}

void SdlMixerBackend::pauseMusic() {
    Mix_PauseMusic();
}
void SdlMixerBackend::resumeMusic() {
    Mix_ResumeMusic();
}
void SdlMixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(static_cast<int>(std::lround(std::fmax(0.f, std::fmin(1.f, volume)) * MIX_MAX_VOLUME)));
}

}  // namespace eng
