#pragma once
// One rider model in the scene: the model's object (animator and skeleton) with, below it, the
// body model (its first child, holding the skinned parts by name), the armature of bones, the
// targets and hints the rig aims at, and the rig object whose children carry the constraints:
// "HipIK" (multi-parent), "ChestIK", "LeftFootIK", "LeftFootIdleIK", "RightFootIK", "LeftHandIK",
// "RightHandIK" (two-bone IK) and "HeadIK" (multi-aim), solved in that order. The feet and hands
// are given their targets by whoever seats the rider (BicycleCharacters).
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "game/rider/RiderModelBuilder.h"

namespace game {

struct RiderModel {
    engine::GameObject* root = nullptr;
    engine::GameObject* bodyModel = nullptr;
    engine::Skeleton* skeleton = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rig* rig = nullptr;
    engine::MultiParentConstraint* hipIK = nullptr;
    engine::TwoBoneIKConstraint* chestIK = nullptr;
    engine::TwoBoneIKConstraint* leftFootIK = nullptr;
    engine::TwoBoneIKConstraint* leftFootIdleIK = nullptr;
    engine::TwoBoneIKConstraint* rightFootIK = nullptr;
    engine::TwoBoneIKConstraint* leftHandIK = nullptr;
    engine::TwoBoneIKConstraint* rightHandIK = nullptr;
    engine::MultiAimConstraint* headIK = nullptr;
    // Targets in the model's own axes.
    engine::Transform* hipIKTarget = nullptr;
    engine::Transform* chestIKTarget = nullptr;
    engine::Transform* headIKTarget = nullptr;
    engine::Transform* leftFootIdleIKTarget = nullptr;
    std::shared_ptr<const RiderMeshes> meshes;

    engine::Transform* Bone(int bone) const { return skeleton->bones()[size_t(bone)].transform; }

    // Builds the model of `rider` under `parent` (at its origin, facing its +Z), in the bind pose.
    static RiderModel Build(const RiderTemplate& rider, engine::Transform& parent);
};

}  // namespace game
