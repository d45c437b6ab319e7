/*
 * Checks friction and bounciness against the values that simple mechanics gives: stopping
 * distance, the slope angle that grip can hold, rebound height and rolling without slip. Most
 * scenes share one PhysicMaterial through a shared_ptr and let the bodies settle before measuring.
 * Two tests change the material while contacts exist, so they also check that new values reach
 * contacts made earlier.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::steps;

namespace {

struct SlideCase {
    float friction;
    float speed;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SlideCase.
void PrintTo(const SlideCase& c, std::ostream* os) { *os << "friction " << c.friction << " at " << c.speed << " m/s"; }

class SlidingBox : public ::testing::TestWithParam<SlideCase> {};

// v² / (2 μ g): where a box sliding on the flat stops for its dynamic friction.
TEST_P(SlidingBox, StopsWithinTheDistanceItsFrictionGives) {
    const SlideCase c = GetParam();
    Engine e;
    GameObject& floor = test::ground();
    auto surface = std::make_shared<PhysicMaterial>();
    surface->dynamicFriction = c.friction;
    surface->staticFriction = c.friction;
    surface->frictionCombine = PhysicMaterialCombine::Minimum;
    floor.getComponent<BoxCollider>()->setMaterial(surface);
    Rigidbody& box = test::dynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    box.getComponent<BoxCollider>()->setMaterial(surface);
    box.setAngularDrag(0);
    // Lets the crate settle on the floor first, so that friction acts from the moment it gets its
    // speed.
    steps(e, 10);
    box.setVelocity({c.speed, 0, 0});
    steps(e, 400);
    // Gives about 4.08 m, 3.67 m and 0.57 m for the three cases. The slowest stop takes v / (μ g)
    // ≈ 2 s, well inside the 8 s simulated.
    const float expected = c.speed * c.speed / (2 * c.friction * 9.81f);
    EXPECT_NEAR(box.transform().position().x, expected, 0.06f * expected + 0.02f);
    EXPECT_NEAR(box.velocity().x, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SlidingBox,
                         ::testing::Values(SlideCase{0.2f, 4}, SlideCase{0.5f, 6}, SlideCase{0.8f, 3}));

TEST(Friction, StaticFrictionHoldsOnASlopeThatDynamicFrictionCannot) {
    Engine e;
    // A 20° slope: tan 20° ≈ 0.36, between the dynamic (0.2) and static (0.6) friction.
    GameObject& slope = test::staticBox("slope", {0, -0.5f, 0}, {40, 1, 40});
    slope.transform().setRotation(rotation::euler(0, 0, 20));
    auto sticky = std::make_shared<PhysicMaterial>();
    sticky->staticFriction = 0.6f;
    sticky->dynamicFriction = 0.2f;
    slope.getComponent<BoxCollider>()->setMaterial(sticky);
    // One unit above the slab's centre is half the slab plus half the crate, so the crate starts
    // just touching the surface once it is turned to match.
    Rigidbody& box = test::dynamicBox("crate", slope.transform().transformPoint({0, 1.0f, 0}), {1, 1, 1});
    box.transform().setRotation(slope.transform().rotation());
    box.getComponent<BoxCollider>()->setMaterial(sticky);
    steps(e, 100);
    const Vec3 rest = box.transform().position();
    steps(e, 100);
    EXPECT_LT(glm::length(box.transform().position() - rest), 0.01f);

    // Set moving, it keeps sliding on dynamic friction; the material changes while running.
    box.setVelocity(slope.transform().rotation() * Vec3(-2, 0, 0));
    steps(e, 50);
    // Downhill is the slope's -x. Gravity less friction leaves 9.81 * (sin 20° - 0.2 cos 20°) ≈
    // 1.5 m/s², so one second takes it from 2 to about 3.5 m/s. At 0.9 the balance turns to about
    // -4.9 m/s², which stops it in under a second.
    EXPECT_GT(glm::length(box.velocity()), 2.0f);
    sticky->dynamicFriction = 0.9f;
    steps(e, 100);
    EXPECT_LT(glm::length(box.velocity()), 0.05f);
}

TEST(Friction, IcingASurfaceUnderARestingBoxSetsItSliding) {
    Engine e;
    GameObject& slope = test::staticBox("slope", {0, -0.5f, 0}, {40, 1, 40});
    slope.transform().setRotation(rotation::euler(0, 0, 15));
    auto surface = std::make_shared<PhysicMaterial>();
    surface->staticFriction = surface->dynamicFriction = 0.8f;
    // Minimum gives 0.6 now, above tan 15° ≈ 0.27, and 0 once iced. An average would still leave
    // 0.3 and hold the crate.
    surface->frictionCombine = PhysicMaterialCombine::Minimum;  // with the crate's default 0.6
    slope.getComponent<BoxCollider>()->setMaterial(surface);
    Rigidbody& box = test::dynamicBox("crate", slope.transform().transformPoint({0, 1.0f, 0}), {1, 1, 1});
    box.transform().setRotation(slope.transform().rotation());
    steps(e, 100);
    ASSERT_LT(glm::length(box.velocity()), 0.01f);
    // The contacts under the box are old by now: the new values must reach them as well.
    surface->staticFriction = surface->dynamicFriction = 0.0f;
    // A body at rest may have fallen asleep, and a sleeping body would not start to slide by
    // itself.
    box.wakeUp();
    steps(e, 25);
    EXPECT_GT(glm::length(box.velocity()), 0.5f);
}

TEST(Friction, BouncinessSendsABallBackUp) {
    Engine e;
    GameObject& floor = test::ground();
    auto rubber = std::make_shared<PhysicMaterial>();
    rubber->bounciness = 0.8f;
    rubber->bounceCombine = PhysicMaterialCombine::Maximum;
    floor.getComponent<BoxCollider>()->setMaterial(rubber);
    Rigidbody& ball = test::dynamicSphere("ball", {0, 3, 0});
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        steps(e, 1);
        // The first upward velocity marks the bounce; without this flag the 3 m start would count
        // as the highest point.
        if (ball.velocity().y > 0) landed = true;
        if (landed) highest = std::max(highest, ball.transform().position().y);
    }
    // 0.8² of the 2.5 m drop, above the radius.
    EXPECT_NEAR(highest - 0.5f, 2.5f * 0.64f, 0.25f);
}

}  // namespace

// A wheel driven by a torque its grip can carry rolls without slipping: the contact point stays put.
TEST(Friction, ATorqueTheGripCanCarryRollsTheWheelWithoutSlip) {
    Engine e;
    test::ground();
    Rigidbody& wheel = test::dynamicSphere("wheel", {0, 0.35f, 0}, 0.35f, 2);
    wheel.setMaxAngularVelocity(Physics::kInfinity);
    wheel.setAngularDrag(0);
    steps(e, 10);
    for (int s = 0; s < 50; ++s) {
        // For a solid sphere, rolling needs a friction force of 3 / (0.35 * 1.4) ≈ 6.1 N, about
        // 0.31 of the 19.6 N weight. More torque than the grip carries would spin the wheel faster
        // than it travels, and the last check would fail.
        wheel.addTorque({3, 0, 0});
        steps(e, 1);
    }
    const float rolling = wheel.angularVelocity().x * 0.35f;
    EXPECT_GT(wheel.velocity().z, 1.0f) << "the torque should drive the wheel forward";
    EXPECT_NEAR(wheel.velocity().z, rolling, 0.03f) << "the tyre slips at the contact";
}
