#include "game/bicycle/PlaybackRideInput.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/PlayerRideInput.h"

namespace game {

namespace {

// Normalised linear interpolation along the shorter way.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(engine::Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                       from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

void PlaybackRideInput::Frame(BicycleController& b) {
    const engine::Time& time = engine::Engine::current().time();
    const WayPointSystem& record = b.wayPointSystem;
    const std::optional<size_t> index = record.PlaybackIndex(time.frameCount());
    if (!index) return;
    const size_t i = *index;
    const float t = engine::Mathf::Clamp01(time.deltaTime() * float(record.frameIncrement));
    engine::Transform& pose = b.transform();
    const engine::Vec3 p = pose.position();
    pose.setPosition(p + (record.bicyclePositionTransform[i] - p) * t);
    pose.setRotation(Nlerp(pose.rotation(), record.bicycleRotationTransform[i], t));
    const WayPointSystem::Instruction instruction = record.movementInstructionSet[i];
    b.WayPointInput(float(instruction.x), b.customSteerAxis, 5, 5);
    b.WayPointInput(float(instruction.y), b.customAccelerationAxis, 1, 1);
    b.WayPointInput(float(instruction.x), b.customLeanAxis, 1, 1);
    b.rawCustomAccelerationAxis = float(instruction.y);
    b.sprint = record.sprintInstructionSet[i];
    b.bunnyHopInputState = record.bHopInstructionSet[i];
}

void PlaybackRideInput::StepStart(BicycleController& bicycle) { PlayerRideInput::TiltSteering(bicycle); }

}  // namespace game
