#pragma once
// One joint of a ragdoll that imitates a reference body: when it starts it turns its configurable
// joint into a slerp-driven rotation with the linear axes locked, and after every frame it aims the
// drive at its reference bone's local rotation (relative to that bone's rotation at the start).
// On its first such step it has the ragdoll seeded with the rider's pose.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointSettings.h"

namespace engine {
class ConfigurableJoint;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RagdollJointImitation;

class RagdollJointConfig : public engine::Component {
public:
    static constexpr float kMaxForce = 2000;

    bool invert = false;
    float torqueForce = 0;
    float angularDamping = 0;
    float maxForce = 0;
    float springForce = 0;
    float springDamping = 0;
    engine::Vec3 targetVel{0};
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> limb;
    engine::JointDrive drive;
    engine::SoftJointLimitSpring spring;
    engine::Ref<engine::ConfigurableJoint> joint;
    engine::Quat startingRotation{1, 0, 0, 0};
    // Set by whoever makes the ragdoll; else the first one in the open scenes.
    engine::Ref<RagdollJointImitation> ragdollJointImitation;
    bool onAnimatorIK = false;

    void start() override;
    void lateUpdate() override;

private:
    void ConfigureJoint();
};

}  // namespace game
