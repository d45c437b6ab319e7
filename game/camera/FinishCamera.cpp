#include "game/camera/FinishCamera.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

void FinishCamera::onEnable() {
    followCamera = bool(target);
    auto* own = getComponent<engine::Camera>();
    engine::Camera* main = engine::Camera::main();
    if (!own || !main || main == own) return;
    own->setDepth(main->depth() + 1);
    // It covers the whole picture: the camera beneath need not draw a frame nobody sees.
    covered_ = main;
    main->setEnabled(false);
}

void FinishCamera::onDisable() {
    if (covered_) covered_->setEnabled(true);
    covered_ = nullptr;
}

void FinishCamera::start() { interpolatedDistance = startDistance; }

void FinishCamera::lateUpdate() {
    if (!followCamera || !target) return;
    const engine::Vec3 at = target->transform().position();
    const float d = glm::distance(transform().position(), at + interpolatedDistance);
    if (d > kFirstLegEnd && !pos1r) {
        Leg(targetDistance, at);
        return;
    }
    pos1r = true;
    Leg(targetDistance2, at);
}

void FinishCamera::Leg(const engine::Vec3& goal, const engine::Vec3& at) {
    refVel = goal - interpolatedDistance;
    const float dt = engine::Engine::current().time().deltaTime();
    interpolatedDistance = engine::Mathf::SmoothDamp(interpolatedDistance, goal, refVel, kSmoothTime,
                                                     engine::Mathf::Infinity, dt);
    transform().setPosition(at + interpolatedDistance);
    transform().lookAt(at + engine::Vec3(0, kLookHeight, 0));
}

}  // namespace game
