/*
 * Eases an offset, interpolatedDistance, from goal to goal and adds it to the target's position,
 * so the flight travels with the target. Enabling takes the picture over from the main camera and
 * disabling gives it back. In between, lateUpdate chooses the leg, Leg moves the offset, and
 * KeptClear shortens the sight line before the camera is placed and aimed.
 */
#include "game/camera/FinishCamera.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/bicycle/BicycleController.h"

namespace game {

void FinishCamera::onEnable() {
    // Settled on enabling, so a target assigned afterwards does not start the flight by itself.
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
    const engine::Vec3 flown = placed_ ? unobstructed_ : transform().position();
    const float d = glm::distance(flown, at + interpolatedDistance);
    // At 60 frames a second a target doing 10 m/s moves about 0.17 m a frame and stays on the
    // first leg; at 5 m/s it moves about 0.08 m and the second begins. pos1r then holds that leg
    // even if the target speeds up again.
    if (d > kFirstLegEnd && !pos1r) {
        Leg(targetDistance, at);
        return;
    }
    pos1r = true;
    Leg(targetDistance2, at);
}

void FinishCamera::Leg(const engine::Vec3& goal, const engine::Vec3& at) {
    // Seeded each frame with the remaining gap instead of keeping the last speed: at the start of
    // the first leg z begins at 8 - (-12) = 20.
    refVel = goal - interpolatedDistance;
    const float dt = engine::Engine::current().time().deltaTime();
    interpolatedDistance = engine::Mathf::SmoothDamp(interpolatedDistance, goal, refVel, kSmoothTime,
                                                     engine::Mathf::Infinity, dt);
    unobstructed_ = at + interpolatedDistance;
    placed_ = true;
    transform().setPosition(KeptClear(at, unobstructed_));
    transform().lookAt(at + engine::Vec3(0, kLookHeight, 0));
}

engine::Vec3 FinishCamera::KeptClear(const engine::Vec3& at, const engine::Vec3& wanted) const {
    const engine::Vec3 from = at + engine::Vec3(0, kSightHeight, 0);
    const engine::Vec3 line = wanted - from;
    const float length = glm::length(line);
    if (length <= kClosest) return wanted;
    const engine::Vec3 along = line / length;
    const std::vector<const engine::Rigidbody*> none;
    const auto* bicycle = target ? target->getComponent<BicycleController>() : nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::sphereCast(from, kClearance, along, length, hit, engine::Physics::kAllLayers,
                                     bicycle ? bicycle->ownBodies() : none))
        return wanted;
    // A hit at 0.5 m still leaves the camera 0.8 m along the line.
    return from + along * std::max(hit.distance, kClosest);
}

}  // namespace game
