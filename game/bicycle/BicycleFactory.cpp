#include "game/bicycle/BicycleFactory.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleDust.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/bicycle/BicyclePedalSound.h"
#include "game/bicycle/BicycleSpeedDisplay.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/bicycle/SuspensionManager.h"
#include "game/bicycle/WedgeWatch.h"

namespace game {

using engine::ConfigurableJointMotion;
using engine::GameObject;

namespace {

// The solver needs a few more passes than usual to hold light wheels on a heavy frame.
constexpr int kSolverIterations = 12;

std::shared_ptr<engine::PhysicMaterial> TyreMaterial(const engine::Vec2& friction, float bounciness) {
    auto material = std::make_shared<engine::PhysicMaterial>();
    material->staticFriction = friction.x;
    material->dynamicFriction = friction.y;
    material->bounciness = bounciness;
    return material;
}

// A joint holding `object`'s body to the frame, every axis locked but the spin about X when `spins`.
void HoldToFrame(GameObject& object, engine::Rigidbody& frameBody, bool spins) {
    auto& joint = object.addComponent<engine::ConfigurableJoint>();
    joint.setConnectedBody(&frameBody);
    joint.setXMotion(ConfigurableJointMotion::Locked);
    joint.setYMotion(ConfigurableJointMotion::Locked);
    joint.setZMotion(ConfigurableJointMotion::Locked);
    if (!spins) joint.setAngularXMotion(ConfigurableJointMotion::Locked);
    joint.setAngularYMotion(ConfigurableJointMotion::Locked);
    joint.setAngularZMotion(ConfigurableJointMotion::Locked);
    joint.setAxis({1, 0, 0});
}
// A wheel body on an axle joint: held at its hub, free to spin about the frame's X axis only.
engine::Rigidbody& MakeWheel(const char* name, const BicycleTemplate::WheelBody& wheel, GameObject& frame,
                             engine::Rigidbody& frameBody, std::shared_ptr<engine::PhysicMaterial> material) {
    GameObject& object = GameObject::create(name, &frame.transform());
    object.setTag(frame.tag());
    object.transform().setLocalPosition(wheel.position);
    auto& sphere = object.addComponent<engine::SphereCollider>();
    sphere.setRadius(wheel.radius);
    sphere.setMaterial(std::move(material));
    auto& body = object.addComponent<engine::Rigidbody>();
    body.setMass(wheel.mass);
    body.setAngularDrag(wheel.angularDrag);
    body.setMaxAngularVelocity(engine::Physics::kInfinity);
    body.setSolverIterations(kSolverIterations);
    HoldToFrame(object, frameBody, /*spins=*/true);
    return body;
}

// The suspension's moving link: a light body held to the frame at `pivot` with every axis locked;
// the suspension frees its slide or its swing when it starts. The wheel then hangs on this link.
engine::Rigidbody& MakeSuspensionLink(const char* name, const engine::Vec3& pivot, GameObject& frame,
                                      engine::Rigidbody& frameBody) {
    GameObject& object = GameObject::create(name, &frame.transform());
    object.setTag(frame.tag());
    object.transform().setLocalPosition(pivot);
    auto& body = object.addComponent<engine::Rigidbody>();
    body.setMass(BicycleFactory::kSuspensionLinkMass);
    body.setSolverIterations(kSolverIterations);
    HoldToFrame(object, frameBody, /*spins=*/false);
    return body;
}

// A wheel hung on a link is no longer joined to the frame, and its tyre reaches into the frame's
// box: left to collide, the two would push each other apart on every step and the bicycle would
// creep off. A joint that holds nothing keeps them from colliding, as the axle joint does on a
// rigid bicycle. Added after the axle joint, so that the wheel's first joint stays its axle.
void KeepOffFrame(GameObject& wheel, engine::Rigidbody& frameBody) {
    auto& joint = wheel.addComponent<engine::ConfigurableJoint>();
    joint.setConnectedBody(&frameBody);
}

bool HasFrontSuspension(const BicycleTemplate::Suspension& s) { return s.enable && s.frontSpring > 0; }
bool HasRearSuspension(const BicycleTemplate::Suspension& s) { return s.enable && s.rearSpring > 0 && s.rearPivot; }

void AddSuspension(const BicycleTemplate::Suspension& s, GameObject& root, GameObject* front, GameObject* rear) {
    auto& suspension = root.addComponent<SuspensionManager>();
    suspension.enable = s.enable;
    suspension.fSuspension = front;
    suspension.rSuspension = rear;
    suspension.frontSpring = s.frontSpring;
    suspension.frontDamper = s.frontDamper;
    suspension.rearSpring = s.rearSpring;
    suspension.rearDamper = s.rearDamper;
}

}  // namespace

void BicycleFactory::ApplyTuning(const BicycleTemplate::Controller& t, BicycleController& c) {
    c.isFatBike = t.isFatBike;
    c.isMountainBike = t.isMountainBike;
    c.isOffroadBike = t.isOffroadBike;
    c.isPennyFarthing = t.isPennyFarthing;
    c.isPremium = t.isPremium;
    c.accelerationCurve = t.accelerationCurve;
    c.steerAngle = t.steerAngle;
    c.axisAngle = t.axisAngle;
    c.leanCurve = t.leanCurve;
    c.torque = t.torque;
    c.topSpeed = t.topSpeed;
    c.relaxedSpeed = t.relaxedSpeed;
    c.reversingSpeed = t.reversingSpeed;
    c.centerOfMassOffset = t.centerOfMassOffset;
    c.oscillationAmount = t.oscillationAmount;
    c.oscillationAffectSteerRatio = t.oscillationAffectSteerRatio;
    c.wheelFrictionSettings.fFriction = t.wheelFrictionSettings.fFriction;
    c.wheelFrictionSettings.rFriction = t.wheelFrictionSettings.rFriction;
    c.pedalAdjustments = {t.pedalAdjustments.crankRadius, t.pedalAdjustments.lPedalOffset,
                          t.pedalAdjustments.rPedalOffset, t.pedalAdjustments.pedalingSpeed};
    c.groundConformity = t.groundConformity;
    c.inelasticCollision = t.inelasticCollision;
    c.wheelieInput = t.wheelieInput;
    c.wheelieToggle = t.wheelieToggle;
    c.bunnyHopStrength = t.bunnyHopStrength;
    c.wayPointSystem.recordingState = RecordingState(t.wayPointSystem.recordingState);
    c.wayPointSystem.frameIncrement = t.wayPointSystem.frameIncrement;
    c.airTimeSettings = {t.airTimeSettings.freestyle, t.airTimeSettings.airTimeRotationSensitivity,
                         t.airTimeSettings.heightThreshold, t.airTimeSettings.groundSnapSensitivity};
}

BicycleController& BicycleFactory::Build(const BicycleTemplate& bicycle, const engine::Vec3& position,
                                         const engine::Quat& rotation, const Options& options) {
    GameObject& root = GameObject::create(options.name);
    // Held inactive while it is put together, so that every component is created complete.
    root.setActive(false);
    root.setTag(options.tag);
    root.transform().setPositionAndRotation(position, rotation);

    const BicycleTemplate::FrameBody& frame = bicycle.bodies.frame;
    auto& box = root.addComponent<engine::BoxCollider>();
    box.setCenter(frame.colliderCenter);
    box.setSize(frame.colliderSize);
    auto& body = root.addComponent<engine::Rigidbody>();
    // A swing arm's mass is the frame's: the bicycle weighs what its template says either way.
    const bool sprung = options.withSuspension && (options.withSwingArm || !HasRearSuspension(bicycle.suspension));
    const bool sprungRear = sprung && HasRearSuspension(bicycle.suspension);
    body.setMass(frame.mass - (sprungRear ? kSuspensionLinkMass : 0));
    body.setDrag(frame.drag);
    body.setSolverIterations(kSolverIterations);
    auto& audio = root.addComponent<engine::AudioSource>();
    audio.playOnAwake = false;
    audio.setLoop(true);

    const auto& friction = bicycle.controller.wheelFrictionSettings;
    auto frontMaterial = TyreMaterial(friction.fFriction, bicycle.bodies.frontWheel.bounciness);
    auto rearMaterial = TyreMaterial(friction.rFriction, bicycle.bodies.rearWheel.bounciness);
    const BicycleTemplate::Suspension& suspension = bicycle.suspension;
    // The fork slides in the front wheel's own axle joint: a light link between the frame and the
    // wheel would add a second joint in a row for the solver, which the steering, turning the
    // wheel on every step, works loose. The swing arm turns about its pivot.
    const bool sprungFork = sprung && HasFrontSuspension(suspension);
    engine::Rigidbody* swingArm = sprungRear ? &MakeSuspensionLink(kRearSuspension, *suspension.rearPivot, root, body)
                                             : nullptr;
    engine::Rigidbody& front = MakeWheel(kFrontWheel, bicycle.bodies.frontWheel, root, body, frontMaterial);
    engine::Rigidbody& rear = MakeWheel(kRearWheel, bicycle.bodies.rearWheel, root, swingArm ? *swingArm : body,
                                        rearMaterial);
    if (swingArm) KeepOffFrame(rear.gameObject(), body);

    auto& controller = root.addComponent<BicycleController>();
    ApplyTuning(bicycle.controller, controller);
    controller.wheelFrictionSettings.fPhysicMaterial = frontMaterial;
    controller.wheelFrictionSettings.rPhysicMaterial = rearMaterial;
    controller.fPhysicsWheel = &front.gameObject();
    controller.rPhysicsWheel = &rear.gameObject();
    // After the controller, so that they follow its steps and read what they measured.
    root.addComponent<BicycleSpeedDisplay>();
    auto& pedalSound = root.addComponent<BicyclePedalSound>();
    pedalSound.pedalingclipName = bicycle.controller.pedalingclip;
    pedalSound.notPedalingclipName = bicycle.controller.notPedalingclip;
    if (options.withModel) {
        controller.cycleGeometry = BicycleModelBuilder::Shared().Build(bicycle, root.transform(), &rear.transform());
        controller.soilDustObj = &BicycleDust::Create(root.transform(), bicycle, BicycleDust::Kind::Soil);
        controller.snowDustObj = &BicycleDust::Create(root.transform(), bicycle, BicycleDust::Kind::Snow);
    }

    if (sprungFork || swingArm)
        AddSuspension(suspension, root, sprungFork ? &front.gameObject() : nullptr,
                      swingArm ? &swingArm->gameObject() : nullptr);

    if (options.withStatus) {
        root.addComponent<BicycleStatus>().impactThreshold = bicycle.status.impactThreshold;
        root.addComponent<WedgeWatch>();
    }

    root.setActive(true);
    return controller;
}

}  // namespace game
