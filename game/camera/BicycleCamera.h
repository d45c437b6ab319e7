#pragma once
// The third-person camera behind the player's bicycle. On the ground it swings round to the
// bicycle's heading; in the air (or during a flip in a race) it keeps its orbit angle so it does
// not swing about during flips, drops its look-at point and, with the stunt camera on in a race,
// orbits to one side. Every fixed step it eases its `distance` and `height` toward the ground or
// air values of the bicycle it follows (the one that names it as its `TPCameraDistance`), and after
// every frame it turns them into its pose. It reads the bicycle's state of the same step, so it
// comes after the bicycle in the engine's order (it is created after it).
//
// The pose it wants is then kept clear of solid geometry: a sphere as wide as the near plane (and a
// margin) is swept from the middle of the bicycle's frame toward that pose (the look-at point
// itself dips below the bicycle in the air, into a ramp it flies low over), and the camera is
// pulled in along that line to where it
// first touches something, at once, then eased back out when the way is clear again, so a kicker or
// a bank never fills the picture. Trigger volumes and the bicycle's own bodies do not count. The
// smoothing reads the pose it wanted, not the pulled-in one, so the pull-in never feeds back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include "game/camera/PerfectMouseLook.h"

namespace game {

class BicycleController;

class BicycleCamera : public engine::Component {
public:
    static inline engine::Ref<BicycleCamera> Agent;

    engine::Ref<engine::Transform> target;
    bool stuntCamera = false;
    float distance = 20;
    float height = 5;
    float heightDamping = 2;
    float lookAtHeight = 0;
    float rotationSnapTime = 0.3f;
    engine::Vec3 lookAtVector{0};
    float usedDistance = 0;
    float wantedRotationAngle = 0;
    float currentRotationAngle = 0;
    float wantedHeight = 0;
    float currentHeight = 0;
    engine::Vec3 wantedPosition{0};
    float yVelocity = 0;
    float zVelocity = 0;
    engine::Ref<PerfectMouseLook> perfectMouseLook;
    float StuntCamAngle = 0;
    bool camSide = false;
    engine::Ref<engine::Camera> currentcam;
    float defaultFOV = 0;
    bool stuntStarted = false;
    float lookLerp = 0;
    float smoothVal = 0.3f;
    float targetLook = 1.25f;
    bool FovChange = false;
    bool zoomin = false;
    float ZoomedOutDistance = 0;
    float ZoomInDuration = 0;
    engine::Ref<BicycleController> CurrentController;
    // Pull in in front of solid geometry (off only to measure how often the plain pose is blocked).
    bool keepClear = true;
    float clearanceMargin = 0.15f;

    void StartFov(bool Fov) { FovChange = Fov; }
    void ZoominStart(bool Zoom) { zoomin = Zoom; }

    // Air mode: the player's bicycle is airborne, or, in a race, a flip is under way.
    bool InAirMode() const;

    // The radius of the sphere kept clear around the camera: the near plane's half-diagonal plus
    // the margin.
    float ClearanceRadius() const;
    // The point looked at in the last pose, and the middle of the followed bicycle's frame that
    // the camera keeps its line of sight to.
    const engine::Vec3& LookAtPoint() const { return lookPoint_; }
    const engine::Vec3& SightPoint() const { return sightPoint_; }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;

private:
    bool InRace() const;
    void EaseToBicycle();
    bool LookingAround() const;
    void PoseInAir();
    void PoseOnGround();
    // Where the camera's own pose is and which way it faces, for the smoothing: the pose it wanted
    // unless something else has moved it since.
    bool StillWherePlaced() const;
    engine::Vec3 PosePosition() const;
    float PoseHeading() const;
    void Place(const engine::Vec3& wanted);
    engine::Vec3 FollowedFrameCentre() const;
    engine::Vec3 KeptClear(const engine::Vec3& from, const engine::Vec3& wanted);

    engine::Vec3 lookPoint_{0};
    engine::Vec3 sightPoint_{0};
    engine::Vec3 unobstructed_{0};
    engine::Vec3 placed_{0};
    bool placedOnce_ = false;
    float pulledIn_ = 0;  // metres the camera is short of the pose it wants
    float pullVelocity_ = 0;
};

}  // namespace game
