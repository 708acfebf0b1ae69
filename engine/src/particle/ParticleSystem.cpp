/*
 * Simulates a particle emitter as a scene node and draws every live particle as one rotated,
 * tinted quad. A config supplies base values and variances; emit() turns them into a particle with
 * a start state and per-second rates of change, update() spawns, ages and moves the particles, and
 * draw() sends them to the render queue. Positions are local to the node, so live particles follow
 * it when it moves. Stopping ends only the emission: particles already out live on until their
 * time is up, and only then can an auto-removing system leave its parent.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ParticleCache.h"
#include "engine/Random.h"
#include "engine/RenderQueue.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Uniform in [-1, 1].
float spread() {
    // Drawing from the effects stream keeps particles from shifting the game's own random
    // sequence.
    return Random::effects().nextReal() * 2.f - 1.f;
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
uint8_t toByte(float c) {
    return static_cast<uint8_t>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& path) {
    const ParticleConfig* config = ParticleCache::get().getConfig(path);
    return config ? createWithConfig(*config) : nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return makeAutoreleased<ParticleSystem>(config);
}

ParticleSystem::~ParticleSystem() {
    if (texture_)
        texture_->release();
}

bool ParticleSystem::init() {
    if (!config_.texture.empty())
        setTexture(config_.texture);
    particles_.reserve(static_cast<size_t>(std::max(1, config_.maxParticles)));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    setTexture(texture, Rect());
}

void ParticleSystem::setTexture(Texture2D* texture, const Rect& texRect) {
    // Retain comes before release so that setting the texture already held cannot destroy it in
    // between.
    if (texture)
        texture->retain();
    if (texture_)
        texture_->release();
    texture_ = texture;
    texRect_ = texRect;
}

// A rectangle without area stands for the whole texture; with no texture either, the result is a 1
// by 1 rectangle.
Rect ParticleSystem::getTextureRect() const {
    if (texRect_.size.width > 0.f && texRect_.size.height > 0.f)
        return texRect_;
    return texture_ ? Rect(0, 0, static_cast<float>(texture_->getPixelsWide()),
                           static_cast<float>(texture_->getPixelsHigh()))
                    : Rect(0, 0, 1, 1);
}

void ParticleSystem::setTexture(const std::string& picturePath) {
    setTexture(TextureCache::get().addImage(picturePath));
}

void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::max(1, n);
    // Shrinking below the live count drops the particles at the end of the list at once.
    if (particles_.size() > static_cast<size_t>(config_.maxParticles))
        particles_.resize(config_.maxParticles);
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.f;
}

// Without an explicit rate, emission is spread so that a full set is born in one lifetime: 100
// particles living 2 s give 50 per second. A result of 0 means update() emits nothing.
float ParticleSystem::rateOf() const {
    if (config_.emissionRate > 0.f)
        return config_.emissionRate;
    return config_.life > 0.f ? static_cast<float>(config_.maxParticles) / config_.life : 0.f;
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // A large variance can push the lifetime to zero or below; such a particle is dropped here,
    // which also keeps the divisions by timeToLive below valid.
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * spread());
    if (p.timeToLive <= 0.f)
        return;
    p.pos = Vec2(c.posVar.x * spread(), c.posVar.y * spread());
    p.start = Vec2();
    float angle = (c.angle + c.angleVar * spread()) * kDegToRad;
    float speed = c.speed + c.speedVar * spread();
    p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    p.size = std::max(0.f, c.startSize + c.startSizeVar * spread());
    // A negative end size means the particle keeps its start size, so deltaSize becomes 0.
    float endSize = c.endSize < 0.f ? p.size : std::max(0.f, c.endSize + c.endSizeVar * spread());
    p.deltaSize = (endSize - p.size) / p.timeToLive;
    p.rotation = c.startSpin + c.startSpinVar * spread();
    float endSpin = c.endSpin + c.endSpinVar * spread();
    p.deltaRotation = (endSpin - p.rotation) / p.timeToLive;
    auto pick = [](const ParticleColor& base, const ParticleColor& var) {
        return ParticleColor{
            std::clamp(base.r + var.r * spread(), 0.f, 1.f), std::clamp(base.g + var.g * spread(), 0.f, 1.f),
            std::clamp(base.b + var.b * spread(), 0.f, 1.f), std::clamp(base.a + var.a * spread(), 0.f, 1.f)};
    };
    p.color = pick(c.startColor, c.startColorVar);
    ParticleColor end = pick(c.endColor, c.endColorVar);
    float t = p.timeToLive;
    p.deltaColor = ParticleColor{(end.r - p.color.r) / t, (end.g - p.color.g) / t, (end.b - p.color.b) / t,
                                 (end.a - p.color.a) / t};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        float rate = rateOf();
        if (rate > 0.f) {
            float interval = 1.f / rate;
            emitCounter_ += dt;
            // Whole intervals are spent and the remainder carries over: at 50 per second the
            // interval is 0.02, so a dt of 0.05 emits twice and leaves 0.01. The interval is
            // deducted even when emit() drops its particle, so the loop still ends.
            while (particles_.size() < static_cast<size_t>(config_.maxParticles) &&
                   emitCounter_ >= interval) {
                emit();
                emitCounter_ -= interval;
            }
            // A full system does not bank emissions for later.
            if (emitCounter_ > interval)
                emitCounter_ = interval;
        }
        elapsed_ += dt;
        // A negative duration never expires.
        if (config_.duration >= 0.f && elapsed_ >= config_.duration)
            stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the moved particle has not been stepped yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Radial acceleration points away from the emitter, tangential at right angles to it.
        Vec2 radial;
        float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
        // A particle exactly on the emitter has no direction; the test avoids dividing by zero.
        if (len > 0.f)
            radial = Vec2(p.pos.x / len, p.pos.y / len);
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel(config_.gravity.x + radial.x * p.radialAccel + tangential.x * p.tangentialAccel,
                   config_.gravity.y + radial.y * p.radialAccel + tangential.y * p.tangentialAccel);
        // Velocity changes first and the position then uses the new velocity; swapping the two
        // would alter the paths.
        p.dir = Vec2(p.dir.x + accel.x * dt, p.dir.y + accel.y * dt);
        p.pos = Vec2(p.pos.x + p.dir.x * dt, p.pos.y + p.dir.y * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        p.color = ParticleColor{p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                                p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        ++i;
    }
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Leaving the parent may release the last other reference, so this one holds the object
        // until the call has returned.
        RefPtr<ParticleSystem> keep(this);
        removeFromParent();
    }
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (particles_.empty())
        return;
    float opacity = getDisplayedOpacity() / 255.f;
    // The face's texture coordinates: corners bl, br, tl, tr (v down from the top row).
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    if (texture_ && texRect_.size.width > 0.f && texRect_.size.height > 0.f) {
        const float tw = static_cast<float>(texture_->getPixelsWide()),
                    th = static_cast<float>(texture_->getPixelsHigh());
        // Pixels become fractions of the texture: x from 32 to 96 in a texture 128 wide gives u
        // from 0.25 to 0.75.
        u0 = texRect_.getMinX() / tw;
        u1 = texRect_.getMaxX() / tw;
        v0 = texRect_.getMinY() / th;
        v1 = texRect_.getMaxY() / th;
    }
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    for (const Particle& p : particles_) {
        float h = p.size / 2.f;
        float rad = -p.rotation * kDegToRad;  // clockwise on screen
        float cr = std::cos(rad), sr = std::sin(rad);
        const float corner[4][2] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        QuadVertex v[4];
        for (int k = 0; k < 4; ++k) {
            // Turns the corner about the particle's centre, then shifts it to the particle's
            // position; the node's transform comes last.
            Vec2 local(p.pos.x + corner[k][0] * cr - corner[k][1] * sr,
                       p.pos.y + corner[k][0] * sr + corner[k][1] * cr);
            Vec2 world = nodeToWorld.apply(local);
            v[k].x = world.x;
            v[k].y = world.y;
            v[k].u = uv[k][0];
            v[k].v = uv[k][1];
            v[k].r = toByte(p.color.r);
            v[k].g = toByte(p.color.g);
            v[k].b = toByte(p.color.b);
            // The node's opacity scales alpha alone; the colour channels go out unchanged, in
            // additive mode too.
            v[k].a = toByte(p.color.a * opacity);
        }
        queue.addQuad(texture_, v, ShaderKind::Normal,
                      config_.additive ? BlendMode::Additive : BlendMode::Alpha);
    }
}

}  // namespace eng
