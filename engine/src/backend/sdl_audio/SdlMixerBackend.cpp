#include "SdlMixerBackend.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Director.h"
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
    // The game's sounds are MP3 (SDL_mixer decodes them through mpg123).
    mp3_ = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    if (!mp3_)
        logWarning("AudioEngine: SDL_mixer has no MP3 decoder (%s); the game's sounds stay silent",
                   Mix_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    paced_ = driver && std::strcmp(driver, "disk") == 0;
    if (paced_) {
        // The game clock paces the file, so the driver's own real-time sleep is only a brake.
        SDL_setenv("SDL_DISKAUDIODELAY", "0", 0);
        // The file is written here, from the mixer's own buffers: SDL's device thread also writes
        // buffers the mixer never sees (silence while the device is opened, more on a busy
        // machine), so its own file would not keep to the game clock. It writes to nowhere instead.
        const char* asked = SDL_getenv("SDL_DISKAUDIOFILE");
        const std::string path = asked && *asked ? asked : "sdlaudio.raw";
        capture_ = std::fopen(path.c_str(), "wb");
        if (!capture_)
            logWarning("AudioEngine: cannot write the disk audio file %s", path.c_str());
        SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        capturePath_ = path;
        origin_ = Director::getInstance()->getTime();
        // Installed before the device starts, so the count of mixed frames starts with the file.
        Mix_SetPostMix(&SdlMixerBackend::afterMix, this);
    }
    const int opened = Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames);
    if (paced_)
        SDL_setenv("SDL_DISKAUDIOFILE", capturePath_.c_str(), 1);
    if (opened != 0) {
        logWarning("AudioEngine: the audio device cannot be opened (%s); sound is off", Mix_GetError());
        if (paced_) {
            Mix_SetPostMix(nullptr, nullptr);
            closeCapture();
        }
        paced_ = false;
        if (mp3_)
            Mix_Quit();
        mp3_ = false;
        if (ownsSubsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mixerNow([&] {
        Mix_QuerySpec(&freq, &format, &channels);
        Mix_AllocateChannels(kChannels);
    });
    frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    open_ = true;
    if (paced_)
        logInfo(
            "AudioEngine: SDL_mixer on the disk audio driver, %d channels, %d Hz, paced by the game clock "
            "from %.3f s",
            kChannels, freq, origin_);
    else
        logInfo("AudioEngine: SDL_mixer on the %s audio driver, %d channels", driver ? driver : "unknown",
                kChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_)
        return;
    // Paced, the post-mix hook stays until the device has closed: once drained it only counts, so the
    // count covers every buffer the mixer wrote.
    if (paced_)
        drainToGameClock();
    Mix_HaltChannel(-1);
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    Mix_CloseAudio();
    if (paced_) {
        Mix_SetPostMix(nullptr, nullptr);
        closeCapture();
    }
    if (mp3_)
        Mix_Quit();
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

long long SdlMixerBackend::gameFrame() const {
    return std::llround((Director::getInstance()->getTime() - origin_) * kRate);
}

void SdlMixerBackend::onMixer(std::function<void()> call) {
    if (!paced_) {
        call();
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (stalled_ || closing_) {
        call();
        return;
    }
    const long long frame = std::max(gameFrame_, gameFrame());
    gameFrame_ = frame;
    pending_.push_back({frame, std::move(call)});
    cv_.notify_all();
}

void SdlMixerBackend::mixerNow(const std::function<void()>& call) {
    if (!paced_) {
        call();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (stalled_ || closing_) {
        lock.unlock();
        call();
        return;
    }
    auto done = std::make_shared<bool>(false);
    immediate_.push_back([&call, done] {
        call();
        *done = true;
    });
    cv_.notify_all();
    // The mixer thread comes by at the end of every buffer; a generous bound keeps a dead
    // device from hanging the game.
    if (!cv_.wait_for(lock, std::chrono::seconds(10), [&done] { return *done; })) {
        logWarning("AudioEngine: the disk audio driver stopped following the game clock");
        stalled_ = true;
        closing_ = true;
        immediate_.clear();
        cv_.notify_all();
    }
}

void SdlMixerBackend::afterMix(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlMixerBackend*>(self);
    if (b->capture_ && len > 0)
        std::fwrite(stream, 1, static_cast<size_t>(len), b->capture_);
    b->waitForGameClock(len / b->frameBytes_);
}

// The mixer thread, at the end of each buffer (holding SDL_mixer's lock, so the channel calls made
// here are safe): wait until the game has reached the boundary, then make the calls that are due.
void SdlMixerBackend::waitForGameClock(long long frames) {
    std::unique_lock<std::mutex> lock(mutex_);
    mixedFrames_ += frames;
    const long long boundary = mixedFrames_;
    for (;;) {
        while (!immediate_.empty()) {
            std::function<void()> call = std::move(immediate_.front());
            immediate_.pop_front();
            call();
        }
        cv_.notify_all();
        if (closing_ || gameFrame_ >= boundary)
            break;
        cv_.wait(lock);
    }
    while (!pending_.empty() && (closing_ || pending_.front().frame <= boundary)) {
        std::function<void()> call = std::move(pending_.front().call);
        pending_.pop_front();
        call();
    }
    cv_.notify_all();
}

void SdlMixerBackend::closeCapture() {
    if (!capture_)
        return;
    if (std::fclose(capture_) != 0)
        logWarning("AudioEngine: the disk audio file %s may be incomplete", capturePath_.c_str());
    capture_ = nullptr;
}

void SdlMixerBackend::drainToGameClock() {
    std::unique_lock<std::mutex> lock(mutex_);
    // One buffer past the clock, so a call made at this moment is made before the device closes.
    gameFrame_ = std::max(gameFrame_, gameFrame()) + kBufferFrames;
    cv_.notify_all();
    // A long quiet stretch at the end can take the mixer a while to write; only a mixer that makes
    // no progress for two seconds of wall time counts as stuck.
    auto caughtUp = [this] { return mixedFrames_ >= gameFrame_ && pending_.empty(); };
    bool done = caughtUp();
    for (long long seen = -1; !done && mixedFrames_ != seen;) {
        seen = mixedFrames_;
        done = cv_.wait_for(lock, std::chrono::seconds(2), caughtUp);
    }
    if (!done) {
        logWarning("AudioEngine: the disk audio driver stopped following the game clock");
        stalled_ = true;
    }
    closing_ = true;
    cv_.notify_all();
}

const Mix_Chunk* SdlMixerBackend::loadedChunk(const std::string& path) const {
    auto it = chunks_.find(path);
    return it == chunks_.end() ? nullptr : it->second;
}

bool SdlMixerBackend::loadEffect(const std::string& path) {
    if (chunks_.count(path))
        return true;
    std::vector<unsigned char> bytes = FileUtils::get().getData(path);
    if (bytes.empty())
        return false;
    Mix_Chunk* chunk = nullptr;
    mixerNow([&] {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    });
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
    Mix_Chunk* chunk = it->second;
    chunks_.erase(it);
    if (paced_) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto s = started_.begin(); s != started_.end();)
            s = s->second.chunk == chunk ? started_.erase(s) : std::next(s);
    }
    onMixer([this, chunk] {
        // A chunk must not be freed while a channel still plays it.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == chunk && Mix_Playing(ch)) {
                Mix_HaltChannel(ch);
                if (channelOwner_[ch] != 0)
                    channelOf_.erase(channelOwner_[ch]);
                channelOwner_[ch] = 0;
            }
        Mix_FreeChunk(chunk);
    });
}

bool SdlMixerBackend::startOnChannel(int id, Mix_Chunk* chunk, bool loop, int volume) {
    Mix_VolumeChunk(chunk, volume);
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels)
        return false;
    if (channelOwner_[ch] != 0)
        channelOf_.erase(channelOwner_[ch]);
    channelOwner_[ch] = id;
    channelOf_[id] = ch;
    return true;
}

bool SdlMixerBackend::playEffect(int id, const std::string& path, bool loop, float volume) {
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return false;
    Mix_Chunk* chunk = it->second;
    const int v = static_cast<int>(std::lround(std::fmax(0.f, std::fmin(1.f, volume)) * MIX_MAX_VOLUME));
    if (!paced_)
        return startOnChannel(id, chunk, loop, v);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_[id] = {std::max(gameFrame_, gameFrame()), static_cast<long long>(chunk->alen / frameBytes_),
                        loop, chunk};
    }
    onMixer([this, id, chunk, loop, v] { startOnChannel(id, chunk, loop, v); });
    return true;
}

void SdlMixerBackend::stopEffect(int id) {
    if (paced_) {
        std::lock_guard<std::mutex> lock(mutex_);
        started_.erase(id);
    }
    onMixer([this, id] {
        auto it = channelOf_.find(id);
        if (it == channelOf_.end())
            return;
        if (channelOwner_[it->second] == id) {
            Mix_HaltChannel(it->second);
            channelOwner_[it->second] = 0;
        }
        channelOf_.erase(it);
    });
}

void SdlMixerBackend::stopAllEffects() {
    if (paced_) {
        std::lock_guard<std::mutex> lock(mutex_);
        started_.clear();
    }
    onMixer([this] {
        Mix_HaltChannel(-1);
        for (int& owner : channelOwner_) owner = 0;
        channelOf_.clear();
    });
}

bool SdlMixerBackend::isEffectPlaying(int id) const {
    if (paced_) {
        // In game time: started, not stopped, and still within its length (or looping).
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = started_.find(id);
        return it != started_.end() &&
               (it->second.loop || gameFrame() < it->second.frame + it->second.frames);
    }
    auto it = channelOf_.find(id);
    return it != channelOf_.end() && channelOwner_[it->second] == id && Mix_Playing(it->second);
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    auto bytes = std::make_shared<std::vector<unsigned char>>(FileUtils::get().getData(path));
    if (bytes->empty())
        return false;
    Mix_Music* music = nullptr;
    mixerNow([&] {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    });
    if (!music)
        return false;
    music_ = music;
    musicBytes_ = bytes;  // Mix_Music reads from these while it plays
    onMixer([music, loop] { Mix_PlayMusic(music, loop ? -1 : 1); });
    return true;
}

void SdlMixerBackend::stopMusic() {
    if (!music_)
        return;
    Mix_Music* music = music_;
    std::shared_ptr<std::vector<unsigned char>> bytes = std::move(musicBytes_);
    music_ = nullptr;
    musicBytes_.reset();
    // The bytes live until the mixer has let the music go.
    onMixer([music, bytes] {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    });
}

void SdlMixerBackend::pauseMusic() {
    onMixer([] { Mix_PauseMusic(); });
}
void SdlMixerBackend::resumeMusic() {
    onMixer([] { Mix_ResumeMusic(); });
}
void SdlMixerBackend::setMusicVolume(float volume) {
    const int v = static_cast<int>(std::lround(std::fmax(0.f, std::fmin(1.f, volume)) * MIX_MAX_VOLUME));
    onMixer([v] { Mix_VolumeMusic(v); });
}

}  // namespace eng
