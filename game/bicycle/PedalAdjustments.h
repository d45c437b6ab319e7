#pragma once
// Crank and pedal geometry: the pedals circle the crank axle at `crankRadius`, each shifted by its
// own offset; `pedalingSpeed` is crank degrees per degree of rear-wheel rotation.
#include "engine/core/Math.h"

namespace game {

struct PedalAdjustments {
    float crankRadius = 0;
    engine::Vec3 lPedalOffset{0};
    engine::Vec3 rPedalOffset{0};
    float pedalingSpeed = 0;
};

}  // namespace game
