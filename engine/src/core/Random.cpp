#include "engine/Random.h"

namespace eng {

Random& Random::get() {
    static Random instance;
    return instance;
}

Random::Random() {
    seed(std::random_device{}());
}

void Random::seed(uint32_t s) {
    seed_ = s;
    gen_.seed(s);
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // Our own mapping (not std::uniform_int_distribution) so sequences are the same on every
    // standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t v;
    do {
        v = gen_();
    } while (v >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float Random::nextReal() {
    return static_cast<float>(gen_() >> 8) / 16777216.f;
}

}  // namespace eng
