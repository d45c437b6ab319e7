/*
 * Builds the physical double of a rider for when he is thrown: eleven rigid bodies with colliders
 * and drawn shapes, tied by limited joints, beside a reference skeleton of plain transforms. Both
 * hang under one "ThrownRider" object, and the imitation component on the ragdoll is given the
 * reference, the bicycle and the rider model to work with. Make takes a rider or a catalogue
 * index, and Templates wraps the latter in one factory per catalogue rider.
 */
#include "game/rider/RiderRagdoll.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/bicycle/BicycleController.h"
#include "game/rider/RagdollJointImitation.h"
#include "game/rider/RiderCatalog.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using B = RiderBody;

namespace {

// The body part each bone's body hangs from (the spine and neck ride on their neighbours).
int ParentPart(int bone) {
    // What this returns for a jointed part must be listed in Parts(), since Make looks its body
    // up. The default suits forearms, shins and thighs, whose parent bone has a body of its own.
    switch (bone) {
        case B::Chest: return B::Hips;
        case B::Head: return B::Chest;
        case B::LeftArm:
        case B::RightArm: return B::Chest;
        default: return B::Parent(bone);
    }
}

// Where a part's body ends: the next joint down the limb, or above the head for the head.
Vec3 PartEnd(const RiderBody& body, int bone) {
    const auto& j = body.joints;
    switch (bone) {
        case B::Chest: return j[B::Neck];
        case B::Head: return j[B::Head] + Vec3(0, 0.13f * body.height, 0);
        case B::LeftArm: return j[B::LeftForeArm];
        case B::LeftForeArm: return j[B::LeftHand];
        case B::RightArm: return j[B::RightForeArm];
        case B::RightForeArm: return j[B::RightHand];
        case B::LeftUpLeg: return j[B::LeftLeg];
        case B::LeftLeg: return j[B::LeftFoot];
        case B::RightUpLeg: return j[B::RightLeg];
        case B::RightLeg: return j[B::RightFoot];
        default: return j[bone];
    }
}

float PartRadius(const RiderBody& body, int bone) {
    // Height and width are multiplied here, unlike in the mesh builder: 1.8 by 1.1 gives 1.98, and
    // so a thigh radius of 0.04 * 1.98, about 0.079.
    const float h = body.height * body.width;
    switch (bone) {
        case B::Head: return 0.055f * h;
        case B::LeftArm:
        case B::RightArm: return 0.028f * h;
        case B::LeftForeArm:
        case B::RightForeArm: return 0.023f * h;
        case B::LeftUpLeg:
        case B::RightUpLeg: return 0.04f * h;
        default: return 0.032f * h;
    }
}

engine::Color PartColour(const RiderTemplate::Look& look, int bone) {
    switch (bone) {
        case B::Head: return look.skin;
        case B::LeftForeArm:
        case B::RightForeArm: return look.skin;
        case B::Chest:
        case B::LeftArm:
        case B::RightArm: return look.top;
        default: return look.bottom;
    }
}

// The part's collider and, drawn in the rider's colours, its shape.
void AddShape(GameObject& part, const RiderBody& body, const RiderTemplate::Look& look, int bone) {
    // The part's origin is put at this joint by Make, so the collider and mesh are given relative
    // to it.
    const Vec3 start = body.joints[size_t(bone)];
    engine::MeshBuilder mesh;
    mesh.setColor(PartColour(look, bone));
    if (bone == B::Hips) {
        const Vec3 size = Vec3(0.2f, 0.1f, 0.12f) * body.height * body.width;
        part.addComponent<engine::BoxCollider>().setSize(size);
        mesh.box(Vec3(0), size);
    } else {
        const Vec3 end = PartEnd(body, bone);
        // The chest's body reaches down over the spine to the hips, so the trunk has no gap.
        const Vec3 from = bone == B::Chest ? body.joints[B::Spine] : start;
        const float radius = PartRadius(body, bone);
        // A capsule cannot be shorter than its two round ends, so a very short part becomes a
        // ball, and `half` below does not go negative.
        const float length = std::max(glm::length(end - from), 2 * radius);
        auto& capsule = part.addComponent<engine::CapsuleCollider>();
        // Direction 1 is the y axis. The capsule lies along it whatever the slant from `from` to
        // `end`, so it fits bones that run close to vertical in the bind pose.
        capsule.setDirection(1);
        capsule.setRadius(radius);
        capsule.setHeight(length);
        // Zero offset would centre the shape on the joint. For a chest with its spine at height
        // 1.0, neck at 1.5 and own joint at 1.2, the middle is 1.25 and the offset 0.05.
        const Vec3 centre = (end + from) * 0.5f - start;
        capsule.setCenter(centre);
        // Along the part's own y, as the capsule lies.
        const Vec3 half(0, length * 0.5f - radius, 0);
        // Tube and balls match the capsule: length 0.4 and radius 0.05 put the ball centres at
        // 0.15 either way, and their ends at 0.2.
        mesh.tube(centre - half, centre + half, radius).sphere(centre - half, radius).sphere(centre + half, radius);
    }
    part.addComponent<engine::MeshRenderer>(mesh.build(), engine::Material::lit());
}

// A joint at the part's own origin, its turns limited like a body's: a knee or elbow bends one way.
void AddJoint(GameObject& part, engine::Rigidbody& parentBody, int bone) {
    // The joint sits on the child and points to the parent's body, which must exist already.
    auto& joint = part.addComponent<engine::ConfigurableJoint>();
    joint.setConnectedBody(&parentBody);
    joint.setAxis({1, 0, 0});
    const bool hinge = bone == B::LeftLeg || bone == B::RightLeg || bone == B::LeftForeArm || bone == B::RightForeArm;
    // With all three linear motions locked, the parts can turn about the joint but not pull apart.
    joint.setXMotion(engine::ConfigurableJointMotion::Locked);
    joint.setYMotion(engine::ConfigurableJointMotion::Locked);
    joint.setZMotion(engine::ConfigurableJointMotion::Locked);
    joint.setAngularXMotion(engine::ConfigurableJointMotion::Limited);
    joint.setAngularYMotion(engine::ConfigurableJointMotion::Limited);
    joint.setAngularZMotion(engine::ConfigurableJointMotion::Limited);
    // A knee bends the shin back (+x), an elbow the forearm forward (-x).
    const bool knee = bone == B::LeftLeg || bone == B::RightLeg;
    // Knees are tested first because they count as hinges too: a knee gets -5 to 120 degrees, an
    // elbow -120 to 5, and the remaining joints 60 either way. The 5 degrees leave a hinge a
    // little play.
    joint.setLowAngularXLimit({knee ? -5.0f : hinge ? -120.0f : -60.0f});
    joint.setHighAngularXLimit({knee ? 120.0f : hinge ? 5.0f : 60.0f});
    joint.setAngularYLimit({hinge ? 5.0f : 35.0f});
    joint.setAngularZLimit({hinge ? 5.0f : 40.0f});
}

// Makes every bone, including those without a body in the ragdoll, as a nested chain with no
// physics. As in RiderModel, a parent must be numbered before its child, or its pointer is still
// null here.
GameObject& MakeReference(const RiderBody& body, Transform& holder) {
    GameObject& root = GameObject::create("RagdollReference", &holder);
    root.setTag(RagdollJointImitation::kReferenceTag);
    std::vector<Transform*> bones(B::BoneCount, nullptr);
    for (int b = 0; b < B::BoneCount; ++b) {
        const int parent = B::Parent(b);
        Transform& under = parent < 0 ? root.transform() : *bones[size_t(parent)];
        GameObject& bone = GameObject::create(RiderRagdoll::BoneName(b), &under);
        bone.setTag(RiderRagdoll::kLimbTag);
        bone.transform().setLocalPosition(body.joints[size_t(b)] -
                                          (parent < 0 ? Vec3(0) : body.joints[size_t(parent)]));
        bones[size_t(b)] = &bone.transform();
    }
    return root;
}

}  // namespace

const std::vector<int>& RiderRagdoll::Parts() {
    // The order is a rule: a part must follow the one it hangs from, as Chest, LeftArm,
    // LeftForeArm do. Otherwise bodies.at() in Make throws for the missing parent.
    static const std::vector<int> parts = {B::Hips,        B::Chest,      B::Head,         B::LeftArm,
                                           B::LeftForeArm, B::RightArm,   B::RightForeArm, B::LeftUpLeg,
                                           B::LeftLeg,     B::RightUpLeg, B::RightLeg};
    return parts;
}

// RiderModel names its bones without this prefix, so a name from here does not match a bone there
// as it stands.
std::string RiderRagdoll::BoneName(int bone) { return std::string("mixamorig:") + B::Name(bone); }

RiderRagdoll RiderRagdoll::Make(const RiderTemplate& rider, BicycleController* bicycle, GameObject* riderModel) {
    const RiderBody body = RiderBody::Of(rider.look);
    RiderRagdoll made;
    made.thrown = &GameObject::create("ThrownRider");
    made.reference = &MakeReference(body, made.thrown->transform());
    GameObject& root = GameObject::create("Ragdoll", &made.thrown->transform());
    // Held inactive while it is put together, so that the joints start with their bodies.
    root.setActive(false);
    std::map<int, engine::Rigidbody*> bodies;
    for (int bone : Parts()) {
        // The hips are the root of the joint chain and get no joint, so they move freely and the
        // rest follows.
        const int parent = bone == B::Hips ? -1 : ParentPart(bone);
        // Every part straight under the root: the engine keeps a body's pose only where its parent
        // has none, and the joints carry the limb's chain.
        GameObject& part = GameObject::create(BoneName(bone), &root.transform());
        // The joint's model-space position is used unchanged because the part is not nested under
        // its parent bone, unlike in MakeReference.
        part.transform().setLocalPosition(body.joints[size_t(bone)]);
        AddShape(part, body, rider.look, bone);
        auto& rb = part.addComponent<engine::Rigidbody>();
        rb.setAngularDrag(0.5f);
        bodies[bone] = &rb;
        if (parent >= 0) AddJoint(part, *bodies.at(parent), bone);
    }
    auto& imitation = root.addComponent<RagdollJointImitation>();
    imitation.limbTag = kLimbTag;
    imitation.bicycleController = bicycle;
    imitation.CharacterCopyPosition = riderModel;
    imitation.CharacterCopyAnimations = made.reference;
    imitation.bodyPartMass = kPartMass;
    imitation.Stiffness = kStiffness;
    imitation.jointAngularDamping = kDamping;
    imitation.launchVelocityMultiplier = 1;
    // Comes after the component's fields are set, so that it does not wake with them half filled.
    root.setActive(true);
    made.ragdoll = &root;
    made.imitation = &imitation;
    return made;
}

RiderRagdoll RiderRagdoll::Make(int riderIndex, BicycleController* bicycle, GameObject* riderModel) {
    const RiderTemplate* rider = RiderCatalog::Shared().Find(riderIndex);
    // An unknown index gives an empty RiderRagdoll and creates nothing in the scene, so check the
    // result before use.
    return rider ? Make(*rider, bicycle, riderModel) : RiderRagdoll{};
}

std::vector<RagdollTemplate> RiderRagdoll::Templates() {
    std::vector<RagdollTemplate> templates;
    for (const RiderTemplate& rider : RiderCatalog::Shared().riders()) {
        RagdollTemplate t;
        t.riderIndex = rider.index;
        // Captures the index by value and looks the rider up again when called, so the factory
        // holds no reference into the catalogue. It returns `thrown`, the parent of both the
        // ragdoll and the reference.
        t.make = [index = rider.index](BicycleController& bicycle, GameObject* riderModel) {
            return Make(index, &bicycle, riderModel).thrown;
        };
        templates.push_back(std::move(t));
    }
    return templates;
}

}  // namespace game
