#pragma once
// Where the bones of a rider stand in the bind pose (upright, arms hanging, feet on the ground at
// y = 0, facing +Z, the rider's left toward -X), worked out from the rider's height and build.
// Every rider has the same bones in the same order, so clips and rigs fit all of them.
#include <array>

#include "engine/core/Math.h"
#include "game/rider/RiderTemplate.h"

namespace game {

struct RiderBody {
    enum Bone {
        Hips,
        Spine,
        Chest,
        Neck,
        Head,
        LeftShoulder,
        LeftArm,
        LeftForeArm,
        LeftHand,
        RightShoulder,
        RightArm,
        RightForeArm,
        RightHand,
        LeftUpLeg,
        LeftLeg,
        LeftFoot,
        RightUpLeg,
        RightLeg,
        RightFoot,
        BoneCount
    };

    static const char* Name(int bone);
    static int Parent(int bone);

    std::array<engine::Vec3, BoneCount> joints{};  // in the model's axes
    float height = 1.75f;
    float width = 1;  // build: how broad the body is, 1 for an average build
    // Where the ball of a foot meets a pedal, from the ankle; where a hand holds a grip, from the wrist.
    engine::Vec3 footContact{0};
    engine::Vec3 palm{0};

    float thigh() const { return glm::length(joints[LeftLeg] - joints[LeftUpLeg]); }
    float shin() const { return glm::length(joints[LeftFoot] - joints[LeftLeg]); }
    float upperArm() const { return glm::length(joints[LeftForeArm] - joints[LeftArm]); }
    float forearm() const { return glm::length(joints[LeftHand] - joints[LeftForeArm]); }

    static RiderBody Of(const RiderTemplate::Look& look);
};

}  // namespace game
