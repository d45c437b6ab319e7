/*
 * Builds the particle effect that trails a bicycle's rear tyre and scales its emission with
 * measured ground speed. The creation step puts a particle system and this component on one
 * inactive child object, and copies the configured emission rate into the component as the full
 * rate. Once the object is active, each update derives speed from the change in world position and
 * writes the scaled rate back into the particle system's live settings.
 */
#include "game/bicycle/BicycleDust.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace game {

using engine::Color;
using engine::ParticleSettings;
using engine::Vec3;

ParticleSettings BicycleDust::SettingsFor(Kind kind, const BicycleTemplate& bicycle) {
    // Tyres narrower than 0.03 count as 0.03, so the emitter box keeps some width. A 0.05 tyre
    // gives a box 0.125 wide for snow and 0.15 for soil.
    const float tyre = std::max(bicycle.geometry.rearWheel.tyreWidth, 0.03f);
    if (kind == Kind::Snow) {
        ParticleSettings s = ParticleSettings::dust(Color{0.94f, 0.96f, 1.0f, 0.85f});
        s.emissionRate = 55;
        s.lifetime = 0.9f;
        s.startSpeed = 2.2f;
        s.coneAngle = 35;
        s.emitBox = {tyre * 2.5f, 0.04f, 0.15f};
        s.startSize = 0.12f;
        s.endSize = 0.55f;
        s.gravity = {0, -2.5f, 0};  // powder falls back, where soil dust hangs and drifts
        s.drag = 2.0f;
        s.maxParticles = 200;
        return s;
    }
    ParticleSettings s = ParticleSettings::dust(Color{0.76f, 0.66f, 0.5f, 0.5f});
    s.emissionRate = 35;
    s.lifetime = 1.3f;
    s.startSpeed = 1.1f;
    s.coneAngle = 55;
    s.emitBox = {tyre * 3.0f, 0.04f, 0.2f};
    s.startSize = 0.15f;
    s.endSize = 0.8f;
    s.maxParticles = 200;
    return s;
}

engine::ParticleSystem& BicycleDust::Create(engine::Transform& root, const BicycleTemplate& bicycle, Kind kind) {
    engine::GameObject& g = engine::GameObject::create(kind == Kind::Snow ? "SnowDust" : "SoilDust", &root);
    g.setLayer(root.gameObject().layer());
    const auto& rear = bicycle.geometry.rearWheel;
    // Behind the contact patch, blowing up and back.
    g.transform().setLocalPosition(Vec3(0, 0.03f, rear.centre.z - rear.radius * 0.25f));
    g.transform().setLocalEulerAngles(Vec3(-60, 0, 0));
    const ParticleSettings settings = SettingsFor(kind, bicycle);
    auto& particles = g.addComponent<engine::ParticleSystem>(settings);
    auto& dust = g.addComponent<BicycleDust>();
    dust.kind = kind;
    // Kept apart from the live settings because update() overwrites their emissionRate; scaling
    // that value in place would compound frame after frame.
    dust.fullRate = settings.emissionRate;
    g.setActive(false);
    return particles;
}

float BicycleDust::RateAt(float metresPerSecond) const {
    if (metresPerSecond < minimumSpeed) return 0;
    // With the default fields, 5.75 m/s gives (5.75 - 1.5) / 8.5 = 0.5. The 0.01 floor prevents a
    // division by zero when both speeds are equal.
    return engine::Mathf::Clamp01((metresPerSecond - minimumSpeed) / std::max(fullSpeed - minimumSpeed, 0.01f));
}

void BicycleDust::start() { particles_ = getComponent<engine::ParticleSystem>(); }

// Shown again after a while hidden: the bicycle has moved meanwhile, so measure afresh.
void BicycleDust::onEnable() {
    measured_ = false;
    speed = 0;
}

void BicycleDust::update() {
    const float dt = engine::Engine::current().time().deltaTime();
    const Vec3 now = transform().position();
    // The first frame after enabling only records a position, so speed stays 0. A frame with zero
    // delta time leaves both speed and position alone.
    if (dt > 0 && measured_) speed = glm::length(now - lastPosition_) / dt;
    if (dt > 0) {
        lastPosition_ = now;
        measured_ = true;
    }
    if (particles_) particles_->settings().emissionRate = fullRate * RateAt(speed);
}

}  // namespace game
