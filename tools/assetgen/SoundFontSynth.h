#pragma once
// Instrument notes rendered through FluidSynth with a General MIDI SoundFont (Debian's TimGM6mb):
// the marimbas, bells, brass and drums the sound designs layer over their synthesised parts.
// FluidSynth's own reverb, chorus and dither are off and the output is float, so a render is the
// same bytes every run. Without the SoundFont the designs keep only their synthesised layers
// (logged once).

#include <string>
#include <vector>

namespace assetgen {

// General MIDI programs and drum keys the designs use (programs are 0-based).
namespace gm {
constexpr int kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10, kVibraphone = 11, kMarimba = 12,
              kXylophone = 13, kTubularBells = 14, kHarp = 46, kTimpani = 47, kOrchestraHit = 55,
              kTrumpet = 56, kTrombone = 57, kBrassSection = 61, kPizzicato = 45;
constexpr int kDrums = 9;  // the channel that plays the drum kit
constexpr int kKick = 36, kSnare = 38, kClap = 39, kCrash = 49, kSplash = 55, kHiWoodBlock = 76,
              kLowWoodBlock = 77, kTriangle = 81, kTambourine = 54, kChineseCymbal = 52;
}  // namespace gm

struct Note {
    double time;    // seconds from the start
    double length;  // seconds until the key is let go
    int channel;    // 0..15; 9 plays drums
    int key;        // MIDI key (60 = middle C)
    int velocity;   // 1..127
};

struct PitchBend {
    double time;
    int channel;
    int value;  // 0..16383, 8192 is none (the default range is two semitones)
};

class FontSynth {
public:
    static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    FontSynth(const std::string& soundFont, int rate);
    ~FontSynth();
    FontSynth(const FontSynth&) = delete;
    FontSynth& operator=(const FontSynth&) = delete;
    bool ok() const { return sfont_ >= 0; }

    // Renders `seconds` of mono audio: programs[i] is channel i's instrument (channels past the
    // list keep piano; the drum channel ignores it). Silence when the SoundFont is missing.
    std::vector<float> render(const std::vector<int>& programs, const std::vector<Note>& notes,
                              double seconds, const std::vector<PitchBend>& bends = {});

private:
    int rate_;
    void* settings_ = nullptr;  // fluid_settings_t
    void* synth_ = nullptr;     // fluid_synth_t
    int sfont_ = -1;
};

}  // namespace assetgen
