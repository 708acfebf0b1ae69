/*
 * Builds a mono sound in a buffer whose length is set at construction. The layer methods add onto
 * what is there, so they overlap freely, and whatever runs past the end is dropped. The remaining
 * methods rework the whole buffer in place, so their order matters: gain or reverb after limit can
 * lift peaks over the ceiling again. trimTail alone changes the length, and layers added after it
 * have less room.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Rises linearly to 1, then decays; exp(-6.9) is about 0.001, or -60 dB, at t = length. The floor
// of 1e-3 avoids dividing by zero when the attack fills the length, and an attack of 0 skips the
// first branch and its division.
double envelope(double t, double length, double attack) {
    if (t < attack)
        return t / attack;
    return std::exp(-6.9 * (t - attack) / std::max(1e-3, length - attack));
}

double waveAt(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Square:
            return p < 0.5 ? 0.6 : -0.6;
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5) - 1;
        case Wave::Saw:
            return (2 * p - 1) * 0.6;
    }
    return 0;
}

// A state-variable filter (Chamberlin), stepped once per sample.
struct Svf {
    double low = 0, band = 0;
    // The order counts: low moves with the previous band value, and high then uses the new low.
    // State carries over between calls, so each noise layer needs its own filter.
    double step(double x, double f, double q) {
        low += f * band;
        double high = x - low - band / q;
        band += f * high;
        return band;
    }
};
}  // namespace

// Twelve keys double the frequency: 81 gives 880 Hz and 57 gives 220. Fractional keys work too.
double midiHz(double key) {
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

Sound::Sound(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.f) {}

void Sound::tone(double start, double length, double f0, double f1, Wave wave, double volume, double attack) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Equal times give equal ratios: from 400 to 100 Hz the midpoint is 200. Both ends must be
        // above zero.
        double f = f0 * std::pow(f1 / f0, t / length);
        // Phase is summed sample by sample, so the wave stays continuous while the frequency
        // changes.
        phase += f / kRate;
        samples_[s0 + i] += static_cast<float>(volume * envelope(t, length, attack) * waveAt(wave, phase));
    }
}

void Sound::fm(double start, double length, double freq, double ratio, double index, double volume,
               double attack) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
    double pc = 0, pm = 0;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        pc += freq / kRate;
        pm += freq * ratio / kRate;
        // The index fades faster than the volume at first, so the tone starts bright and mellows;
        // exp(-4) leaves about 2% of it at the end.
        double idx = index * std::exp(-4.0 * t / length);
        double v = std::sin(2 * kPi * pc + idx * std::sin(2 * kPi * pm));
        samples_[s0 + i] += static_cast<float>(volume * envelope(t, length, attack) * v);
    }
}

void Sound::noiseBand(double start, double length, double f0, double f1, double q, double volume,
                      uint32_t seed, double attack) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
    // The added 1 keeps seed 0 from starting at state 0. Unsigned arithmetic wraps, so a seed
    // repeats its noise exactly.
    uint32_t state = seed * 2654435761u + 1u;
    Svf svf;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, as the low bits of such a generator are the least random;
        // dividing by 2^23 and subtracting 1 gives -1 up to just below 1.
        double white = (state >> 8) / 8388608.0 - 1.0;
        double t = static_cast<double>(i) / kRate;
        double fc = f0 * std::pow(f1 / f0, t / length);
        // This filter becomes unstable as f grows, so the centre is capped at 44100 / 7 = 6300 Hz,
        // where f is about 0.87. Sweeps above that stay at the cap.
        double f = 2.0 * std::sin(kPi * std::min(fc, kRate / 7.0) / kRate);
        double v = svf.step(white, f, q);
        samples_[s0 + i] += static_cast<float>(volume * envelope(t, length, attack) * v);
    }
}

void Sound::thump(double start, double length, double f0, double f1, double drop, double volume) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The gap to f1 shrinks to about 37% after drop seconds: from 150 to 50 Hz with drop 0.1,
        // the pitch at 0.1 s is about 87 Hz.
        double f = f1 + (f0 - f1) * std::exp(-t / std::max(1e-3, drop));
        phase += f / kRate;
        samples_[s0 + i] +=
            static_cast<float>(volume * envelope(t, length, 0.001) * std::sin(2 * kPi * phase));
    }
}

void Sound::mix(const std::vector<float>& other, double start, double gain) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < other.size() && s0 + i < samples_.size(); ++i)
        samples_[s0 + i] += static_cast<float>(gain * other[i]);
}

void Sound::reverb(double wet, double decay) {
    // Comb delays (in samples at 44.1 kHz) chosen mutually prime; feedback from the decay time.
    const int combs[4] = {1116, 1188, 1277, 1356};
    const int passes[2] = {556, 341};
    std::vector<double> out(samples_.size(), 0.0);
    for (int d : combs) {
        // Gain per trip round the delay, chosen so the trips in decay seconds multiply to 0.001.
        // With d = 1116 and decay 1 s there are about 39.5 trips at about 0.84 each.
        const double g = std::pow(10.0, -3.0 * d / (decay * kRate));
        std::vector<double> buf(d, 0.0);
        double damp = 0;
        for (size_t i = 0; i < samples_.size(); ++i) {
            // A ring buffer: the slot holds what was written d samples ago, so it must be read
            // before it is overwritten.
            double y = buf[i % d];
            damp = 0.7 * y + 0.3 * damp;  // high frequencies die sooner
            buf[i % d] = samples_[i] + g * damp;
            out[i] += y * 0.25;
        }
    }
    // All-pass stages run in place one after the other, smearing the echoes in time without
    // changing the level of any frequency.
    for (int d : passes) {
        std::vector<double> buf(d, 0.0);
        for (size_t i = 0; i < out.size(); ++i) {
            double b = buf[i % d];
            double y = -0.5 * out[i] + b;
            buf[i % d] = out[i] + 0.5 * y;
            out[i] = y;
        }
    }
    // The dry part falls by only half of wet: 0.3 gives 0.85 dry plus 0.3 reverb. The buffer does
    // not grow, so the tail needs room left at the end.
    for (size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = static_cast<float>((1.0 - wet * 0.5) * samples_[i] + wet * out[i]);
}

void Sound::highPass(double hz) {
    // A Butterworth section, 3 dB down at hz, which must stay below half the sample rate for the
    // tangent to make sense.
    const double k = std::tan(kPi * hz / kRate), q = 0.7071;
    const double a0 = 1 + k / q + k * k;
    const double b0 = 1 / a0, b1 = -2 / a0, b2 = 1 / a0, a1 = 2 * (k * k - 1) / a0,
                 a2 = (1 - k / q + k * k) / a0;
    double z1 = 0, z2 = 0;
    for (float& s : samples_) {
        double x = s, y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        s = static_cast<float>(y);
    }
}

// -20 dB multiplies by 0.1, +6 dB by about 2, and 0 leaves the samples as they are.
void Sound::gain(double db) {
    const double g = std::pow(10.0, db / 20.0);
    for (float& s : samples_) s = static_cast<float>(s * g);
}

void Sound::limit(double ceiling) {
    const size_t n = samples_.size(), w = static_cast<size_t>(0.002 * kRate);
    if (n == 0)
        return;
    std::vector<double> need(n), low(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = std::fabs(samples_[i]);
        // A sample at 1.0 under a ceiling of 0.8 needs a gain of 0.8; quieter ones need none.
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // The minimum over [i - w, i + w], with a queue of candidate indices (increasing needs).
    std::deque<size_t> q;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        // Looks w = 88 samples ahead. An index whose need is no lower than the newcomer's can't be
        // the minimum again and is dropped; each index enters once, so the work stays linear.
        for (; next < n && next <= i + w; ++next) {
            while (!q.empty() && need[q.back()] >= need[next]) q.pop_back();
            q.push_back(next);
        }
        while (q.front() + w < i) q.pop_front();
        low[i] = need[q.front()];
    }
    // Every minimum in the half window covers sample i, so the average never exceeds its need.
    const size_t h = w / 2;
    // Running totals make each average one subtraction, whatever the window width.
    std::vector<double> sum(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + low[i];
    for (size_t i = 0; i < n; ++i) {
        // The window is cut short at both ends of the sound, so the divisor is the real number of
        // samples in it.
        const size_t from = i > h ? i - h : 0, to = std::min(n, i + h + 1);
        const double average = (sum[to] - sum[from]) / static_cast<double>(to - from);
        samples_[i] =
            static_cast<float>(samples_[i] * std::min(average, need[i]));  // rounding never lifts it
    }
}

void Sound::fadeOut(double seconds) {
    const size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const size_t k = samples_.size() - n + i;
        // With n = 4 the factors are 1, 0.85, 0.5 and 0.15. A fade longer than the sound covers
        // all of it.
        samples_[k] =
            static_cast<float>(samples_[k] * 0.5 * (1.0 + std::cos(kPi * static_cast<double>(i) / n)));
    }
}

void Sound::trimTail(double belowPeakDb) {
    double peak = 0;
    for (float s : samples_) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    // Pure silence has no level to compare with, so it keeps its length.
    if (peak <= 0)
        return;
    // With a peak of 0.5 and 60 dB the threshold is 0.0005.
    const double floor = peak * std::pow(10.0, -belowPeakDb / 20.0);
    size_t last = 0;
    for (size_t i = 0; i < samples_.size(); ++i)
        if (std::fabs(samples_[i]) > floor)
            last = i;
    const size_t fade = static_cast<size_t>(0.012 * kRate);
    // Keeps 12 ms, 529 samples, from the last loud one for the fade; the minimum stops the resize
    // from lengthening the sound.
    samples_.resize(std::min(samples_.size(), last + fade));
    for (size_t i = 0; i < samples_.size() && i < fade; ++i) {
        size_t k = samples_.size() - 1 - i;
        // Runs backwards from the end, so the very last sample becomes exactly 0.
        samples_[k] = static_cast<float>(samples_[k] * (static_cast<double>(i) / fade));
    }
}

}  // namespace assetgen
