// Particle descriptions: parse; a malformed file must be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ParticleCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    eng::ParticleConfig config;
    std::string error;
    eng::ParticleCache::parse(bytes, config, error);
    return 0;
}
