#pragma once
// The player bicycle's crash check: a hit on an obstacle harder than `impactThreshold` (by the
// bicycle or, through `CollisionCheckRagdoll`, by the rider's body) puts the bicycle back at its
// last respawn point in the next frame, and so does the rider's head touching the ground (a landing
// on the rider's head). A bicycle without a rider counts a landing more than 90 degrees from upright
// instead. It also mounts and dismounts the rider (`BikeStand`).
//
// With "show falls" on (a stored setting, off unless chosen), the rider is first thrown off as a
// ragdoll, which the camera follows for `kFallSeconds` while the bicycle waits at the respawn point.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/bicycle/RagdollTemplate.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BicycleController;
class SeatedRider;

class BicycleStatus : public engine::Component {
public:
    bool onBike = true;
    bool dislodged = false;
    float impactThreshold = 0;
    RagdollTemplate ragdollPrefab;
    // The ragdoll of a fall being shown, while it lasts.
    engine::Ref<engine::GameObject> instantiatedRagdoll;
    bool prevOnBike = false;
    bool prevDislodged = false;
    engine::Ref<engine::GameObject> inactiveColliders;
    engine::Ref<BicycleController> bicycleController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Component> GUM;
    SeatedRider* bcc = nullptr;  // a component of this bicycle

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Whether a hit with this relative velocity on this object is a crash.
    bool IsCrash(const engine::GameObject& other, float relativeSpeed) const;

    // 1 mounts (the bicycle is set upright, then ridden), 0 dismounts (it is stopped and stood
    // on its stand, leaning 5 degrees with the handlebar turned).
    engine::Routine BikeStand(int instruction);

    // Degrees from upright beyond which touching down counts as a crash, for a bicycle without a rider.
    static constexpr float kUpsideDownLanding = 90;
    static constexpr float kFallSeconds = 1.5f;
    static constexpr const char* kShowFallsKey = "ShowFalls";

    // The stored "show falls" setting.
    static bool ShowFalls();
    static void SetShowFalls(bool on);

    // The rider's head collider touched the ground (or anything solid but its own bicycle).
    void HeadHit() { dislodged = true; }
    bool riderHeadWatched = false;  // set by the head's collider when it starts

private:
    // Throws the rider off as a ragdoll, puts the bicycle back at once and holds it until the fall
    // has been shown.
    engine::Routine ShowFall();
    void Crash();
    bool falling_ = false;

    bool wasAirborne_ = false;
    float tiltInAir_ = 0;  // degrees from upright, last seen in the air before the bicycle is righted
};

}  // namespace game
