/*
 * Fills in three particle presets, each starting from the struct's defaults and changing only what
 * sets the effect apart.
 */
#include "engine/render/ParticleSettings.h"

namespace engine {

ParticleSettings ParticleSettings::dust(const Color& c) {
    ParticleSettings s;
    s.emissionRate = 40;
    s.lifetime = 1.2f;
    s.startSpeed = 1.2f;
    s.coneAngle = 60;
    s.emitBox = {0.3f, 0.05f, 0.3f};
    s.startSize = 0.25f;
    s.endSize = 0.9f;
    s.startColor = c;
    s.endColor = {c.r, c.g, c.b, 0};
    // Positive y makes the dust drift upwards while drag slows it.
    s.gravity = {0, 0.3f, 0};
    s.drag = 1.5f;
    return s;
}

ParticleSettings ParticleSettings::speedLines() {
    ParticleSettings s;
    s.emissionRate = 60;
    s.lifetime = 0.35f;
    s.startSpeed = 25;
    s.coneAngle = 4;
    s.emitBox = {2.5f, 1.5f, 0.5f};
    s.startSize = 0.04f;
    s.endSize = 0.02f;
    s.startColor = {1, 1, 1, 0.7f};
    s.endColor = {1, 1, 1, 0};
    // At 25 metres per second, 0.06 seconds of motion gives a streak of 1.5 metres.
    s.stretch = 0.06f;
    return s;
}

ParticleSettings ParticleSettings::sparkles(const Color& c) {
    ParticleSettings s;
    s.emissionRate = 30;
    s.burst = 20;
    s.lifetime = 0.8f;
    s.startSpeed = 2.5f;
    // A half-angle of 180 degrees covers the whole sphere, so sparkles fly off in every direction.
    s.coneAngle = 180;
    s.startSize = 0.12f;
    s.endSize = 0.0f;
    s.startColor = c;
    s.endColor = {c.r, c.g, c.b, 0};
    s.gravity = {0, -3, 0};
    s.additive = true;
    return s;
}

}  // namespace engine
