/*
 * Moves the rider's constraint targets so that the body answers pedalling, leaning, bumps,
 * braking, wheelies and bunny hops. `start` records the targets' rest poses, and `update` writes
 * rest pose plus offsets each frame, so offsets do not pile up. Noise, damping and tilt are worked
 * out before the targets are placed. The hip oscillation and bunny hop counterweight are updated
 * after that, so the placing uses the previous frame's values.
 */
#include "game/rider/ProceduralIKHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"
#include "game/rider/CyclistAnimController.h"

namespace game {

namespace {

using engine::Mathf;
using engine::Vec3;

template <class C>
C* ConstraintOn(engine::GameObject* g) {
    return g ? g->getComponent<C>() : nullptr;
}

float Sin(float degrees) { return std::sin(degrees * Mathf::Deg2Rad); }
float Tan(float degrees) { return std::tan(degrees * Mathf::Deg2Rad); }

}  // namespace

void ProceduralIKHandler::start() {
    // The controller is looked up on the topmost object; without one `update` does nothing.
    bicycleController = transform().root().gameObject().getComponent<BicycleController>();
    cyclistAnimController = gameObject().getComponent<CyclistAnimController>();
    if (cyclistAnimController) {
        hipRange = ConstraintOn<engine::MultiParentConstraint>(cyclistAnimController->hipIK);
        chestRange = ConstraintOn<engine::TwoBoneIKConstraint>(cyclistAnimController->chestIK);
        headRange = ConstraintOn<engine::MultiAimConstraint>(cyclistAnimController->headIK);
        auto* left = ConstraintOn<engine::TwoBoneIKConstraint>(cyclistAnimController->leftFootIK);
        auto* right = ConstraintOn<engine::TwoBoneIKConstraint>(cyclistAnimController->rightFootIK);
        // The targets come from the constraints themselves. A missing constraint or an empty
        // source list leaves its target null, and the placing methods skip it.
        if (hipRange && !hipRange->sources.empty()) hipIKTarget = hipRange->sources[0].transform.get();
        if (chestRange) chestIKTarget = chestRange->target.get();
        if (headRange && !headRange->sources.empty()) headIKTarget = headRange->sources[0].transform.get();
        if (left) leftFootIKTarget = left->target.get();
        if (right) rightFootIKTarget = right->target.get();
    }
    if (hipIKTarget) hipOffset = hipIKTarget->localPosition(), initialHipRotationX = hipIKTarget->localEulerAngles().x;
    if (chestIKTarget)
        chestOffset = chestIKTarget->localPosition(), initialChestRotationX = chestIKTarget->localEulerAngles().x;
    if (headIKTarget) headOffset = headIKTarget->localPosition();
    // Kept apart because `TiltFeet` overwrites `hipVerticalOscillation` each frame and needs the
    // starting value as its base.
    initialHipVerticalOscillation = hipVerticalOscillation;
    if (leftFootIKTarget) initialLeftFootRot = leftFootIKTarget->localRotation();
    if (rightFootIKTarget) initialRightFootRot = rightFootIKTarget->localRotation();
}

void ProceduralIKHandler::update() {
    if (!bicycleController) return;
    const float dt = engine::Engine::current().time().deltaTime();
    const BicycleController& bike = *bicycleController;
    const float riderSpeed = cyclistAnimController ? cyclistAnimController->speed : 0.0f;
    if (chestRange) chestRange->setWeight(Mathf::Clamp(bike.pickUpSpeed, chestIKRange.x, chestIKRange.y));
    if (hipRange) hipRange->setWeight(Mathf::Clamp(bike.pickUpSpeed, hipIKRange.x, hipIKRange.y));
    if (headRange) headRange->setWeight(Mathf::Clamp(riderSpeed, headIKRange.x, headIKRange.y));
    Noise(dt);
    BodyDamping(dt);
    const Vec3 tilt = bike.transform().eulerAngles();
    turnAngleZ = Signed(tilt.z);
    // Sideways shift that grows with the lean: 10 degrees gives about 0.176 * 1.2 = 0.21.
    distanceToAlignmentZ = Tan(turnAngleZ) * 1.2f;
    turnAngleX = Signed(tilt.x);
    // The clamp holds the shift to 1 either way, as the tangent grows without bound towards 90
    // degrees.
    distanceToAlignmentX = std::clamp(Tan(turnAngleX) * 0.1f, -1.0f, 1.0f);
    // Fades the lean and pitch shifts out in the air and back in on the ground. Limiting the step
    // to 1 makes a frame longer than 0.2 s land on the target instead of passing it.
    stuntModeBody = Mathf::LerpUnclamped(stuntModeBody, bike.isAirborne ? 0.0f : 1.0f, Mathf::Clamp01(5 * dt));
    PlaceChestAndHip();
    PlaceHead(dt);
    TiltFeet();
    BunnyHopLift(dt);
}

void ProceduralIKHandler::Noise(float dt) {
    if (!noiseProperties.useNoise) return;
    // The noise used for the head glides towards the latest draw, so a new draw does not make it
    // jump.
    animatedNoise = Mathf::LerpUnclamped(animatedNoise, perlinNoise, Mathf::Clamp01(5 * dt));
    snapTime += dt;
    if (snapTime <= randomTime) return;
    // Draws the wait until the next change, then alternates: odd rounds aim back at 0, even ones
    // at a fresh value. Subtracting 0.5 centres the noise, so it swings about half of `noiseRange`
    // to either side.
    randomTime = engine::Random::Range(1 / noiseProperties.speedScale, 1.1f);
    returnToOrg += 1;
    const float seconds = engine::Engine::current().time().time();
    perlinNoise = returnToOrg % 2 == 1 ? 0.0f
                                       : noiseProperties.noiseRange * (Mathf::PerlinNoise(10 * seconds, 0) - 0.5f);
    snapTime = 0;
}

void ProceduralIKHandler::BodyDamping(float dt) {
    const BodyDampingProperties& d = bodyDampingProperties;
    if (!d.useBodyDamping) return;
    const BicycleController& bike = *bicycleController;
    if (bike.cycleGeometry.lowerFork) {
        const float y = bike.cycleGeometry.lowerFork->position().y;
        yCurrentPosChest = y;
        // Height lost since the last frame: positive while the fork drops, negative while it
        // rises.
        yDampChestCurrent = yLastPosChest - y;
        yLastPosChest = y;
        // The 0.005 limit also bounds the first frame, when `yLastPosChest` holds no measured
        // height yet and the difference could be large.
        yDampChest = std::clamp(
            Mathf::LerpUnclamped(yDampChest, yDampChestCurrent, Mathf::Clamp01(dt * d.chestDampTime)), -0.005f, 0.005f);
    }
    if (bike.cycleGeometry.rGear) {
        const float y = bike.cycleGeometry.rGear->position().y;
        yCurrentPosHip = y;
        yDampHipCurrent = yLastPosHip - y;
        yLastPosHip = y;
        yDampHip = std::clamp(Mathf::LerpUnclamped(yDampHip, yDampHipCurrent, Mathf::Clamp01(dt * d.hipDampTime)),
                              -0.005f, 0.005f);
    }
    // `velocity` is the smoothing's own running state and must last between frames. The smoothed
    // impact is then turned into the rider's axes, since it is added to local positions.
    impact = Mathf::SmoothDamp(impact, bike.deceleration * -0.1f, velocity, d.impactDamping, Mathf::Infinity, dt);
    impactDirection = transform().inverseTransformDirection(impact);
}

void ProceduralIKHandler::PlaceChestAndHip() {
    const BicycleController& bike = *bicycleController;
    const float I = bodyDampingProperties.impactIntensity;
    const Vec3 D = impactDirection;
    const float B = bike.bunnyHopAmount, W = bunnyHopCounterWeight;
    const float shift = distanceToAlignmentZ * centered * stuntModeBody;
    // `crankSpeed` serves as an angle in degrees here. The doubled angle makes the body bob twice
    // per crank turn (the sine is 1 at 0 and 180, -1 at 90), while the sideways sway below follows
    // the crank once per turn.
    cVOsc = chestVerticalOscillation * bike.oscillationAmount * Sin(2 * bike.crankSpeed + 90);
    cHCOsc = bike.oscillationAmount * Sin(bike.crankSpeed + 90) * chestHorizontalCounterRotation;
    const float chestDamp = yDampChest * bodyDampingProperties.chestDampAmount;
    // The damping term shifts the chest along z only when it is negative, because `Clamp01` cuts
    // positive damping to 0.
    if (chestIKTarget)
        chestIKTarget->setLocalPosition(
            {chestOffset.x + shift - 0.001f * cHCOsc + 0.05f * I * D.x,
             chestOffset.y + chestDamp - 0.001f * cVOsc - 0.01f * B + 0.2f * W + 0.05f * I * D.y,
             chestOffset.z + Mathf::Clamp01(-chestDamp) + stuntModeBody * distanceToAlignmentX + 0.05f * I * D.z});
    hVOsc = hipVerticalOscillation * bike.oscillationAmount * Sin(2 * bike.crankSpeed + 90);
    hHCOsc = bike.oscillationAmount * Sin(bike.crankSpeed + 90) * hipHorizontalCounterRotation;
    // The hip answers more strongly than the chest: a bunny hop lowers it by 0.1 of the amount
    // against 0.01 and also moves it back, and impacts count double.
    if (hipIKTarget)
        hipIKTarget->setLocalPosition(
            {hipOffset.x + shift - 0.001f * hHCOsc + 0.1f * I * D.x,
             hipOffset.y + yDampHip * bodyDampingProperties.hipDampAmount - 0.001f * hVOsc - 0.1f * B + 0.2f * W +
                 0.1f * I * D.y,
             hipOffset.z + stuntModeBody * distanceToAlignmentX - 0.05f * B + 0.1f * I * D.z});
}

void ProceduralIKHandler::PlaceHead(float dt) {
    const BicycleController& bike = *bicycleController;
    // In a freestyle jump the head target is offset by the full local velocity, so the rider looks
    // along the travel; otherwise that offset decays towards 0.
    if (bike.isAirborne && bike.airTimeSettings.freestyle && bike.rb)
        stuntModeHead = transform().inverseTransformDirection(bike.rb->velocity());
    else stuntModeHead = stuntModeHead + (Vec3(0) - stuntModeHead) * Mathf::Clamp01(10 * dt);
    // Builds up in half a second while a wheelie is held with power above 100, and fades over a
    // full second.
    wheelieFactor = Mathf::Clamp01(wheelieFactor + (bike.wheelieInput && bike.wheeliePower > 100 ? 2 * dt : -dt));
    // Comes after the two updates above so that they keep running without a head target.
    if (!headIKTarget) return;
    const float I = bodyDampingProperties.impactIntensity;
    const Vec3 D = impactDirection, H = stuntModeHead;
    const float N = animatedNoise, S = bike.pickUpSpeed, B = bike.bunnyHopAmount, W = bunnyHopCounterWeight;
    // At `pickUpSpeed` 0 the target sits 1 above rest, and at 1 it sits 0.5 below, which lowers
    // the gaze as speed builds. The y part of the travel is not used.
    headIKTarget->setLocalPosition({headOffset.x + H.x + N * S + 1.5f * bike.customLeanAxis + 0.5f * I * D.x,
                                    headOffset.y + N + 1 - 1.5f * S - 0.5f * B + 1.5f * W + 0.5f * I * D.y,
                                    headOffset.z + 3 * N + H.z - 3 * wheelieFactor + 0.5f * I * D.z});
}

void ProceduralIKHandler::TiltFeet() {
    const BicycleController& bike = *bicycleController;
    for (auto [target, initial] :
         {std::pair{leftFootIKTarget, initialLeftFootRot}, std::pair{rightFootIKTarget, initialRightFootRot}}) {
        if (!target) continue;
        // Starts from the recorded rest rotation, not the current one; otherwise
        // `cycleOscillation` would be subtracted again every frame.
        const Vec3 e = engine::rotation::toEuler(initial);
        target->setLocalEulerAngles(Vec3(e.x - bike.cycleOscillation, e.y, e.z));
    }
    xCycleAngle = Signed(bike.transform().eulerAngles().x);
    // A negative pitch enlarges the hip's bob, up to one and a half times its start: from 30, a
    // pitch of -10 gives 40, -20 stops at 45, and a positive pitch stays at 30.
    hipVerticalOscillation = Mathf::Clamp(initialHipVerticalOscillation - xCycleAngle, initialHipVerticalOscillation,
                                          1.5f * initialHipVerticalOscillation);
}

void ProceduralIKHandler::BunnyHopLift(float dt) {
    const BicycleController& bike = *bicycleController;
    // Input state -1 on the ground holds the delay at 1; after that it runs out in 1/7 s.
    if (bike.bunnyHopInputState == -1 && !bike.isAirborne) delayBunnyHopCounterWeight = 1;
    else delayBunnyHopCounterWeight = Mathf::Clamp01(delayBunnyHopCounterWeight - 7 * dt);
    // While the delay lasts the counterweight climbs fast enough to go from 0 to 1 in 1/7 s, then
    // sinks back over about 0.83 s, so the body rises sharply and settles slowly.
    const float rate = delayBunnyHopCounterWeight > 0 ? 7.0f : -1.2f;
    bunnyHopCounterWeight = Mathf::Clamp01(bunnyHopCounterWeight + rate * dt);
}

}  // namespace game
