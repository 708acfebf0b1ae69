#include "Sound.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

double note(double semitones) {
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

Sound::Sound(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.0) {}

namespace {
double envelope(double t, double length, double attack) {
    if (t < attack)
        return t / attack;
    // Reaches about -60 dB at the end of the length.
    return std::exp(-6.9 * (t - attack) / std::max(1e-3, length - attack));
}

double waveAt(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * M_PI * p);
        case Wave::Square:
            return p < 0.5 ? 0.6 : -0.6;
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5) - 1;
        case Wave::Saw:
            return (2 * p - 1) * 0.6;
    }
    return 0;
}
}  // namespace

void Sound::tone(double start, double length, double f0, double f1, Wave wave, double volume, double attack) {
    size_t s0 = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 + (f1 - f0) * (t / length);
        phase += f / kRate;
        samples_[s0 + i] += volume * envelope(t, length, attack) * waveAt(wave, phase);
    }
}

void Sound::noise(double start, double length, double volume, double cutoff, uint32_t seed) {
    size_t s0 = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    double lp = 0;
    uint32_t state = seed;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        double white = (state >> 8) / 8388608.0 - 1.0;
        lp += cutoff * (white - lp);
        double t = static_cast<double>(i) / kRate;
        samples_[s0 + i] += volume * envelope(t, length, 0.002) * lp;
    }
}

void Sound::bell(double start, double length, double freq, double volume) {
    tone(start, length, freq, freq, Wave::Sine, volume, 0.002);
    tone(start, length * 0.6, freq * 2.76, freq * 2.76, Wave::Sine, volume * 0.25, 0.002);
    tone(start, length * 0.35, freq * 5.4, freq * 5.4, Wave::Sine, volume * 0.1, 0.002);
}

void Sound::normalize(double peak) {
    double m = 0;
    for (double v : samples_) m = std::max(m, std::fabs(v));
    if (m <= 0)
        return;
    const size_t fade = std::min(samples_.size(), static_cast<size_t>(0.01 * kRate));
    for (size_t i = 0; i < samples_.size(); ++i) {
        samples_[i] *= peak / m;
        size_t left = samples_.size() - i;
        if (left <= fade)
            samples_[i] *= static_cast<double>(left) / fade;
    }
}

std::vector<unsigned char> Sound::toWav() const {
    std::vector<unsigned char> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (double v : samples_) {
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

}  // namespace assetgen
