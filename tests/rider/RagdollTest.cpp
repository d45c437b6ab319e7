/*
 * Throws riders off a moving bicycle as ragdolls in a small physics world, then checks how the
 * joints are set up, which pose they take and whether they hold together. RagdollWorld builds the
 * ground, bicycle, rider and ragdoll in its constructor. Throw has to run before a test looks at
 * the parts, because the ragdoll gets its place, velocity and pose in the two frames it steps.
 * After that, Part finds a body by its bone's name and Bend measures its rotation against the body
 * its joint holds it to, which the tests compare with a pose in degrees.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/rider/RagdollJointConfig.h"
#include "game/rider/RagdollJointImitation.h"
#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModel.h"
#include "game/rider/RiderRagdoll.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::RagdollJointConfig;
using game::RiderRagdoll;
using B = game::RiderBody;

// Loaded once, on the first call, and shared by every world after that. A failed load is reported
// in the test that happens to call this first.
const game::BicycleCatalog& Bicycles() {
    static const game::BicycleCatalog c = [] {
        game::BicycleCatalog catalog;
        EXPECT_TRUE(catalog.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles"));
        return catalog;
    }();
    return c;
}

// Searches depth first: a child's own name is tested before its subtree, and the first match in
// child order wins. The root itself is not considered, and nullptr means no descendant has the
// name.
engine::Transform* Descendant(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

// A bicycle rolling at `speed` with a rider model on it, over flat ground, ready to throw the rider.
class RagdollWorld {
public:
    explicit RagdollWorld(int riderIndex, const Vec3& velocity = {0, 0, 8}) {
        engine::PreferencesStore::openInMemory();
        GameObject& ground = GameObject::create("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        // A box 1 high centred at y = -0.5 has its top face at y = 0, the height at which the
        // bicycle is placed.
        ground.addComponent<engine::BoxCollider>().setSize({200, 1, 400});
        game::BicycleFactory::Options options;
        options.withModel = false;
        options.withStatus = false;
        bike = &game::BicycleFactory::Build(*Bicycles().Find(0), {0, 0, 0}, engine::Quat(1, 0, 0, 0), options);
        bike->rb->setVelocity(velocity);
        rider = game::RiderModel::Build(*game::RiderCatalog::Shared().Find(riderIndex), bike->transform());
        // The rider hangs under the bicycle's transform, so this offset puts it above and behind
        // the bicycle's origin. That keeps the rider's z and the bicycle's y apart from each
        // other's, and a test can tell which one the ragdoll took.
        rider.root->transform().setLocalPosition({0, 0.25f, -0.3f});
        thrown = RiderRagdoll::Make(riderIndex, bike, rider.root);
    }
    // The ragdoll takes its place and velocity on its first frame, the rider's pose on the next;
    // the crash then puts the bicycle back, out of its way.
    void Throw() {
        engine.runFrame(0.02);
        // Read between the two frames, while the velocity is still the one the ragdoll was
        // launched with; later frames change it through gravity and contacts.
        launch = Part(B::Hips).velocity();
        bike->gameObject().setActive(false);
        engine.runFrame(0.02);
    }
    // The body of a destructor runs before the members are destroyed, so the store closes while
    // the engine still exists.
    ~RagdollWorld() { engine::PreferencesStore::close(); }

    // The bone must be one that has a body in the ragdoll, because neither the search result nor
    // the component is checked for null.
    engine::Rigidbody& Part(int bone) const {
        return *Descendant(thrown.ragdoll->transform(), RiderRagdoll::BoneName(bone))
                    ->gameObject()
                    .getComponent<engine::Rigidbody>();
    }
    // A part's rotation relative to the part its joint holds it to.
    engine::Quat Bend(int bone) const {
        const engine::Rigidbody& part = Part(bone);
        const auto* joint = part.gameObject().getComponent<engine::ConfigurableJoint>();
        // Multiplying by the inverse of the parent's rotation leaves only the child's turn within
        // the parent's frame: a parent at 30 degrees and a child at 80 about the same axis give
        // 50. The part must have a joint, so the one part without a joint cannot be passed here.
        return glm::inverse(joint->connectedBody()->transform().rotation()) * part.transform().rotation();
    }
    // Adding 0.5 before the cast rounds to the nearest frame. Run(5) gives 250 frames even if the
    // division lands just under 250, where plain truncation would lose one.
    void Run(double seconds) { engine.runFrames(int(seconds / 0.02 + 0.5), 0.02); }

    // Declared first, so it is built before the constructor body creates objects and is destroyed
    // after the other members.
    engine::Engine engine;
    game::BicycleController* bike = nullptr;
    game::RiderModel rider;
    RiderRagdoll thrown;
    Vec3 launch{0};
};

TEST(Ragdoll, EveryJointFindsItsBoneAndTheRagdollIsThrownFromTheRider) {
    RagdollWorld world(0);
    // A pose of the rider's own, not the animation's.
    world.rider.animator->setEnabled(false);
    // Animator and rig are both off before the bones are turned, so that neither can write over
    // the two rotations during the frames of Throw.
    world.rider.rig->setEnabled(false);
    world.rider.Bone(B::LeftUpLeg)->setLocalRotation(engine::rotation::euler(-50, 0, 0));
    world.rider.Bone(B::RightForeArm)->setLocalRotation(engine::rotation::euler(-40, 0, 0));
    // Taken before Throw. At 8 m/s the bicycle covers 0.16 m in a single 0.02 s frame, far more
    // than the 1e-3 allowed below, so the ragdoll must start from where the rider was before that
    // movement.
    const Vec3 riderAt = world.rider.root->transform().position();
    const float bikeY = world.bike->transform().position().y;
    world.Throw();
    const game::RagdollJointImitation& imitation = *world.thrown.imitation;
    // One joint for each part except the root part, which has no parent to be held to.
    ASSERT_EQ(imitation.confJoints.size(), RiderRagdoll::Parts().size() - 1);
    ASSERT_TRUE(imitation.animRoot);
    EXPECT_EQ(imitation.animRoot->gameObject().name(), "mixamorig:Hips");
    EXPECT_EQ(imitation.allAnimTrans.size(), size_t(B::BoneCount));
    for (const auto& joint : imitation.confJoints) {
        const auto* config = joint->gameObject().getComponent<RagdollJointConfig>();
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(config->target) << joint->gameObject().name();
        // Equal names show the pairing is right; a joint aimed at a neighbouring bone would still
        // pass the null check above.
        EXPECT_EQ(config->target->gameObject().name(), joint->gameObject().name());
        EXPECT_EQ(joint->xMotion(), engine::ConfigurableJointMotion::Locked);
        EXPECT_EQ(joint->angularXMotion(), engine::ConfigurableJointMotion::Limited);
        EXPECT_FLOAT_EQ(joint->slerpDrive().positionSpring, RiderRagdoll::kStiffness);
        EXPECT_FLOAT_EQ(joint->slerpDrive().maximumForce, RagdollJointConfig::kMaxForce);
    }
    // At the rider's x and z and the bicycle's height, with the bicycle's velocity and the rider's pose.
    const Vec3 at = world.thrown.ragdoll->transform().position();
    EXPECT_NEAR(at.x, riderAt.x, 1e-3f);
    EXPECT_NEAR(at.z, riderAt.z, 1e-3f);
    EXPECT_NEAR(at.y, bikeY, 1e-3f);
    // The tolerance leaves room for the physics frame that has already run when the velocity is
    // read.
    EXPECT_NEAR(world.launch.z, 8, 0.3f);
    EXPECT_EQ(world.Part(B::Hips).mass(), RiderRagdoll::kPartMass);
    EXPECT_LT(engine::rotation::angle(world.Bend(B::LeftUpLeg), engine::rotation::euler(-50, 0, 0)), 5);
    EXPECT_LT(engine::rotation::angle(world.Bend(B::RightForeArm), engine::rotation::euler(-40, 0, 0)), 5);
    // This bone was not turned above, so it must stay straight: the pose has to arrive bone by
    // bone.
    EXPECT_LT(engine::rotation::angle(world.Bend(B::LeftLeg), engine::Quat(1, 0, 0, 0)), 5);
}

// With the hips held in the air, the drives bend the limbs to the reference's pose (the light head,
// balanced on the chest, is held softer and is left out).
TEST(Ragdoll, DrivenJointsFollowTheReferencePoseInTheAir) {
    RagdollWorld world(3, Vec3(0));
    world.Throw();
    // A kinematic body is not moved by gravity or by its joints, so the limbs hang from a fixed
    // point, high enough that the ground cannot prop them up. This comes after Throw, which puts
    // the ragdoll in its place.
    world.Part(B::Hips).setKinematic(true);
    world.Part(B::Hips).transform().setPosition({5, 2.5f, 0});
    engine::Transform& reference = world.thrown.reference->transform();
    const struct {
        int bone;
        engine::Quat pose;
    } cases[] = {{B::LeftUpLeg, engine::rotation::euler(-50, 0, 0)},
                 {B::LeftLeg, engine::rotation::euler(60, 0, 0)},
                 {B::RightUpLeg, engine::rotation::euler(-20, 0, 15)},
                 {B::RightForeArm, engine::rotation::euler(-60, 0, 0)}};
    for (const auto& c : cases) Descendant(reference, RiderRagdoll::BoneName(c.bone))->setLocalRotation(c.pose);
    world.Run(5);
    // Drives act as springs, so a limb's weight can leave it short of its goal. 12 degrees allows
    // for that and still catches a limb that never moved: the smallest bend, -20 and 15 degrees on
    // two axes, is about 25 degrees in all.
    for (const auto& c : cases) EXPECT_LT(engine::rotation::angle(world.Bend(c.bone), c.pose), 12) << B::Name(c.bone);
}

// Thrown from a bicycle at 8 m/s onto the ground, no part flies off and no joint comes apart.
TEST(Ragdoll, NoJointExplodesOverTenSecondsForEveryRider) {
    for (int index = 0; index < game::RiderCatalog::Shared().count(); ++index) {
        SCOPED_TRACE(index);
        RagdollWorld world(index);
        world.Throw();
        float fastest = 0, widest = 0;
        // 500 frames of 0.02 s make the ten seconds. The maxima are taken over every frame, so a
        // brief kick counts even if the ragdoll settles afterwards.
        for (int frame = 0; frame < 500; ++frame) {
            world.engine.runFrame(0.02);
            for (int bone : RiderRagdoll::Parts()) {
                engine::Rigidbody& part = world.Part(bone);
                fastest = std::max(fastest, glm::length(part.velocity()));
                // The root part has no joint and is skipped. With linear motion locked, the two
                // anchors should be the same point, so their distance shows how far the solver let
                // the joint drift apart.
                if (auto* joint = part.gameObject().getComponent<engine::ConfigurableJoint>())
                    widest = std::max(widest, glm::length(joint->worldAnchor() - joint->worldConnectedAnchor()));
            }
        }
        // The throw starts at 8 m/s from low over the ground, so a speed near 50 could only come
        // from the joints or contacts pushing the parts apart.
        EXPECT_LT(fastest, 50);
        EXPECT_LT(widest, 0.05f);
        EXPECT_LT(world.Part(B::Hips).transform().position().y, 0.6f);  // it came down
    }
}

}  // namespace
