/*
 * Couples one ragdoll joint to a reference bone. `start` gathers the drive and spring settings,
 * hands them to `ConfigureJoint` and stores the inverse of the bone's local rotation. `lateUpdate`
 * then sends the joint the bone's change since that moment, and on its first pass asks the ragdoll
 * to copy the starting pose.
 */
#include "game/rider/RagdollJointConfig.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/rider/RagdollJointImitation.h"

namespace game {

using engine::ConfigurableJointMotion;

// `torqueForce` and `angularDamping` have to be set before this runs, because they are copied into
// `drive` once and later changes to them do not reach the joint.
void RagdollJointConfig::start() {
    if (!ragdollJointImitation) ragdollJointImitation = engine::GameObject::findObjectOfType<RagdollJointImitation>();
    maxForce = kMaxForce;
    springForce = 0;
    springDamping = 0;
    targetVel = engine::Vec3(0);
    drive = {torqueForce, angularDamping, maxForce};
    spring = {springForce, springDamping};
    joint = getComponent<engine::ConfigurableJoint>();
    if (joint) ConfigureJoint();
    // Stored inverted so that `lateUpdate` only multiplies: a bone that has not turned since gives
    // q * inverse(q), the identity.
    if (target) startingRotation = glm::inverse(target->localRotation());
}

void RagdollJointConfig::ConfigureJoint() {
    engine::ConfigurableJoint& j = *joint;
    j.setSlerpDrive(drive);
    j.setLinearLimitSpring(spring);
    j.setRotationDriveMode(engine::RotationDriveMode::Slerp);
    j.setTargetAngularVelocity(targetVel);
    j.setConfiguredInWorldSpace(false);
    j.setSwapBodies(true);
    // Limits survive only if all three angular axes have them. With Limited, Limited and Locked,
    // for example, all three become Free.
    const bool allLimited = j.angularXMotion() == ConfigurableJointMotion::Limited &&
                            j.angularYMotion() == ConfigurableJointMotion::Limited &&
                            j.angularZMotion() == ConfigurableJointMotion::Limited;
    if (!allLimited) {
        j.setAngularXMotion(ConfigurableJointMotion::Free);
        j.setAngularYMotion(ConfigurableJointMotion::Free);
        j.setAngularZMotion(ConfigurableJointMotion::Free);
    }
    j.setXMotion(ConfigurableJointMotion::Locked);
    j.setYMotion(ConfigurableJointMotion::Locked);
    j.setZMotion(ConfigurableJointMotion::Locked);
}

void RagdollJointConfig::lateUpdate() {
    if (!target || !joint) return;
    joint->setTargetRotation(target->localRotation() * startingRotation);
    // The flag belongs to this part, not to the ragdoll, and is set even when there is no ragdoll
    // to ask, so the copy is requested at most once per part.
    if (onAnimatorIK) return;
    if (ragdollJointImitation) ragdollJointImitation->CopyInitialPositions();
    onAnimatorIK = true;
}

}  // namespace game
