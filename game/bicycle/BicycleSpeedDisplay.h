#pragma once
// The speed meter of the player's bicycle: every fixed step it shows the speed the controller
// measured for that step (before its forces) in the controller's `speedtext` as whole km/h, and
// as the fill of `SpeedImg` and the value of `SpeedSlider`, in whole m/s over the top speed.
// Computer riders show nothing. It sits on the bicycle after the controller, so that its fixed
// step follows the controller's and reads that step's speed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleController;

class BicycleSpeedDisplay : public engine::Component {
public:
    void awake() override;
    void fixedUpdate() override;

private:
    static void SpeedDisplay(const BicycleController& bicycle, float speed);

    engine::Ref<BicycleController> bicycle_;
};

}  // namespace game
