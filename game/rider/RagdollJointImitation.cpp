#include "game/rider/RagdollJointImitation.h"

#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"
#include "game/rider/CyclistAnimController.h"
#include "game/rider/RagdollJointConfig.h"

namespace game {

using engine::Transform;

namespace {

// Every transform of a hierarchy, the root first, then its descendants in hierarchy order.
void ForEachInHierarchy(Transform& root, const std::function<void(Transform&)>& visit) {
    visit(root);
    for (Transform* child : root.children()) ForEachInHierarchy(*child, visit);
}

// The rider models name their bones without the rig's "mixamorig:" prefix, so that part is left
// out when a ragdoll bone is matched with a rider's.
std::string_view BoneName(std::string_view name) {
    constexpr std::string_view prefix = "mixamorig:";
    return name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size()) : name;
}

bool SameBone(const std::string& a, const std::string& b) { return a == b || BoneName(a) == BoneName(b); }

Transform* ChildNamed(Transform& parent, std::string_view name) {
    for (Transform* child : parent.children())
        if (child->gameObject().name() == name) return child;
    return nullptr;
}

}  // namespace

void RagdollJointImitation::start() {
    FindCharacters();
    PlaceAtRider();
    PopulateArrays();
    AddJointFollowScript();
}

void RagdollJointImitation::FindCharacters() {
    if (!bicycleController) bicycleController = engine::GameObject::findObjectOfType<BicycleController>();
    if (!CharacterCopyPosition && bicycleController)
        ForEachInHierarchy(bicycleController->transform(), [this](Transform& t) {
            if (!CharacterCopyPosition && t.gameObject().getComponent<CyclistAnimController>())
                CharacterCopyPosition = &t.gameObject();
        });
    if (!CharacterCopyAnimations) CharacterCopyAnimations = engine::GameObject::findWithTag(kReferenceTag);
}

void RagdollJointImitation::PlaceAtRider() {
    if (!CharacterCopyPosition || !bicycleController) return;
    const Transform& rider = CharacterCopyPosition->transform();
    const engine::Vec3 at = rider.position();
    transform().setPositionAndRotation({at.x, bicycleController->transform().position().y, at.z}, rider.rotation());
}

void RagdollJointImitation::PopulateArrays() {
    animRoot = CharacterCopyAnimations ? ChildNamed(CharacterCopyAnimations->transform(), kRootBone) : nullptr;
    allAnimTrans.clear();
    if (animRoot)
        ForEachInHierarchy(*animRoot, [this](Transform& t) {
            if (t.gameObject().compareTag(limbTag)) allAnimTrans.emplace_back(&t);
        });
    const engine::Vec3 launch = bicycleController && bicycleController->rb
                                    ? bicycleController->rb->velocity() * launchVelocityMultiplier
                                    : engine::Vec3(0);
    confJoints.clear();
    ForEachInHierarchy(transform(), [&](Transform& t) {
        auto* joint = t.gameObject().getComponent<engine::ConfigurableJoint>();
        if (joint) {
            confJoints.emplace_back(joint);
            joint->setProjectionMode(engine::JointProjectionMode::PositionAndRotation);
            joint->setProjectionDistance(kProjectionDistance);
            joint->setProjectionAngle(kProjectionAngle);
            joint->setEnablePreprocessing(false);
        }
        // The root part (the hips) has no joint but is thrown like the rest.
        if (auto* body = t.gameObject().getComponent<engine::Rigidbody>()) {
            body->setSolverIterations(kSolverIterations);
            body->setMass(float(bodyPartMass));
            body->setVelocity(launch);
            body->setMaxAngularVelocity(engine::Physics::kInfinity);
        }
    });
}

void RagdollJointImitation::AddJointFollowScript() {
    for (const auto& joint : confJoints) {
        if (!joint) continue;
        engine::GameObject& part = joint->gameObject();
        part.addComponent<RagdollJointConfig>();
        auto* config = part.getComponent<RagdollJointConfig>();
        // Told its own ragdoll, so that a scene may hold one for every rider.
        config->ragdollJointImitation = this;
        for (const auto& bone : allAnimTrans) {
            if (!bone || bone->gameObject().name() != part.name()) continue;
            config->torqueForce = Stiffness;
            config->angularDamping = jointAngularDamping;
            config->target = bone.get();
        }
    }
}

// The parts of the ragdoll are bodies side by side under its root (the engine moves a body only
// where no body is above it), so a part's "local" rotation is the one relative to the part its
// joint holds it to. The rider's pose is taken as the bones' poses in the rider model's space:
// turning a part alone would pull it off its neighbours.
void RagdollJointImitation::CopyInitialPositions() {
    const auto hasJoint = [](Transform& t) {
        return t.gameObject().getComponent<engine::ConfigurableJoint>() != nullptr;
    };
    if (CharacterCopyPosition) {
        Transform& rider = CharacterCopyPosition->transform();
        ForEachInHierarchy(transform(), [&](Transform& t) {
            if (&t == &transform() || !(hasJoint(t) || t.gameObject().name() == kRootBone)) return;
            ForEachInHierarchy(rider, [&](Transform& c) {
                if (!SameBone(c.gameObject().name(), t.gameObject().name())) return;
                t.setPositionAndRotation(c.position(), c.rotation());
            });
        });
    }
    // The reference body takes the ragdoll's pose, so that the drives hold it where it starts.
    if (CharacterCopyAnimations)
        ForEachInHierarchy(transform(), [&](Transform& t) {
            auto* joint = t.gameObject().getComponent<engine::ConfigurableJoint>();
            if (!joint) return;
            const engine::Quat above = joint->connectedBody() ? joint->connectedBody()->transform().rotation()
                                                              : transform().rotation();
            const engine::Quat relative = glm::inverse(above) * t.rotation();
            ForEachInHierarchy(CharacterCopyAnimations->transform(), [&](Transform& c) {
                if (c.gameObject().name() == t.gameObject().name()) c.setLocalRotation(relative);
            });
        });
}

}  // namespace game
