#pragma once
// Seats a rider model on a bicycle: the size it is drawn at, where its hips sit on the saddle (low
// enough for the legs to reach the pedals all round the crank), how far the spine leans for the
// hands to reach the grips, and the targets that put the balls of the feet on the pedals and the
// palms on the grips (children of the pedals and the handlebar, so they follow them).
#include "engine/core/Transform.h"
#include "game/bicycle/CycleGeometry.h"
#include "game/content/BicycleTemplate.h"
#include "game/rider/RiderModel.h"

namespace game {

struct RiderSeat {
    float scale = 1;
    engine::Vec3 hips{0};   // in the bicycle's axes
    engine::Vec3 neck{0};   // in the bicycle's axes
    float leanDegrees = 0;  // forward, of the spine from upright
    engine::Transform* leftFootTarget = nullptr;
    engine::Transform* rightFootTarget = nullptr;
    engine::Transform* leftHandTarget = nullptr;
    engine::Transform* rightHandTarget = nullptr;

    // The hand's turn at the grip: the fingers forward around the bar.
    static engine::Quat GripRotation();

    // Works the seat out for `model` on the bicycle whose own object is `bicycle` (at rest, its
    // crank anywhere) and places the model's targets. The pedal and grip targets are made below
    // `geometry`'s pedals and handlebar.
    static RiderSeat Fit(RiderModel& model, const BicycleTemplate& bicycle, engine::Transform& bicycleRoot,
                         const CycleGeometry& geometry, float crankRadius, const engine::Vec3& leftPedalOffset);

    // Where a foot touches its pedal and a hand holds its grip, in world space, for checks.
    static engine::Vec3 FootContact(const RiderModel& model, int footBone);
    static engine::Vec3 PalmCentre(const RiderModel& model, int handBone);
};

}  // namespace game
