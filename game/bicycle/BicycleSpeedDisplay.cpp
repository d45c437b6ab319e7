/*
 * Reads the controller's speed on each simulated fixed step and writes it to whichever meter
 * widgets the controller has.
 */
#include "game/bicycle/BicycleSpeedDisplay.h"

#include <string>

#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleController.h"

namespace game {

using engine::Mathf;

void BicycleSpeedDisplay::awake() { bicycle_ = getComponent<BicycleController>(); }

void BicycleSpeedDisplay::fixedUpdate() {
    const BicycleController* bicycle = bicycle_.get();
    if (!bicycle || bicycle->isAI || !bicycle->isSimulated()) return;
    SpeedDisplay(*bicycle, bicycle->currentSpeed);
}

void BicycleSpeedDisplay::SpeedDisplay(const BicycleController& b, float speed) {
    // A speed of 10 m/s shows as 36.
    if (b.speedtext) b.speedtext->setText(std::to_string(Mathf::RoundToInt(speed * 3.6f)));
    // Rounding makes the meter move in steps: 7.4 m/s of a top speed of 20 fills 7 / 20 = 0.35.
    // The top speed must not be zero.
    const float fill = float(Mathf::RoundToInt(speed)) / b.topSpeed;
    if (b.SpeedImg) b.SpeedImg->setFillAmount(fill);
    if (b.SpeedSlider) b.SpeedSlider->setValue(fill);
}

}  // namespace game
