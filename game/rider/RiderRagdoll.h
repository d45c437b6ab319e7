#pragma once
// Makes the ragdoll of a rider: capsules and boxes on configurable joints, named after the rig's
// bones ("mixamorig:Hips" at the root) and sized from the rider's height and build, with its
// RagdollJointImitation; and the reference body it imitates, a bone hierarchy of the same names
// tagged "AnimationToFollow" whose bones carry the limb tag, both under one object. They are created active, so the
// ragdoll starts on the next frame: placed at `rider`, launched with `bicycle`'s velocity.
//
//   RiderRagdoll thrown = RiderRagdoll::Make(riderIndex, &controller, riderModelObject);
#include <vector>

#include "game/bicycle/RagdollTemplate.h"
#include "game/rider/RiderBody.h"
#include "game/rider/RiderTemplate.h"

namespace engine {
class GameObject;
}

namespace game {

class BicycleController;
class RagdollJointImitation;

struct RiderRagdoll {
    static constexpr const char* kLimbTag = "RagdollLimb";
    static constexpr int32_t kPartMass = 6;
    static constexpr float kStiffness = 1500;
    static constexpr float kDamping = 10;

    // Holds the ragdoll and its reference body: destroying it takes both.
    engine::GameObject* thrown = nullptr;
    engine::GameObject* ragdoll = nullptr;
    engine::GameObject* reference = nullptr;
    RagdollJointImitation* imitation = nullptr;

    // The bones that get a body, the hips (the root body, with no joint) first.
    static const std::vector<int>& Parts();
    // The "mixamorig:" name of a bone.
    static std::string BoneName(int bone);

    static RiderRagdoll Make(const RiderTemplate& rider, BicycleController* bicycle, engine::GameObject* riderModel);
    // The ragdoll of a rider index of the game's rider catalog; none for an index it does not have.
    static RiderRagdoll Make(int riderIndex, BicycleController* bicycle, engine::GameObject* riderModel);
    // The ragdoll templates of the game's riders, by rider index (a race's `DummyRagdolls`).
    static std::vector<RagdollTemplate> Templates();
};

}  // namespace game
