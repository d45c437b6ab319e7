#include "game/bicycle/SuspensionManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"

namespace game {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;

namespace {

ConfigurableJoint* JointOf(engine::GameObject* object) {
    return object ? object->getComponent<ConfigurableJoint>() : nullptr;
}

}  // namespace

void SuspensionManager::start() {
    bicycleController = getComponent<BicycleController>();
    if (enable) {
        SetUpFront();
        SetUpRear();
    } else {
        if (ConfigurableJoint* front = JointOf(fSuspension.get())) front->setYMotion(ConfigurableJointMotion::Locked);
        if (ConfigurableJoint* rear = JointOf(rSuspension.get()))
            rear->setAngularXMotion(ConfigurableJointMotion::Locked);
    }
    if (spring) initialSpringScale = spring->transform().localScale();
}

void SuspensionManager::SetUpFront() {
    ConfigurableJoint* joint = JointOf(fSuspension.get());
    if (!joint) return;
    joint->setYMotion(ConfigurableJointMotion::Limited);
    fLimit.limit = kFrontLimit;
    joint->setLinearLimit(fLimit);
    fSpring = {kFrontLimitSpring, kFrontLimitDamper};
    joint->setLinearLimitSpring(fSpring);
    fDrive = {frontSpring, frontDamper, engine::JointDrive{}.maximumForce};
    joint->setYDrive(fDrive);
}

void SuspensionManager::SetUpRear() {
    ConfigurableJoint* joint = JointOf(rSuspension.get());
    if (!joint) return;
    joint->setAngularXMotion(ConfigurableJointMotion::Free);
    rDrive = {rearSpring, rearDamper, engine::JointDrive{}.maximumForce};
    joint->setAngularXDrive(rDrive);
}

void SuspensionManager::update() {
    if (!enable) return;
    if (bicycleController) {
        const CycleGeometry& geometry = bicycleController->cycleGeometry;
        if (geometry.fWheelVisual && bicycleController->fPhysicsWheel)
            geometry.fWheelVisual->setPosition(bicycleController->fPhysicsWheel->transform().position());
        if (frontSuspensionMesh && geometry.lowerFork)
            frontSuspensionMesh->transform().setRotation(geometry.lowerFork->rotation());
    }
    if (chain && rSuspension) chain->transform().setRotation(rSuspension->transform().rotation());
    SquashSpring();
}

// The swing arm's angle is read against the frame it hangs on, so that the frame's own pitch on
// a slope does not squash the spring.
void SuspensionManager::SquashSpring() {
    if (!spring || !rSuspension) return;
    const float e = rSuspension->transform().localEulerAngles().x;
    if (e <= 0 || e >= kSpringTravelDegrees) return;
    spring->transform().setLocalScale(
        {initialSpringScale.x, initialSpringScale.y - e / kSpringTravelDegrees, initialSpringScale.z});
}

}  // namespace game
