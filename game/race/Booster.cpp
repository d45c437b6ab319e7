#include "game/race/Booster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"

namespace game {

void Booster::onTriggerEnter(engine::Collider& other) {
    // The collider may be a part of the bicycle (a wheel, the frame's box) below its controller.
    auto* bicycle = other.gameObject().getComponentInParent<BicycleController>();
    if (!bicycle || !bicycle->gameObject().compareTag("Player") || !bicycle->rb) return;
    engine::Vec3 velocity = bicycle->rb->velocity();
    velocity.y *= kThrow;
    bicycle->rb->setVelocity(velocity);
}

}  // namespace game
