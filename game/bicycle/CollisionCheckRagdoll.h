#pragma once
// On the rider's body colliders and the bicycle's wheels: a hard hit of the player's rider or wheel
// on an obstacle counts as a crash of the bicycle, reported to its `BicycleStatus`. On the rider's
// head (`head`, a trigger) touching the ground or anything else solid but its own bicycle counts
// too: the rider has landed on their head.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleController;
class BicycleStatus;

class CollisionCheckRagdoll : public engine::Component {
public:
    engine::Ref<BicycleStatus> BS;
    bool head = false;

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    // The bicycle above this collider when it is the player's, else null.
    const BicycleController* PlayersBicycle() const;
};

}  // namespace game
