#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

bool NullAudioBackend::loadEffect(const std::string& path) {
    if (!FileUtils::get().isFileExist(path))
        return false;
    loaded_.insert(path);
    return true;
}

bool NullAudioBackend::playEffect(int id, const std::string& path, bool, float) {
    playing_[id] = path;
    return true;
}

bool NullAudioBackend::playMusic(const std::string& path, bool) {
    return FileUtils::get().isFileExist(path);
}

AudioEngine& AudioEngine::get() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_->stopAllEffects();
    backend_->stopMusic();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new backend has nothing cached; failures are re-evaluated too (a real decoder may
    // read what the null backend could not, and the other way round).
    loaded_.clear();
    failed_.clear();
    music_.clear();
    musicPaused_ = false;
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::reset() {
    setBackend(nullptr);
    history_.clear();
    nextId_ = 1;
    musicVolume_ = 1.0f;
}

bool AudioEngine::ensureLoaded(const std::string& path) {
    if (loaded_.count(path))
        return true;
    if (failed_.count(path))
        return false;
    if (path.empty() || !backend_->loadEffect(path)) {
        failed_.insert(path);
        logWarning("AudioEngine: sound \"%s\" is missing or unreadable; it stays silent", path.c_str());
        return false;
    }
    loaded_.insert(path);
    return true;
}

int AudioEngine::playEffect(const std::string& path, bool loop, float volume) {
    const int id = nextId_++;
    bool audible = ensureLoaded(path) && backend_->playEffect(id, path, loop, volume);
    // The history is for tests and traces; a long session keeps only the recent part of it.
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin(), history_.begin() + static_cast<long>(kHistoryLimit / 2));
    history_.push_back({id, path, loop, volume, audible});
    return id;
}

void AudioEngine::stopEffect(int id) {
    if (id >= 1)
        backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(int id) const {
    return id >= 1 && backend_->isEffectPlaying(id);
}

bool AudioEngine::preloadEffect(const std::string& path) {
    return ensureLoaded(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (!loaded_.erase(path))
        return;
    backend_->unloadEffect(path);
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    backend_->stopMusic();
    music_.clear();
    musicPaused_ = false;
    if (failed_.count(path))
        return;
    if (path.empty() || !backend_->playMusic(path, loop)) {
        failed_.insert(path);
        logWarning("AudioEngine: music \"%s\" is missing or unreadable; it stays silent", path.c_str());
        return;
    }
    music_ = path;
}

void AudioEngine::stopMusic() {
    backend_->stopMusic();
    music_.clear();
    musicPaused_ = false;
}

void AudioEngine::pauseMusic() {
    if (music_.empty())
        return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeMusic() {
    if (music_.empty())
        return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = volume < 0.f ? 0.f : volume > 1.f ? 1.f : volume;
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace eng
