#pragma once
// A bicycle's suspension: a sliding front joint (the front wheel's axle joint, free to slide a
// little along its y axis against a spring) and a rear swing arm turning about its x axis against
// a spring. Set up once when the bicycle starts: with `enable` off both joints are locked. While
// on, every frame the visual front wheel, the chain, the upper fork and the rear spring are kept
// in line with the physics.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointSettings.h"

namespace engine {
class GameObject;
}

namespace game {

class BicycleController;

class SuspensionManager : public engine::Component {
public:
    // The front slide's own stop: a centimetre each way, softened by a stiff spring.
    static constexpr float kFrontLimit = 0.01f;
    static constexpr float kFrontLimitSpring = 10000;
    static constexpr float kFrontLimitDamper = 500;
    // The rear spring is squashed over the swing arm's first 20 degrees.
    static constexpr float kSpringTravelDegrees = 20;

    bool enable = false;
    engine::Ref<engine::GameObject> fSuspension;
    engine::Ref<engine::GameObject> rSuspension;
    float frontSpring = 0;
    float frontDamper = 0;
    float rearSpring = 0;
    float rearDamper = 0;
    engine::Ref<engine::GameObject> chain;
    engine::Ref<engine::GameObject> frontSuspensionMesh;
    engine::Ref<engine::GameObject> spring;
    engine::Ref<BicycleController> bicycleController;
    engine::JointDrive fDrive;
    engine::JointDrive rDrive;
    engine::SoftJointLimit fLimit;
    engine::SoftJointLimitSpring fSpring;
    engine::Vec3 initialSpringScale{1};

    void start() override;
    void update() override;
    void fixedUpdate() override;
    // Brings the fork and the swing arm to rest with the frame, for a bicycle put back.
    void StopLinks();

private:
    void SetUpFront();
    void SetUpRear();
    void SquashSpring();
    void KeepForkSlideUpright();
    void KeepSwingArmWithFrame();
};

}  // namespace game
