#pragma once
// Beside each rider's CyclistAnimController: moves the rig's targets every frame so that the body
// follows the ride. Hip and chest bob and sway with the crank, shift with the bicycle's roll and
// pitch, give with bumps felt at the fork and the rear sprocket, recoil from landings and rise
// after a bunny hop; the head wanders with a slow noise and leans with steering, speed, air
// velocity and wheelies; the feet tilt with the bicycle's sway. It also sets the chest, hip and
// head constraint weights from the sway intensity and speed.
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class BicycleController;
class CyclistAnimController;

class ProceduralIKHandler : public engine::Component {
public:
    struct NoiseProperties {
        bool useNoise = true;
        float noiseRange = 0.4f;
        float speedScale = 2;
    };

    struct BodyDampingProperties {
        bool useBodyDamping = true;
        float chestDampAmount = 1.5f;
        float chestDampTime = 8;
        float hipDampAmount = 1.0f;
        float hipDampTime = 8;
        float chestCurveIn = 0;
        float impactIntensity = 0.6f;
        float impactDamping = 0.15f;
    };

    BicycleController* bicycleController = nullptr;
    CyclistAnimController* cyclistAnimController = nullptr;
    engine::Transform* hipIKTarget = nullptr;
    engine::Transform* chestIKTarget = nullptr;
    engine::Transform* headIKTarget = nullptr;
    engine::Transform* leftFootIKTarget = nullptr;
    engine::Transform* rightFootIKTarget = nullptr;
    engine::Vec2 chestIKRange{0.95f, 1};
    engine::Vec2 hipIKRange{1, 1};
    engine::Vec2 headIKRange{0.3f, 0.7f};
    engine::TwoBoneIKConstraint* chestRange = nullptr;
    engine::MultiParentConstraint* hipRange = nullptr;
    engine::MultiAimConstraint* headRange = nullptr;
    float hipVerticalOscillation = 6;
    float hipMovementAggression = 0;
    float hipHorizontalCounterRotation = 3;
    float chestVerticalOscillation = 4;
    float chestHorizontalCounterRotation = 4;
    float chestMovementAggression = 0;
    float hVOsc = 0, hHCOsc = 0, cHCOsc = 0, cVOsc = 0;
    engine::Vec3 hipOffset{0}, chestOffset{0}, headOffset{0};
    float centered = 0.04f;
    NoiseProperties noiseProperties;
    float perlinNoise = 0;
    float animatedNoise = 0;
    float snapTime = 0;
    float randomTime = 0;
    int32_t returnToOrg = 0;
    BodyDampingProperties bodyDampingProperties;
    float yCurrentPosChest = 0, yLastPosChest = 0, yDampChestCurrent = 0, yDampChest = 0;
    float yCurrentPosHip = 0, yLastPosHip = 0, yDampHipCurrent = 0, yDampHip = 0;
    float xCycleAngle = 0;
    float initialHipVerticalOscillation = 0;
    float turnAngleX = 0, distanceToAlignmentX = 0;
    float turnAngleZ = 0, distanceToAlignmentZ = 0;
    float initialChestRotationX = 0, initialHipRotationX = 0;
    float bunnyHopCounterWeight = 0;
    float delayBunnyHopCounterWeight = 0;
    float stuntModeBody = 0;
    float stuntModeRotation = 0;
    engine::Vec3 stuntModeHead{0};
    engine::Vec3 impact{0};
    engine::Vec3 impactDirection{0};
    engine::Vec3 velocity{0};
    float wheelieFactor = 0;
    engine::Quat initialLeftFootRot{1, 0, 0, 0}, initialRightFootRot{1, 0, 0, 0};

    void start() override;
    void update() override;

    // An angle read back (0..360) as -180..180.
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

private:
    void Noise(float dt);
    void BodyDamping(float dt);
    void PlaceChestAndHip();
    void PlaceHead(float dt);
    void TiltFeet();
    void BunnyHopLift(float dt);
};

}  // namespace game
