#pragma once
// Sound effects and background music. Effects are handed out as ids (>= 1, not reused until a
// reset); music is one stream at a time. The sound itself comes from a backend: the null
// backend (tests, --headless) plays nothing but keeps track of what would be playing, the
// SDL_mixer backend (engine_sdl: engine/sdl/SdlAudio.h) plays on the desktop. A sound that is
// missing or cannot be decoded stays silent and is reported once per path.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Makes the effect ready to play; false when it cannot be read or decoded.
    virtual bool loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Starts a loaded effect under the engine's id; false when no channel could take it.
    virtual bool playEffect(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(int id) const = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

// Plays nothing. Effects count as playing until stopped (looping or not), so tests can check
// what the game started and stopped; a sound file must still exist to "load".
class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override { loaded_.erase(path); }
    bool playEffect(int id, const std::string& path, bool loop, float volume) override;
    void stopEffect(int id) override { playing_.erase(id); }
    void stopAllEffects() override { playing_.clear(); }
    bool isEffectPlaying(int id) const override { return playing_.count(id) != 0; }
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    bool isLoaded(const std::string& path) const { return loaded_.count(path) != 0; }

private:
    std::set<std::string> loaded_;
    std::map<int, std::string> playing_;
};

class AudioEngine {
public:
    static AudioEngine& get();

    // Replaces the backend, stopping everything first; null selects the null backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    const char* backendName() const { return backend_->name(); }
    // Stops all sound, goes back to the null backend, forgets history and failed paths and starts
    // the ids at 1 again (tests).
    void reset();

    // Returns the new effect's id (>= 1). A sound that cannot be loaded gets an id too but stays silent.
    int playEffect(const std::string& path, bool loop = false, float volume = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    bool isEffectPlaying(int id) const;
    bool preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    void playMusic(const std::string& path, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }
    bool isMusicPlaying() const { return !music_.empty() && !musicPaused_; }
    bool isMusicPaused() const { return musicPaused_; }

    // What the game asked for since the last reset, oldest first (for tests and the event trace);
    // past kHistoryLimit entries the older half is dropped, so a long session does not grow it.
    static constexpr size_t kHistoryLimit = 1024;
    struct EffectStart {
        int id;
        std::string path;
        bool loop;
        float volume;
        bool audible;  // false when the sound could not be loaded
    };
    const std::vector<EffectStart>& effectHistory() const { return history_; }
    int lastEffectId() const { return nextId_ - 1; }

private:
    AudioEngine();
    // Loads through the backend once per path; a failure is logged once and remembered.
    bool ensureLoaded(const std::string& path);

    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> loaded_;
    std::set<std::string> failed_;
    std::vector<EffectStart> history_;
    int nextId_ = 1;
    std::string music_;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace eng
