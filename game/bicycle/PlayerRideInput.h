#pragma once
// The rider's own controls: the keyboard's (and a game controller's) named axes and keys, the
// on-screen buttons or floating joystick of the current HUD, and, in the tilt control mode, the
// device's tilt, which steers at the start of every fixed step. They reach the bicycle only while
// its record is idle or recording; while recording, every `frameIncrement`-th frame is appended to
// the record with the keyboard's instruction.
#include "game/bicycle/RideInput.h"

namespace game {

class PlayerRideInput : public RideInput {
public:
    void Frame(BicycleController& bicycle) override;
    void StepStart(BicycleController& bicycle) override { TiltSteering(bicycle); }

    // In the tilt control mode: the steer axis follows the bicycle's roll and the device's tilt.
    static void TiltSteering(BicycleController& bicycle);

private:
    static void KeyboardInput(BicycleController& bicycle);
    static void OnScreenInput(BicycleController& bicycle);
    static void SprintInput(BicycleController& bicycle);
    static void BunnyHopInput(BicycleController& bicycle);
    static void RecordFrame(BicycleController& bicycle);
};

}  // namespace game
