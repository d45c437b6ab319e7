#pragma once
// The game's random numbers: one seedable generator, so a seeded run repeats exactly.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integers: max excluded (returns min when max <= min). Floats: both ends included.
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();  // 0..1 inclusive
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    static Quat rotation();
    static uint32_t nextUInt();
};

}  // namespace engine
