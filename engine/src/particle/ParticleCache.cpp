/*
 * Reads particle settings from JSON and keeps the good ones by path, so later requests skip the
 * file. getConfig looks in the map first and otherwise parses into a local config, which is stored
 * only if parse accepts it. parse reads the fields through one json::Reader and then runs the
 * range checks, which stand back once a fault is recorded.
 */
#include "engine/ParticleCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "layout/JsonRead.h"

namespace eng {

ParticleCache& ParticleCache::get() {
    static ParticleCache cache;
    return cache;
}

namespace {
void readColor(json::Reader& r, const rapidjson::Value& doc, const char* key, ParticleColor& out) {
    // Starts from the present colour, so components that vec does not write are put back
    // unchanged.
    float v[4] = {out.r, out.g, out.b, out.a};
    r.vec(doc, key, v, 4, "");
    // The same range holds for the variance colours, so a variance cannot be negative.
    for (float c : v)
        if (c < 0.f || c > 1.f)
            r.fail("", std::string("\"") + key + "\" has a component outside 0..1");
    out = ParticleColor{v[0], v[1], v[2], v[3]};
}

void readVec(json::Reader& r, const rapidjson::Value& doc, const char* key, Vec2& out) {
    float v[2] = {out.x, out.y};
    r.vec(doc, key, v, 2, "");
    out = Vec2(v[0], v[1]);
}
}  // namespace

// Writes into c as it goes, so after a failure c may be half filled and should be thrown away, as
// getConfig does.
bool ParticleCache::parse(const std::vector<unsigned char>& bytes, ParticleConfig& c, std::string& error) {
    rapidjson::Document doc;
    if (!json::parse(bytes, doc, error))
        return false;
    json::Reader r;
    int version = 0;
    r.integer(doc, "version", version, "");
    if (!r.failed() && version != 1)
        r.fail("", "unsupported version " + std::to_string(version));
    // A wrong version does not stop the reads; the failed() test near the end settles the result
    // for all of them.
    r.integer(doc, "maxParticles", c.maxParticles, "");
    r.num(doc, "duration", c.duration, "");
    r.num(doc, "emissionRate", c.emissionRate, "");
    r.num(doc, "life", c.life, "");
    r.num(doc, "lifeVar", c.lifeVar, "");
    r.num(doc, "angle", c.angle, "");
    r.num(doc, "angleVar", c.angleVar, "");
    r.num(doc, "speed", c.speed, "");
    r.num(doc, "speedVar", c.speedVar, "");
    readVec(r, doc, "gravity", c.gravity);
    r.num(doc, "radialAccel", c.radialAccel, "");
    r.num(doc, "radialAccelVar", c.radialAccelVar, "");
    r.num(doc, "tangentialAccel", c.tangentialAccel, "");
    r.num(doc, "tangentialAccelVar", c.tangentialAccelVar, "");
    readVec(r, doc, "posVar", c.posVar);
    r.num(doc, "startSize", c.startSize, "");
    r.num(doc, "startSizeVar", c.startSizeVar, "");
    r.num(doc, "endSize", c.endSize, "");
    r.num(doc, "endSizeVar", c.endSizeVar, "");
    r.num(doc, "startSpin", c.startSpin, "");
    r.num(doc, "startSpinVar", c.startSpinVar, "");
    r.num(doc, "endSpin", c.endSpin, "");
    r.num(doc, "endSpinVar", c.endSpinVar, "");
    readColor(r, doc, "startColor", c.startColor);
    readColor(r, doc, "startColorVar", c.startColorVar);
    readColor(r, doc, "endColor", c.endColor);
    readColor(r, doc, "endColorVar", c.endColorVar);
    r.boolean(doc, "additive", c.additive, "");
    r.text(doc, "texture", c.texture, "");
    if (!r.failed() && (c.maxParticles < 1 || c.maxParticles > 10000))
        r.fail("", "\"maxParticles\" is outside 1..10000");
    // The message names only "life" but covers a negative lifeVar too.
    if (!r.failed() && (c.life < 0.f || c.lifeVar < 0.f))
        r.fail("", "\"life\" is negative");
    // Both values are at least 0 here, so their sum is the longest possible life. A life of 0 with
    // a lifeVar of 2 passes: about half of the emitted particles then get a positive life.
    if (!r.failed() && c.life + c.lifeVar <= 0.f)
        r.fail("", "particles would never live");
    // Zero is accepted and makes ParticleSystem derive the rate from maxParticles and life.
    if (!r.failed() && c.emissionRate < 0.f)
        r.fail("", "\"emissionRate\" is negative");
    if (!r.failed() && c.texture.empty())
        r.fail("", "no \"texture\"");
    if (r.failed()) {
        error = r.error();
        return false;
    }
    return true;
}

// The result points at the cache's own entry, not at a copy. Failures are not stored, so a bad
// file is read and logged again on the next request.
const ParticleConfig* ParticleCache::getConfig(const std::string& path) {
    auto it = configs_.find(path);
    if (it != configs_.end())
        return &it->second;
    ParticleConfig config;
    std::string error;
    if (!parse(FileUtils::get().getData(path), config, error)) {
        logWarning("ParticleCache: %s is not a usable particle file (%s); skipped", path.c_str(),
                   error.c_str());
        return nullptr;
    }
    return &configs_.emplace(path, config).first->second;
}

}  // namespace eng
