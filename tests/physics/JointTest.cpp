/*
 * Builds small rigs of bodies tied by ConfigurableJoint and checks that locked axes hold, free
 * axes turn, and limits, springs and drives settle where their numbers say. Many of the rigs hang
 * from a kinematic body, which the joint cannot move, so the deflection of the other body can be
 * read straight from its world position. Loads are applied again before each step, and the result
 * is read after enough steps to settle or tracked as a worst value on the way. Assigning the
 * joint's axis again makes the current pose the new rest pose, which is how the steering tests
 * turn a wheel.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::steps;

namespace {

constexpr Vec3 kFramePos{0, 2, 0};
constexpr Vec3 kWheelPos{0, 2, 1};

// A held frame and a wheel on an axle joint: linear and angular y/z locked, angular x free.
struct Axle {
    // Borrowed pointers into the scene: Axle frees nothing, so it must not be used after the
    // Engine is gone.
    Rigidbody* frame = nullptr;
    Rigidbody* wheel = nullptr;
    ConfigurableJoint* joint = nullptr;

    Axle() {
        frame = &test::dynamicBox("frame", kFramePos, {0.3f, 0.3f, 1.5f}, 10);
        frame->setKinematic(true);
        wheel = &test::dynamicSphere("wheel", kWheelPos, 0.35f, 2);
        wheel->setAngularDrag(0);
        wheel->setMaxAngularVelocity(Physics::kInfinity);
        joint = &wheel->gameObject().addComponent<ConfigurableJoint>();
        joint->setConnectedBody(frame);
        joint->setXMotion(ConfigurableJointMotion::Locked);
        joint->setYMotion(ConfigurableJointMotion::Locked);
        joint->setZMotion(ConfigurableJointMotion::Locked);
        joint->setAngularYMotion(ConfigurableJointMotion::Locked);
        joint->setAngularZMotion(ConfigurableJointMotion::Locked);
        // Assigned with both bodies at their starting rotation, so a yaw of zero is the pose the
        // joint holds.
        joint->setAxis({1, 0, 0});
    }
    // Yaw of the wheel relative to the frame, degrees in -180..180.
    float relativeYaw() const {
        // Follows the axle rather than the whole rotation, because spin about the axle leaves it
        // in place. The frame is kinematic and unrotated, so world yaw equals relative yaw. A 30°
        // turn about y takes the axle to (0.87, 0, -0.5), and atan2(0.5, 0.87) gives 30 back.
        const Vec3 axle = wheel->transform().rotation() * Vec3(1, 0, 0);
        return glm::degrees(std::atan2(-axle.z, axle.x));
    }
};

TEST(ConfigurableJoint, WheelStaysOnAndSpinsFreelyAboutItsAxis) {
    Engine e;
    Axle bike;
    for (int i = 0; i < 100; ++i) {
        // Only the x part may spin the wheel; the y and z parts push against the locked angular
        // axes, and the 40 N below pulls the wheel away from the frame.
        bike.wheel->addTorque({3, 0.5f, -0.5f});
        bike.wheel->addForce({0, 0, 40});
        steps(e, 1);
    }
    EXPECT_LT(glm::length(bike.wheel->transform().position() - kWheelPos), 0.01f);
    // The two anchors are the same joint point seen from each body, so their distance is how far
    // the joint has been pulled apart.
    EXPECT_LT(glm::length(bike.joint->worldAnchor() - bike.joint->worldConnectedAnchor()), 0.01f);
    const Vec3 w = bike.wheel->angularVelocity();
    EXPECT_GT(w.x, 20);
    EXPECT_NEAR(w.y, 0, 0.05f);
    EXPECT_NEAR(w.z, 0, 0.05f);
    EXPECT_NEAR(bike.relativeYaw(), 0, 0.5f);
}

TEST(ConfigurableJoint, AssigningTheAxisAfterTurningTheWheelSteersIt) {
    Engine e;
    Axle bike;
    steps(e, 5);
    // Turned without re-assigning the axis, the joint pulls the wheel straight again.
    bike.wheel->transform().setRotation(rotation::euler(0, 30, 0));
    steps(e, 30);
    EXPECT_NEAR(bike.relativeYaw(), 0, 1);

    bike.wheel->transform().setRotation(rotation::euler(0, 30, 0));
    // The only difference from the first half: the axis is assigned after the turn, so the locked
    // axes now hold 30° instead of 0°.
    bike.joint->setAxis({1, 0, 0});
    for (int i = 0; i < 60; ++i) {
        // Applied in the wheel's own frame, so the torque follows the turned axle; a world x
        // torque would push partly against the lock.
        bike.wheel->addRelativeTorque({3, 0, 0});
        steps(e, 1);
    }
    EXPECT_NEAR(bike.relativeYaw(), 30, 1);
    // It now spins about its turned axle.
    const Vec3 axle = bike.wheel->transform().rotation() * Vec3(1, 0, 0);
    const Vec3 w = bike.wheel->angularVelocity();
    EXPECT_GT(glm::dot(w, axle), 10);
    // Taking away the part of the spin along the axle leaves the wobble across it, which the locks
    // should keep near zero.
    EXPECT_LT(glm::length(w - axle * glm::dot(w, axle)), 0.1f);
    EXPECT_LT(glm::length(bike.wheel->transform().position() - kWheelPos), 0.01f);
}

TEST(ConfigurableJoint, SteeringByTheAxisOnEveryStepKeepsTheWheelbase) {
    Engine e;
    test::ground();
    // A free frame on two wheels, ridden along the ground: kept upright, driven at the rear, the
    // front wheel turned and its axis re-assigned on every step, as the bicycle steers.
    Rigidbody& frame = test::dynamicBox("frame", {0, 0.9f, 0}, {0.25f, 0.5f, 1.3f}, 15);
    Rigidbody* wheels[2];
    ConfigurableJoint* joints[2];
    for (int i = 0; i < 2; ++i) {
        wheels[i] = &test::dynamicSphere(i ? "front" : "rear", {0, 0.4f, i ? 0.55f : -0.55f}, 0.35f, 2);
        wheels[i]->setMaxAngularVelocity(Physics::kInfinity);
        joints[i] = &wheels[i]->gameObject().addComponent<ConfigurableJoint>();
        joints[i]->setConnectedBody(&frame);
        joints[i]->setXMotion(ConfigurableJointMotion::Locked);
        joints[i]->setYMotion(ConfigurableJointMotion::Locked);
        joints[i]->setZMotion(ConfigurableJointMotion::Locked);
        joints[i]->setAngularYMotion(ConfigurableJointMotion::Locked);
        joints[i]->setAngularZMotion(ConfigurableJointMotion::Locked);
        joints[i]->setAxis({1, 0, 0});
    }
    for (int i = 0; i < 300; ++i) {
        // Pitch and yaw are kept and only roll is cleared, so the rig can still follow the ground
        // and turn while it cannot fall over.
        const Vec3 angles = rotation::toEuler(frame.transform().rotation());
        frame.transform().setRotation(rotation::euler(angles.x, angles.y, 0));  // kept upright
        // Set from the frame's current heading, so the front wheel stays 5° to the side as the rig
        // turns. The rotation must come before setAxis, which takes it as the pose to hold.
        wheels[1]->transform().setRotation(rotation::euler(angles.x, angles.y + 5, 0));
        joints[1]->setAxis({1, 0, 0});
        wheels[0]->addTorque(frame.transform().right() * 5.0f);
        steps(e, 1);
    }
    EXPECT_GT(glm::length(frame.velocity()), 3);
    for (int i = 0; i < 2; ++i) {
        // Measured in the frame's own space, where the axles started at y = 0.4 - 0.9 = -0.5 and z
        // = ±0.55, so the rig's travel and turning drop out.
        const Vec3 local = frame.transform().inverseTransformPoint(wheels[i]->transform().position());
        EXPECT_LT(glm::length(local - Vec3(0, -0.5f, i ? 0.55f : -0.55f)), 0.01f) << wheels[i]->gameObject().name();
    }
}

TEST(ConfigurableJoint, LimitedSlideWithASpringDriveReturnsToTheTarget) {
    Engine e;
    // Without gravity the slider's rest position is exactly the drive's target.
    Physics::setGravity(Vec3(0));
    Rigidbody& frame = test::dynamicBox("frame", {0, 0, 0}, {1, 1, 1}, 10);
    frame.setKinematic(true);
    Rigidbody& slider = test::dynamicBox("slider", {0, -1, 0}, {0.5f, 0.5f, 0.5f}, 1);
    auto& j = slider.gameObject().addComponent<ConfigurableJoint>();
    j.setConnectedBody(&frame);
    j.setXMotion(ConfigurableJointMotion::Locked);
    j.setZMotion(ConfigurableJointMotion::Locked);
    j.setAngularXMotion(ConfigurableJointMotion::Locked);
    j.setAngularYMotion(ConfigurableJointMotion::Locked);
    j.setAngularZMotion(ConfigurableJointMotion::Locked);
    j.setYMotion(ConfigurableJointMotion::Limited);
    j.setLinearLimit({0.2f, 0, 0});
    // The drive alone would not stop the shove in time: at 1 kg, spring 200 and damper 20, a start
    // at 8 m/s travels about 0.26 m, so stopping at 0.2 m is the limit's work.
    j.setYDrive({200, 20, std::numeric_limits<float>::infinity()});
    steps(e, 2);
    // A shove that would carry it past the limit: held at 0.2 m, then pulled back by the drive.
    slider.addForce({0, -8, 0}, ForceMode::VelocityChange);
    float lowest = 0;
    for (int i = 0; i < 20; ++i) {
        steps(e, 1);
        // Adding 1 turns the height into an offset from the start at y = -1. The minimum over the
        // steps catches the far end of the swing, which the final position would miss.
        lowest = std::min(lowest, slider.transform().position().y + 1);
    }
    EXPECT_NEAR(lowest, -0.2f, 0.03f);
    steps(e, 200);
    EXPECT_NEAR(slider.transform().position().y, -1, 0.01f);
    EXPECT_NEAR(slider.transform().position().x, 0, 1e-3f);
}

TEST(ConfigurableJoint, LinearDriveHoldsAtTheDeflectionItsSpringGives) {
    struct Case {
        float spring, damper;
    };
    // Soft, and stiff beyond what Bullet's own axis spring can carry for a 1 kg body at 0.02 s.
    for (const Case c : {Case{100, 20}, Case{10000, 500}, Case{100000, 100}}) {
        Engine e;
        // Each case has its own Engine and sets gravity after building it, so no case starts from
        // the state the one before left behind.
        Physics::setGravity(Vec3(0));
        Rigidbody& frame = test::dynamicBox("frame", {0, 0, 0}, {1, 1, 1}, 10);
        frame.setKinematic(true);
        Rigidbody& slider = test::dynamicBox("slider", {0, -1, 0}, {0.5f, 0.5f, 0.5f}, 1);
        slider.setDrag(2);
        auto& j = slider.gameObject().addComponent<ConfigurableJoint>();
        j.setConnectedBody(&frame);
        j.setXMotion(ConfigurableJointMotion::Locked);
        j.setZMotion(ConfigurableJointMotion::Locked);
        j.setAngularXMotion(ConfigurableJointMotion::Locked);
        j.setAngularYMotion(ConfigurableJointMotion::Locked);
        j.setAngularZMotion(ConfigurableJointMotion::Locked);
        // The y motion is not locked, which leaves the drive to carry the load. Spring * step² /
        // mass comes to 0.04, 4 and 40 for the three cases; an undamped spring integrated
        // explicitly goes unstable at about 4, so the stiffer two need an implicit kind of
        // solution.
        j.setYDrive({c.spring, c.damper, std::numeric_limits<float>::infinity()});
        for (int i = 0; i < 400; ++i) {
            // A force lasts for one step, so it is added again before each one to act as a steady
            // load.
            slider.addForce({0, -100, 0});
            steps(e, 1);
        }
        // At rest the spring balances the load: 1 m, 1 cm and 1 mm for the three cases. Drag and
        // damper act only on motion, so they change how fast it settles and not where.
        const float expected = 100 / c.spring;
        EXPECT_NEAR(-1 - slider.transform().position().y, expected, 0.02f * expected) << "spring " << c.spring;
    }
}

TEST(ConfigurableJoint, SoftLimitKeepsItsStiffnessWhenTheFixedStepChanges) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& frame = test::dynamicBox("frame", {0, 0, 0}, {1, 1, 1}, 10);
    frame.setKinematic(true);
    Rigidbody& slider = test::dynamicBox("slider", {0, -1, 0}, {0.5f, 0.5f, 0.5f}, 1);
    slider.setDrag(2);
    auto& j = slider.gameObject().addComponent<ConfigurableJoint>();
    j.setConnectedBody(&frame);
    j.setXMotion(ConfigurableJointMotion::Locked);
    j.setZMotion(ConfigurableJointMotion::Locked);
    j.setAngularXMotion(ConfigurableJointMotion::Locked);
    j.setAngularYMotion(ConfigurableJointMotion::Locked);
    j.setAngularZMotion(ConfigurableJointMotion::Locked);
    j.setYMotion(ConfigurableJointMotion::Limited);
    j.setLinearLimit({0.1f, 0, 0});
    j.setLinearLimitSpring({10000, 500});  // the front suspension's
    // Pulled with 300 N, the spring gives 3 cm past the limit, whatever the step.
    auto settledDrop = [&] {
        // The slider is free up to 0.1 m; beyond that 300 / 10000 = 0.03 m of spring balances the
        // pull, which gives 0.13 m.
        for (int i = 0; i < 400; ++i) {
            slider.addForce({0, -300, 0});
            steps(e, 1);
        }
        return -1 - slider.transform().position().y;
    };
    EXPECT_NEAR(settledDrop(), 0.13f, 0.002f);
    // Changed while the joint is live and the slider rests on its limit. Bullet's constraint
    // softness depends on the step length, so values worked out for the old step would act as a
    // different spring; the second measurement would then move away from 0.13 m.
    e.time().setFixedDeltaTime(0.005f);
    EXPECT_NEAR(settledDrop(), 0.13f, 0.002f);
}

TEST(ConfigurableJoint, SlerpDriveTurnsTheBodyToTheTargetRotation) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& root = test::dynamicBox("root", {0, 0, 0}, {1, 1, 1}, 10);
    root.setKinematic(true);
    Rigidbody& limb = test::dynamicBox("limb", {0, -1, 0}, {0.3f, 1, 0.3f}, 1);
    limb.setAngularDrag(0);
    auto& j = limb.gameObject().addComponent<ConfigurableJoint>();
    j.setConnectedBody(&root);
    // The top end of the 1 m limb, at world y = -0.5, so the limb swings about its end and its
    // centre moves as it turns.
    j.setAnchor({0, 0.5f, 0});
    j.setXMotion(ConfigurableJointMotion::Locked);
    j.setYMotion(ConfigurableJointMotion::Locked);
    j.setZMotion(ConfigurableJointMotion::Locked);
    j.setRotationDriveMode(RotationDriveMode::Slerp);
    j.setSlerpDrive({60, 6, 2000});
    // Nothing loads the drive, as gravity is off and the limb may turn freely, so it should reach
    // the target itself and not stop short at a deflection. The root stays unrotated, so the
    // limb's world rotation can be compared with the target directly.
    j.setTargetRotation(rotation::euler(0, 0, 40));
    j.setProjectionMode(JointProjectionMode::PositionAndRotation);
    j.setProjectionDistance(0.05f);
    steps(e, 300);
    EXPECT_NEAR(rotation::angle(limb.transform().rotation(), rotation::euler(0, 0, 40)), 0, 2);
    EXPECT_LT(glm::length(j.worldAnchor() - j.worldConnectedAnchor()), 0.05f);
}

// A chain of thin, heavy limbs, each turning on its anchor and driven to a bend: the drives do not
// pull the anchors apart or spin a limb about its length.
TEST(ConfigurableJoint, SlerpDrivenChainOfThinLimbsKeepsItsAnchors) {
    for (const ConfigurableJointMotion motion : {ConfigurableJointMotion::Free, ConfigurableJointMotion::Limited}) {
        SCOPED_TRACE(int(motion));
        Engine e;
        Rigidbody& root = test::dynamicBox("root", {0, 3, 0}, {0.3f, 0.2f, 0.2f}, 6);
        root.setKinematic(true);
        std::vector<ConfigurableJoint*> joints;
        Rigidbody* above = &root;
        for (int i = 0; i < 3; ++i) {
            GameObject& limb = GameObject::create("limb");
            // Origins at y 2.9, 2.5 and 2.1. Each capsule hangs from its origin and is 0.4 long,
            // so its lower end meets the next limb's origin, and the first origin lies on the
            // root's underside.
            limb.transform().setPosition({0, 2.9f - 0.4f * i, 0});
            auto& capsule = limb.addComponent<CapsuleCollider>();
            capsule.setRadius(0.03f);
            capsule.setHeight(0.4f);
            capsule.setCenter({0, -0.2f, 0});
            auto& body = limb.addComponent<Rigidbody>();
            // Taken as a plain rod, a limb has an inertia of about 0.003 kg m² about its length
            // against 0.08 across it. A drive torque that is harmless across the limb could
            // therefore spin it very fast about its length.
            body.setMass(6);
            auto& j = limb.addComponent<ConfigurableJoint>();
            j.setConnectedBody(above);
            j.setXMotion(ConfigurableJointMotion::Locked);
            j.setYMotion(ConfigurableJointMotion::Locked);
            j.setZMotion(ConfigurableJointMotion::Locked);
            j.setAngularXMotion(motion);
            j.setAngularYMotion(motion);
            j.setAngularZMotion(motion);
            // These limits matter only in the Limited pass. The target of 30° and 10° lies inside
            // them, so drive and limits do not fight at the goal.
            j.setLowAngularXLimit({-60});
            j.setHighAngularXLimit({60});
            j.setAngularYLimit({35});
            j.setAngularZLimit({40});
            j.setRotationDriveMode(RotationDriveMode::Slerp);
            j.setSlerpDrive({1500, 10, 2000});
            j.setSwapBodies(true);
            j.setTargetRotation(rotation::euler(30, 0, 10));
            joints.push_back(&j);
            // The next limb hangs from this one, so the lowest joint's load passes through the
            // joints above it.
            above = &body;
        }
        float widest = 0, fastest = 0;
        for (int step = 0; step < 250; ++step) {
            steps(e, 1);
            for (ConfigurableJoint* j : joints) {
                // Worst values over the whole run and the whole chain, so a joint that parts for a
                // moment and closes again still fails the test.
                widest = std::max(widest, glm::length(j->worldAnchor() - j->worldConnectedAnchor()));
                fastest = std::max(fastest, glm::length(j->getComponent<Rigidbody>()->angularVelocity()));
            }
        }
        EXPECT_LT(widest, 0.03f);
        EXPECT_LT(fastest, 20);
    }
}

}  // namespace

namespace {

// Drives stiffer than Bullet's own axis spring carries, on axes that keep their other settings: a
// limited slide (whose stop lies beyond the deflection) and a turn about a free axis, each loaded
// through a heavier body held on a second joint, as a wheel on a swing arm is.
TEST(ConfigurableJoint, StiffDriveOnALimitedOrTurningAxisHoldsAtItsSpringsDeflectionThroughAChain) {
    struct Case {
        bool angular;
        float spring, damper, load;
    };
    for (const Case c : {Case{false, 18000, 900, 300}, Case{true, 11000, 550, 200}}) {
        SCOPED_TRACE(c.spring);
        Engine e;
        Physics::setGravity(Vec3(0));
        Rigidbody& frame = test::dynamicBox("frame", {0, 0, 0}, {1, 1, 1}, 80);
        frame.setKinematic(true);
        // A link with no collider of its own, as a swing arm is.
        GameObject& linkObject = GameObject::create("link");
        linkObject.transform().setPosition({0, -2, 0});
        Rigidbody& link = linkObject.addComponent<Rigidbody>();
        link.setMass(1);
        // A light body between two heavier ones: the chain needs more passes than one joint.
        link.setSolverIterations(40);
        Rigidbody& load = test::dynamicSphere("load", {0, -2, -0.4f}, 0.1f, 7);
        auto& j = link.gameObject().addComponent<ConfigurableJoint>();
        j.setConnectedBody(&frame);
        // Locks the six axes first; the branch below then opens the single axis under test. In the
        // other order this loop would lock it again.
        for (auto set : {&ConfigurableJoint::setXMotion, &ConfigurableJoint::setYMotion, &ConfigurableJoint::setZMotion,
                         &ConfigurableJoint::setAngularXMotion, &ConfigurableJoint::setAngularYMotion,
                         &ConfigurableJoint::setAngularZMotion})
            (j.*set)(ConfigurableJointMotion::Locked);
        if (c.angular) {
            j.setAngularXMotion(ConfigurableJointMotion::Free);
            j.setAngularXDrive({c.spring, c.damper, std::numeric_limits<float>::infinity()});
        } else {
            j.setYMotion(ConfigurableJointMotion::Limited);
            // The deflection to expect is 300 / 18000 ≈ 0.017 m, far short of this stop, so the
            // drive alone must carry the load although the axis is Limited.
            j.setLinearLimit({0.5f, 0, 0});
            j.setYDrive({c.spring, c.damper, std::numeric_limits<float>::infinity()});
        }
        auto& hold = load.gameObject().addComponent<ConfigurableJoint>();
        hold.setConnectedBody(&link);
        // Fully locked, so load and link move as one piece and the force on the load reaches the
        // driven joint through this one.
        for (auto set : {&ConfigurableJoint::setXMotion, &ConfigurableJoint::setYMotion, &ConfigurableJoint::setZMotion,
                         &ConfigurableJoint::setAngularXMotion, &ConfigurableJoint::setAngularYMotion,
                         &ConfigurableJoint::setAngularZMotion})
            (hold.*set)(ConfigurableJointMotion::Locked);
        // Pushed up at the load: a force up on a slide, a torque about the pivot on a turn.
        const float force = c.angular ? c.load / 0.4f : c.load;
        for (int i = 0; i < 300; ++i) {
            load.addForce({0, force, 0});
            steps(e, 1);
        }
        // About 0.0167 m for the slide and 200 / 11000 ≈ 0.0182 rad for the turn, where 500 N on
        // the 0.4 m arm makes the 200 N m.
        const float expected = c.load / c.spring;
        // The turn is read from the load's rise over its 0.4 m arm, and at so small an angle the
        // arm's shortening does not matter. The slide is read from the link, the body that the
        // drive acts on.
        const float got = c.angular ? std::atan2(load.transform().position().y + 2, 0.4f)
                                    : link.transform().position().y + 2;
        EXPECT_NEAR(got, expected, 0.05f * expected);
        // A drive that keeps swinging could pass the position check by chance, so the load must
        // also have come to rest.
        EXPECT_LT(glm::length(load.velocity()), 1e-3f);
    }
}

}  // namespace
