#pragma once
// A recorded run played back from the bicycle's `wayPointSystem`: on each frame the entry for the
// engine's frame count draws the bicycle toward its recorded pose and replays the instructions;
// once within one entry of the end nothing reaches the bicycle any more, so its axes keep their
// last values. The race hands the player's bicycle to it at the finish.
#include "game/bicycle/RideInput.h"

namespace game {

class PlaybackRideInput : public RideInput {
public:
    void Frame(BicycleController& bicycle) override;
    // In the tilt control mode the device's tilt still steers in the fixed step after the
    // hand-over: the finish ends the frame input, not the tilt.
    void StepStart(BicycleController& bicycle) override;
};

}  // namespace game
