#pragma once
// A physical ragdoll of a rider that imitates an animated reference body. When it starts it is
// placed at the rider (the rider's x and z, the bicycle's height, the rider's heading), every part
// is launched with the bicycle's velocity, and every joint gets a RagdollJointConfig that drives it
// toward the reference bone of the same name; the first after-frame step seeds both bodies with
// the rider's pose.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ConfigurableJoint;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BicycleController;

class RagdollJointImitation : public engine::Component {
public:
    static constexpr const char* kReferenceTag = "AnimationToFollow";
    static constexpr const char* kRootBone = "mixamorig:Hips";
    static constexpr float kProjectionDistance = 5;
    static constexpr float kProjectionAngle = 5;
    // Enough solver passes that a part stays on its anchor when the ragdoll slams into the ground.
    static constexpr int kSolverIterations = 20;

    std::string limbTag;
    // The rider and the reference body; found in the open scenes when not given.
    engine::Ref<engine::GameObject> CharacterCopyPosition;
    engine::Ref<engine::GameObject> CharacterCopyAnimations;
    engine::Ref<BicycleController> bicycleController;
    engine::Ref<engine::Transform> animRoot;
    int32_t bodyPartMass = 1;
    float jointAngularDamping = 0;
    float Stiffness = 0;
    float launchVelocityMultiplier = 1;
    std::vector<engine::Ref<engine::Transform>> allAnimTrans;
    std::vector<engine::Ref<engine::ConfigurableJoint>> confJoints;

    void start() override;

    void PopulateArrays();
    void AddJointFollowScript();
    void CopyInitialPositions();

private:
    void FindCharacters();
    void PlaceAtRider();
};

}  // namespace game
