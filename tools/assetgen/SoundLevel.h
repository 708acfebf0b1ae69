#pragma once
// Level figures of a mono sound: integrated loudness after ITU-R BS.1770 (K-weighting, 400 ms
// blocks on a 100 ms step, the absolute gate at -70 LUFS and the relative gate 10 LU below) and
// the sample peak. A sound shorter than one block is measured in one 400 ms window, as if silence
// followed it (a short click counts as the burst of energy it is within the ear's window).

#include <cstdint>
#include <vector>

namespace assetgen {

// LUFS of a mono signal (-1..1); -70 or below means silence.
double integratedLoudness(const std::vector<float>& samples, int rate);
double integratedLoudness(const std::vector<int16_t>& samples, int rate);
// dBFS of the largest magnitude (-inf as -200 for silence).
double peakDb(const std::vector<float>& samples);
double peakDb(const std::vector<int16_t>& samples);

}  // namespace assetgen
