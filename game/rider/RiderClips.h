#pragma once
// The riders' animator controller and its clips, authored here: "Idle" (sitting, one foot down),
// "IdleToStart" (leaning into the first pedal stroke), "Pedalling", "Reverse", "Airborne" and
// "Standing" (the rider beside the bicycle), in states driven by the float "Speed" (forward
// speed, m/s) and the bool "isAirborne", with the dismount states "OnBike", "OnBikeFlipped" and
// "OffBike" played by name, and the finish's "Cheering" and "Defeat", also played by name. One controller serves every rider: all share one skeleton layout.
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace game {

namespace RiderClips {

std::shared_ptr<const engine::AnimatorController> Controller();

}  // namespace RiderClips

}  // namespace game
