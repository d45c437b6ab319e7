/*
 * Re-places the emitter each frame from the main camera's position and its level heading.
 */
#include "game/level/DriftingAir.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void DriftingAir::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    engine::Vec3 ahead = view.forward();
    ahead.y = 0;
    // A view straight up or down leaves no heading to normalize, so +Z stands in.
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : engine::Vec3(0, 0, 1);
    transform().setPosition(view.position() + ahead * offset.z + engine::Vec3(0, offset.y, 0));
}

}  // namespace game
