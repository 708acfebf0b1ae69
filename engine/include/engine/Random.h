#pragma once
// The one source of randomness for game code, seedable so runs and tests repeat exactly.

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static Random& get();
    // A second stream for decoration (particles and other effects), so how many effects a frame
    // shows never changes the pieces a seeded game deals. Seeding `get()` seeds this one too.
    static Random& effects();
    void seed(uint32_t s);
    uint32_t getSeed() const { return seed_; }
    // Uniform integer in [lo, hi] (inclusive); lo when hi < lo.
    int nextInt(int lo, int hi);
    // Uniform real in [0, 1).
    float nextReal();

private:
    Random();
    std::mt19937 gen_;
    uint32_t seed_ = 0;
};

}  // namespace eng
