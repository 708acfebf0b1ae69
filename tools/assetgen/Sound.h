#pragma once
// A short mono sound built from enveloped tones and noise, written as 16-bit PCM RIFF WAVE.

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Square, Triangle, Saw };

class Sound {
public:
    static constexpr int kRate = 22050;
    explicit Sound(double seconds);

    // A tone gliding from f0 to f1 Hz, with a linear attack and an exponential decay to silence.
    void tone(double start, double length, double f0, double f1, Wave wave, double volume,
              double attack = 0.005);
    // Filtered white noise (one-pole low-pass; cutoff 0..1), enveloped like a tone.
    void noise(double start, double length, double volume, double cutoff, uint32_t seed);
    // A bell: a sine with two soft inharmonic partials.
    void bell(double start, double length, double freq, double volume);

    // Scales the peak to `peak` (0..1) and fades the last milliseconds so nothing clicks.
    void normalize(double peak);
    std::vector<unsigned char> toWav() const;
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

private:
    std::vector<double> samples_;
};

// Frequency of a note `semitones` above A4 (440 Hz).
double note(double semitones);

}  // namespace assetgen
