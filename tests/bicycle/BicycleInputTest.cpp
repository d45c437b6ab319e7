// The frame update: keyboard and on-screen input, nitro, recording and playback.
#include <gtest/gtest.h>

#include <cmath>

#include "RideFixture.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"

using engine::Key;
using engine::Vec3;
using game::BicycleController;
using game::MobileButtonHandler;
using test::RideWorld;

namespace {

constexpr float kDt = float(RideWorld::kFrame);

// A race HUD with the button layout, published before the bicycle is made.
struct ButtonHud {
    game::ControlsHud* hud = nullptr;
    MobileButtonHandler *forward, *backward, *left, *right;

    ButtonHud() {
        hud = &engine::GameObject::create("HUD").addComponent<game::ControlsHud>();
        game::ControlsHud::RaceHud = hud;
        forward = &Button("Forward", 1, hud->mButtonForward);
        backward = &Button("Backward", -1, hud->mButtonBackward);
        left = &Button("Left", -1, hud->mButtonLeft);
        right = &Button("Right", 1, hud->mButtonRight);
    }
    ~ButtonHud() { game::ControlsHud::RaceHud.reset(); }

    static MobileButtonHandler& Button(const char* name, int direction, engine::Ref<engine::GameObject>& slot) {
        auto& object = engine::GameObject::create(name);
        auto& button = object.addComponent<MobileButtonHandler>();
        button.direction = direction;
        slot = &object;
        return button;
    }
};

// A bicycle high above the ground, so that only its input matters.
BicycleController& Floating(RideWorld& w) {
    auto& bike = w.Spawn(0, Vec3(0, 500, 0), false);
    w.Frames(1);
    for (auto* body : {bike.rb.get(), bike.fWheelRb.get(), bike.rWheelRb.get()}) body->setUseGravity(false);
    return bike;
}

TEST(BicycleInput, KeyboardSmoothsSteeringAndPedalling) {
    RideWorld w;
    auto& bike = Floating(w);
    w.Hold(Key::RightArrow);
    w.Hold(Key::UpArrow);
    w.Frames(5);
    EXPECT_NEAR(bike.customSteerAxis, 5 * 5 * kDt, 1e-4f);
    EXPECT_NEAR(bike.customAccelerationAxis, 5 * kDt, 1e-4f);
    EXPECT_NEAR(bike.customLeanAxis, 5 * kDt, 1e-4f);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 1);
    w.Let(Key::RightArrow);
    w.Frames(2);
    EXPECT_NEAR(bike.customSteerAxis, 3 * 5 * kDt, 1e-4f);  // falls back at 5 a second
    w.Let(Key::UpArrow);
    w.Hold(Key::LeftShift);
    w.Frames(1);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 0);
    EXPECT_TRUE(bike.sprint);
}

TEST(BicycleInput, OnScreenButtonsOutrunTheKeyboardDecay) {
    RideWorld w;
    ButtonHud hud;
    auto& bike = Floating(w);
    ASSERT_TRUE(bike.mobileControls.forward == hud.forward);
    hud.forward->Press();
    hud.right->Press();
    w.Frames(4);
    // From rest the keys have nothing to take back in the first frame: +2 dt, then +dt a frame.
    EXPECT_NEAR(bike.customAccelerationAxis, (2 + 3) * kDt, 1e-4f);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 2);
    EXPECT_NEAR(bike.customSteerAxis, (10 + 3 * 5) * kDt, 1e-4f);
    hud.right->Release();
    w.Frames(2);
    EXPECT_NEAR(bike.customSteerAxis, (25 - 2 * 10) * kDt, 1e-4f);  // back at 10 a second
    w.Frames(50);
    EXPECT_NEAR(bike.customAccelerationAxis, 1, 1e-4f);  // full pedalling after about a second
}

TEST(BicycleInput, BothPedalButtonsTogetherCancel) {
    RideWorld w;
    ButtonHud hud;
    auto& bike = Floating(w);
    hud.forward->Press();
    w.Frames(20);
    const float pedalling = bike.customAccelerationAxis;
    hud.backward->Press();
    w.Frames(5);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 0);
    EXPECT_NEAR(bike.customAccelerationAxis, pedalling - 2 * 5 * kDt, 1e-3f);  // both decays act
}

TEST(BicycleInput, LayoutChangeRebindsAtOnce) {
    RideWorld w;
    ButtonHud hud;
    auto& bike = Floating(w);
    auto& sprint = ButtonHud::Button("Sprint", 1, hud.hud->mJoystickSprint);
    hud.hud->ControlsDropdownIndex = 1;
    bike.InitilizeControls();
    EXPECT_TRUE(bike.mobileControls.sprint == &sprint);
    EXPECT_FALSE(bike.mobileControls.forward);  // the race HUD has no joystick pedal buttons here
    sprint.Press();
    w.Frames(1);
    EXPECT_TRUE(bike.sprint);
    EXPECT_TRUE(sprint.autoSprint);
}

TEST(BicycleInput, NitroForcesFullPedallingEvenWhileBraking) {
    RideWorld w;
    auto& bike = Floating(w);
    bike.NitroBoost = true;
    w.Hold(Key::DownArrow);
    w.Frames(3);
    EXPECT_EQ(bike.customAccelerationAxis, 1);
    EXPECT_EQ(bike.rawCustomAccelerationAxis, 1);
}

TEST(BicycleInput, BunnyHopChargesWhileHeldAndHopsOnRelease) {
    RideWorld w;
    auto& bike = w.Spawn(0);
    w.Run(0.5);
    w.Hold(Key::Space);
    w.Frames(20);
    EXPECT_EQ(bike.bunnyHopInputState, 1);
    EXPECT_TRUE(bike.isBunnyHopping);
    // The charge levels off a little below 1 (charge and decay both act while held).
    EXPECT_NEAR(bike.bunnyHopAmount, 1 - 8 * kDt, 0.03f);
    w.Let(Key::Space);
    w.Frames(1);
    EXPECT_EQ(bike.bunnyHopInputState, -1);
    w.Frames(1);
    EXPECT_GT(bike.rb->velocity().y, 0.5f * bike.bunnyHopStrength);
    EXPECT_EQ(bike.bunnyHopInputState, 0);
    w.Run(0.6);
    EXPECT_FALSE(bike.isBunnyHopping);
}

TEST(BicycleRecording, RecordsEveryNthFrameAndPlaysItBack) {
    RideWorld w;
    auto& bike = Floating(w);
    auto& ws = bike.wayPointSystem;
    ws.recordingState = game::RecordingState::Record;
    ws.frameIncrement = 2;
    w.Hold(Key::LeftArrow);
    w.Hold(Key::UpArrow);
    const uint64_t first = w.engine.time().frameCount() + 1;
    w.Frames(10);
    const uint64_t last = first + 9;
    const size_t evenFrames = (last / 2) - ((first - 1) / 2);
    ASSERT_EQ(ws.movementInstructionSet.size(), evenFrames);
    ASSERT_EQ(ws.bicyclePositionTransform.size(), evenFrames);
    EXPECT_EQ(ws.movementInstructionSet.front(), (game::WayPointSystem::Instruction{-1, 1}));
    for (const Vec3& p : ws.bicyclePositionTransform)  // kept to the centimetre
        for (const float c : {p.x, p.y, p.z}) EXPECT_NEAR(c * 100, std::round(c * 100), 0.01f);

    // Playback: entry k on frames 2k and 2k + 1, whatever the keys say.
    w.Let(Key::LeftArrow);
    w.Let(Key::UpArrow);
    ws.Clear();
    for (int k = 0; k < 400; ++k)
        ws.Append(Vec3(0, 500, 0), engine::Quat(1, 0, 0, 0), {k % 2 ? 1 : -1, 1}, k % 3 == 0, k % 2 ? 1 : 0);
    ws.recordingState = game::RecordingState::Playback;
    for (int n = 0; n < 6; ++n) {
        w.Frames(1);
        const uint64_t k = w.engine.time().frameCount() / 2;
        EXPECT_EQ(bike.rawCustomAccelerationAxis, 1);
        EXPECT_EQ(bike.sprint, k % 3 == 0) << "frame " << w.engine.time().frameCount();
        EXPECT_EQ(bike.bunnyHopInputState, k % 2 ? 1 : 0) << "frame " << w.engine.time().frameCount();
    }
}

TEST(BicycleRecording, PlaybackWithNothingLeftFreezesTheInput) {
    RideWorld w;
    auto& bike = Floating(w);
    w.Hold(Key::RightArrow);
    w.Frames(5);
    const float steer = bike.customSteerAxis;
    bike.wayPointSystem.Clear();
    bike.wayPointSystem.recordingState = game::RecordingState::Playback;
    w.Frames(10);
    EXPECT_EQ(bike.customSteerAxis, steer);  // neither the keys nor the decay reach it
    w.Let(Key::RightArrow);
    w.Frames(5);
    EXPECT_EQ(bike.customSteerAxis, steer);
}

TEST(WayPointSystem, PlaybackStopsOneEntryShortOfTheEnd) {
    game::WayPointSystem ws;
    ws.frameIncrement = 2;
    for (int k = 0; k < 3; ++k) ws.Append(Vec3(0.123456f * float(k)), engine::Quat(1, 0, 0, 0), {0, 0}, false, 0);
    EXPECT_EQ(ws.PlaybackIndex(0), 0u);
    EXPECT_EQ(ws.PlaybackIndex(3), 1u);
    EXPECT_FALSE(ws.PlaybackIndex(4));  // entry 2 is the last: never played
    EXPECT_FLOAT_EQ(ws.bicyclePositionTransform[1].x, 0.12f);
    ws.frameIncrement = 0;  // a bad template value must not divide by zero
    EXPECT_TRUE(ws.RecordsFrame(7));
    ws.sprintInstructionSet.pop_back();
    ws.sprintInstructionSet.pop_back();
    EXPECT_FALSE(ws.PlaybackIndex(1));  // uneven lists are never read past their end
}

}  // namespace
