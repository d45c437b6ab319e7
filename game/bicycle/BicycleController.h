#pragma once
// The riding bicycle: turns the axes and buttons that its ride input fills (the rider's controls,
// a played-back run, the computer rider's guidance, or any source given to it) into forces on its
// three rigid bodies, keeps the frame upright with a lean that follows steering and pedalling,
// decides when it is airborne, lets it spin and flip high in the air and poses the visual parts.
// The speed meter, the pedalling sound and the follow camera's easing read it from their own
// components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/bicycle/AirTimeSettings.h"
#include "game/bicycle/CycleGeometry.h"
#include "game/bicycle/GuidanceRideInput.h"
#include "game/bicycle/MobileControls.h"
#include "game/bicycle/PedalAdjustments.h"
#include "game/bicycle/PlaybackRideInput.h"
#include "game/bicycle/PlayerRideInput.h"
#include "game/bicycle/WayPointSystem.h"
#include "game/bicycle/WheelFrictionSettings.h"

namespace engine {
class AudioClip;
class AudioSource;
class ConfigurableJoint;
class ParticleSystem;
class Rigidbody;
namespace ui {
class FloatingJoystick;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BicycleCamera;
class ControlsHud;

class BicycleController : public engine::Component {
public:
    int totalAirTime = 0;
    bool isFatBike = false;
    bool isMountainBike = false;
    bool isOffroadBike = false;
    bool isPennyFarthing = false;
    bool isPremium = false;
    bool isAI = false;
    bool isAI1 = false;
    bool isAI2 = false;
    bool NitroBoost = false;
    CycleGeometry cycleGeometry;
    engine::Ref<engine::GameObject> fPhysicsWheel;
    engine::Ref<engine::GameObject> rPhysicsWheel;
    WheelFrictionSettings wheelFrictionSettings;
    engine::AnimationCurve accelerationCurve;
    engine::AnimationCurve steerAngle;
    float axisAngle = 0;
    engine::AnimationCurve leanCurve;
    float torque = 0;
    float topSpeed = 0;
    float relaxedSpeed = 0;
    float reversingSpeed = 0;
    engine::Vec3 centerOfMassOffset{0};
    bool isReversing = false;
    bool isAirborne = false;
    bool stuntMode = false;
    bool CanStunt = false;
    float oscillationAmount = 0;
    float oscillationAffectSteerRatio = 0;
    float oscillationSteerEffect = 0;
    float cycleOscillation = 0;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Rigidbody> fWheelRb;
    engine::Ref<engine::Rigidbody> rWheelRb;
    float xQuat = 0;
    float zQuat = 0;
    float crankSpeed = 0;
    float crankCurrentQuat = 0;
    float crankLastQuat = 0;
    float restingCrank = 0;
    PedalAdjustments pedalAdjustments;
    float turnLeanAmount = 0;
    engine::RaycastHit hit;
    float customSteerAxis = 0;
    float customLeanAxis = 0;
    float customAccelerationAxis = 0;
    float rawCustomAccelerationAxis = 0;
    bool sprint = false;
    bool wheelieInput = false;
    float wheeliePower = 0;
    bool wheelieToggle = false;
    int bunnyHopInputState = 0;
    float currentTopSpeed = 0;
    float pickUpSpeed = 0;
    engine::Quat initialLowerForkLocalRotaion{1, 0, 0, 0};
    engine::Quat initialHandlesRotation{1, 0, 0, 0};
    engine::Ref<engine::ConfigurableJoint> fPhysicsWheelConfigJoint;
    engine::Ref<engine::ConfigurableJoint> rPhysicsWheelConfigJoint;
    bool groundConformity = false;
    float groundZ = 0;
    bool inelasticCollision = false;
    engine::Vec3 lastVelocity{0};
    engine::Vec3 deceleration{0};
    engine::Vec3 lastDeceleration{0};
    int impactFrames = 0;
    bool isBunnyHopping = false;
    float bunnyHopAmount = 0;
    float bunnyHopStrength = 0;
    WayPointSystem wayPointSystem;
    AirTimeSettings airTimeSettings;
    MobileControls mobileControls;
    engine::Ref<engine::ui::FloatingJoystick> floatingJoystick;
    engine::Ref<engine::GameObject> SpeedParticles;
    std::vector<engine::Ref<engine::Transform>> waypoint;
    int waypointindex = 0;
    engine::Ref<ControlsHud> _GameplayUIManager;
    engine::Ref<ControlsHud> _TrainingUIManager;
    engine::Ref<engine::ui::Text> speedtext;
    engine::Ref<engine::ui::Image> SpeedImg;
    engine::Ref<engine::ui::Slider> SpeedSlider;
    bool inTraining = false;
    engine::Ref<engine::AudioSource> pedalSource;
    std::shared_ptr<engine::AudioClip> pedalingclip;
    std::shared_ptr<engine::AudioClip> notPedalingclip;
    std::string currentmap;
    int AI1CharacterIndex = 0;
    int AI2CharacterIndex = 0;
    engine::Vec3 directionRay{0, -1, 0};
    bool freezeRotate = false;
    engine::RaycastHit hit1;
    bool IsAiDelay = false;
    engine::Ref<BicycleCamera> TPCameraDistance;
    float DefaultCamHeight = 2;
    float DefaultCamDistance = 7;
    float AirCamHeight = 3;
    float AirCamDistance = 7;
    engine::Ref<engine::ParticleSystem> soilDustObj;
    engine::Ref<engine::ParticleSystem> snowDustObj;
    engine::Ref<engine::GameObject> RespawnPoint;
    bool isParticleOn = false;
    bool isGrounded = false;
    bool CanJump = true;

    // The frame body's speed as last measured: in the fixed step before its forces, in the frame
    // update just after the input. The speed meter and the pedalling sound read it.
    float currentSpeed = 0;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void CheckParticles();
    void StopParticles();
    void InitilizeControls();
    bool onGround() const { return !isAirborne; }
    float GroundConformity(bool toggle);
    void Jump();
    // `cause` names who put the bicycle back and why ("key R", "crash", ...): a string that lives
    // for the whole run (a literal). The last one and the count are kept for the trace.
    void RespawnCycle(const char* cause = "respawn");
    const char* lastRespawnCause = "";
    int respawnCount = 0;
    // Has the bicycle's ride input fill the axes for this frame.
    void ApplyCustomInput();

    // The source of the axes: a computer rider follows its waypoints, a run being played back its
    // record; any other bicycle is ridden by the source given here, or else by the rider's controls.
    // Flags written during the race (`isAI`, the record's state) take effect at once.
    void SetRideInput(std::shared_ptr<RideInput> source) { riderInput_ = std::move(source); }
    RideInput& CurrentRideInput();

    // Whether its fixed step runs: enabled on an active bicycle that has its three bodies.
    bool isSimulated() const;

    // The axis smoothing rule: moves `axis` toward `target` at `sensitivity` per second, or back
    // to 0 at `gravity` per second when there is no input; `u` is the real frame duration.
    static float SmoothAxis(float target, float& axis, float sensitivity, float gravity, bool isRaw, float u);
    float CustomInput(const char* name, float& axis, float sensitivity, float gravity, bool isRaw = false);
    float MobileInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw = false);
    float WayPointInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw = false);

    // The rigid bodies of this bicycle, for probes that must not see the bicycle itself.
    const std::vector<const engine::Rigidbody*>& ownBodies() const { return ownBodies_; }

private:
    engine::Routine JumpCheck();
    engine::Routine DelayBunnyHop();
    engine::Routine BikeLanded();

    // Steps of the fixed update.
    void LeanFromSteering(float dt);
    void LandingAndRotationLock();
    void RearWheelProbe();
    void SteerFrontWheel(float speed);
    void Drive(float dt, float speed);
    void CentreOfMass();
    void PoseSteering(float speed);
    void PoseCrankAndPedals(float dt);
    void SwayAndLean(float dt, float speed);
    void Friction();
    void DetectImpact();
    engine::Vec3 WithoutRebound(const engine::Rigidbody& wheel);
    void AirborneAndAirRotation();
    void KeepUpright(float dt);
    void HoldRollRate();
    void KeepSidewaysGrip(const engine::Vec3& rollRate);
    void Wheelie();
    void CountAirTime();

    // Steps of the frame update.
    void BunnyHop(float dt);
    void GroundFlags();
    void RearClearance();

    void SetDust(bool playing);
    bool Probe(const engine::Vec3& origin, const engine::Vec3& direction, float maxDistance,
               engine::RaycastHit& into) const;
    float Speed() const;
    engine::Vec3 FrameBoxCentre() const;

    std::vector<const engine::Rigidbody*> ownBodies_;
    PlayerRideInput playerInput_;
    PlaybackRideInput playbackInput_;
    GuidanceRideInput guidanceInput_;
    std::shared_ptr<RideInput> riderInput_;
};

}  // namespace game
