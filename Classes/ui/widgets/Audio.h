#pragma once
// The game's one gate to sound: every effect goes through it, it keeps the player's music and
// sound switches across launches (store keys "music" and "sound"), and it picks the climbing
// explosion sound of line clears.

#include <string>

class Audio {
public:
    static Audio* getInstance();
    static void purgeInstance();

    bool getMusicCanPlay() const { return musicCanPlay; }
    bool getSoundCanPlay() const { return soundCanPlay; }
    void setMusicCanPlay(bool on);
    void setSoundCanPlay(bool on);

    // -1 while sound effects are off; otherwise the player's handle (>= 1). The same effect asked
    // again in the same frame is not started twice: the first start's handle is returned.
    int playEffect(const std::string& path, bool loop = false);
    void stopEffect(int handle);
    void stopAllEffects();
    void preloadEffect(const std::string& path);

    void playMusic(const std::string& path, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // Clears less than 10 s apart climb through "audio/blockExplode0.mp3".."4.mp3" and stay at 4.
    void playExplodeEffect();

    // For tests: the streak state.
    int getExplodeTime() const { return explodeTime; }
    int getExplodeIndex() const { return explodeIndex; }
    bool getMusicStarted() const { return musicStarted; }

private:
    Audio();

    bool musicCanPlay = true;
    bool musicStarted = false;
    bool soundCanPlay = true;
    int explodeTime = 0;
    int explodeIndex = 0;
    unsigned long lastEffectFrame = 0;
    std::string lastEffectPath;
    int lastEffectHandle = -1;
};
