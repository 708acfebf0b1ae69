#pragma once
// Particle descriptions by path ("particle/*.plist", a JSON document described in
// docs/FORMATS.md, section "Particles"), parsed once and shared.

#include <map>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"

namespace eng {

class ParticleCache {
public:
    static ParticleCache& get();
    // The description of the file, loaded on first use; null with a log line (path and place of
    // the fault) when missing or malformed.
    const ParticleConfig* getConfig(const std::string& path);
    // Parses without caching; false with `error` set on a fault.
    static bool parse(const std::vector<unsigned char>& bytes, ParticleConfig& out, std::string& error);
    void removeAll() { configs_.clear(); }

private:
    std::map<std::string, ParticleConfig> configs_;
};

}  // namespace eng
