#pragma once
// What a particle system emits; the presets are the game's dust, speed lines and sparkles.
#include "engine/core/Math.h"

namespace engine {

struct ParticleSettings {
    float emissionRate = 20;         // particles per second while emitting
    int burst = 0;                   // particles emitted at once when playing starts
    float lifetime = 1;              // seconds
    float lifetimeSpread = 0.3f;     // ± fraction of the lifetime
    float startSpeed = 2;            // metres per second along the emission cone
    float speedSpread = 0.3f;        // ± fraction of the speed
    float coneAngle = 25;            // degrees around the object's +Y
    Vec3 emitBox{0.1f, 0.1f, 0.1f};  // start positions spread over this box around the object
    float startSize = 0.2f, endSize = 0.5f;
    Color startColor{1, 1, 1, 0.8f}, endColor{1, 1, 1, 0};
    Vec3 gravity{0, 0, 0};  // metres per second squared, world axes
    float drag = 0;         // fraction of speed lost per second
    float stretch = 0;      // seconds of motion a particle is stretched along (speed lines)
    bool additive = false;  // light adds up (sparkles) instead of covering
    int maxParticles = 500;

    static ParticleSettings dust(const Color& c = {0.62f, 0.52f, 0.38f, 0.6f});
    static ParticleSettings speedLines();
    static ParticleSettings sparkles(const Color& c = {1, 0.9f, 0.4f, 1});
};

}  // namespace engine
