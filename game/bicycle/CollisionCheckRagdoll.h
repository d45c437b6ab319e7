#pragma once
// On the rider's body colliders and the bicycle's wheels: a hard hit of the player's rider or wheel
// on an obstacle counts as a crash of the bicycle, reported to its `BicycleStatus`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleStatus;

class CollisionCheckRagdoll : public engine::Component {
public:
    engine::Ref<BicycleStatus> BS;

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
