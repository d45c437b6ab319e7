// The ride-input seam: whatever fills a bicycle's axes, the physics step rides on them alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RideFixture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "game/bicycle/GuidanceRideInput.h"
#include "game/bicycle/RideInput.h"

using engine::Key;
using engine::Vec3;
using game::BicycleController;
using test::RideWorld;

namespace {

// A scripted rider: fixed axes every frame, and a count of the points it was asked at.
struct ScriptedRider : game::RideInput {
    float steer = 0, pedal = 0;
    int frames = 0, stepStarts = 0, beforeSteering = 0;

    void Frame(BicycleController& b) override {
        ++frames;
        b.customSteerAxis = b.customLeanAxis = steer;
        b.customAccelerationAxis = b.rawCustomAccelerationAxis = pedal;
        b.bunnyHopInputState = 0;
    }
    void StepStart(BicycleController&) override { ++stepStarts; }
    void BeforeSteering(BicycleController&, float, float) override { ++beforeSteering; }
};

float Heading(const BicycleController& b) { return b.transform().eulerAngles().y; }

TEST(RideInput, AScriptedSourceRidesTheBicycleAndHandsItBackToTheKeys) {
    RideWorld w;
    auto& bike = w.Spawn(0);
    w.Hold(Key::DownArrow);
    w.Hold(Key::LeftArrow);
    auto rider = std::make_shared<ScriptedRider>();
    rider->steer = 0.3f;
    rider->pedal = 1;
    bike.SetRideInput(rider);
    w.Run(3);
    // Pedalling and steering right, whatever the keys say.
    EXPECT_GT(test::Speed(bike), 5.0f);
    EXPECT_EQ(bike.customSteerAxis, 0.3f);
    EXPECT_GT(Heading(bike), 10.0f);
    EXPECT_LT(Heading(bike), 180.0f);
    // One frame and one fixed step a frame here: asked once at each point of each.
    EXPECT_EQ(rider->frames, 150);
    EXPECT_EQ(rider->stepStarts, 150);
    EXPECT_EQ(rider->beforeSteering, 150);

    bike.SetRideInput(nullptr);
    w.Frames(10);
    EXPECT_EQ(rider->frames, 150);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, -1);
    EXPECT_LT(bike.customSteerAxis, 0.0f);
}

// The autopilot's way in: the waypoint guidance riding the player's own bicycle, until the race's
// finish hands the bicycle to playback, which then holds its input.
TEST(RideInput, GuidanceStandsInForTheRiderUntilThePlaybackTakesOver) {
    RideWorld w;
    engine::Random::InitState(3);
    auto& bike = w.Spawn(0);
    auto& ahead = engine::GameObject::create("Waypoint");
    ahead.transform().setPosition(Vec3(20, 0, 60));
    bike.waypoint.emplace_back(&ahead.transform());
    bike.SetRideInput(std::make_shared<game::GuidanceRideInput>());
    w.Hold(Key::DownArrow);
    w.Run(6);
    EXPECT_FALSE(bike.isAI);
    EXPECT_TRUE(bike.IsAiDelay);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 1);
    const Vec3 p = bike.transform().position();
    EXPECT_GT(p.x, 3.0f);  // turned toward the waypoint, off to the right
    EXPECT_GT(p.z, 15.0f);

    // The guidance would now swing the bicycle round to a waypoint off to its left.
    bike.wayPointSystem.Clear();
    bike.wayPointSystem.recordingState = game::RecordingState::Playback;
    ahead.transform().setPosition(p + Vec3(-100, 0, 0));
    const float heading = Heading(bike);
    w.Frames(20);
    EXPECT_LT(std::abs(engine::Mathf::DeltaAngle(Heading(bike), heading)), 5.0f);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 1);  // held, not decayed
}

// A computer rider rides by its waypoints whatever its record's state: the player's keys move the
// player's bicycle only.
TEST(RideInput, TheKeysNeverReachAComputerRider) {
    Vec3 ridden[2];
    for (const bool keys : {false, true}) {
        RideWorld w;
        engine::Random::InitState(5);
        auto& player = w.Spawn(0, Vec3(-60, 0, 0));
        auto& computer = w.Spawn(6, Vec3(60, 0, 0), false);
        computer.isAI = true;
        auto& ahead = engine::GameObject::create("Waypoint");
        ahead.transform().setPosition(Vec3(60, 0, 200));
        computer.waypoint.emplace_back(&ahead.transform());
        if (keys) {
            w.Hold(Key::LeftArrow);
            w.Hold(Key::UpArrow);
            w.Hold(Key::Space);
        }
        w.Run(4);
        ridden[keys] = computer.transform().position();
        EXPECT_EQ(computer.customSteerAxis, 0);
        EXPECT_EQ(computer.bunnyHopInputState, 0);
        if (keys) {
            EXPECT_GT(test::Speed(player), 1.0f);  // the keys do ride the player
        }
    }
    EXPECT_GT(ridden[false].z, 10.0f);
    EXPECT_NEAR(glm::length(ridden[true] - ridden[false]), 0, 1e-3f);
}

}  // namespace
