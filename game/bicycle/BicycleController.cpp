#include "game/bicycle/BicycleController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/audio/MyAudioManager.h"
#include "game/audio/SFX.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/bicycle/RideSession.h"
#include "game/bicycle/SuspensionManager.h"
#include "game/state/GameData.h"

namespace game {

using engine::Mathf;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kWheelContactDistance = 0.5f;
constexpr float kAirborneClearance = 1.2f;
constexpr float kAirProbeLift = 0.35f;
constexpr float kRearProbeLength = 0.6f;
constexpr float kRearLandingDistance = 0.55f;
constexpr float kRearClearanceForStunts = 1.0f;
constexpr float kRestingCrankGround = 10;
constexpr float kRestingCrankAir = 100;
// Below this backward speed (m/s) a bicycle is standing still.
constexpr float kStandingStillSpeed = 0.02f;

engine::Input& input() { return engine::Engine::current().service<engine::Input>(); }
engine::Time& time() { return engine::Engine::current().time(); }

template <class T>
engine::Ref<T> ComponentOn(const engine::Ref<engine::GameObject>& object) {
    if (!object) return {};
    return engine::Ref<T>(object->getComponent<T>());
}

// t − floor(t / 360) × 360, clamped to 0..360.
float Wrap360(float t) { return Mathf::Clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f); }

}  // namespace

// ---- creation and first activation ----

void BicycleController::awake() {
    if (soilDustObj) soilDustObj->gameObject().setActive(false);
    if (snowDustObj) snowDustObj->gameObject().setActive(false);
    const float heading = transform().eulerAngles().y;
    transform().setRotation(engine::rotation::euler(0, heading, 0));
    inTraining = bool(ControlsHud::TrainingHud);
    _GameplayUIManager = ControlsHud::RaceHud;
    _TrainingUIManager = ControlsHud::TrainingHud;
    rb = getComponent<engine::Rigidbody>();
}

void BicycleController::start() {
    // The follow camera of a race or the training ground names itself in `TPCameraDistance`.
    pedalSource = getComponent<engine::AudioSource>();
    engine::AudioListener::setVolume(1);
    switch (GameData::GetCurrentMapIndex()) {
        case 0: currentmap = SFXName(SFX::forestOnBike); break;
        case 1: currentmap = SFXName(SFX::snowOnBike); break;
        case 2: currentmap = SFXName(SFX::dessertOnBike); break;
        default: break;
    }
    CheckParticles();
    if (MyAudioManager* audio = MyAudioManager::instance.get(); audio && audio->BikeAudioSource) {
        audio->BikeAudioSource->setPitch(0);
        audio->OnRepeatSound(currentmap, audio->BikeAudioSource);
    }
    if (fPhysicsWheel) fWheelRb = fPhysicsWheel->getComponent<engine::Rigidbody>();
    if (rPhysicsWheel) rWheelRb = rPhysicsWheel->getComponent<engine::Rigidbody>();
    ownBodies_.clear();
    for (const auto& body : {rb, fWheelRb, rWheelRb})
        if (body) {
            body->setMaxAngularVelocity(engine::Physics::kInfinity);
            ownBodies_.push_back(body.get());
        }
    currentTopSpeed = topSpeed;
    if (cycleGeometry.handles) initialHandlesRotation = cycleGeometry.handles->localRotation();
    if (cycleGeometry.lowerFork) initialLowerForkLocalRotaion = cycleGeometry.lowerFork->localRotation();
    fPhysicsWheelConfigJoint = ComponentOn<engine::ConfigurableJoint>(fPhysicsWheel);
    rPhysicsWheelConfigJoint = ComponentOn<engine::ConfigurableJoint>(rPhysicsWheel);
    if (wayPointSystem.recordingState == RecordingState::DoNothing ||
        wayPointSystem.recordingState == RecordingState::Record)
        wayPointSystem.Clear();
    if (!isAI) InitilizeControls();
    // The pedalling sound looks its clips up when it first becomes active, just after this.
    if (isAI && pedalSource) pedalSource->setMute(true);
}

void BicycleController::CheckParticles() {
    if (!isParticleOn) {
        StopParticles();
        return;
    }
    const auto show = [](const engine::Ref<engine::ParticleSystem>& dust, bool on) {
        if (dust) dust->gameObject().setActive(on);
    };
    switch (GameData::GetCurrentMapIndex()) {
        case 0:
        case 2:
            show(soilDustObj, true);
            show(snowDustObj, false);
            break;
        case 1:
            show(soilDustObj, false);
            show(snowDustObj, true);
            break;
        default: break;
    }
}

void BicycleController::StopParticles() {
    if (soilDustObj) soilDustObj->gameObject().setActive(false);
    if (snowDustObj) snowDustObj->gameObject().setActive(false);
}

void BicycleController::InitilizeControls() {
    ControlsHud* hud = inTraining ? _TrainingUIManager.get() : _GameplayUIManager.get();
    if (!hud) return;
    switch (hud->ControlsDropdownIndex) {
        case 0:
            mobileControls.forward = ComponentOn<MobileButtonHandler>(hud->mButtonForward);
            mobileControls.backward = ComponentOn<MobileButtonHandler>(hud->mButtonBackward);
            mobileControls.left = ComponentOn<MobileButtonHandler>(hud->mButtonLeft);
            mobileControls.right = ComponentOn<MobileButtonHandler>(hud->mButtonRight);
            mobileControls.sprint = ComponentOn<MobileButtonHandler>(hud->mButtonSprint);
            mobileControls.bHop = ComponentOn<MobileButtonHandler>(hud->mButtonBHop);
            break;
        case 1:
            floatingJoystick = ComponentOn<engine::ui::FloatingJoystick>(hud->floatingJoystick);
            mobileControls.sprint = ComponentOn<MobileButtonHandler>(hud->mJoystickSprint);
            mobileControls.bHop = ComponentOn<MobileButtonHandler>(hud->mJoystickBHop);
            if (!inTraining) {
                mobileControls.forward = ComponentOn<MobileButtonHandler>(hud->mButtonForwardJ);
                mobileControls.backward = ComponentOn<MobileButtonHandler>(hud->mButtonBackwardJ);
            }
            break;
        default: break;
    }
}

// ---- ride input ----

RideInput& BicycleController::CurrentRideInput() {
    if (isAI) return guidanceInput_;
    if (wayPointSystem.recordingState == RecordingState::Playback) return playbackInput_;
    return riderInput_ ? *riderInput_ : playerInput_;
}

bool BicycleController::isSimulated() const { return isActiveAndEnabled() && rb && fWheelRb && rWheelRb; }

// ---- the fixed step ----

void BicycleController::fixedUpdate() {
    if (!rb || !fWheelRb || !rWheelRb) return;
    const float dt = time().fixedDeltaTime();
    RideInput& source = CurrentRideInput();
    source.StepStart(*this);
    LeanFromSteering(dt);
    // A race starts its bicycles silent and switches their sound on once its start presentation is
    // over; without a race the source keeps the state it was given.
    if (pedalSource && RideSession::RaceStarted()) pedalSource->setEnabled(true);
    LandingAndRotationLock();
    RearWheelProbe();
    const float speed = Speed();  // measured once, before this step's forces
    currentSpeed = speed;
    source.BeforeSteering(*this, dt, speed);
    SteerFrontWheel(speed);
    Drive(dt, speed);
    CentreOfMass();
    PoseSteering(speed);
    PoseCrankAndPedals(dt);
    SwayAndLean(dt, speed);
    Friction();
    DetectImpact();
    AirborneAndAirRotation();
    KeepUpright(dt);
    Wheelie();
    CountAirTime();
}

void BicycleController::LeanFromSteering(float dt) {
    if (isAirborne || isAI || isPremium) return;
    const float qz = transform().rotation().z;
    transform().rotate(Vec3(0, 0, 1), Mathf::Lerp(qz, customSteerAxis * -200.0f, dt * 0.1f), engine::Space::Self);
}

void BicycleController::LandingAndRotationLock() {
    if (isGrounded) startRoutine(BikeLanded());
    else if (!CanStunt && freezeRotate) rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

void BicycleController::RearWheelProbe() {
    const engine::Transform& wheel = rWheelRb->transform();
    // The stored direction is carried through the wheel's orientation, so it turns with the wheel.
    directionRay = wheel.transformDirection(directionRay);
    if (const float length = glm::length(directionRay); length > 0) directionRay /= length;
    if (Probe(wheel.position(), directionRay, kRearProbeLength, hit1) && hit1.distance > kRearLandingDistance) {
        freezeRotate = false;
        startRoutine(BikeLanded());
    }
}

void BicycleController::SteerFrontWheel(float speed) {
    sprint = true;
    const Vec3 euler = transform().eulerAngles();
    const float yaw = euler.y + customSteerAxis * steerAngle.Evaluate(speed) + oscillationSteerEffect;
    // The wheel is turned onto the steered axle and keeps its own turn about it. Set back to the
    // frame's pitch instead, it would be wound back on every step by as far as it rolled, and its
    // contact with the ground, still held where it was on the tyre, would push the bicycle on: a
    // bicycle braked to a stop would creep away again.
    engine::Transform& wheel = fWheelRb->transform();
    const Vec3 axle = engine::rotation::euler(euler.x, yaw, 0) * Vec3(1, 0, 0);
    wheel.setRotation(glm::normalize(engine::rotation::fromToRotation(wheel.right(), axle) * wheel.rotation()));
    if (fPhysicsWheelConfigJoint) fPhysicsWheelConfigJoint->setAxis(Vec3(1, 0, 0));
}

void BicycleController::Drive(float dt, float speed) {
    const float target = topSpeed * (sprint ? 1.0f : relaxedSpeed);
    currentTopSpeed = Mathf::Lerp(currentTopSpeed, target, dt);
    const Vec3 forward = transform().forward();
    const float push = accelerationCurve.Evaluate(customAccelerationAxis);
    const bool onGroundFree = !isAirborne && !isBunnyHopping;
    if (speed < currentTopSpeed && rawCustomAccelerationAxis > 0) {
        rWheelRb->addTorque(transform().right() * torque * customAccelerationAxis, engine::ForceMode::Force);
        if (onGroundFree) rb->addForce(forward * push, engine::ForceMode::Force);
    }
    if (speed < reversingSpeed && rawCustomAccelerationAxis < 0 && onGroundFree)
        rb->addForce(-forward * push * 0.5f, engine::ForceMode::Force);
    // A bicycle brought to rest is left a centimetre or so a second of jitter either way by the
    // solver: that is standing still, not reversing.
    const float forwardSpeed = transform().inverseTransformDirection(rb->velocity()).z;
    isReversing = forwardSpeed < -kStandingStillSpeed;
    if (rawCustomAccelerationAxis < 0 && !isReversing && onGroundFree) {
        // A brake stops the bicycle and no more. Pushing on past rest, the step that stops it would
        // send it rolling back at up to a tenth of a metre a second, with nothing to stop it.
        float brake = push * 2.0f;
        if (brake > 0) brake = std::min(brake, std::max(forwardSpeed, 0.0f) * rb->mass() / dt);
        rb->addForce(-forward * brake, engine::ForceMode::Force);
    }
}

void BicycleController::CentreOfMass() { rb->setCenterOfMass(stuntMode ? FrameBoxCentre() : centerOfMassOffset); }

void BicycleController::PoseSteering(float speed) {
    const float s = customSteerAxis * steerAngle.Evaluate(speed) + oscillationSteerEffect * 5.0f;
    const float k = customSteerAxis * -axisAngle;
    if (cycleGeometry.handles)
        cycleGeometry.handles->setLocalRotation(engine::rotation::euler(0, s, 0) * initialHandlesRotation);
    if (cycleGeometry.lowerFork)
        cycleGeometry.lowerFork->setLocalRotation(engine::rotation::euler(0, s, k) * initialLowerForkLocalRotaion);
    const float yaw = transform().eulerAngles().y * Mathf::Deg2Rad;
    xQuat = std::sin(yaw);
    zQuat = std::cos(yaw);
    if (cycleGeometry.fWheelVisual) {
        engine::Transform& wheel = *cycleGeometry.fWheelVisual;
        wheel.setRotation(engine::rotation::euler(xQuat * k, s, zQuat * k));
        if (wheel.childCount() > 0 && cycleGeometry.RWheel)
            wheel.child(0)->setLocalRotation(cycleGeometry.RWheel->rotation());
    }
}

void BicycleController::PoseCrankAndPedals(float dt) {
    crankCurrentQuat = cycleGeometry.RWheel ? cycleGeometry.RWheel->eulerAngles().x : 0;
    if (customAccelerationAxis > 0 && !isAirborne && !isBunnyHopping) {
        float d = Wrap360(crankLastQuat - crankCurrentQuat);
        if (d > 180) d -= 360;
        crankSpeed = std::fmod(
            crankSpeed + std::sqrt(customAccelerationAxis * std::abs(d * pedalAdjustments.pedalingSpeed)), 360.0f);
    } else if (std::floor(crankSpeed) > restingCrank) {
        crankSpeed -= 6;
    } else if (std::floor(crankSpeed) < restingCrank) {
        crankSpeed = Mathf::Lerp(crankSpeed, restingCrank, dt * 5);
    }
    crankLastQuat = crankCurrentQuat;
    if (cycleGeometry.crank) cycleGeometry.crank->setLocalRotation(engine::rotation::euler(crankSpeed, 0, 0));
    const float r = pedalAdjustments.crankRadius;
    const float a = crankSpeed * Mathf::Deg2Rad;
    const Vec3& lo = pedalAdjustments.lPedalOffset;
    const Vec3& ro = pedalAdjustments.rPedalOffset;
    if (cycleGeometry.lPedal)
        cycleGeometry.lPedal->setLocalPosition(
            {lo.x, r * std::cos(a + Mathf::PI) + lo.y, r * std::sin(a + Mathf::PI) + lo.z});
    if (cycleGeometry.rPedal)
        cycleGeometry.rPedal->setLocalPosition({ro.x, r * std::cos(a) + ro.y, r * std::sin(a) + ro.z});
    if (cycleGeometry.fGear && cycleGeometry.crank) cycleGeometry.fGear->setRotation(cycleGeometry.crank->rotation());
    if (cycleGeometry.rGear) cycleGeometry.rGear->setRotation(rWheelRb->transform().rotation());
}

void BicycleController::SwayAndLean(float dt, float speed) {
    if ((speed > 5 && sprint && !isReversing) || isAirborne || isBunnyHopping) pickUpSpeed += 2 * dt;
    else pickUpSpeed -= 2 * dt;
    pickUpSpeed = Mathf::Clamp(pickUpSpeed, 0.1f, 1.0f);
    // At rest both ratios are infinite and clamp to their upper bound.
    const float topRatio = Mathf::Clamp(currentTopSpeed / speed, 1.0f, 1.5f);
    cycleOscillation = pickUpSpeed * oscillationAmount * topRatio * std::sin(-(crankSpeed + 90) * Mathf::Deg2Rad);
    turnLeanAmount = std::min(speed * 0.1f, 1.0f) * -leanCurve.Evaluate(customLeanAxis);
    oscillationSteerEffect = cycleOscillation * Mathf::Clamp(customAccelerationAxis, 0.0f, 1.0f) *
                             oscillationAffectSteerRatio * Mathf::Clamp(topSpeed / speed, 1.0f, 1.5f);
}

void BicycleController::Friction() {
    const WheelFrictionSettings& f = wheelFrictionSettings;
    if (f.fPhysicMaterial) {
        f.fPhysicMaterial->staticFriction = f.fFriction.x;
        f.fPhysicMaterial->dynamicFriction = f.fFriction.y;
    }
    if (f.rPhysicMaterial) {
        f.rPhysicMaterial->staticFriction = f.rFriction.x;
        f.rPhysicMaterial->dynamicFriction = f.rFriction.y;
    }
    const auto grip = [this](engine::Rigidbody& wheel, const engine::Vec2& friction) {
        const engine::Transform& t = wheel.transform();
        if (!Probe(t.position(), Vec3(0, -1, 0), engine::Physics::kInfinity, hit) ||
            hit.distance >= kWheelContactDistance)
            return;
        Vec3 local = t.inverseTransformDirection(wheel.velocity());
        local.x *= Mathf::Clamp(1.0f / (friction.x + friction.y), 0.0f, 1.0f);
        wheel.setVelocity(t.transformDirection(local));
    };
    grip(*fWheelRb, f.fFriction);
    grip(*rWheelRb, f.rFriction);
}

void BicycleController::DetectImpact() {
    const Vec3 v = fWheelRb->velocity();
    deceleration = (v - lastVelocity) / time().fixedDeltaTime();
    lastVelocity = v;
    impactFrames = Mathf::Clamp(impactFrames - 1, 0, 15);
    if (deceleration.y > 200 && lastDeceleration.y < -1) impactFrames = 30;
    lastDeceleration = deceleration;
    if (impactFrames > 0 && inelasticCollision)
        for (engine::Rigidbody* wheel : {fWheelRb.get(), rWheelRb.get()}) wheel->setVelocity(WithoutRebound(*wheel));
}

// A wheel in the impact window may not move away from the ground: its motion off the surface
// under it is taken away. Over flat ground, or with no ground in reach, that surface is level; on a
// kicker it is the kicker's slope, so a wheel meeting one rolls on up it instead of being pressed
// into it. Taken away, not turned back: a wheel driven into the ramp at the speed it left it is
// thrown off again by the contact, which reopens the window and costs speed at every bounce.
Vec3 BicycleController::WithoutRebound(const engine::Rigidbody& wheel) {
    Vec3 v = wheel.velocity();
    Vec3 normal(0, 1, 0);
    engine::RaycastHit ground;
    if (Probe(wheel.transform().position(), Vec3(0, -1, 0), kWheelContactDistance, ground) && ground.normal.y > 0.5f)
        normal = glm::normalize(ground.normal);
    const float away = glm::dot(v, normal);
    if (away > 0) v -= normal * away;
    return v;
}

void BicycleController::AirborneAndAirRotation() {
    if (!Probe(transform().position() + Vec3(0, kAirProbeLift, 0), Vec3(0, -1, 0), engine::Physics::kInfinity, hit))
        return;
    const float h = hit.distance;
    if (h > kAirborneClearance || impactFrames > 0) {
        isAirborne = true;
        restingCrank = kRestingCrankAir;
    } else if (isBunnyHopping) {
        restingCrank = kRestingCrankAir;
    } else {
        isAirborne = false;
        restingCrank = kRestingCrankGround;
    }
    if (h > airTimeSettings.heightThreshold && airTimeSettings.freestyle) {
        stuntMode = true;
        const float sensitivity = airTimeSettings.airTimeRotationSensitivity;
        rb->addTorque(Vec3(0, 1, 0) * customSteerAxis * 4.0f * sensitivity, engine::ForceMode::Impulse);
        rb->addTorque(transform().right() * rawCustomAccelerationAxis * -3.0f * sensitivity,
                      engine::ForceMode::Impulse);
    } else {
        stuntMode = false;
    }
}

float BicycleController::GroundConformity(bool toggle) {
    if (toggle) groundZ = transform().eulerAngles().z;
    return groundZ;
}

void BicycleController::KeepUpright(float dt) {
    const float r = turnLeanAmount + cycleOscillation + GroundConformity(groundConformity);
    const Vec3 euler = transform().eulerAngles();
    const Quat q = transform().rotation();
    const float snap = airTimeSettings.groundSnapSensitivity;
    const Quat inAir = engine::rotation::euler(0, euler.y, r);
    const Quat onGround = engine::rotation::euler(euler.x, euler.y, r);
    if (!airTimeSettings.freestyle) {
        transform().setRotation(isAirborne ? engine::rotation::nlerp(q, inAir, Mathf::Clamp01(dt * snap)) : onGround);
    } else if (!stuntMode) {
        transform().setRotation(isAirborne ? engine::rotation::nlerp(q, inAir, Mathf::Clamp01(dt * snap))
                                           : engine::rotation::nlerp(q, onGround, Mathf::Clamp01(dt * 10 * snap)));
    }
    if (!isAirborne) HoldRollRate();
}

void BicycleController::HoldRollRate() {
    // On the ground the roll is set above, not simulated. A roll rate left in the frame would let
    // the round tyres roll sideways under it, so that they lose their sideways grip.
    const Vec3 forward = transform().forward();
    const Vec3 rollRate = forward * glm::dot(rb->angularVelocity(), forward);
    const Vec3 frameRate = rb->angularVelocity() - rollRate;
    KeepSidewaysGrip(rollRate);
    rb->setAngularVelocity(frameRate);
    // Setting the frame's orientation turns the wheels' axles but not their spin, so a spinning
    // wheel would keep a rate off its axle: the joint hands that back to the frame, and through
    // the wheel's gyroscopic coupling as a yaw that keeps a turn going after a landing. A wheel
    // turns with the frame and spins about its own axle only.
    for (engine::Rigidbody* wheel : {fWheelRb.get(), rWheelRb.get()}) {
        const Vec3 axle = wheel->transform().right();
        const float spin = glm::dot(wheel->angularVelocity() - frameRate, axle);
        wheel->setAngularVelocity(frameRate + axle * spin);
    }
}

// The roll rate is mostly what the tyres' sideways grip did in the last step. Pushing at the
// ground, well below the centre of mass, it tipped the light frame over far more than it slowed its
// slide, and the tip is thrown away with the roll: the grip was lost, the bicycle slid on, and a
// turn went on long after the handlebar was straight. With the roll held, the push would have
// moved the whole bicycle as it moved the tyres' contact line, so the frame's slide is brought
// toward the contact line's: by no more than the tip accounts for, and never past standing still
// sideways, since grip only ever stops a slide.
void BicycleController::KeepSidewaysGrip(const Vec3& rollRate) {
    const Vec3 right = transform().right();
    const Vec3 lever = rb->worldCenterOfMass() - transform().position();  // up from the tyres' contact line
    const float slide = glm::dot(rb->velocity(), right);
    const float push = -glm::dot(glm::cross(rollRate, lever), right);
    if (slide * push >= 0) return;
    rb->setVelocity(rb->velocity() + right * std::copysign(std::min(std::abs(push), std::abs(slide)), push));
}

void BicycleController::Wheelie() {
    if (!isAirborne && wheelieInput && rawCustomAccelerationAxis > 0) {
        rb->setAngularDrag(15);
        wheeliePower = customAccelerationAxis * 150.0f * (wheelieToggle ? 1.0f : 0.0f);
        const Vec3 f = transform().forward();
        const Quat q = engine::rotation::fromToRotation(f, Vec3(f.x, 0.75f, f.z));
        rb->addTorque(Vec3(q.x, q.y, q.z) * wheeliePower, engine::ForceMode::Acceleration);
    } else {
        rb->setAngularDrag(1);
    }
}

// Counted only while the record does nothing, on the steps on which the follow camera eases.
void BicycleController::CountAirTime() {
    if (wayPointSystem.recordingState == RecordingState::DoNothing && isAirborne) ++totalAirTime;
}

// ---- the frame update ----

float BicycleController::SmoothAxis(float target, float& axis, float sensitivity, float gravity, bool isRaw, float u) {
    if (isRaw) axis = target;
    else if (target != 0) axis = Mathf::Clamp(axis + target * sensitivity * u, -1.0f, 1.0f);
    else axis = (axis >= 0 ? 1.0f : -1.0f) * Mathf::Clamp(std::abs(axis) - u * gravity, 0.0f, 1.0f);
    return axis;
}

float BicycleController::CustomInput(const char* name, float& axis, float sensitivity, float gravity, bool isRaw) {
    return SmoothAxis(input().getAxisRaw(name), axis, sensitivity, gravity, isRaw, time().unscaledDeltaTime());
}

float BicycleController::MobileInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw) {
    return SmoothAxis(2 * instruction, axis, sensitivity, gravity, isRaw, time().unscaledDeltaTime());
}

float BicycleController::WayPointInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw) {
    return SmoothAxis(instruction, axis, sensitivity, gravity, isRaw, time().unscaledDeltaTime());
}

void BicycleController::update() {
    ApplyCustomInput();
    if (NitroBoost) customAccelerationAxis = rawCustomAccelerationAxis = 1;
    currentSpeed = rb ? Speed() : 0;
    BunnyHop(time().deltaTime());
    GroundFlags();
    RearClearance();
}

void BicycleController::ApplyCustomInput() { CurrentRideInput().Frame(*this); }

void BicycleController::BunnyHop(float dt) {
    if (bunnyHopInputState == 1) {
        isBunnyHopping = true;
        bunnyHopAmount += dt * 8;
    }
    if (bunnyHopInputState == -1) {
        startRoutine(DelayBunnyHop());
        if (!isAirborne && rb)
            rb->addForce(transform().up() * bunnyHopAmount * bunnyHopStrength, engine::ForceMode::VelocityChange);
    }
    if (bunnyHopInputState != -1 || isAirborne) bunnyHopAmount = Mathf::Lerp(bunnyHopAmount, 0, dt * 8);
    bunnyHopAmount = Mathf::Clamp01(bunnyHopAmount);
}

void BicycleController::SetDust(bool playing) {
    if (!isParticleOn) return;
    for (const auto& dust : {soilDustObj, snowDustObj}) {
        if (!dust) continue;
        if (playing) dust->play();
        else dust->stop();
    }
}

void BicycleController::GroundFlags() {
    if (isGrounded) {
        if (isAirborne && hit.distance > airTimeSettings.heightThreshold) {
            CanStunt = true;
            isGrounded = false;
            SetDust(false);
        }
    } else if (!isAirborne) {
        CanStunt = false;
        isGrounded = true;
        SetDust(true);
    }
}

void BicycleController::RearClearance() {
    if (!rWheelRb) return;
    engine::RaycastHit rear;
    if (Probe(rWheelRb->transform().position(), directionRay, engine::Physics::kInfinity, rear) &&
        rear.distance < kRearClearanceForStunts)
        CanStunt = false;
}

// ---- jumps, respawn and triggers ----

void BicycleController::Jump() {
    if (isAirborne || !CanJump || !rb) return;
    rb->addForce(transform().up() * 0.65f * bunnyHopStrength, engine::ForceMode::VelocityChange);
    CanJump = false;
    startRoutine(JumpCheck());
}

void BicycleController::RespawnCycle(const char* cause) {
    lastRespawnCause = cause;
    ++respawnCount;
    // The wheels are stopped with the frame: left spinning they would drag it on at once.
    for (const auto& body : {rb, fWheelRb, rWheelRb}) {
        if (!body) continue;
        body->setVelocity(Vec3(0));
        body->setAngularVelocity(Vec3(0));
    }
    if (SuspensionManager* suspension = getComponent<SuspensionManager>()) suspension->StopLinks();
    if (RespawnPoint) {
        const engine::Transform& point = RespawnPoint->transform();
        transform().setPositionAndRotation(point.position(), point.rotation());
    }
}

void BicycleController::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    if (volume.compareTag("Wood") && !isAI) {
        if (MyAudioManager* audio = MyAudioManager::instance.get(); audio && audio->BikeAudioSource) {
            audio->OnRepeatSound(SFXName(SFX::wood), audio->BikeAudioSource);
            audio->BikeAudioSource->setTime(1.2);
        }
    } else if (volume.compareTag("Respawn")) {
        RespawnPoint = &volume;
    }
}

void BicycleController::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Wood") || isAI) return;
    if (MyAudioManager* audio = MyAudioManager::instance.get(); audio && audio->BikeAudioSource)
        audio->OnRepeatSound(currentmap, audio->BikeAudioSource);
}

// ---- timed routines ----

engine::Routine BicycleController::JumpCheck() {
    co_await engine::WaitForSeconds{0.5f};
    CanJump = true;
}

engine::Routine BicycleController::DelayBunnyHop() {
    co_await engine::WaitForSeconds{0.5f};
    isBunnyHopping = false;
    co_await engine::NextFrame{};
}

engine::Routine BicycleController::BikeLanded() {
    co_await engine::WaitForSeconds{0.1f};
    if (rb) rb->setConstraints(engine::RigidbodyConstraints::None);
    co_await engine::WaitForSeconds{2.0f};
    freezeRotate = true;
}

// ---- helpers ----

bool BicycleController::Probe(const Vec3& origin, const Vec3& direction, float maxDistance,
                              engine::RaycastHit& into) const {
    return engine::Physics::raycast(origin, direction, maxDistance, into, engine::Physics::kAllLayers, ownBodies_);
}

float BicycleController::Speed() const { return glm::length(rb->velocity()); }

Vec3 BicycleController::FrameBoxCentre() const {
    if (const auto* box = getComponent<engine::BoxCollider>()) return box->center();
    return centerOfMassOffset;
}

}  // namespace game
