#pragma once
// The visual parts of a bicycle that the controller poses on every fixed step. The model builder
// fills it when it assembles a bicycle from its template; the controller only moves what is here.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

struct CycleGeometry {
    // Handlebar: local rotation = steer yaw × its rest rotation (captured when first active).
    engine::Ref<engine::Transform> handles;
    // Fork: local rotation = steer yaw and fork-axis tilt × its rest rotation.
    engine::Ref<engine::Transform> lowerFork;
    // Visual front wheel: world rotation set from steer and tilt; its first child is the wheel mesh,
    // whose local rotation is set to the rear visual wheel's world rotation so both spin alike.
    engine::Ref<engine::Transform> fWheelVisual;
    // Visual rear wheel: rides on the rear physics wheel (the factory parents it there) and spins
    // with it; the step only reads its pitch to turn the crank.
    engine::Ref<engine::Transform> RWheel;
    // Crank: local rotation = Euler(crank angle, 0, 0).
    engine::Ref<engine::Transform> crank;
    // Left pedal: local position on the crank circle, half a turn from the right pedal.
    engine::Ref<engine::Transform> lPedal;
    // Right pedal: local position on the crank circle at the crank angle.
    engine::Ref<engine::Transform> rPedal;
    // Front chain ring (optional): world rotation = the crank's world rotation.
    engine::Ref<engine::Transform> fGear;
    // Rear sprocket (optional): world rotation = the rear physics wheel's world rotation.
    engine::Ref<engine::Transform> rGear;
};

}  // namespace game
