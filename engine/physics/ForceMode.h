#pragma once
// How a force or torque given to a rigid body changes its motion.
namespace engine {

enum class ForceMode {
    Force,          // continuous, per second, divided by the mass (the inertia for torques)
    Acceleration,   // continuous, per second, independent of the mass
    Impulse,        // at once, divided by the mass
    VelocityChange  // at once, independent of the mass
};

}  // namespace engine
