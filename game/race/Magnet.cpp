#include "game/race/Magnet.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

// A coin counts as in range by its centre: the sphere query also returns coins whose box only
// reaches into the range.
void Magnet::fixedUpdate() {
    const engine::Vec3 at = transform().position();
    for (engine::Collider* collider : engine::Physics::overlapSphere(at, MaxRange)) {
        engine::GameObject& coin = collider->gameObject();
        if (!coin.compareTag(AttractTagName)) continue;
        if (glm::length(coin.transform().position() - at) <= MaxRange) Attract(coin);
    }
}

void Magnet::Attract(engine::GameObject& temp) {
    const engine::Vec3 target = transform().position() + engine::Vec3(0, 1, 0);
    const engine::Vec3 from = temp.transform().position();
    const engine::Vec3 gap = target - from;
    const float distance = glm::length(gap);
    const float reach = kPullSpeed * engine::Engine::current().time().deltaTime();
    temp.transform().setPosition(distance <= reach ? target : from + gap * (reach / distance));
}

}  // namespace game
