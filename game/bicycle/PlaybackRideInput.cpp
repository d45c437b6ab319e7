/*
 * Replays a recorded run by easing the bicycle toward the stored pose and feeding the stored
 * instructions into the same axes a live rider fills. The fixed step borrows the tilt steering of
 * `PlayerRideInput`.
 */
#include "game/bicycle/PlaybackRideInput.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/PlayerRideInput.h"

namespace game {

namespace {}  // namespace

void PlaybackRideInput::Frame(BicycleController& b) {
    const engine::Time& time = engine::Engine::current().time();
    const WayPointSystem& record = b.wayPointSystem;
    const std::optional<size_t> index = record.PlaybackIndex(time.frameCount());
    if (!index) return;
    const size_t i = *index;
    // The share of the remaining gap closed this frame: 0.02 s with a `frameIncrement` of 5 gives
    // 0.1. The clamp keeps a long frame from overshooting the recorded pose.
    const float t = engine::Mathf::Clamp01(time.deltaTime() * float(record.frameIncrement));
    engine::Transform& pose = b.transform();
    const engine::Vec3 p = pose.position();
    pose.setPosition(p + (record.bicyclePositionTransform[i] - p) * t);
    pose.setRotation(engine::rotation::nlerp(pose.rotation(), record.bicycleRotationTransform[i], t));
    const WayPointSystem::Instruction instruction = record.movementInstructionSet[i];
    b.WayPointInput(float(instruction.x), b.customSteerAxis, 5, 5);
    b.WayPointInput(float(instruction.y), b.customAccelerationAxis, 1, 1);
    b.WayPointInput(float(instruction.x), b.customLeanAxis, 1, 1);
    // The raw axis takes the instruction directly, without passing through `WayPointInput`.
    b.rawCustomAccelerationAxis = float(instruction.y);
    b.sprint = record.sprintInstructionSet[i];
    b.bunnyHopInputState = record.bHopInstructionSet[i];
}

void PlaybackRideInput::StepStart(BicycleController& bicycle) { PlayerRideInput::TiltSteering(bicycle); }

}  // namespace game
