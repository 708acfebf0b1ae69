#pragma once
// The sound part of `--validate-assets`: every "audio/*.mp3" of the pack must be MPEG audio
// frames from start to end (after an optional ID3v2 tag, before an optional ID3v1 tag), not a
// WAVE or anything else under an MP3 name, and must decode through SDL_mixer (on its dummy
// driver, so no device is needed) where the app has its SDL part.

#include <string>
#include <vector>

struct Mp3Scan {
    int frames = 0;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;  // frames x samples per frame / rate (the encoder's delay and padding included)
    std::string error;   // why the bytes are not an MP3
};

// Walks the frames of an MP3; false (with `error`) at the first byte that is not a frame.
bool scanMp3(const std::vector<unsigned char>& bytes, Mp3Scan& out);

// Checks every sound of the pack (the folder is already the FileUtils asset root); appends one
// fault line per bad sound and returns how many sounds were checked.
int checkSounds(const std::string& assetRoot, std::vector<std::string>& faults);
