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

void SuspensionManager::fixedUpdate() {
    if (!enable) return;
    KeepForkSlideUpright();
    KeepSwingArmWithFrame();
}

// The swing arm and the wheel on it are brought to the frame's motion before every step: the
// arm turns with the frame and about its pivot only, its pivot moves with the frame, and the
// wheel's hub moves with the arm. The solver holds a light arm between a heavy frame and a wheel
// a little loosely, and what it leaves each step would be handed on: a frame braked to a stop
// would be pulled on by the arm and the wheel, and, as the controller sets the frame's roll and
// takes its roll rate away on the ground, an arm keeping that rate would hand it back.
void SuspensionManager::KeepSwingArmWithFrame() {
    engine::Rigidbody* arm = rSuspension ? rSuspension->getComponent<engine::Rigidbody>() : nullptr;
    const engine::Rigidbody* frame = bicycleController ? bicycleController->rb.get() : nullptr;
    if (!arm || !frame) return;
    const engine::Vec3 frameRate = frame->angularVelocity();
    const engine::Vec3 pivotAxis = rSuspension->transform().right();
    const float swing = glm::dot(arm->angularVelocity() - frameRate, pivotAxis);
    arm->setAngularVelocity(frameRate + pivotAxis * swing);
    arm->setVelocity(frame->getPointVelocity(rSuspension->transform().position()));
    if (engine::Rigidbody* wheel = bicycleController->rWheelRb.get())
        wheel->setVelocity(arm->getPointVelocity(wheel->transform().position()));
}

// The fork's joint is the front wheel's axle joint, whose y axis would turn with the wheel as it
// rolls: the steering takes the joint's frames again on every step, so the slide is laid along
// the frame's up each time, after the steering and before the physics step.
void SuspensionManager::KeepForkSlideUpright() {
    ConfigurableJoint* joint = JointOf(fSuspension.get());
    if (!joint) return;
    joint->setSecondaryAxis(fSuspension->transform().inverseTransformDirection(transform().up()));
}

void SuspensionManager::StopLinks() {
    for (engine::GameObject* link : {fSuspension.get(), rSuspension.get()}) {
        engine::Rigidbody* body = link ? link->getComponent<engine::Rigidbody>() : nullptr;
        if (!body) continue;
        body->setVelocity(engine::Vec3(0));
        body->setAngularVelocity(engine::Vec3(0));
    }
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
