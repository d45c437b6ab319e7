#pragma once
// The computer rider's guidance along its `waypoint` path, in the fixed step: after a random start
// delay it pedals toward the waypoint it is heading for, takes the next one within 10 m, brakes
// and stops at the last, and turns the bicycle itself toward the waypoint with the handlebar held
// straight. The heading it sets is the one the front wheel is steered from in the same step.
#include "engine/core/Routine.h"
#include "game/bicycle/RideInput.h"

namespace game {

class GuidanceRideInput : public RideInput {
public:
    void BeforeSteering(BicycleController& bicycle, float dt, float speed) override;

    // The start delay: a random 0.5..1 s, then `IsAiDelay`.
    static engine::Routine AIDelay(BicycleController& bicycle);
};

}  // namespace game
