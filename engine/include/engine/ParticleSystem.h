#pragma once
// A point emitter of textured quads with the usual parameters (life, emission rate, angle and
// speed with their spreads, gravity, radial and tangential acceleration, start/end size, spin and
// colour with spreads, a position spread). Randomness comes from eng::Random, so a seeded run
// repeats exactly. With auto-remove on, the system leaves its parent once it has stopped
// emitting and its last particle has died.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {

class Texture2D;

// Colour with components 0..1, as particles blend it.
struct ParticleColor {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1.f;     // seconds of emission; -1 emits until stopped
    float emissionRate = 0.f;  // particles per second; 0 means maxParticles / life
    float life = 1.f, lifeVar = 0.f;
    float angle = 90.f, angleVar = 0.f;  // degrees, 0 = right, counter-clockwise
    float speed = 100.f, speedVar = 0.f;
    Vec2 gravity;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    Vec2 posVar;
    float startSize = 16.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // -1: keep the start size
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;
    ParticleColor startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    bool additive = false;
    std::string texture;  // picture file
};

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        ParticleColor color, deltaColor;
        float timeToLive = 0.f;
    };

    // From a cached particle file ("particle/*.plist"); null with a log line when it cannot load.
    static ParticleSystem* create(const std::string& path);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init() override;

    const ParticleConfig& getConfig() const { return config_; }
    // The whole picture is each particle's face.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& picturePath);
    // One rectangle of a texture (texels from the top-left), e.g. a picture of a TextureSheet: systems
    // showing different pictures of one sheet draw in one batch.
    void setTexture(Texture2D* texture, const Rect& texRect);
    Texture2D* getTexture() const { return texture_; }
    // The face's rectangle in the texture; the whole texture unless set.
    Rect getTextureRect() const;
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Starts over: no particles, emission from the beginning.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    void setTotalParticles(int n);

    void update(float dt) override;
    void onEnter() override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    explicit ParticleSystem(const ParticleConfig& config) : config_(config) {}

protected:
    ~ParticleSystem() override;

private:
    void emit();
    float rateOf() const;

    ParticleConfig config_;
    std::vector<Particle> particles_;
    Texture2D* texture_ = nullptr;  // retained
    Rect texRect_;                  // empty: the whole texture
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
};

}  // namespace eng
