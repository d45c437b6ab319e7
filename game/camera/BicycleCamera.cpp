/*
 * Turns the followed bicycle's position, heading and airborne state into a camera pose. The fixed
 * step eases distance and height; lateUpdate then picks the air or the ground pose, which smooths
 * height, orbit angle and distance and hands the wanted position to Place, where obstacles are
 * swept for and the transform is moved. Both poses work on the same currentRotationAngle,
 * usedDistance and lookLerp, so a change between ground and air carries on from the present
 * values. Without a target, normally found in start, lateUpdate does nothing.
 */
#include "game/camera/BicycleCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/RideSession.h"

namespace game {

using engine::Mathf;
using engine::Vec3;

namespace {

engine::Time& Clock() { return engine::Engine::current().time(); }

// The closest the camera comes to the middle of the frame, however tight the gap.
constexpr float kClosest = 0.3f;
// How long the camera takes to ease back out once the way is clear.
constexpr float kEaseOutTime = 0.45f;

BicycleController* ControllerOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<BicycleController>() : nullptr;
}

}  // namespace

void BicycleCamera::awake() {
    // The first camera to wake holds Agent; a later one leaves it alone while that reference is
    // set.
    if (!Agent) Agent = this;
}

void BicycleCamera::start() {
    perfectMouseLook = getComponent<PerfectMouseLook>();
    // A race or the training ground names the player's bicycle; elsewhere the scene has one.
    const RideSession* live = RideSession::Race ? RideSession::Race.get() : RideSession::Training.get();
    BicycleController* followed = live ? ControllerOf(live->CurrentBicycle) : nullptr;
    if (!followed) followed = engine::GameObject::findObjectOfType<BicycleController>();
    if (BicycleController* bicycle = followed) {
        engine::Transform& bike = bicycle->transform();
        if (stuntCamera) {
            // Follow the middle of the frame rather than its ground point.
            engine::GameObject& follow = engine::GameObject::create("Follow", &bike);
            const auto* box = bicycle->getComponent<engine::BoxCollider>();
            follow.transform().setPosition(bike.position() + (box ? box->center() : Vec3(0)));
            target = &follow.transform();
        } else {
            target = &bike;
        }
    }
    currentcam = getComponent<engine::Camera>();
    if (currentcam) defaultFOV = currentcam->fieldOfView();
    // A session overrides whatever controller was assigned before; without a session an assigned
    // controller is kept, and the search runs only when there is none.
    if (RideSession::Race) {
        CurrentController = ControllerOf(RideSession::Race->CurrentBicycle);
    } else if (RideSession::Training) {
        CurrentController = ControllerOf(RideSession::Training->CurrentBicycle);
    } else if (!CurrentController) {
        // A scene with neither (the riding ground) rides the bicycle the camera follows.
        CurrentController = engine::GameObject::findObjectOfType<BicycleController>();
    }
    // The player's bicycle of a race or the training ground is followed by the camera on its
    // TPCamera object; elsewhere the scene pairs them.
    const RideSession* session = RideSession::Race ? RideSession::Race.get() : RideSession::Training.get();
    // EaseToBicycle returns early unless the bicycle names this camera, so without this link
    // distance and height are not eased to the bicycle's values.
    if (CurrentController && session && session->TPCamera.get() == &gameObject() && Agent == this)
        CurrentController->TPCameraDistance = this;
}

bool BicycleCamera::InRace() const { return bool(RideSession::Race); }

bool BicycleCamera::LookingAround() const { return perfectMouseLook && perfectMouseLook->movement; }

bool BicycleCamera::InAirMode() const {
    const bool airborne = CurrentController && CurrentController->isAirborne;
    return InRace() ? (airborne || stuntStarted) : airborne;
}

void BicycleCamera::fixedUpdate() { EaseToBicycle(); }

// Per step, so the camera draws out by 0.1 m a step in the air and back in on the ground; not
// while the run is recorded or played back (the race's finish plays it back).
void BicycleCamera::EaseToBicycle() {
    const BicycleController* bicycle = CurrentController.get();
    if (!bicycle || !(bicycle->TPCameraDistance == this) || !bicycle->isSimulated()) return;
    if (bicycle->wayPointSystem.recordingState != RecordingState::DoNothing) return;
    if (bicycle->isAirborne) {
        // The test comes before the step, so the value settles just past its limit: with
        // AirCamDistance 5, a distance of 5.0 still grows to 5.1 and then stays. The ground branch
        // likewise ends slightly under its defaults.
        if (distance <= bicycle->AirCamDistance) distance += 0.1f;
        if (height <= bicycle->AirCamHeight) height += 0.1f;
    } else {
        if (distance >= bicycle->DefaultCamDistance) distance -= 0.05f;
        if (height >= bicycle->DefaultCamHeight) height -= 0.1f;
    }
}

void BicycleCamera::update() {
    const float t = Clock().time();
    if (zoomin) {
        // The clamped sine blends from ZoomedOutDistance at 0 to 5.5 at 1: from 10, a sine of 0.5
        // gives 7.75. A negative sine holds ZoomedOutDistance. The zoom ends at 5.7 rather than
        // 5.5, so it does not depend on a frame landing exactly on the sine's peak.
        distance = ZoomedOutDistance +
                   (5.5f - ZoomedOutDistance) * Mathf::Clamp(std::sin(ZoomInDuration * t), 0.0f, 1.0f);
        if (distance <= 5.7f) zoomin = false;
    }
    // With FovChange the view swings between 40 and 50 degrees, resting at 40 through the negative
    // half of the sine.
    if (currentcam) currentcam->setFieldOfView(FovChange ? 40 + 10 * Mathf::Clamp(std::sin(6 * t), 0.0f, 1.0f) : 40);
}

void BicycleCamera::lateUpdate() {
    if (!target) return;
    if (InAirMode()) PoseInAir();
    else PoseOnGround();
}

void BicycleCamera::PoseInAir() {
    const Vec3 at = target->position();
    // The velocity is a local seeded each frame with the remaining gap, so no speed is carried
    // over: it is 1.25 when lookLerp is 0 and fades as lookLerp nears targetLook.
    float velocity = targetLook - lookLerp;
    lookLerp = Mathf::SmoothDamp(lookLerp, targetLook, velocity, 0.1f);
    wantedHeight = at.y + height;
    currentHeight = Mathf::Lerp(PosePosition().y, wantedHeight, heightDamping * Clock().fixedDeltaTime());
    wantedPosition = Vec3(at.x, currentHeight, at.z);
    usedDistance = Mathf::SmoothDampAngle(usedDistance, distance, zVelocity, smoothVal);
    engine::Quat orbit;
    // Outside a race camSide mirrors the orbit: with StuntCamAngle 30 and currentRotationAngle 10
    // the yaw is -40 on that side and 40 on the other, which also gets 10 degrees about z.
    if (InRace()) orbit = engine::rotation::euler(0, currentRotationAngle, 0);
    else if (camSide) orbit = engine::rotation::euler(0, -StuntCamAngle - currentRotationAngle, 0);
    else orbit = engine::rotation::euler(0, currentRotationAngle + StuntCamAngle, 10);
    wantedPosition += orbit * Vec3(0, 0, -usedDistance);
    Place(wantedPosition);
    // Runs after Place, so the new angle first shows in the next pose. Steering beyond 0.5 heads
    // for -45 degrees, anything else for 45; without the stunt camera the angle stays as it was on
    // leaving the ground.
    if (InRace() && stuntCamera) {
        const bool steeringRight = CurrentController && CurrentController->customSteerAxis > 0.5f;
        currentRotationAngle = Mathf::SmoothDampAngle(currentRotationAngle, steeringRight ? -45.0f : 45.0f, yVelocity,
                                                      rotationSnapTime);
    }
}

void BicycleCamera::PoseOnGround() {
    // In a race this pose is reached only with the flag already false, because InAirMode counts it
    // there; elsewhere landing clears it.
    if (!InRace()) stuntStarted = false;
    const Vec3 at = target->position();
    float velocity = -lookLerp;
    lookLerp = Mathf::SmoothDamp(lookLerp, 0, velocity, smoothVal);
    wantedHeight = at.y + height;
    currentHeight = PosePosition().y;
    wantedRotationAngle = target->eulerAngles().y;
    currentRotationAngle = PoseHeading();
    // While perfectMouseLook reports movement the heading just read is kept, so the camera orbits
    // by its own facing instead of being drawn back behind the bicycle.
    if (!LookingAround())
        currentRotationAngle = Mathf::SmoothDampAngle(currentRotationAngle, wantedRotationAngle, yVelocity,
                                                      rotationSnapTime);
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * Clock().fixedDeltaTime());
    wantedPosition = Vec3(at.x, currentHeight, at.z);
    usedDistance = Mathf::SmoothDampAngle(usedDistance, distance, zVelocity, 0.1f);
    wantedPosition += engine::rotation::euler(0, currentRotationAngle, 0) * Vec3(0, 0, -usedDistance);
    Place(wantedPosition);
}

float BicycleCamera::ClearanceRadius() const {
    // Without a camera component only the margin is left. Near plane half sizes of 0.3 and 0.4
    // would give 0.5 + 0.15 = 0.65.
    if (!currentcam) return clearanceMargin;
    return glm::length(currentcam->nearPlaneHalfSize()) + clearanceMargin;
}

bool BicycleCamera::StillWherePlaced() const {
    // A shift of a millimetre or more since the last Place means something else moved the camera,
    // and the smoothing then starts from the real transform. Before the first Place it is false,
    // so the first pose eases from where the scene put the camera.
    return placedOnce_ && glm::length(transform().position() - placed_) < 1e-3f;
}

engine::Vec3 BicycleCamera::PosePosition() const { return StillWherePlaced() ? unobstructed_ : transform().position(); }

float BicycleCamera::PoseHeading() const {
    // With practically no pull-in the transform already faces as the wanted pose would. Otherwise
    // the heading is worked out from the wanted position to the look point, because the pulled-in
    // place lies on the line to the sight point and can see the look point under another yaw.
    if (!StillWherePlaced() || glm::length(placed_ - unobstructed_) < 1e-4f) return transform().eulerAngles().y;
    return engine::rotation::toEuler(engine::rotation::lookRotation(lookPoint_ - unobstructed_, Vec3(0, 1, 0))).y;
}

void BicycleCamera::Place(const Vec3& wanted) {
    // A growing lookLerp lowers the aim, by 1.25 m at the default targetLook. lookAtVector is
    // reset at the end of this method, so an offset set from outside lasts for one pose, and a
    // changed lookAtHeight counts from the next.
    lookPoint_ = target->position() + lookAtVector - Vec3(0, lookLerp, 0);
    sightPoint_ = FollowedFrameCentre();
    unobstructed_ = wanted;
    placed_ = keepClear ? KeptClear(sightPoint_, wanted) : wanted;
    placedOnce_ = true;
    transform().setPosition(placed_);
    transform().lookAt(lookPoint_);
    lookAtVector = Vec3(0, lookAtHeight, 0);
}

Vec3 BicycleCamera::FollowedFrameCentre() const {
    const BicycleController* bicycle = CurrentController.get();
    const engine::Transform* bike = bicycle ? &bicycle->transform() : nullptr;
    // The frame's box is used only when the target is the bicycle itself or a direct child of it,
    // such as the Follow object; for any other target the sight point is taken from the target.
    if (!bike || (target.get() != bike && target->parent() != bike))
        return target->position() + Vec3(0, lookAtHeight, 0);
    const auto* box = bicycle->getComponent<engine::BoxCollider>();
    // Going through the bicycle's transform keeps the point in the middle of the frame when the
    // bicycle leans or flips.
    return bicycle->transform().transformPoint(box ? box->center() : Vec3(0, lookAtHeight, 0));
}

// In at once to where the swept sphere first touches, back out smoothly; the eased distance never
// passes that point, so easing out stays clear as well.
Vec3 BicycleCamera::KeptClear(const Vec3& from, const Vec3& wanted) {
    const Vec3 line = wanted - from;
    const float length = glm::length(line);
    // This also keeps the division below away from a zero length.
    if (length <= kClosest) return wanted;
    const Vec3 along = line / length;
    float blocked = 0;
    engine::RaycastHit hit;
    const std::vector<const engine::Rigidbody*> none;
    const auto& own = CurrentController ? CurrentController->ownBodies() : none;
    if (engine::Physics::sphereCast(from, ClearanceRadius(), along, length, hit, engine::Physics::kAllLayers, own))
        blocked = length - std::max(hit.distance, kClosest);
    // With a length of 6 and a hit at 4, blocked is 2 and the camera goes to 4 at once. When the
    // way clears, blocked falls to 0 and pulledIn_ eases down from 2. Zeroing the velocity makes
    // that easing start from rest.
    if (blocked >= pulledIn_) {
        pulledIn_ = blocked;
        pullVelocity_ = 0;
    } else {
        pulledIn_ = std::max(Mathf::SmoothDamp(pulledIn_, blocked, pullVelocity_, kEaseOutTime), blocked);
    }
    // The line can shorten while an older pull-in is still easing out: a length of 1 with
    // pulledIn_ at 1.9 would put the camera behind the sight point, so it stays at 0.3.
    return from + along * std::max(length - pulledIn_, kClosest);
}

}  // namespace game
