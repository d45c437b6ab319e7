#pragma once
// The four flips of a race: the relative rotation each turns the bicycle through (taken from its
// pitch `e`, 0..360 degrees, when the flip starts), how long it takes and how the tween turns it.
#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace game {

enum class Flip { Front = 0, Back = 1, Left = 2, Right = 3 };

struct FlipMove {
    Flip flip = Flip::Right;
    engine::Vec3 rotation{0};  // Euler degrees about X, Y, Z
    float duration = 0;
    engine::RotateMode mode = engine::RotateMode::WorldAxisAdd;
    // Front and back flips turn the follow camera to watch them.
    bool pitches() const { return flip == Flip::Front || flip == Flip::Back; }

    // Any index past the table is a right side flip.
    static FlipMove For(int index, float e);
};

}  // namespace game
