#pragma once
// The value records of a configurable joint.
#include <limits>

namespace engine {

enum class ConfigurableJointMotion { Locked, Limited, Free };
enum class RotationDriveMode { XYAndZ, Slerp };
enum class JointProjectionMode { None, PositionAndRotation };

// A spring towards a target position or rotation, with a damper on the velocity error.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::infinity();
};

// Metres for linear limits, degrees for angular ones.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

// 0 spring makes the limit hard.
struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;
};

}  // namespace engine
