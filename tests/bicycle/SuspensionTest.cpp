/*
 * Builds bicycles from the shared catalog in a physics world made for each test, and checks the
 * joints that carry the fork and the swing arm: their settings, their locking when switched off,
 * their travel on a landing and at rest, and their stop on a respawn. SpawnSprung supplies the
 * sprung bicycles, and a build with withSuspension off supplies the rigid ones they are compared
 * with. The rear spring's squash is checked on bare objects instead, where the arm's angle can be
 * set by hand. The world has to exist before anything is spawned into it, and joint settings are
 * read only after a frame has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/bicycle/SuspensionManager.h"
#include "tests/bicycle/RideFixture.h"

namespace {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::GameObject;
using engine::Vec3;
using game::SuspensionManager;

constexpr int kFrontOnly = 2;  // a mountain bicycle: sprung fork, rigid rear
// This one has a swing arm as well as a fork, so the tests that use rSuspension without asking
// first take it.
constexpr int kFullySprung = 11;
// Gets no SuspensionManager even when the options ask for one.
constexpr int kRigid = 0;

// Asks for both suspension and swing arm whatever the template holds; the template's own springs
// decide what is built. The index must be in the catalog, since the result of Find is dereferenced
// directly. The quaternion has w first, so this one is no rotation.
game::BicycleController& SpawnSprung(int index, const Vec3& at) {
    game::BicycleFactory::Options options;
    options.withSuspension = true;
    options.withSwingArm = true;
    return game::BicycleFactory::Build(*test::Catalog().Find(index), at, engine::Quat(1, 0, 0, 0), options);
}

// The link has to exist and carry a joint, so callers ask for the rear one only on a bicycle with
// a rear spring.
ConfigurableJoint& JointOf(const engine::Ref<GameObject>& link) {
    EXPECT_TRUE(link);
    return *link->getComponent<ConfigurableJoint>();
}

TEST(Suspension, SprungEndsGetTheirSpringsDampersAndLimits) {
    test::RideWorld world;
    for (int index : {kFrontOnly, kFullySprung}) {
        SCOPED_TRACE(index);
        const auto& tuning = test::Catalog().Find(index)->suspension;
        // The index spreads the bicycles along x, to 8 and 44 here, so that two in one world do
        // not touch.
        game::BicycleController& bike = SpawnSprung(index, {float(index) * 4, 0, 0});
        world.Frames(1);
        auto* suspension = bike.getComponent<SuspensionManager>();
        ASSERT_NE(suspension, nullptr);
        ConfigurableJoint& front = JointOf(suspension->fSuspension);
        // The fork's only checked freedom is a slide along y; with x locked the wheel cannot shift
        // sideways against the frame.
        EXPECT_EQ(front.yMotion(), ConfigurableJointMotion::Limited);
        EXPECT_EQ(front.xMotion(), ConfigurableJointMotion::Locked);
        // The limit and its spring are the same for both bicycles, while the drive below follows
        // the template.
        EXPECT_FLOAT_EQ(front.linearLimit().limit, 0.01f);
        EXPECT_FLOAT_EQ(front.linearLimitSpring().spring, 10000);
        EXPECT_FLOAT_EQ(front.linearLimitSpring().damper, 500);
        EXPECT_FLOAT_EQ(front.yDrive().positionSpring, tuning.frontSpring);
        EXPECT_FLOAT_EQ(front.yDrive().positionDamper, tuning.frontDamper);
        // With no cap on the force, the spring and damper values alone decide how hard the fork
        // pushes back.
        EXPECT_EQ(front.yDrive().maximumForce, std::numeric_limits<float>::infinity());
        // A rear spring of zero means a rigid rear, and then the link must stay empty rather than
        // hold an idle joint.
        if (tuning.rearSpring > 0) {
            ConfigurableJoint& rear = JointOf(suspension->rSuspension);
            EXPECT_EQ(rear.angularXMotion(), ConfigurableJointMotion::Free);
            EXPECT_EQ(rear.angularYMotion(), ConfigurableJointMotion::Locked);
            EXPECT_FLOAT_EQ(rear.angularXDrive().positionSpring, tuning.rearSpring);
            EXPECT_FLOAT_EQ(rear.angularXDrive().positionDamper, tuning.rearDamper);
        } else {
            EXPECT_FALSE(suspension->rSuspension);
        }
    }
    EXPECT_EQ(SpawnSprung(kRigid, {-4, 0, 0}).getComponent<SuspensionManager>(), nullptr);
    // Asked not to, a sprung template rides rigid.
    game::BicycleFactory::Options rigid;
    rigid.withSuspension = false;
    // The same template got its manager in the loop above, so its absence here comes from the
    // options alone.
    EXPECT_EQ(
        game::BicycleFactory::Build(*test::Catalog().Find(kFullySprung), {-8, 0, 0}, engine::Quat(1, 0, 0, 0), rigid)
            .getComponent<SuspensionManager>(),
        nullptr);
}

TEST(Suspension, SwitchedOffItLocksBothJointsAndMovesNoVisual) {
    test::RideWorld world;
    game::BicycleController& bike = SpawnSprung(kFullySprung, {0, 0, 0});
    auto& suspension = *bike.getComponent<SuspensionManager>();
    // Cleared before the first frame, so no frame runs with the suspension on.
    suspension.enable = false;
    engine::Transform& wheel = *bike.cycleGeometry.fWheelVisual;
    // Taken relative to the parent, so the bicycle's own settling does not count as movement of
    // the visual.
    const Vec3 wheelBefore = wheel.localPosition();
    world.Frames(1);
    EXPECT_EQ(JointOf(suspension.fSuspension).yMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(JointOf(suspension.rSuspension).angularXMotion(), ConfigurableJointMotion::Locked);
    world.Run(1);
    EXPECT_NEAR(glm::length(wheel.localPosition() - wheelBefore), 0, 1e-5f);
}

// Dropped onto flat ground, the fork slides up and the swing arm turns up on the landing beyond
// where they settle; the visual front wheel stays on the physics wheel all the while.
TEST(Suspension, ALandingCompressesForkAndRearAndTheVisualsFollow) {
    test::RideWorld world;
    game::BicycleController& bike = SpawnSprung(kFullySprung, {0, 1.2f, 0});
    auto& suspension = *bike.getComponent<SuspensionManager>();
    engine::Transform& fork = suspension.fSuspension->transform();
    engine::Transform& arm = suspension.rSuspension->transform();
    // Turns an angle of 0 to 360 into one around zero, so 350 becomes -10. Otherwise a slight
    // droop would be recorded as the highest peak.
    const auto armAngle = [&arm] {
        const float angle = arm.localEulerAngles().x;
        return angle > 180 ? angle - 360 : angle;
    };
    // The first two start below what the fork and arm reach, so the first frame replaces them; a
    // gap is a length and can start at zero.
    float forkPeak = -1, armPeak = -180, visualGap = 0;
    for (int frame = 0; frame < 100; ++frame) {
        world.Frames(1);
        forkPeak = std::max(forkPeak, fork.localPosition().y);
        armPeak = std::max(armPeak, armAngle());
        visualGap = std::max(visualGap, glm::length(bike.cycleGeometry.fWheelVisual->position() -
                                                    bike.fPhysicsWheel->transform().position()));
    }
    // The peaks are no longer updated here, so the settled pose can be subtracted from them.
    world.Run(2);
    // The fork settles above its rest height, so a further 0.02 takes it past the joint's 0.01
    // limit. That is possible because the limit has a spring of its own and gives way.
    EXPECT_GT(forkPeak - fork.localPosition().y, 0.02f);
    EXPECT_GT(armPeak - armAngle(), 2.0f);
    EXPECT_LT(visualGap, 1e-4f);
}

// The rear spring is squashed over the swing arm's first 20 degrees only, and otherwise keeps its
// last scale.
TEST(Suspension, TheRearSpringSquashesOnlyBetweenZeroAndTwentyDegrees) {
    test::RideWorld world;
    GameObject& root = GameObject::create("Sprung");
    // Kept inactive while it is wired up, so the component first runs with its arm and spring in
    // place.
    root.setActive(false);
    GameObject& arm = GameObject::create("Arm", &root.transform());
    GameObject& spring = GameObject::create("Spring", &root.transform());
    // The y scale of 2 is the unsquashed length that the expected values start from.
    spring.transform().setLocalScale({1, 2, 1});
    auto& suspension = root.addComponent<SuspensionManager>();
    suspension.enable = true;
    suspension.rSuspension = &arm;
    suspension.spring = &spring;
    root.setActive(true);
    struct Case {
        float angle, expectedY;
    };
    // Inside the range the scale is 2 - angle / 20, so 10 gives 1.5 and 5 gives 1.75. The order
    // matters: 0 and 25 must keep the 1.5 left by 10, and 340 the 1.75 left by 5. Both ends are
    // excluded, so 20 keeps the 1.005 that 19.9 gave.
    for (const Case& c : {Case{10, 1.5f}, Case{0, 1.5f}, Case{25, 1.5f}, Case{5, 1.75f}, Case{340, 1.75f},
                          Case{19.9f, 2 - 19.9f / 20}, Case{20, 2 - 19.9f / 20}}) {
        SCOPED_TRACE(c.angle);
        arm.transform().setLocalEulerAngles({c.angle, 0, 0});
        world.Frames(1);
        EXPECT_NEAR(spring.transform().localScale().y, c.expectedY, 1e-3f);
        EXPECT_FLOAT_EQ(spring.transform().localScale().x, 1);
    }
}

}  // namespace

namespace {

float ArmAngle(const engine::Transform& arm) {
    const float angle = arm.localEulerAngles().x;
    return angle > 180 ? angle - 360 : angle;
}

float Pitch(const engine::Transform& frame) {
    const float angle = frame.eulerAngles().x;
    return angle > 180 ? angle - 360 : angle;
}

// Left standing on flat ground, a sprung bicycle settles on its springs by a little (the fork by
// under a centimetre, the swing arm by a degree or two), sits within a couple of centimetres and a
// degree of its rigid twin, and stays where it was put.
TEST(Suspension, AStandingSprungBicycleSitsAsItsRigidTwinAndStaysPut) {
    for (int index : {kFrontOnly, kFullySprung, 15}) {
        SCOPED_TRACE(index);
        test::RideWorld world;
        game::BicycleController& sprung = SpawnSprung(index, {0, 0, 0});
        game::BicycleFactory::Options rigidOptions;
        rigidOptions.withSuspension = false;
        // The twin stands in the same world, 6 along x, so both meet the same ground and the same
        // number of steps.
        game::BicycleController& rigid = game::BicycleFactory::Build(*test::Catalog().Find(index), {6, 0, 0},
                                                                     engine::Quat(1, 0, 0, 0), rigidOptions);
        auto& suspension = *sprung.getComponent<SuspensionManager>();
        // The fork link starts at the template's front wheel height. Compression moves it up
        // against the frame, so sag comes out positive.
        const float forkRest = test::Catalog().Find(index)->bodies.frontWheel.position.y;
        world.Run(1);
        // Taken after the first settling, so only later creeping counts as drift.
        const Vec3 settled = sprung.transform().position();
        world.Run(5);
        EXPECT_LT(glm::length(sprung.transform().position() - settled), 0.02f);
        const float forkSag = suspension.fSuspension->transform().localPosition().y - forkRest;
        EXPECT_GT(forkSag, 0);
        EXPECT_LT(forkSag, 0.01f);
        if (suspension.rSuspension) {
            EXPECT_GT(ArmAngle(suspension.rSuspension->transform()), 0);
            EXPECT_LT(ArmAngle(suspension.rSuspension->transform()), 2.5f);
        }
        EXPECT_NEAR(sprung.transform().position().y, rigid.transform().position().y, 0.02f);
        EXPECT_NEAR(Pitch(sprung.transform()), Pitch(rigid.transform()), 1.0f);
    }
}

// A bicycle put back brings its suspension's links to rest with the frame.
TEST(Suspension, PuttingTheBicycleBackStopsItsLinks) {
    test::RideWorld world;
    game::BicycleController& bike = SpawnSprung(kFullySprung, {0, 1, 0});
    world.Frames(30);  // falling onto the ground, the springs working
    auto& suspension = *bike.getComponent<SuspensionManager>();
    auto* arm = suspension.rSuspension->getComponent<engine::Rigidbody>();
    auto* fork = suspension.fSuspension->getComponent<engine::Rigidbody>();
    // Gives the arm a known motion, so the zeros below cannot come from a link that was already
    // still.
    arm->setAngularVelocity({3, 0, 0});
    arm->setVelocity({0, 1, 0});
    bike.RespawnCycle();
    for (const engine::Rigidbody* link : {arm, fork}) {
        // Exact zeros are expected because no frame runs after the respawn; one more step would
        // let gravity add speed again.
        EXPECT_EQ(link->velocity(), Vec3(0));
        EXPECT_EQ(link->angularVelocity(), Vec3(0));
    }
}

}  // namespace
