/*
 * Holds the rider skeleton as two tables, bone names and parents, and works out the bind pose from
 * a rider's look. Every joint position is a fraction of the height, and the build then widens the
 * arms and legs sideways. The tables and the joint array share the order of the `Bone` enum, so a
 * change to the enum must be made in all of them.
 */
#include "game/rider/RiderBody.h"

namespace game {

using engine::Vec3;

const char* RiderBody::Name(int bone) {
    static const char* const names[BoneCount] = {
        "Hips",        "Spine",    "Chest",         "Neck",     "Head",         "LeftShoulder", "LeftArm",
        "LeftForeArm", "LeftHand", "RightShoulder", "RightArm", "RightForeArm", "RightHand",    "LeftUpLeg",
        "LeftLeg",     "LeftFoot", "RightUpLeg",    "RightLeg", "RightFoot"};
    return bone >= 0 && bone < BoneCount ? names[bone] : "";
}

// Each parent has a lower index than its children, so one pass in index order meets a parent
// first. The hips, as the root, give -1, and so does an index out of range.
int RiderBody::Parent(int bone) {
    static const int parents[BoneCount] = {-1,           Hips,    Spine,       Chest,   Neck,          Chest,
                                           LeftShoulder, LeftArm, LeftForeArm, Chest,   RightShoulder, RightArm,
                                           RightForeArm, Hips,    LeftUpLeg,   LeftLeg, Hips,          RightUpLeg,
                                           RightLeg};
    return bone >= 0 && bone < BoneCount ? parents[bone] : -1;
}

RiderBody RiderBody::Of(const RiderTemplate::Look& look) {
    RiderBody b;
    const float h = look.height;
    b.height = h;
    b.width = look.build == RiderTemplate::Build::Slim     ? 0.92f
              : look.build == RiderTemplate::Build::Stocky ? 1.12f
                                                           : 1.0f;
    // Scales only x, so the build never changes how high a joint stands. At a height of 1.75 the
    // upper arm joint lies 0.201 from the middle for an average build and 0.225 for a stocky one.
    const float w = b.width;
    auto& j = b.joints;
    j[Hips] = Vec3(0, 0.53f * h, 0);
    j[Spine] = Vec3(0, 0.59f * h, -0.005f * h);
    j[Chest] = Vec3(0, 0.70f * h, -0.01f * h);
    j[Neck] = Vec3(0, 0.83f * h, -0.005f * h);
    j[Head] = Vec3(0, 0.865f * h, 0);
    for (int side : {-1, 1}) {
        // `shoulder + 1` to `shoulder + 3` and `upLeg + 1` to `upLeg + 2` rely on each limb's
        // bones being consecutive in the enum.
        const int shoulder = side < 0 ? LeftShoulder : RightShoulder;
        const float x = float(side);
        j[shoulder] = Vec3(x * 0.03f * h, 0.80f * h, -0.01f * h);
        j[shoulder + 1] = Vec3(x * 0.115f * h * w, 0.80f * h, -0.01f * h);  // shoulder joint
        j[shoulder + 2] = Vec3(x * 0.13f * h * w, 0.63f * h, -0.015f * h);  // elbow
        j[shoulder + 3] = Vec3(x * 0.14f * h * w, 0.48f * h, 0.0f);         // wrist
        const int upLeg = side < 0 ? LeftUpLeg : RightUpLeg;
        j[upLeg] = Vec3(x * 0.055f * h * w, 0.51f * h, 0);                // hip joint
        j[upLeg + 1] = Vec3(x * 0.057f * h * w, 0.27f * h, 0.005f * h);   // knee
        j[upLeg + 2] = Vec3(x * 0.058f * h * w, 0.045f * h, -0.01f * h);  // ankle
    }
    // The drop equals the ankle's height of 0.045 h, so in the bind pose the contact point lies at
    // y = 0.
    b.footContact = Vec3(0, -0.045f * h, 0.075f * h);
    b.palm = Vec3(0, -0.05f * h, 0.005f * h);
    return b;
}

}  // namespace game
