#pragma once
// A short mono sound at 44.1 kHz, built from layers: enveloped tones and glides, FM bells, filtered
// noise sweeps, pitch-dropping thumps and rendered instrument parts, with a small room reverb,
// a soft limiter and a tail trim. Everything is plain arithmetic on floats and the noise comes
// from a seeded generator, so a design gives the same samples every run.

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Square, Triangle, Saw };

class Sound {
public:
    static constexpr int kRate = 44100;
    explicit Sound(double seconds);

    // A tone gliding from f0 to f1 Hz (exponentially), with a linear attack and an exponential
    // decay reaching about -60 dB at the end of the length.
    void tone(double start, double length, double f0, double f1, Wave wave, double volume,
              double attack = 0.005);
    // Two-operator FM: a carrier with a modulator at ratio x its frequency, the modulation index
    // falling from `index` to 0 over the length (bells, plucks, metallic pings).
    void fm(double start, double length, double freq, double ratio, double index, double volume,
            double attack = 0.002);
    // White noise through a band-pass sweeping from f0 to f1 Hz (resonance q, about 0.5..10).
    void noiseBand(double start, double length, double f0, double f1, double q, double volume, uint32_t seed,
                   double attack = 0.002);
    // A thump: a sine whose pitch falls from f0 to f1 Hz in the first `drop` seconds.
    void thump(double start, double length, double f0, double f1, double drop, double volume);
    // Mixes rendered samples in from `start`, scaled by `gain`.
    void mix(const std::vector<float>& other, double start, double gain);

    // A small room (four combs and two all-passes), `wet` of it mixed in; `decay` seconds to -60 dB.
    void reverb(double wet, double decay);
    // Removes anything below `hz` (a gentle 2-pole high-pass; keeps the speaker out of DC and rumble).
    void highPass(double hz);
    // Scales by `db` decibels.
    void gain(double db);
    // Keeps every sample at or below `ceiling` (linear) with a smooth gain: the gain each sample
    // needs, its minimum over 2 ms either side, averaged over 2 ms (a peak limiter with look-ahead
    // that adds no harmonics of its own, so the codec does not overshoot it).
    void limit(double ceiling);
    // Fades the last `seconds` out along a half cosine (a design's buffer end is never a cut).
    void fadeOut(double seconds);
    // Cuts the tail where the sound stays below `belowPeakDb` under its peak, with a short fade.
    void trimTail(double belowPeakDb);

    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

private:
    std::vector<float> samples_;
};

// Frequency of a MIDI key (69 = A4 = 440 Hz).
double midiHz(double key);

}  // namespace assetgen
