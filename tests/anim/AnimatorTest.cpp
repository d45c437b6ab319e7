// Clips, their blending, and the animator's states, parameters and transitions.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::rotation::angle;
using engine::rotation::euler;

// Both keys hold the same yaw, so the clip gives that angle at every time. In the animator tests
// the head's angle therefore depends on the blend alone and not on how far a clip has played.
std::shared_ptr<AnimationClip> turnClip(const char* name, float yaw, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, loop);
    clip->addRotation("Head", 0, euler(0, yaw, 0)).addRotation("Head", 1, euler(0, yaw, 0));
    return clip;
}

TEST(AnimationClip, InterpolatesKeysWrapsWhenLoopingAndHoldsOtherwise) {
    engine::Engine engine;
    GameObject& root = GameObject::create("Rider");
    auto& skeleton = root.addComponent<engine::Skeleton>();
    Transform& hips = GameObject::create("Hips", &root.transform()).transform();
    skeleton.addBone("Hips", hips);
    AnimationClip clip("Bob", 2.0f, true);
    // The key for time 1 is added after the one for time 2, so the clip can't rely on keys
    // arriving in time order.
    clip.addPosition("Hips", 0, Vec3(0, 1, 0))
        .addPosition("Hips", 2, Vec3(0, 1, 0))
        .addPosition("Hips", 1, Vec3(0, 1.2f, 0));
    clip.addRotation("Hips", 0, euler(0, 0, 0)).addRotation("Hips", 2, euler(0, 80, 0));
    engine::Pose pose;
    // Gives the pose its entry for the bone before sampling writes into it.
    engine::BindPose(skeleton, pose);
    // Matches the clip's bone names to this skeleton once; the result is reused for every sample
    // below.
    const auto binding = clip.bind(skeleton);
    struct Case {
        float time, y, yaw;
    };
    // Times outside the 2 s clip wrap both ways. 2.5 becomes 0.5, giving y halfway from 1 to 1.2
    // and yaw 80 * 0.25 = 20. -0.5 becomes 1.5, giving y = 1.1 and yaw 60.
    for (const Case c : {Case{0.5f, 1.1f, 20}, Case{1.0f, 1.2f, 40}, Case{2.5f, 1.1f, 20}, Case{-0.5f, 1.1f, 60}}) {
        clip.sample(c.time, binding, pose);
        EXPECT_NEAR(pose[0].position.y, c.y, 1e-5f) << c.time;
        EXPECT_NEAR(angle(pose[0].rotation, euler(0, c.yaw, 0)), 0, 0.05f) << c.time;
    }
    AnimationClip once("Once", 2.0f, false);
    once.addPosition("Hips", 0, Vec3(0)).addPosition("Hips", 2, Vec3(0, 2, 0));
    // 5 s lies past the end of a clip that doesn't loop, so the last key holds.
    once.sample(5, once.bind(skeleton), pose);
    EXPECT_NEAR(pose[0].position.y, 2, 1e-5f);
}

TEST(AnimationClip, BlendOfTwoClipsLiesBetweenThem) {
    engine::Pose a(1), b(1), out(1);
    a[0] = {Vec3(0, 1, 0), euler(0, 0, 0)};
    b[0] = {Vec3(0, 2, 0.4f), euler(0, 90, 0)};
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        // t is the share of the second pose: 0.25 gives y = 1.25, z = 0.1 and a yaw of 22.5
        // degrees.
        engine::BlendPoses(a, b, t, out);
        EXPECT_NEAR(out[0].position.y, 1 + t, 1e-5f);
        EXPECT_NEAR(out[0].position.z, 0.4f * t, 1e-5f);
        EXPECT_NEAR(angle(out[0].rotation, euler(0, 90 * t, 0)), 0, 0.05f);
    }
}

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& root = GameObject::create("Rider");
        head = &GameObject::create("Head", &root.transform()).transform();
        neck = &GameObject::create("Neck", &root.transform()).transform();
        // Placed before the bone is registered, so this offset is the bind pose that a later test
        // expects to get back.
        neck->setLocalPosition(Vec3(0, 1.5f, 0));
        auto& skeleton = root.addComponent<engine::Skeleton>();
        skeleton.addBone("Head", *head);
        skeleton.addBone("Neck", *neck);
        auto controller = std::make_shared<AnimatorController>();
        controller->floats["Speed"] = 0;
        controller->bools["isAirborne"] = false;
        controller->addState(0, "Idle", turnClip("Idle", 0));
        controller->addState(0, "Ride", turnClip("Ride", 90));
        controller->addState(0, "Air", turnClip("Air", -90));
        // The last argument of addTransition is the length of the cross-fade, here half a second.
        controller->addTransition(0, "Idle", "Ride", 0.5f).conditions = {
            {"Speed", AnimatorController::Mode::Greater, 0.1f}};
        controller->addTransition(0, "Ride", "Idle", 0.5f).conditions = {
            {"Speed", AnimatorController::Mode::Less, 0.1f}};
        // An empty source name means from any state, and a length of 0 switches without a fade.
        controller->addTransition(0, "", "Air", 0.0f).conditions = {{"isAirborne", AnimatorController::Mode::If, 0}};
        controller->addTransition(0, "Air", "Idle", 0.0f).conditions = {
            {"isAirborne", AnimatorController::Mode::IfNot, 0}};
        animator = &root.addComponent<engine::Animator>();
        animator->setController(controller);
        animator->setSkeleton(&skeleton);
    }

    // Names of the clips playing on layer 0. During a cross-fade there are two, the outgoing one
    // first.
    std::vector<std::string> clips() const {
        std::vector<engine::Animator::ClipInfo> info;
        animator->getCurrentClips(0, info);
        std::vector<std::string> names;
        for (const auto& i : info) names.push_back(i.clip->name());
        return names;
    }

    engine::Engine engine_;
    Transform *head = nullptr, *neck = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, FloatParameterStartsACrossFadeThatEndsInTheNextState) {
    animator->evaluate(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(clips(), std::vector<std::string>{"Idle"});
    animator->setFloat("Speed", 2);
    // The evaluate that starts the fade also advances it: 0.25 of 0.5 s is halfway, so the head
    // stands at 45 between 0 and 90 degrees.
    animator->evaluate(0.25f);
    EXPECT_EQ(clips(), (std::vector<std::string>{"Idle", "Ride"}));
    EXPECT_NEAR(angle(head->localRotation(), euler(0, 45, 0)), 0, 0.1f);
    // Brings the fade to 0.55 s, past its end, so the outgoing clip is dropped.
    animator->evaluate(0.3f);
    EXPECT_EQ(animator->currentState(), "Ride");
    EXPECT_EQ(clips(), std::vector<std::string>{"Ride"});
    EXPECT_NEAR(angle(head->localRotation(), euler(0, 90, 0)), 0, 0.05f);
    // A bone no clip moves stays at its bind pose.
    neck->setLocalPosition(Vec3(5));
    // The position set by hand is overwritten: evaluating also writes bones that have no keys.
    animator->evaluate(0.1f);
    EXPECT_EQ(neck->localPosition(), Vec3(0, 1.5f, 0));
}

TEST_F(AnimatorFixture, BoolParameterTakesAnyStateAcrossAndPlaySwitchesAtOnce) {
    animator->setFloat("Speed", 2);
    // Longer than the half-second fade; the short step after it lets the state settle before the
    // ASSERT.
    animator->evaluate(0.6f);
    animator->evaluate(0.01f);
    ASSERT_EQ(animator->currentState(), "Ride");
    animator->setBool("isAirborne", true);
    animator->evaluate(0.01f);
    EXPECT_EQ(animator->currentState(), "Air");
    animator->setBool("isAirborne", false);
    // Speed is cleared as well, otherwise Idle would at once meet the condition for going back to
    // Ride.
    animator->setFloat("Speed", 0);
    animator->evaluate(0.01f);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->play("Ride");
    EXPECT_EQ(animator->currentState(), "Ride");
    // An unknown name is ignored and the current state goes on.
    animator->play("NoSuchState");
    EXPECT_EQ(animator->currentState(), "Ride");
    std::vector<engine::Animator::ClipInfo> info;
    // Only layer 0 was given states, so asking for layer 3 yields an empty list.
    animator->getCurrentClips(3, info);
    EXPECT_TRUE(info.empty());
}

TEST_F(AnimatorFixture, RunsInTheFrameLoopBeforeTheLateUpdates) {
    struct Reader : engine::Component {
        Transform* head = nullptr;
        // No yaw read below is negative, so -1 would show that lateUpdate never ran.
        float seenYaw = -1;
        void lateUpdate() override { seenYaw = head->localEulerAngles().y; }
    };
    auto& reader = GameObject::create("Reader").addComponent<Reader>();
    reader.head = head;
    // Keeps Ride in place: at Speed 0 its transition to Idle would start during the frame.
    animator->setFloat("Speed", 2);
    animator->play("Ride");
    // Nothing calls evaluate here; the frame loop has to do it, and before lateUpdate, or the
    // reader would miss the new pose.
    engine_.runFrame(1.0 / 60);
    EXPECT_NEAR(reader.seenYaw, 90, 0.05f);
}

}  // namespace
