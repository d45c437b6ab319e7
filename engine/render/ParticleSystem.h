#pragma once
// CPU particles: emitted from the object while playing and emitting, moved every frame in world
// space, drawn as camera-facing soft quads (stretched along their motion when asked).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSettings.h"

namespace engine {

class Renderer;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
};

class ParticleSystem : public Component {
public:
    explicit ParticleSystem(const ParticleSettings& settings = {});
    ~ParticleSystem() override;

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void play();
    // Stops emitting; the live particles fade out unless `clear`.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    void setEmission(bool on) { emission_ = on; }
    bool emission() const { return emission_; }
    void emit(int count);
    void clear() { particles_.clear(); }
    // Advances the simulation (update() does this with the frame time).
    void simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    void update() override;
    void onDisable() override;

private:
    float random01();
    void spawnOne();

    Renderer* renderer_;
    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = true;
    bool emission_ = true;
    float pending_ = 0;  // fractional particles carried to the next frame
    uint32_t rng_;
};

}  // namespace engine
