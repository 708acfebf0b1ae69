/*
 * Measures how loud a mono signal sounds and how high its peak reaches. Both loudness overloads
 * convert to doubles and share one path: two filters in series, squared output, mean energy per
 * overlapping block, then two gates that drop quiet blocks. Peaks are read from the raw samples
 * without any filtering.
 */
#include "SoundLevel.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Second-order filter with its leading feedback coefficient normalised to 1. z1 and z2 carry
// history between samples, so each measurement needs a fresh instance.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double step(double x) {
        double y = b0 * x + z1;
        // z1 is updated before z2 because it needs the z2 left by the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf near 1.7 kHz and a high pass near 38 Hz) at any rate.
void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
    const double pi = 3.14159265358979323846;
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        // The tangent compensates for the bilinear transform's frequency warping, which keeps the
        // corner in place whatever the rate.
        const double k = std::tan(pi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // These coefficients sum to zero, so a constant offset adds no energy once the filter has
        // settled.
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

double loudnessOf(const std::vector<double>& x, int rate) {
    Biquad shelf{}, hp{};
    kWeighting(rate, shelf, hp);
    // At 44100 Hz a block is 17640 samples and a hop 4410, so one second gives 7 blocks, starting
    // at 0 up to 26460.
    const size_t block = static_cast<size_t>(rate * 0.4), hop = static_cast<size_t>(rate * 0.1);
    std::vector<double> sq(std::max(x.size(), block), 0.0);
    for (size_t i = 0; i < sq.size(); ++i) {
        double v = hp.step(shelf.step(i < x.size() ? x[i] : 0.0));
        sq[i] = v * v;
    }
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= sq.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += sq[i];
        blocks.push_back(sum / block);
    }
    // The floor keeps log10 away from zero; digital silence comes out near -200, well under the
    // absolute gate.
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); };
    double sum = 0;
    size_t n = 0;
    for (double b : blocks)
        if (lufs(b) > -70.0) {
            sum += b;
            ++n;
        }
    if (n == 0)
        return -70.0;
    // The gate follows from the mean energy, not from averaged decibels. With half the blocks at
    // -20 and half at -40, the mean is about -23, the gate about -33, and the quiet half drops
    // out, leaving -20.
    const double relative = lufs(sum / n) - 10.0;
    sum = 0;
    n = 0;
    for (double b : blocks)
        if (lufs(b) > -70.0 && lufs(b) > relative) {
            sum += b;
            ++n;
        }
    return n == 0 ? -70.0 : lufs(sum / n);
}

}  // namespace

double integratedLoudness(const std::vector<float>& samples, int rate) {
    return loudnessOf(std::vector<double>(samples.begin(), samples.end()), rate);
}

double integratedLoudness(const std::vector<int16_t>& samples, int rate) {
    std::vector<double> x(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) x[i] = samples[i] / 32768.0;
    return loudnessOf(x, rate);
}

double peakDb(const std::vector<float>& samples) {
    double m = 0;
    for (float v : samples) m = std::max(m, static_cast<double>(std::fabs(v)));
    return m > 0 ? 20.0 * std::log10(m) : -200.0;
}

double peakDb(const std::vector<int16_t>& samples) {
    int m = 0;
    // Widening to int first lets -32768 be negated without overflow; it then reads as exactly 0
    // dB.
    for (int16_t v : samples) m = std::max(m, std::abs(static_cast<int>(v)));
    return m > 0 ? 20.0 * std::log10(m / 32768.0) : -200.0;
}

}  // namespace assetgen
