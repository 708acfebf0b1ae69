/*
 * Plays effects and music through the engine's audio player, subject to two switches that are read
 * from the store at construction and written back on each change. The lazily created instance also
 * remembers the last one-shot start, which lets playEffect merge repeats within a frame, and the
 * time and next index of the explosion streak. playExplodeEffect goes through playEffect, so the
 * sound switch and the merging apply to it too.
 */
#include "ui/widgets/Audio.h"

#include <cstdio>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace {
Audio* g_instance = nullptr;
constexpr int kExplodeSounds = 5;
constexpr int kStreakSeconds = 10;
}  // namespace

Audio* Audio::getInstance() {
    if (!g_instance)
        g_instance = new Audio();
    return g_instance;
}

void Audio::purgeInstance() {
    // Pointers obtained earlier dangle after this; the next getInstance builds a new object that
    // rereads the switches and starts without a streak.
    delete g_instance;
    g_instance = nullptr;
}

Audio::Audio() {
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    musicCanPlay = store.getBoolForKey("music", true);
    soundCanPlay = store.getBoolForKey("sound", true);
}

void Audio::setMusicCanPlay(bool on) {
    musicCanPlay = on;
    eng::AudioEngine& engine = eng::AudioEngine::get();
    if (!on) {
        engine.pauseMusic();
    } else if (musicStarted) {
        engine.resumeMusic();
    } else {
        // Nothing to resume yet: only remember that music may now start.
        musicStarted = true;
    }
    eng::KeyValueStore::get().setBoolForKey("music", on);
}

void Audio::setSoundCanPlay(bool on) {
    soundCanPlay = on;
    eng::KeyValueStore::get().setBoolForKey("sound", on);
}

int Audio::playEffect(const std::string& path, bool loop) {
    if (!soundCanPlay)
        return -1;
    // A tap often asks for its click twice in one frame (the button's own and its handler's); two
    // copies started together are one sound played louder, so the second start is the first one.
    const unsigned long frame = eng::Director::getInstance()->getFrameCount();
    // A remembered handle below 1 never matches, so a repeat in that frame asks the engine again.
    if (!loop && lastEffectHandle >= 1 && frame == lastEffectFrame && path == lastEffectPath)
        return lastEffectHandle;
    eng::logTrace("Audio::playEffect:%s >>", path.c_str());
    int id = eng::AudioEngine::get().playEffect(path, loop, 1.0f);
    eng::logTrace("Audio::playEffect:%s, id = %d <<", path.c_str(), id);
    if (!loop) {
        lastEffectFrame = frame;
        lastEffectPath = path;
        lastEffectHandle = id;
    }
    return id;
}

void Audio::stopEffect(int handle) {
    if (handle >= 1 && soundCanPlay)
        eng::AudioEngine::get().stopEffect(handle);
}

void Audio::stopAllEffects() {
    eng::AudioEngine::get().stopAllEffects();
}

void Audio::preloadEffect(const std::string& path) {
    if (soundCanPlay)
        eng::AudioEngine::get().preloadEffect(path);
}

void Audio::playMusic(const std::string& path, bool loop) {
    if (!musicCanPlay)
        return;
    musicStarted = true;
    eng::AudioEngine& engine = eng::AudioEngine::get();
    engine.stopMusic();
    engine.playMusic(path, loop);
}

void Audio::pauseBackgroundMusic() {
    eng::AudioEngine::get().pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    // The player's switch outranks the caller: a resume request is ignored while music is off.
    if (musicCanPlay)
        eng::AudioEngine::get().resumeMusic();
}

void Audio::playExplodeEffect() {
    std::tm t = eng::WallClock::localTime();
    const int now = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    int n = 0;
    // After midnight the difference is negative, which counts as "soon": the streak goes on.
    if (now - explodeTime < kStreakSeconds) {
        // explodeIndex is the sound due next; after sound 4 it is 5, which is clamped back to 4.
        // With clears at 100, 105 and 120 s the sounds are 0, 1 and 0, since 120 - 105 = 15 is not
        // under 10.
        n = explodeIndex < 0 ? 0 : explodeIndex > kExplodeSounds - 1 ? kExplodeSounds - 1 : explodeIndex;
    }
    explodeIndex = n;
    explodeTime = now;
    char path[64];
    std::snprintf(path, sizeof path, "audio/blockExplode%d.mp3", n);
    playEffect(path, false);
    explodeIndex += 1;
}
