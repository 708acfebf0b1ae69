#pragma once
// Every sound of the game, designed here, levelled, encoded to MP3 and written into the pack under
// its "audio/*.mp3" path, with the sound manifest "audio/sounds.txt" beside them.

#include <string>
#include <vector>

#include "SoundFontSynth.h"

namespace assetgen {

class Pack;

// One line of the manifest: the figures of the decoded MP3 as it ships.
struct SoundFigures {
    std::string path;
    double lengthMs = 0;  // decoded length (the encoder's delay and padding removed)
    double peakDb = 0;    // sample peak, dBFS
    double loudness = 0;  // integrated loudness, LUFS (mono)
    double target = 0;    // the level it was designed for
    size_t bytes = 0;
};

// Writes the sounds and the manifest; returns their figures (the manifest's lines).
std::vector<SoundFigures> makeSounds(Pack& pack, const std::string& soundFont = FontSynth::kDefaultSoundFont);

}  // namespace assetgen
