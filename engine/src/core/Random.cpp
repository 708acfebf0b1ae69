#include "engine/Random.h"

namespace eng {

Random& Random::get() {
    static Random instance;
    return instance;
}

Random& Random::effects() {
    static Random instance;
    return instance;
}

Random::Random() {
    // Not through seed(): that looks up the streams, which may be the one being built here.
    seed_ = std::random_device{}();
    gen_.seed(seed_);
}

void Random::seed(uint32_t s) {
    seed_ = s;
    gen_.seed(s);
    // Seeding the game's stream seeds the decoration stream from it too, so a seeded run repeats
    // its effects as well; the decoration stream's own seed never touches the game's.
    if (this == &get())
        effects().seed(s ^ 0x9E3779B9u);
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
