/*
 * Rides a computer rider's bicycle along its `waypoint` list, one fixed step at a time. Pedalling
 * and braking go through the acceleration axes, while the heading is written straight to the
 * bicycle's transform and the steer axis stays at zero. `waypointindex` on the bicycle carries the
 * progress from step to step.
 */
#include "game/bicycle/GuidanceRideInput.h"

#include <glm/glm.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/RideSession.h"

namespace game {

using engine::Mathf;
using engine::Vec3;

void GuidanceRideInput::BeforeSteering(BicycleController& b, float dt, float speed) {
    // A race's riders stand still until its start presentation is over; without a race there is
    // nothing to wait for.
    if (RideSession::RaceStartHeld()) return;
    b.startRoutine(AIDelay(b));
    const auto& waypoint = b.waypoint;
    if (waypoint.empty()) return;
    if (b.IsAiDelay) {
        const int last = int(waypoint.size()) - 1;
        b.waypointindex = Mathf::Clamp(b.waypointindex, 0, last);
        const engine::Transform* target = waypoint[size_t(b.waypointindex)].get();
        // An empty waypoint entry counts as distance 0, so it is treated as reached and passed
        // over.
        const float d = target ? glm::length(target->position() - b.transform().position()) : 0;
        if (d > 10) {
            b.customAccelerationAxis = b.rawCustomAccelerationAxis = 1;
        } else if (d < 10) {
            if (b.waypointindex < last) {
                ++b.waypointindex;
                b.customSteerAxis = 0;
            } else {
                b.customAccelerationAxis = b.rawCustomAccelerationAxis = 0;
                b.rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
            }
            // Tests the index already advanced above. With five waypoints (`last` = 4), reaching
            // number 2 makes the index 3, so sprint ends and the rider brakes if faster than 5.
            if (b.waypointindex < last - 1) {
                b.sprint = true;
            } else {
                b.sprint = false;
                b.customAccelerationAxis = b.rawCustomAccelerationAxis = speed > 5 ? -1.0f : 0.0f;
            }
        }
    }
    const int heading = Mathf::Clamp(b.waypointindex, 0, int(waypoint.size()) - 1);
    if (const engine::Transform* target = waypoint[size_t(heading)].get()) {
        engine::Transform& pose = b.transform();
        const Vec3 f = pose.forward();
        const Vec3 d = target->position() - pose.position();
        // The offset `d` is not normalised, so a farther waypoint turns the bicycle faster: at dt
        // 0.02, one 20 m straight to the side gives 0.4 sideways against 0.98 ahead, about 22
        // degrees in one step.
        const Vec3 turned = f + (d - f) * Mathf::Clamp01(dt);
        if (glm::length(turned) > 1e-5f) pose.setRotation(engine::rotation::lookRotation(turned, Vec3(0, 1, 0)));
    }
    b.customSteerAxis = 0;
}

engine::Routine GuidanceRideInput::AIDelay(BicycleController& bicycle) {
    co_await engine::WaitForSeconds{engine::Random::Range(0.5f, 1.0f)};
    bicycle.IsAiDelay = true;
}

}  // namespace game
