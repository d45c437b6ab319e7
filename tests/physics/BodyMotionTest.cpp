/*
 * Drives rigid bodies through fixed physics steps and compares their motion with results worked
 * out by hand. Each test makes its own engine, places bodies with the shared scene helpers,
 * applies forces, velocities or poses, and reads the body back, mostly after stepping. Forces act
 * during the next step, so they have to be added before it. Tests that need undisturbed motion
 * switch gravity off first; the expected numbers assume that one step lasts kDt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::steps;

namespace {

// Has to equal the time one call of steps(e, 1) advances, since the expected values are computed
// from it.
constexpr float kDt = 0.02f;

// One force mode applied either as a push or as a torque, with the change of speed it should
// cause.
struct ForceCase {
    ForceMode mode;
    bool angular;
    float expectedChange;  // of velocity (or angular velocity) along x after one step
};

// Readable case names for the test list (the padding bytes of a raw dump change from run to run).
void PrintTo(const ForceCase& c, std::ostream* os) {
    // The mode's integer value is the index, so the names must stay in the order of the enum.
    static const char* const names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    *os << names[int(c.mode)] << (c.angular ? " torque" : " force");
}

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeDefines) {
    const ForceCase c = GetParam();
    Engine e;
    // Gravity would add -9.81 × 0.02, about -0.2, to the y velocity in the measured step and fail
    // the check on y.
    Physics::setGravity(Vec3(0));
    // A sphere of radius 0.5 and mass 2: inertia 2/5 m r² = 0.2.
    Rigidbody& rb = test::dynamicSphere("ball", {0, 5, 0}, 0.5f, 2.0f);
    rb.setAngularDrag(0);
    // An impulse torque of 4 on inertia 0.2 gives 20 rad/s, well above the default limit of 7,
    // which would cut the result short.
    rb.setMaxAngularVelocity(Physics::kInfinity);
    steps(e, 1);
    const Vec3 before = c.angular ? rb.angularVelocity() : rb.velocity();
    // Exactly one step follows, so Force gives 4 / 2 × 0.02 = 0.04 while Impulse gives 4 / 2 = 2:
    // only the first two modes are scaled by time, and only Force and Impulse by mass.
    if (c.angular) rb.addTorque({4, 0, 0}, c.mode);
    else rb.addForce({4, 0, 0}, c.mode);
    steps(e, 1);
    const Vec3 after = c.angular ? rb.angularVelocity() : rb.velocity();
    EXPECT_NEAR(after.x - before.x, c.expectedChange, 1e-4f);
    EXPECT_NEAR(after.y, 0, 1e-5f);
    EXPECT_NEAR(after.z, 0, 1e-5f);
}

// Force 4 on mass 2 (inertia 0.2), one step of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, false, 4.0f / 2 * kDt},
                                           ForceCase{ForceMode::Acceleration, false, 4.0f * kDt},
                                           ForceCase{ForceMode::Impulse, false, 4.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, false, 4.0f},
                                           ForceCase{ForceMode::Force, true, 4.0f / 0.2f * kDt},
                                           ForceCase{ForceMode::Acceleration, true, 4.0f * kDt},
                                           ForceCase{ForceMode::Impulse, true, 4.0f / 0.2f},
                                           ForceCase{ForceMode::VelocityChange, true, 4.0f}));

// Over 100 steps, or 2 s, the speed reaches 19.62. The stepped fall is 9.81 × 0.0004 × 5050, about
// 19.82 m, against 19.62 m from the exact formula; the last check allows 0.39 m for that.
TEST(BodyMotion, FreeFallFollowsTheFormula) {
    Engine e;
    Rigidbody& rb = test::dynamicSphere("ball", {0, 100, 0});
    const int n = 100;
    steps(e, n);
    const float t = float(n) * kDt;
    EXPECT_NEAR(rb.velocity().y, -9.81f * t, 1e-3f);
    // Semi-implicit Euler: y = y0 - g dt² n(n+1)/2, which is the formula within half a step of speed.
    EXPECT_NEAR(rb.transform().position().y, 100 - 9.81f * kDt * kDt * n * (n + 1) / 2, 2e-3f);
    EXPECT_NEAR(rb.transform().position().y, 100 - 0.5f * 9.81f * t * t, 9.81f * t * kDt);
}

TEST(BodyMotion, DragSlowsAsTheFactorPerStep) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& rb = test::dynamicSphere("ball", {0, 0, 0});
    rb.setDrag(2);
    rb.setVelocity({10, 0, 0});
    steps(e, 10);
    // Each step multiplies the speed by 1 - 2 × 0.02 = 0.96, leaving about 6.65 after ten.
    // Exponential decay would leave about 6.70, which the tolerance rejects.
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 - 2 * kDt, 10.0f), 1e-3f);
}

TEST(BodyMotion, FrozenAxesHoldUnderForcesAndTorques) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& rb = test::dynamicBox("crate", {1, 2, 3}, {1, 1, 1});
    rb.setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    const Quat start = rb.transform().rotation();
    for (int i = 0; i < 50; ++i) {
        rb.addForce({30, 5, -4});
        rb.addTorque({3, -7, 11});
        // An off-centre impulse pushes and twists at once, so a freeze that only dropped plain
        // torques would show up here.
        rb.addForceAtPosition({0, 0, 20}, rb.transform().position() + Vec3(0.5f, 0.5f, 0), ForceMode::Impulse);
        steps(e, 1);
    }
    EXPECT_FLOAT_EQ(rb.transform().position().x, 1);
    // The y axis is free and must still move, which shows that the freeze acts per axis and does
    // not simply stop the body.
    EXPECT_GT(rb.transform().position().y, 2.5f);
    EXPECT_LT(rotation::angle(rb.transform().rotation(), start), 1e-3f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0, 1e-6f);

    rb.setConstraints(RigidbodyConstraints::None);
    // 5 rad/s for five steps is about 0.5 rad, or 29 degrees, so the check below, in degrees,
    // passes only if the freeze has really been lifted.
    rb.addTorque({0, 5, 0}, ForceMode::VelocityChange);
    steps(e, 5);
    EXPECT_GT(rotation::angle(rb.transform().rotation(), start), 1);
}

TEST(BodyMotion, AngularSpeedStaysWithinItsLimitUnlessUnlimited) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& limited = test::dynamicSphere("limited", {0, 0, 0});
    Rigidbody& free = test::dynamicSphere("free", {5, 0, 0});
    free.setMaxAngularVelocity(Physics::kInfinity);
    // Drag would slow both spheres during the three steps and blur the exact speeds expected.
    for (Rigidbody* rb : {&limited, &free}) rb->setAngularDrag(0);
    limited.addTorque({0, 30, 0}, ForceMode::VelocityChange);
    free.addTorque({0, 30, 0}, ForceMode::VelocityChange);
    steps(e, 3);
    // The limited sphere is given 30 rad/s as well but must be held at the default limit of 7.
    EXPECT_NEAR(glm::length(limited.angularVelocity()), 7, 1e-3f);
    EXPECT_NEAR(glm::length(free.angularVelocity()), 30, 1e-3f);
}

TEST(BodyMotion, SettingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& rb = test::dynamicSphere("ball", {0, 0, 0});
    rb.setVelocity({1, 0, 0});
    steps(e, 5);
    // The new position replaces the 0.1 m already travelled. The velocity of 1 survives, so the
    // next step adds 0.02 to the 50.
    rb.transform().setPosition({50, 10, 0});
    steps(e, 1);
    EXPECT_NEAR(rb.transform().position().x, 50 + kDt, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 10, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST(BodyMotion, KinematicBodyFollowsItsTransformAndPushes) {
    Engine e;
    test::ground();
    Rigidbody& pusher = test::dynamicBox("pusher", {0, 0.5f, 0}, {1, 1, 1});
    pusher.setKinematic(true);
    // The facing sides are at 0.5 and 0.7, so the pusher crosses a 0.2 m gap before it touches the
    // crate.
    Rigidbody& crate = test::dynamicBox("crate", {1.2f, 0.5f, 0}, {1, 1, 1});
    steps(e, 10);
    for (int i = 0; i < 50; ++i) {
        // Moves 0.04 m per step, a speed of 2 m/s, in small stages so that contact builds up; a
        // single jump to the end would not test pushing.
        pusher.transform().setPosition({0.04f * float(i + 1), 0.5f, 0});
        steps(e, 1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-5f);
    // The pusher's front ends at 2.5, which puts the crate's centre at 3.0 or beyond; 2.9 leaves
    // room for a little overlap at the contact.
    EXPECT_GT(crate.transform().position().x, 2.9f);
}

TEST(BodyMotion, CentreOfMassComesFromTheCollidersUnlessSet) {
    Engine e;
    GameObject& g = GameObject::create("dumbbell");
    auto& big = g.addComponent<BoxCollider>();
    big.setSize({1, 1, 1});
    big.setCenter({-1, 0, 0});
    GameObject& child = GameObject::create("small", &g.transform());
    child.transform().setLocalPosition({1, 0, 0});
    child.addComponent<BoxCollider>().setSize({1, 1, 0.5f});  // half the volume of the other
    // Added after both colliders, one of them on a child object; the count of 2 below shows that
    // the child's collider belongs to this body too.
    Rigidbody& rb = g.addComponent<Rigidbody>();
    // Volume-weighted: (-1 × 1 + 1 × 0.5) / 1.5.
    EXPECT_NEAR(rb.centerOfMass().x, -1.0f / 3.0f, 1e-4f);
    rb.setCenterOfMass({0, -0.25f, 0});
    // The object sits unrotated at the origin, so local and world centres agree. No step is run:
    // the change must be visible at once.
    EXPECT_NEAR(rb.worldCenterOfMass().y, -0.25f, 1e-5f);
    EXPECT_EQ(rb.colliders().size(), 2u);
    rb.resetCenterOfMass();
    EXPECT_NEAR(rb.centerOfMass().x, -1.0f / 3.0f, 1e-4f);
}

TEST(BodyMotion, ShiftingTheCentreOfMassInFlightKeepsThePose) {
    Engine e;
    Physics::setGravity(Vec3(0));
    Rigidbody& rb = test::dynamicBox("frame", {0, 3, 0}, {2, 0.5f, 0.5f});
    rb.setVelocity({0, 0, 2});
    steps(e, 5);
    const Vec3 before = rb.transform().position();
    // The shift must not drag the object along: if the pose were kept relative to the mass centre,
    // it would jump by 0.8 m. Only the flight of 2 × 0.02 = 0.04 m along z is allowed.
    rb.setCenterOfMass({0.8f, 0, 0});
    steps(e, 1);
    EXPECT_NEAR(glm::length(rb.transform().position() - (before + Vec3(0, 0, 2 * kDt))), 0, 1e-4f);
    EXPECT_NEAR(rb.worldCenterOfMass().x, 0.8f, 1e-4f);
}

TEST(BodyMotion, RestingBodyFallsAsleepAndAForceWakesIt) {
    Engine e;
    test::ground();
    Rigidbody& rb = test::dynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    // 200 steps give the crate 4 s at rest on the ground.
    steps(e, 200);
    EXPECT_TRUE(rb.isSleeping());
    rb.addForce({0, 500, 0});
    // Checked before any step: adding the force must wake the body itself, or the push could be
    // lost on a sleeping one.
    EXPECT_FALSE(rb.isSleeping());
    steps(e, 1);
    EXPECT_GT(rb.velocity().y, 1);
}

}  // namespace
