/*
 * Assembles one rider in the scene from the shared meshes: joint positions become a hierarchy of
 * bone transforms, the skinned parts are bound to those bones, and an animator and a rig of
 * constraints go on top. The order matters, since the joints come with the meshes, binding needs
 * the complete bone list, and the constraints find their bones through the filled skeleton.
 * Targets and hints hang from the model's root, so moving a bone does not move them.
 */
#include "game/rider/RiderModel.h"

#include <string>

#include "engine/anim/SkinnedMesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/rider/RiderClips.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

Transform& Child(const char* name, Transform& parent, const Vec3& at = Vec3(0)) {
    Transform& t = GameObject::create(name, &parent).transform();
    t.setLocalPosition(at);
    return t;
}

template <class C>
C& Constraint(const char* name, engine::Rig& rig) {
    return GameObject::create(name, &rig.transform()).addComponent<C>();
}

// Drives three bones numbered in a row, `root`, `root + 1` and `root + 2`, so renumbering
// RiderBody's bones would bend the wrong chain. The skeleton must already hold them, as Bone()
// reads it.
engine::TwoBoneIKConstraint& Limb(const char* name, engine::Rig& rig, const RiderModel& m, int root) {
    auto& c = Constraint<engine::TwoBoneIKConstraint>(name, rig);
    c.root = m.Bone(root);
    c.mid = m.Bone(root + 1);
    c.tip = m.Bone(root + 2);
    return c;
}

}  // namespace

RiderModel RiderModel::Build(const RiderTemplate& rider, Transform& parent) {
    RiderModel m;
    auto& builder = RiderModelBuilder::Shared();
    m.meshes = builder.MeshesFor(rider);
    const RiderBody& body = m.meshes->body;
    m.root = &GameObject::create("Rider" + std::to_string(rider.index), &parent);
    m.root->setLayer(parent.gameObject().layer());
    Transform& root = m.root->transform();
    m.bodyModel = &GameObject::create("Body", &root);

    // The bones, each at its joint, with the bind pose unrotated.
    Transform& armature = Child("Armature", root);
    m.skeleton = &m.root->addComponent<engine::Skeleton>();
    std::vector<Transform*> bones(RiderBody::BoneCount);
    for (int b = 0; b < RiderBody::BoneCount; ++b) {
        const int p = RiderBody::Parent(b);
        // A parent must have a lower number than its child, or this dereferences a pointer that is
        // still null.
        Transform& up = p < 0 ? armature : *bones[size_t(p)];
        const Vec3 from = p < 0 ? Vec3(0) : body.joints[size_t(p)];
        // Joints are in model space but a local position counts from the parent: a parent at
        // height 1.0 and a child at 1.2 give 0.2.
        bones[size_t(b)] = &Child(RiderBody::Name(b), up, body.joints[size_t(b)] - from);
        m.skeleton->addBone(RiderBody::Name(b), *bones[size_t(b)]);
    }
    for (const auto& part : m.meshes->parts) {
        GameObject& g = GameObject::create(part.name, &m.bodyModel->transform());
        g.setLayer(m.root->layer());
        g.addComponent<engine::MeshRenderer>(part.mesh, builder.material());
        // The vertices' bone indices are RiderBody numbers, so `bones` has to be in that same
        // order.
        g.addComponent<engine::SkinnedMesh>().bind(bones);
    }
    m.animator = &m.root->addComponent<engine::Animator>();
    m.animator->setSkeleton(m.skeleton);
    m.animator->setController(RiderClips::Controller());

    // Targets and hints, where the bind pose puts what they steer.
    const float h = body.height;
    m.hipIKTarget = &Child("HipIKTarget", root, body.joints[RiderBody::Hips]);
    m.chestIKTarget = &Child("ChestIKTarget", root, body.joints[RiderBody::Neck]);
    // Level with the head's centre as the mesh builder places it, 0.06 of the height above the
    // joint, and 3 units ahead.
    m.headIKTarget = &Child("HeadIKTarget", root, body.joints[RiderBody::Head] + Vec3(0, 0.06f * h, 3));
    m.leftFootIdleIKTarget = &Child("LeftFootIdleIKTarget", root, body.joints[RiderBody::LeftFoot]);
    // A hint sets which way the middle joint bends: back for the spine, forward for the knees,
    // outward and back for the elbows.
    Transform& backHint = Child("ChestHint", root, body.joints[RiderBody::Chest] + Vec3(0, 0.3f, -0.5f));
    Transform& leftKnee = Child("LeftKneeHint", root, body.joints[RiderBody::LeftLeg] + Vec3(-0.1f, 0, 1));
    Transform& rightKnee = Child("RightKneeHint", root, body.joints[RiderBody::RightLeg] + Vec3(0.1f, 0, 1));
    Transform& leftElbow = Child("LeftElbowHint", root,
                                 body.joints[RiderBody::LeftForeArm] + Vec3(-0.4f, -0.2f, -0.3f));
    Transform& rightElbow = Child("RightElbowHint", root,
                                  body.joints[RiderBody::RightForeArm] + Vec3(0.4f, -0.2f, -0.3f));

    m.rig = &GameObject::create("Rig", &root).addComponent<engine::Rig>();
    m.hipIK = &Constraint<engine::MultiParentConstraint>("HipIK", *m.rig);
    m.hipIK->constrained = m.Bone(RiderBody::Hips);
    m.hipIK->maintainOffset = false;
    m.hipIK->addSource(*m.hipIKTarget);
    m.chestIK = &Limb("ChestIK", *m.rig, m, RiderBody::Spine);
    m.chestIK->target = m.chestIKTarget;
    m.chestIK->hint = &backHint;
    // Only the target's position steers the chest; its rotation is left out.
    m.chestIK->targetRotationWeight = 0;
    m.leftFootIK = &Limb("LeftFootIK", *m.rig, m, RiderBody::LeftUpLeg);
    m.leftFootIK->hint = &leftKnee;
    // Works on the same three bones as LeftFootIK and is solved after it, so at full weight it has
    // the last word on the left leg.
    m.leftFootIdleIK = &Limb("LeftFootIdleIK", *m.rig, m, RiderBody::LeftUpLeg);
    m.leftFootIdleIK->target = m.leftFootIdleIKTarget;
    m.leftFootIdleIK->hint = &leftKnee;
    m.leftFootIdleIK->setWeight(1);  // at rest the left foot is down; the rider animation blends it up
    m.rightFootIK = &Limb("RightFootIK", *m.rig, m, RiderBody::RightUpLeg);
    m.rightFootIK->hint = &rightKnee;
    m.leftHandIK = &Limb("LeftHandIK", *m.rig, m, RiderBody::LeftArm);
    m.leftHandIK->hint = &leftElbow;
    m.rightHandIK = &Limb("RightHandIK", *m.rig, m, RiderBody::RightArm);
    m.rightHandIK->hint = &rightElbow;
    m.headIK = &Constraint<engine::MultiAimConstraint>("HeadIK", *m.rig);
    m.headIK->constrained = m.Bone(RiderBody::Head);
    m.headIK->addSource(*m.headIKTarget);
    m.headIK->worldUpObject = &root;
    m.headIK->setWeight(0.6f);
    return m;
}

}  // namespace game
