/*
 * Pins down the conventions of the math and helper code: Euler order and range, transform
 * parenting and change versions, rounding, smoothing, noise, curves, seeded draws and number
 * formatting. Most tests feed literal inputs to one function and compare the result with a value
 * worked out by hand. Rotations are compared by the angle between them where several Euler triples
 * can describe the same turn. The transform tests create their objects inside a live Engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormat.h"

using namespace engine;

namespace {

// Takes the short way round the circle, so 270 and -90 count as equal and 359.9 is 0.2 away from
// 0.1.
float angleDiff(float a, float b) { return std::abs(Mathf::DeltaAngle(a, b)); }

TEST(Euler, RoundTripsReadBackInto0To360) {
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},    {-10, -20, -30}, {359.5f, 0.5f, 180}, {45, 270, 90},
                          {80, 30, 60}, {-80, 100, 200}, {0, 360, 0},     {0, 720.25f, 0}};
    for (const Vec3& c : cases) {
        const Quat q = rotation::euler(c);
        const Vec3 back = rotation::toEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares the rotations rather than the input angles, since inputs outside 0 to 360 read
        // back differently: a yaw of 720.25 returns as 0.25.
        EXPECT_LT(rotation::angle(q, rotation::euler(back)), 0.01f) << c.x << "," << c.y << "," << c.z;
    }
    const Vec3 plain = rotation::toEuler(rotation::euler(10, 20, 30));
    EXPECT_NEAR(plain.x, 10, 1e-3);
    EXPECT_NEAR(plain.y, 20, 1e-3);
    EXPECT_NEAR(plain.z, 30, 1e-3);
    // Negative angles read back with a full turn added, so -10 becomes 350.
    const Vec3 negative = rotation::toEuler(rotation::euler(-10, -20, -30));
    EXPECT_NEAR(negative.x, 350, 1e-3);
    EXPECT_NEAR(negative.y, 340, 1e-3);
    EXPECT_NEAR(negative.z, 330, 1e-3);
}

TEST(Euler, NearGimbalLockStillRoundTrips) {
    // At a pitch of 90 or -90, yaw and roll turn about the same axis, so their split is not unique
    // and only the pitch and the whole rotation are checked. Just past the pole, 90.01 may come
    // back as 89.99 with yaw and roll half a turn away, which still fits the tolerance.
    for (float x : {89.0f, 89.99f, 90.0f, -90.0f, 270.0f, 90.01f}) {
        const Quat q = rotation::euler(x, 40, 25);
        const Vec3 back = rotation::toEuler(q);
        EXPECT_LT(rotation::angle(q, rotation::euler(back)), 0.05f) << x;
        EXPECT_LT(angleDiff(back.x, x), 0.05f) << x;
    }
}

TEST(Euler, ZThenXThenYWithYawOutermost) {
    // Yaw of 90 turns forward (+Z) to +X; pitch of 90 about X turns forward down to -Y.
    const Vec3 f = rotation::euler(0, 90, 0) * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    const Vec3 down = rotation::euler(90, 0, 0) * Vec3(0, 0, 1);
    EXPECT_NEAR(down.y, -1, 1e-5);
    // The rightmost factor acts first: 10 about Z, then 20 about X, then 30 about Y. euler takes
    // the same angles in x, y, z order.
    const Quat composed = rotation::angleAxis(30, {0, 1, 0}) * rotation::angleAxis(20, {1, 0, 0}) *
                          rotation::angleAxis(10, {0, 0, 1});
    EXPECT_LT(rotation::angle(composed, rotation::euler(20, 30, 10)), 1e-3f);
}

TEST(TransformHierarchy, WorldPoseAndReparenting) {
    Engine e;
    GameObject& parent = GameObject::create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = GameObject::create("child");
    child.transform().setPosition({10, 0, 5});
    // Passing true keeps the world pose. The child lies (0, 0, 5) from the parent, and undoing the
    // parent's 90 degree yaw turns +Z into -X, which gives the local position (-5, 0, 0).
    child.transform().setParent(&parent.transform(), true);
    EXPECT_NEAR(glm::length(child.transform().position() - Vec3(10, 0, 5)), 0, 1e-4);
    EXPECT_NEAR(glm::length(child.transform().localPosition() - Vec3(-5, 0, 0)), 0, 1e-4);
    parent.transform().translate({0, 1, 0}, Space::World);
    EXPECT_NEAR(child.transform().position().y, 1, 1e-5);
    // Passing false keeps the local values instead, so (-5, 0, 0) becomes the world position and
    // the child jumps.
    child.transform().setParent(nullptr, false);
    EXPECT_NEAR(glm::length(child.transform().position() - Vec3(-5, 0, 0)), 0, 1e-4);
    const Vec3 p = parent.transform().transformPoint({0, 0, 1});
    EXPECT_NEAR(glm::length(parent.transform().inverseTransformPoint(p) - Vec3(0, 0, 1)), 0, 1e-5);
    // The parent now stands at (10, 1, 0) after the translate, so this target lies straight along
    // -Z.
    parent.transform().lookAt(Vec3(10, 1, -10));
    EXPECT_NEAR(glm::length(parent.transform().forward() - Vec3(0, 0, -1)), 0, 1e-5);
}

// Whoever read a version before a move sees a new one after it, however often the tree was moved
// in between without being read, and also for a child that joined a parent already moved.
TEST(TransformHierarchy, VersionChangesAfterEveryMoveAboveThatFollowsARead) {
    Engine e;
    GameObject& root = GameObject::create("root");
    GameObject& bone = GameObject::create("bone");
    GameObject& tip = GameObject::create("tip");
    bone.transform().setParent(&root.transform(), false);
    tip.transform().setParent(&bone.transform(), false);
    const uint64_t seen = tip.transform().version();
    root.transform().setPosition({1, 0, 0});
    bone.transform().setLocalPosition({0, 1, 0});
    root.transform().setPosition({2, 0, 0});
    // Three moves went by without a read; the version need not count them, it only has to differ
    // from the one seen before.
    const uint64_t afterMoves = tip.transform().version();
    EXPECT_NE(afterMoves, seen);
    EXPECT_NEAR(glm::length(tip.transform().position() - Vec3(2, 1, 0)), 0, 1e-5);
    bone.transform().setLocalPosition({0, 2, 0});
    EXPECT_NE(tip.transform().version(), afterMoves) << "a move after the read is seen";

    root.transform().setPosition({3, 0, 0});  // marked, not read
    GameObject& late = GameObject::create("late");
    // The child joins while the root's last move is still unread. Marking that stopped at an
    // already marked bone would miss this child when the root moves next.
    late.transform().setParent(&bone.transform(), false);
    const uint64_t lateSeen = late.transform().version();
    root.transform().setPosition({4, 0, 0});
    EXPECT_NE(late.transform().version(), lateSeen);
    EXPECT_NEAR(late.transform().position().x, 4, 1e-5);
}

TEST(Mathf, RoundsHalvesToEven) {
    // A half goes to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2; rounding
    // halves away from zero would give 1, 2 and 3.
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {-0.5f, 0},  {-1.5f, -2},
                                           {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7.0f, 7}};
    for (auto [v, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
}

TEST(Mathf, AnglesAndRanges) {
    // The difference is signed and takes the short way: 350 to 10 is +20, the reverse is -20, and
    // an exact half turn comes out positive.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    // Negative input wraps upward into the range, where a plain fmod would return -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    // The fraction is clamped to 1, so Lerp does not run past its end value.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (float target : {10.0f, -4.0f}) {
        // SmoothDamp keeps its state in the velocity passed by reference, so each target must
        // start again from zero.
        float value = 0, velocity = 0;
        bool overshot = false;
        for (int i = 0; i < 300; ++i) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
            if ((target > 0 && value > target) || (target < 0 && value < target)) overshot = true;
        }
        EXPECT_FALSE(overshot);
        EXPECT_NEAR(value, target, 1e-3);
    }
    float angle = 350, velocity = 0;
    // The angle is not wrapped on the way: from 350 it settles near 370, which is the same
    // direction as 10.
    for (int i = 0; i < 300; ++i) angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 1.0f / 60);
    EXPECT_LT(angleDiff(angle, 10), 0.01f) << "goes the short way across 360";
    EXPECT_GT(angle, 359.0f);  // it travelled upward past 360, not down through 180
}

TEST(Mathf, PerlinNoiseIsSmoothAndInRange) {
    float previous = Mathf::PerlinNoise(0.3f, 0.7f);
    for (int i = 1; i < 2000; ++i) {
        // Walks about 20 units in steps of 0.01, so the smoothness check also crosses whole-number
        // positions.
        const float v = Mathf::PerlinNoise(0.3f + i * 0.01f, 0.7f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_LT(std::abs(v - previous), 0.05f);
        previous = v;
    }
    EXPECT_EQ(Mathf::PerlinNoise(3.3f, 1.1f), Mathf::PerlinNoise(3.3f, 1.1f));
    EXPECT_NE(Mathf::PerlinNoise(3.3f, 1.1f), Mathf::PerlinNoise(1.3f, 4.1f));
}

TEST(AnimationCurve, AtBetweenAndOutsideKeys) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    // The slope is 10 / 2 = 5, so 0.5 gives 2.5; before the first key and after the last the end
    // values hold.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {2, 10}, {3, 10}};
    for (auto [t, v] : cases) EXPECT_NEAR(linear.Evaluate(t), v, 1e-4) << t;
    const AnimationCurve eased = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(eased.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(eased.Evaluate(0.1f), 0.1f);
    // Each key holds time, value, incoming and outgoing slope. Halfway, a cubic Hermite weighs the
    // slopes by 1/8 and -1/8, so 4 / 8 + 4 / 8 = 1 even though both values are zero.
    const AnimationCurve bump({{0, 0, 0, 4}, {1, 0, -4, 0}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-5);
    // A curve without keys evaluates to zero.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(Random, RangesAndSeeds) {
    Random::InitState(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded for integers but allowed for floats.
        const int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawMin |= v == 0;
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // Equal bounds return that bound, although the half-open range is empty.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    const int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(TextFormat, TheFormsTheGameShows) {
    EXPECT_EQ(TextFormat::twoDigits(5), "05");
    EXPECT_EQ(TextFormat::twoDigits(0), "00");
    EXPECT_EQ(TextFormat::twoDigits(123), "123");
    // The sign does not count towards the two digits.
    EXPECT_EQ(TextFormat::twoDigits(-5), "-05");
    EXPECT_EQ(TextFormat::shortest(0.1f), "0.1");
    EXPECT_EQ(TextFormat::shortest(2.0f), "2");
    // Gives the fewest digits that still read back as the same float, so a third needs eight of
    // them.
    EXPECT_EQ(TextFormat::shortest(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(TextFormat::truncated(12.9f), "12");
    // Cuts towards zero, where floor would give -4; a value too large for an int stops at the
    // largest int.
    EXPECT_EQ(TextFormat::truncated(-3.7f), "-3");
    EXPECT_EQ(TextFormat::truncated(1e20f), "2147483647");
    EXPECT_EQ(TextFormat::minutesSeconds(65.5f), "01:05");
}

}  // namespace
