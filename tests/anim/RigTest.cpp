// Rig constraints: two-bone IK reaching, stretching and bending, multi-parent and multi-aim, and
// the weights that scale them.
#include <gtest/gtest.h>

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

// A leg hanging from (0, 1, 0): thigh 0.45 m, shin 0.4 m, with a rig whose IK drives it.
class LegFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& body = GameObject::create("Body");
        hip = &GameObject::create("Hip", &body.transform()).transform();
        hip->setPosition(Vec3(0, 1, 0));
        knee = &GameObject::create("Knee", hip).transform();
        // The knee sits 1 cm in front of the line from hip to ankle, so the leg is not quite
        // straight at rest and already has a side to bend toward.
        knee->setLocalPosition(Vec3(0, -0.45f, 0.01f));
        ankle = &GameObject::create("Ankle", knee).transform();
        ankle->setLocalPosition(Vec3(0, -0.4f, -0.01f));
        rig = &GameObject::create("Rig", &body.transform()).addComponent<engine::Rig>();
        target = &GameObject::create("Target").transform();
        // Being a child of the rig's object is what ties the constraint to the rig; it is not
        // handed over in any other way.
        GameObject& ik = GameObject::create("FootIK", &rig->transform());
        leg = &ik.addComponent<engine::TwoBoneIKConstraint>();
        leg->root = hip;
        leg->mid = knee;
        leg->tip = ankle;
        // The hint stays null here, so solving has to work without one.
        leg->target = target;
    }

    engine::Engine engine_;
    Transform *hip = nullptr, *knee = nullptr, *ankle = nullptr, *target = nullptr;
    engine::Rig* rig = nullptr;
    engine::TwoBoneIKConstraint* leg = nullptr;
};

TEST_F(LegFixture, TipReachesATargetWithinReachAndTheBonesKeepTheirLengths) {
    const float thigh = distance(hip->position(), knee->position());
    const float shin = distance(knee->position(), ankle->position());
    // The goals lie about 0.57 to 0.76 m from the hip, within the 0.85 m of the stretched leg. The
    // pose is not reset between them, so each solve starts from the last one's result.
    for (const Vec3& goal :
         {Vec3(0, 0.3f, 0.3f), Vec3(0.2f, 0.5f, -0.2f), Vec3(0, 1.5f, 0.4f), Vec3(0.1f, 0.9f, 0.6f)}) {
        target->setPosition(goal);
        rig->solve();
        EXPECT_LT(distance(ankle->position(), goal), 1e-4f) << goal.x << " " << goal.y << " " << goal.z;
        EXPECT_NEAR(distance(hip->position(), knee->position()), thigh, 1e-4f);
        EXPECT_NEAR(distance(knee->position(), ankle->position()), shin, 1e-4f);
    }
}

TEST_F(LegFixture, TargetOutOfReachStretchesTheLimbStraightTowardIt) {
    const float reach = distance(hip->position(), knee->position()) + distance(knee->position(), ankle->position());
    // About 2.2 m from the hip, far beyond the leg's 0.85 m.
    const Vec3 goal(0.5f, -1.0f, 0.8f);
    target->setPosition(goal);
    rig->solve();
    const Vec3 toward = glm::normalize(goal - hip->position());
    EXPECT_LT(distance(ankle->position(), hip->position() + toward * reach), 1e-3f);
    // Straight: the knee lies on the same line.
    const Vec3 k = knee->position() - hip->position();
    // Taking away the part of the knee's offset that runs along the line leaves its distance from
    // that line.
    EXPECT_LT(glm::length(k - toward * glm::dot(k, toward)), 0.01f);
}

TEST_F(LegFixture, KneeBendsTowardTheHint) {
    Transform& hint = GameObject::create("Hint").transform();
    leg->hint = &hint;
    target->setPosition(Vec3(0, 0.4f, 0));
    // The second pass has to swing the knee over from the side where the first one left it.
    for (float side : {1.0f, -1.0f}) {
        hint.setPosition(Vec3(0, 0.6f, side));
        rig->solve();
        // Multiplying by side makes the right direction positive in both passes. With the target
        // 0.6 m below the hip, the bent knee stands about 0.3 m off the line.
        EXPECT_GT(knee->position().z * side, 0.2f) << side;
        EXPECT_LT(distance(ankle->position(), target->position()), 1e-4f);
    }
}

TEST_F(LegFixture, TipTakesTheTargetsRotation) {
    target->setPosition(Vec3(0, 0.3f, 0.2f));
    target->setRotation(engine::rotation::euler(30, 40, 0));
    rig->solve();
    EXPECT_LT(engine::rotation::angle(ankle->rotation(), target->rotation()), 0.05f);
}

TEST_F(LegFixture, WeightsScaleTheSolveAndAreClampedToZeroToOne) {
    target->setPosition(Vec3(0, 0.5f, 0.3f));
    const Vec3 rest = ankle->position();
    // Out-of-range weights are clamped when set, so -2 reads back as 0 and 7 as 1.
    leg->setWeight(-2);
    EXPECT_EQ(leg->weight(), 0);
    rig->solve();
    EXPECT_LT(distance(ankle->position(), rest), 1e-6f);
    leg->setWeight(7);
    EXPECT_EQ(leg->weight(), 1);
    // The constraint's own weight is 1 by now, so it is the rig's zero that holds the leg still.
    rig->setWeight(-0.5f);
    EXPECT_EQ(rig->weight(), 0);
    rig->solve();
    EXPECT_LT(distance(ankle->position(), rest), 1e-6f);
    rig->setWeight(3);
    EXPECT_EQ(rig->weight(), 1);
    // The solves at weight 0 left the leg at rest, so this one starts there. The ankle must end
    // clearly away from the target and clearly nearer to it than the 0.46 m it started from.
    rig->setWeight(0.5f);
    rig->solve();
    const float part = distance(ankle->position(), target->position());
    EXPECT_GT(part, 0.05f);
    EXPECT_LT(part, distance(rest, target->position()) - 0.05f);
}

TEST(MultiParent, FollowsItsSourceWithTheOffsetItHadAndBlendsByWeight) {
    engine::Engine engine;
    GameObject& rigObject = GameObject::create("Rig");
    auto& rig = rigObject.addComponent<engine::Rig>();
    Transform& hips = GameObject::create("Hips").transform();
    hips.setPosition(Vec3(0, 1, 0));
    Transform& source = GameObject::create("HipTarget").transform();
    source.setPosition(Vec3(0, 1.2f, 0));
    auto& c = GameObject::create("HipIK", &rigObject.transform()).addComponent<engine::MultiParentConstraint>();
    c.constrained = &hips;
    c.addSource(source);
    // The hips start 0.2 m below the source. This first solve has to keep that offset and must not
    // pull them onto the source.
    rig.solve();
    EXPECT_LT(distance(hips.position(), Vec3(0, 1, 0)), 1e-5f);
    source.setPosition(Vec3(0.3f, 1.2f, 0.1f));
    source.setRotation(engine::rotation::euler(0, 90, 0));
    rig.solve();
    // The source's 1.2 less the kept 0.2 gives 1.0. The quarter turn is about the vertical axis,
    // so it doesn't swing the vertical offset aside.
    EXPECT_LT(distance(hips.position(), Vec3(0.3f, 1.0f, 0.1f)), 1e-5f);
    EXPECT_LT(engine::rotation::angle(hips.rotation(), engine::rotation::euler(0, 90, 0)), 0.05f);
    // Blending starts from the pose the hips are in, so they go back to the start first. Half the
    // weight then gives half the way and 45 of the 90 degrees.
    hips.setPositionAndRotation(Vec3(0, 1, 0), engine::rotation::identity());
    c.setWeight(0.5f);
    rig.solve();
    EXPECT_LT(distance(hips.position(), Vec3(0.15f, 1.0f, 0.05f)), 1e-5f);
    EXPECT_NEAR(engine::rotation::angle(hips.rotation(), engine::rotation::identity()), 45, 0.1f);
}

TEST(MultiAim, TurnsTheAimAxisTowardTheMeanOfItsSources) {
    engine::Engine engine;
    GameObject& rigObject = GameObject::create("Rig");
    auto& rig = rigObject.addComponent<engine::Rig>();
    Transform& head = GameObject::create("Head").transform();
    head.setPosition(Vec3(0, 1.6f, 0));
    Transform& a = GameObject::create("A").transform();
    Transform& b = GameObject::create("B").transform();
    a.setPosition(Vec3(2, 1.6f, 1));
    b.setPosition(Vec3(-2, 1.6f, 1));
    auto& c = GameObject::create("HeadIK", &rigObject.transform()).addComponent<engine::MultiAimConstraint>();
    c.constrained = &head;
    c.addSource(a);
    rig.solve();
    // Seen from the head, the first source lies at (2, 0, 1).
    EXPECT_LT(distance(head.forward(), glm::normalize(Vec3(2, 0, 1))), 1e-4f);
    // Aiming must not roll the head over, so its up axis stays vertical.
    EXPECT_GT(head.up().y, 0.99f);
    c.addSource(b);
    rig.solve();
    // The sources mirror each other in x, so the sideways parts cancel and the mean points
    // straight ahead.
    EXPECT_LT(distance(head.forward(), Vec3(0, 0, 1)), 1e-4f);
    // Without the clamp, a weight of 5 would pull the mean toward the first source and turn the
    // head to that side.
    c.sources[0].weight = 5;  // clamped to 1 like the others
    rig.solve();
    EXPECT_LT(distance(head.forward(), Vec3(0, 0, 1)), 1e-4f);
}

}  // namespace
