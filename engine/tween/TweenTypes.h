#pragma once
// Options shared by tweens and tween animations. The numeric values are stable: designer data
// and scene builders may store them as plain numbers.
#include <cstdint>

namespace engine {

enum class Ease : int32_t {
    Unset = 0,  // the tween engine's default ease
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How a rotation tween reaches its end value.
enum class RotateMode : int32_t {
    Fast = 0,           // Euler angles along the shortest way, each axis within half a turn
    FastBeyond360 = 1,  // Euler angles interpolated as given, whole turns included
    WorldAxisAdd = 2,   // the given Euler rotation added about the world (parent) axes
    LocalAxisAdd = 3,   // the given Euler rotation added about the object's own axes
};

enum class LoopType : int32_t {
    Restart = 0,      // each loop starts again from the start value
    Yoyo = 1,         // every other loop runs backwards
    Incremental = 2,  // each loop continues from where the last one ended
};

enum class TweenAnimationKind : int32_t { Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade };

}  // namespace engine
