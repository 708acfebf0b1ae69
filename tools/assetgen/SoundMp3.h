#pragma once
// MP3 for the pack's sounds: LAME encodes (constant bit rate with the LAME info frame, which
// carries the encoder delay and padding so players trim them), mpg123 decodes the result back so
// the figures in the sound manifest are those of what ships.

#include <cstdint>
#include <vector>

namespace assetgen {

struct Mp3Settings {
    int rate = 44100;  // samples a second, mono
    int kbps = 96;     // constant bit rate
    int quality = 2;   // LAME's algorithm quality, 0 (best) .. 9
};

// Encodes mono samples (-1..1); empty on failure (with a line on stderr).
std::vector<unsigned char> encodeMp3(const std::vector<float>& samples, const Mp3Settings& settings);

// Decodes an MP3 to mono 16-bit samples at `rate` (gapless: the encoder delay and padding that the
// info frame names are removed). False when the bytes do not decode.
bool decodeMp3(const std::vector<unsigned char>& bytes, int rate, std::vector<int16_t>& out);

}  // namespace assetgen
