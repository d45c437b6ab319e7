#pragma once
// A source of a bicycle's input: the rider's controls, a recorded run played back, the computer
// rider's waypoint guidance, or anything else that rides (an autopilot, a scripted test rider).
// It fills the controller's axes and buttons (`customSteerAxis`, `customLeanAxis`,
// `customAccelerationAxis`, `rawCustomAccelerationAxis`, `sprint`, `bunnyHopInputState`) before the
// physics step reads them; the physics step never asks where they came from.
//
// The controller asks its source at three fixed points, which a source may leave empty:
//   Frame           first thing in every frame update (the nitro boost overrides it just after);
//   StepStart       first thing in every fixed step, before the steering lean reads the steer axis;
//   BeforeSteering  in the fixed step, after the rear-wheel probe and before the front wheel is
//                   steered; a source may turn the bicycle here as well as set its axes.
namespace game {

class BicycleController;

class RideInput {
public:
    virtual ~RideInput() = default;

    virtual void Frame(BicycleController& /*bicycle*/) {}
    virtual void StepStart(BicycleController& /*bicycle*/) {}
    // `speed` is the frame body's speed measured for this step, before its forces.
    virtual void BeforeSteering(BicycleController& /*bicycle*/, float /*dt*/, float /*speed*/) {}
};

}  // namespace game
