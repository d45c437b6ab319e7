/*
 * Gathers the player's input once a frame and writes it into the bicycle's axes and button states.
 * The keyboard goes first, then the on-screen controls, then sprint and hop, and recording comes
 * last so that it stores the values of the same frame. Tilt steering runs apart from this, in the
 * fixed step, and replaces the steer axis whatever the frame left there.
 */
#include "game/bicycle/PlayerRideInput.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/bicycle/RideSession.h"
#include "game/state/GameData.h"

namespace game {

namespace {

constexpr int kTiltControls = 2;

engine::Input& input() { return engine::Engine::current().service<engine::Input>(); }

}  // namespace

void PlayerRideInput::Frame(BicycleController& bicycle) {
    const RecordingState state = bicycle.wayPointSystem.recordingState;
    if (state != RecordingState::DoNothing && state != RecordingState::Record) return;
    KeyboardInput(bicycle);
    OnScreenInput(bicycle);
    SprintInput(bicycle);
    BunnyHopInput(bicycle);
    if (state == RecordingState::Record) RecordFrame(bicycle);
}

void PlayerRideInput::TiltSteering(BicycleController& bicycle) {
    if (GameData::GetCurrentControls() != kTiltControls) return;
    // `rotation().z` is a quaternion component, not an angle: a pure roll of 30 degrees gives
    // about 0.26. A device reading of 0.2 adds 0.5 to it.
    bicycle.customSteerAxis = bicycle.transform().rotation().z + input().acceleration().x * 2.5f;
}

// Without a keyboard this still runs, and decays the axes before the on-screen input adds to them.
// A race holds the keyboard back until its start presentation is over; the on-screen controls act
// as soon as time runs.
void PlayerRideInput::KeyboardInput(BicycleController& b) {
    if (RideSession::RaceStartHeld()) return;
    b.CustomInput("Horizontal", b.customSteerAxis, 5, 5);
    b.CustomInput("Vertical", b.customAccelerationAxis, 1, 1);
    b.CustomInput("Horizontal", b.customLeanAxis, 1, 1);
    b.rawCustomAccelerationAxis = input().getAxisRaw("Vertical");
}

void PlayerRideInput::OnScreenInput(BicycleController& b) {
    ControlsHud* hud = b.inTraining ? b._TrainingUIManager.get() : b._GameplayUIManager.get();
    if (!hud) return;
    MobileControls& m = b.mobileControls;
    // Shared by both layouts, and does nothing unless both pedal buttons are bound. Forward counts
    // +1 and backward -1, so holding both cancels to 0, and one alone gives a raw axis of 2 or -2.
    const auto pedalButtons = [&] {
        if (!m.forward || !m.backward) return;
        const int n = m.forward->buttonPressed + m.backward->buttonPressed;
        b.MobileInput(float(n), b.customAccelerationAxis, 1, 1);
        b.rawCustomAccelerationAxis = 2.0f * float(n);
        if (m.forward->buttonPressed == 1) b.sprint = true;
    };
    if (hud->ControlsDropdownIndex == 0) {
        pedalButtons();
        if (m.right && m.left) {
            const int n = m.right->buttonPressed + m.left->buttonPressed;
            b.MobileInput(float(n), b.customSteerAxis, 5, 5);
            b.MobileInput(float(n), b.customLeanAxis, 1, 1);
        }
    } else if (hud->ControlsDropdownIndex == 1) {
        if (b.floatingJoystick) {
            // The stick's values are doubled for the smoothed axes and its vertical one quadrupled
            // for the raw axis: half forward, 0.5, passes 1 to `MobileInput` and sets the raw axis
            // to 2.
            const float v = b.floatingJoystick->vertical();
            const float h = b.floatingJoystick->horizontal();
            b.MobileInput(2 * v, b.customAccelerationAxis, 1, 1);
            b.rawCustomAccelerationAxis = 4 * v;
            b.MobileInput(2 * h, b.customSteerAxis, 5, 5);
            b.MobileInput(2 * h, b.customLeanAxis, 1, 1);
        }
        pedalButtons();
    }
}

void PlayerRideInput::SprintInput(BicycleController& b) {
    // A bound sprint button decides alone and the key is not read; once `ControlsHud` clears the
    // binding, the key counts again.
    if (b.mobileControls.sprint) b.sprint = b.mobileControls.sprint->buttonPressed == 1;
    else b.sprint = input().getAction(engine::InputAction::Sprint);
}

void PlayerRideInput::BunnyHopInput(BicycleController& b) {
    // Hop state from the key: 1 while the action is on, -1 when it is let go, otherwise 0.
    const auto spaceKey = [&b] {
        if (input().getAction(engine::InputAction::Hop)) b.bunnyHopInputState = 1;
        else if (input().getActionUp(engine::InputAction::Hop)) b.bunnyHopInputState = -1;
        else b.bunnyHopInputState = 0;
    };
    MobileControls& m = b.mobileControls;
    if (!b.inTraining) {
        // A bound bunny-hop button jumps through the race controller instead.
        if (!m.bHop) spaceKey();
        return;
    }
    if (!m.bHop) {
        spaceKey();
        return;
    }
    const int hop = m.bHop->buttonPressed;
    // Rebuilds the key's release signal from the button's last state. A button read as 0, 1, 1, 0,
    // 0 gives states 0, 1, 1, -1, 0; clearing `prevBHopInput` keeps the -1 to a single frame.
    if (m.prevBHopInput == 1 && hop == 0) {
        b.bunnyHopInputState = -1;
        m.prevBHopInput = 0;
    } else {
        b.bunnyHopInputState = hop;
        m.prevBHopInput = hop;
    }
}

void PlayerRideInput::RecordFrame(BicycleController& b) {
    WayPointSystem& record = b.wayPointSystem;
    if (!record.RecordsFrame(engine::Engine::current().time().frameCount())) return;
    // The keyboard's instruction only: on-screen input is not recorded.
    const WayPointSystem::Instruction instruction{int(std::trunc(input().getAxisRaw("Horizontal"))),
                                                  int(std::trunc(input().getAxisRaw("Vertical")))};
    // Sprint and hop are read back from the bicycle, whichever control set them. The axes were
    // truncated toward zero, so a controller stick at 0.7 is stored as 0 and only a full push as 1
    // or -1.
    record.Append(b.transform().position(), b.transform().rotation(), instruction, b.sprint, b.bunnyHopInputState);
}

}  // namespace game
