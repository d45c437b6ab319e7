#include "game/bicycle/CollisionCheckRagdoll.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleStatus.h"

namespace game {

void CollisionCheckRagdoll::start() {
    if (!BS) BS = engine::GameObject::findObjectOfType<BicycleStatus>();
}

void CollisionCheckRagdoll::onCollisionEnter(const engine::Collision& collision) {
    const BicycleController* rider = gameObject().getComponentInParent<BicycleController>();
    if (!rider || rider->isAI || !BS || !collision.gameObject) return;
    if (BS->IsCrash(*collision.gameObject, glm::length(collision.relativeVelocity))) BS->dislodged = true;
}

}  // namespace game
