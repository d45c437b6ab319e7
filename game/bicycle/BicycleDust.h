#pragma once
// Dust thrown up behind the rear tyre: brown soil in the forest and the desert, white powder in
// the snow. The controller shows the one its environment wants and starts or stops it with the
// ground flags; this component thins the emission out with the bicycle's speed, so a bicycle at
// rest raises no dust and one at full speed leaves a thick trail.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/BicycleTemplate.h"

namespace game {

class BicycleDust : public engine::Component {
public:
    enum class Kind { Soil, Snow };

    // Creates the effect at the rear tyre's contact point under `root`, inactive, and returns its
    // particle system (the controller's `soilDustObj` / `snowDustObj`).
    static engine::ParticleSystem& Create(engine::Transform& root, const BicycleTemplate& bicycle, Kind kind);
    // What the effect emits at full speed: wider tyres throw a wider cloud.
    static engine::ParticleSettings SettingsFor(Kind kind, const BicycleTemplate& bicycle);

    Kind kind = Kind::Soil;
    float fullRate = 0;         // particles per second from `fullSpeed` on
    float fullSpeed = 10;       // m/s
    float minimumSpeed = 1.5f;  // m/s; slower raises nothing
    float speed = 0;            // ground speed measured over the last frame

    // The share of the full rate emitted at a speed.
    float RateAt(float metresPerSecond) const;

    void start() override;
    void onEnable() override;
    void update() override;

private:
    engine::Ref<engine::ParticleSystem> particles_;
    engine::Vec3 lastPosition_{0};
    bool measured_ = false;
};

}  // namespace game
