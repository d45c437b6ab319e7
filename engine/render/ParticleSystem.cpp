/*
 * Simulates particles on the CPU for the renderer it registers with. update() passes the frame
 * time to simulate(), which moves and ages the living, drops the expired and then emits new ones
 * through emit() and spawnOne(). The object's pose is used only at birth, so moving it leaves
 * earlier particles behind.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
uint32_t g_seed = 0x9e3779b9u;
}

ParticleSystem::ParticleSystem(const ParticleSettings& settings)
    : renderer_(&Engine::current().service<Renderer>()), settings_(settings), rng_(g_seed += 0x6d2b79f5u) {
    renderer_->addParticleSystem(*this);
}

ParticleSystem::~ParticleSystem() { renderer_->removeParticleSystem(*this); }

// A private generator, so particles never shift the game's own random sequence.
float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(rng_ & 0xffffff) / float(0x1000000);
}

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    emission_ = true;
    pending_ = 0;
    if (settings_.burst > 0) emit(settings_.burst);
}

void ParticleSystem::stop(bool clearAll) {
    playing_ = false;
    if (clearAll) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    if (int(particles_.size()) >= settings_.maxParticles) return;
    // Room for the most there can be, once, instead of growing while the emitter fills up.
    if (particles_.capacity() < size_t(settings_.maxParticles)) particles_.reserve(size_t(settings_.maxParticles));
    const Transform& t = transform();
    const float cone = glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f));
    // A direction inside the cone around local +Y, uniform over the cap's area.
    const float cosTheta = 1 - random01() * (1 - std::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random01() * 6.2831853f;
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const float speed = settings_.startSpeed * (1 + (random01() * 2 - 1) * settings_.speedSpread);
    const Vec3 offset((random01() - 0.5f) * settings_.emitBox.x, (random01() - 0.5f) * settings_.emitBox.y,
                      (random01() - 0.5f) * settings_.emitBox.z);
    Particle p;
    p.position = t.transformPoint(offset);
    p.velocity = t.rotation() * local * speed;
    p.age = 0;
    p.lifetime = std::max(0.01f, settings_.lifetime * (1 + (random01() * 2 - 1) * settings_.lifetimeSpread));
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // With a drag of 1.5, a step of 0.1 s keeps 0.85 of the velocity; the floor at 0 stops a long
    // step from reversing it.
    const float keep = std::max(0.0f, 1 - settings_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired ones go first, making room under maxParticles for this step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && emission_) {
        // A rate of 40 and a step of 0.0625 s make 2.5: two are emitted now and 0.5 is carried, so
        // the next such step emits three.
        pending_ += settings_.emissionRate * dt;
        const int n = int(pending_);
        pending_ -= float(n);
        emit(n);
    }
}

void ParticleSystem::update() { simulate(Engine::current().time().deltaTime()); }

void ParticleSystem::onDisable() { particles_.clear(); }

}  // namespace engine
