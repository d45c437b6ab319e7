/*
 * Passes hits on a wheel or the rider's body to the bicycle's crash check. It only raises flags
 * there, and `BicycleStatus` acts on them in its own update. Solid collisions are judged by impact
 * speed, while the head's trigger contacts also count against ordinary ground.
 */
#include "game/bicycle/CollisionCheckRagdoll.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleStatus.h"

namespace game {

void CollisionCheckRagdoll::start() {
    // A wheel's check arrives with `BS` already set; others search for it.
    if (!BS) BS = engine::GameObject::findObjectOfType<BicycleStatus>();
    // Once the head is watched, `BicycleStatus` stops judging landings by tilt.
    if (head && BS && PlayersBicycle()) BS->riderHeadWatched = true;
}

const BicycleController* CollisionCheckRagdoll::PlayersBicycle() const {
    const BicycleController* rider = gameObject().getComponentInParent<BicycleController>();
    return rider && !rider->isAI ? rider : nullptr;
}

void CollisionCheckRagdoll::onCollisionEnter(const engine::Collision& collision) {
    if (!PlayersBicycle() || !BS || !collision.gameObject) return;
    if (BS->IsCrash(*collision.gameObject, glm::length(collision.relativeVelocity))) BS->dislodged = true;
}

void CollisionCheckRagdoll::onTriggerEnter(engine::Collider& other) {
    const BicycleController* bicycle = PlayersBicycle();
    if (!head || !bicycle || !BS || other.isTrigger()) return;
    const engine::Rigidbody* body = other.attachedRigidbody();
    // The bicycle's own bodies touching the head are no fall.
    if (body && body->gameObject().getComponentInParent<BicycleController>() == bicycle) return;
    const engine::Vec3 otherVelocity = body ? body->velocity() : engine::Vec3(0);
    // A trigger reports no relative velocity, so it is worked out here, with a collider without a
    // body counted as still. At 8 m/s behind something moving at 5 the same way, the speed is 3.
    const float speed = bicycle->rb ? glm::length(bicycle->rb->velocity() - otherVelocity) : 0;
    // An obstacle is met as the bicycle's body would meet it; anything else met head first is a fall.
    if (other.gameObject().compareTag("Obstacle") ? BS->IsCrash(other.gameObject(), speed) : true) BS->HeadHit();
}

}  // namespace game
