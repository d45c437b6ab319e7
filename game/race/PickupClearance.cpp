/*
 * Pickup renderers are gathered once at the start, then switched on or off in each late update by
 * their distance to the main camera. Pickups tagged or created later are not covered.
 */
#include "game/race/PickupClearance.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void PickupClearance::start() {
    for (const char* tag : {"Coins", "Gems"})
        for (engine::GameObject* pickup : engine::GameObject::findGameObjectsWithTag(tag))
            if (auto* renderer = pickup->getComponent<engine::MeshRenderer>()) pickups_.emplace_back(renderer);
}

void PickupClearance::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 eye = camera->transform().position();
    constexpr float kNear2 = kNearField * kNearField;
    for (const auto& renderer : pickups_) {
        if (!renderer) continue;
        const engine::Vec3 d = renderer->transform().position() - eye;
        // Compares squares to spare a root: 3 becomes 9. This also switches a distant renderer
        // back on if something else had disabled it.
        renderer->setEnabled(glm::dot(d, d) >= kNear2);
    }
}

}  // namespace game
