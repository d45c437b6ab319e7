#pragma once
// The player bicycle's crash check: a hit on an obstacle harder than `impactThreshold` (by the
// bicycle or, through `CollisionCheckRagdoll`, by the rider's body) puts the bicycle back at its
// last respawn point in the next frame, and so does a landing more than 90 degrees from upright,
// which would throw a rider off. It also mounts and dismounts the rider (`BikeStand`).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BicycleController;

class BicycleStatus : public engine::Component {
public:
    bool onBike = true;
    bool dislodged = false;
    float impactThreshold = 0;
    engine::Ref<engine::GameObject> ragdollPrefab;
    engine::Ref<engine::GameObject> instantiatedRagdoll;
    bool prevOnBike = false;
    bool prevDislodged = false;
    engine::Ref<engine::GameObject> inactiveColliders;
    engine::Ref<BicycleController> bicycleController;
    engine::Ref<engine::Rigidbody> rb;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Whether a hit with this relative velocity on this object is a crash.
    bool IsCrash(const engine::GameObject& other, float relativeSpeed) const;

    // 1 mounts (the bicycle is set upright, then ridden), 0 dismounts (it is stopped and stood
    // on its stand, leaning 5 degrees with the handlebar turned).
    engine::Routine BikeStand(int instruction);

    // Degrees from upright beyond which touching down counts as a crash.
    static constexpr float kUpsideDownLanding = 90;

private:
    bool wasAirborne_ = false;
    float tiltInAir_ = 0;  // degrees from upright, last seen in the air before the bicycle is righted
};

}  // namespace game
