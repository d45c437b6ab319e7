/*
 * Solves how a rider sits on a bicycle by working in the bicycle root's axes, one result feeding
 * the next. Fit first picks the drawing scale from the reach of the legs, then lowers the hips if
 * that was not enough, then searches for the spine lean that suits the arms. Only the left leg and
 * left arm are measured, and the results serve both sides. Last it mounts foot and hand targets
 * under the pedals and the bar and hands them to the model's IK.
 */
#include "game/rider/RiderSeat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using B = RiderBody;

constexpr float kLegReachUsed = 0.97f;  // of a straight leg: the knee never locks
// Leaves the elbow bent: the lean search aims for this share of a straight arm.
constexpr float kArmReachUsed = 0.9f;

// The middle of a grip in the bicycle's axes at rest, as the handlebar model draws it.
Vec3 GripCentre(const BicycleTemplate& t, float side) {
    // side is -1 for left and 1 for right. The point lies 0.525 of the way from the bend to the
    // bar's end: with a width of 0.6 and a grip of 0.1, x runs from 0.21 to 0.30 and the result is
    // about 0.257.
    const auto& h = t.geometry.handlebar;
    const Vec3 bend = h.centre + Vec3(side * (h.width * 0.5f - h.gripLength * 0.9f), h.rise * 0.85f, -h.sweep * 0.6f);
    const Vec3 end = h.centre + Vec3(side * h.width * 0.5f, h.rise, -h.sweep);
    return bend + (end - bend) * 0.525f;
}

Transform& Mount(const char* name, Transform& parent, const Vec3& localPosition, const Quat& localRotation) {
    Transform& t = GameObject::create(name, &parent).transform();
    t.setLocalPosition(localPosition);
    t.setLocalRotation(localRotation);
    return t;
}

}  // namespace

Quat RiderSeat::GripRotation() { return engine::rotation::euler(-75, 0, 0); }

Vec3 RiderSeat::FootContact(const RiderModel& model, int footBone) {
    return model.Bone(footBone)->transformPoint(model.meshes->body.footContact);
}

Vec3 RiderSeat::PalmCentre(const RiderModel& model, int handBone) {
    return model.Bone(handBone)->transformPoint(model.meshes->body.palm);
}

RiderSeat RiderSeat::Fit(RiderModel& model, const BicycleTemplate& bicycle, Transform& bicycleRoot,
                         const CycleGeometry& geometry, float crankRadius, const Vec3& leftPedalOffset) {
    RiderSeat seat;
    const RiderBody& body = model.meshes->body;
    // Goes through world space, so the fit does not depend on where the bicycle stands or faces.
    auto toBicycle = [&](const Transform& frame, const Vec3& local) {
        return bicycleRoot.inverseTransformPoint(frame.transformPoint(local));
    };
    // Without a left pedal there is no crank to sample: farthestAnkle returns 0, so the scale
    // stays 1 and the hips stay where the saddle puts them.
    const Transform* crankAxle = geometry.lPedal ? geometry.lPedal->parent() : nullptr;
    const float pedalTop = bicycle.geometry.pedal.thickness * 0.5f;

    // Legs: grow the rider a little for a tall bicycle, then lower the hips if the bottom of the
    // stroke is still out of reach.
    Vec3 hips = bicycle.geometry.saddle.position + Vec3(0, 0.075f, -0.02f);
    // Samples the pedal circle every 10 degrees and returns the longest distance from hip joint to
    // ankle, writing that ankle to farthest. The foot is taken as level all the way round.
    auto farthestAnkle = [&](const Vec3& hipsAt, float s, Vec3& farthest) {
        const Vec3 hipJoint = hipsAt + (body.joints[B::LeftUpLeg] - body.joints[B::Hips]) * s;
        float most = 0;
        for (int step = 0; step < 36 && crankAxle; ++step) {
            const float a = float(step) * 10 * engine::Mathf::Deg2Rad;
            const Vec3 pedal = toBicycle(*crankAxle,
                                         Vec3(leftPedalOffset.x, crankRadius * std::cos(a) + leftPedalOffset.y,
                                              crankRadius * std::sin(a) + leftPedalOffset.z));
            const Vec3 ankle = pedal + Vec3(0, pedalTop, 0) - body.footContact * s;
            const float d = glm::length(ankle - hipJoint);
            if (d > most) most = d, farthest = ankle;
        }
        return most;
    };
    const float leg = body.thigh() + body.shin();
    // Grows by 0.01 until the farthest ankle is within 0.97 of the scaled leg, or to about 1.12.
    // Hip joint and foot offsets scale too, so each step measures afresh.
    float s = 1;
    Vec3 farthest(0);
    while (s < 1.12f && farthestAnkle(hips, s, farthest) > leg * s * kLegReachUsed) s += 0.01f;
    // What growth could not cover. A leg of 0.8 at scale 1.12 may use about 0.869; an ankle 0.90
    // away leaves 0.031, so the hips move 0.036 towards it.
    const float over = farthestAnkle(hips, s, farthest) - leg * s * kLegReachUsed;
    if (over > 0) hips += glm::normalize(farthest - hips) * (over + 0.005f);
    seat.scale = s;
    seat.hips = hips;

    // Spine: the lean that brings the shoulders to a comfortable reach of the grips.
    const Vec3 grip = GripCentre(bicycle, -1);
    // The IK drives the wrist, so the goal is set back from the grip by the turned, scaled palm
    // offset.
    const Vec3 wristGoal = grip - GripRotation() * body.palm * s;
    const float arm = (body.upperArm() + body.forearm()) * s;
    const Vec3 spineBase = hips + (body.joints[B::Spine] - body.joints[B::Hips]) * s;
    const Vec3 spineUp = (body.joints[B::Neck] - body.joints[B::Spine]) * s;
    const Vec3 shoulderFromNeck = (body.joints[B::LeftArm] - body.joints[B::Neck]) * s;
    float bestMiss = 1e9f;
    // Tries whole degrees and keeps the one whose shoulder-to-wrist distance is nearest 0.9 of the
    // arm: an arm of 0.6 wants 0.54. On a tie the smaller lean stays.
    for (float lean = -10; lean <= 75; lean += 1) {
        const Quat q = engine::rotation::euler(lean, 0, 0);
        const Vec3 neck = spineBase + q * spineUp;
        const float miss = std::abs(glm::length(neck + q * shoulderFromNeck - wristGoal) - arm * kArmReachUsed);
        if (miss < bestMiss) bestMiss = miss, seat.leanDegrees = lean, seat.neck = neck;
    }

    // The model's own targets, in its axes (it sits at the bicycle's origin, scaled).
    Transform& root = model.root->transform();
    // The root's scale multiplies its children's positions, so the values below are divided by s:
    // a hip height of 1.05 at s 1.05 is stored as 1.
    root.setLocalScale(Vec3(s));
    model.hipIKTarget->setLocalPosition(hips / s);
    model.chestIKTarget->setLocalPosition(seat.neck / s);
    model.headIKTarget->setLocalPosition(Vec3(0, seat.neck.y / s + 0.3f, 3));
    const Vec3 hipJoint = hips + (body.joints[B::LeftUpLeg] - body.joints[B::Hips]) * s;
    model.leftFootIdleIKTarget->setLocalPosition(
        Vec3(hipJoint.x - 0.12f, body.joints[B::LeftFoot].y * s, hips.z + 0.3f) / s);

    // Feet on the pedals, hands on the grips.
    const Vec3 footOffset = Vec3(0, pedalTop, 0) - body.footContact * s;
    // A missing pedal leaves its target null, and the same null is passed to the IK below.
    if (geometry.lPedal)
        seat.leftFootTarget = &Mount("LeftFootIKTarget", *geometry.lPedal, footOffset, engine::rotation::identity());
    if (geometry.rPedal)
        seat.rightFootTarget = &Mount("RightFootIKTarget", *geometry.rPedal, footOffset, engine::rotation::identity());
    // The bar's present rotation is cancelled out here, so the bar must be straight when Fit runs.
    if (geometry.handles) {
        Transform& bar = *geometry.handles;
        // The grip mounts keep the bicycle's axes at rest and turn with the bar.
        const Quat rest = engine::rotation::inverse(bar.rotation()) * bicycleRoot.rotation();
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 at = bar.inverseTransformPoint(bicycleRoot.transformPoint(GripCentre(bicycle, side)));
            Transform& mount = Mount(side < 0 ? "LeftGrip" : "RightGrip", bar, at, rest);
            // The offset is the palm's own, negated, so the palm and not the wrist lands on the
            // mount.
            Transform& target = Mount(side < 0 ? "LeftHandIKTarget" : "RightHandIKTarget", mount,
                                      -(GripRotation() * body.palm * s), GripRotation());
            (side < 0 ? seat.leftHandTarget : seat.rightHandTarget) = &target;
        }
    }
    model.leftFootIK->target = seat.leftFootTarget;
    model.rightFootIK->target = seat.rightFootTarget;
    model.leftHandIK->target = seat.leftHandTarget;
    model.rightHandIK->target = seat.rightHandTarget;
    return seat;
}

}  // namespace game
