#pragma once
// The standard easing functions: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
#include "engine/tween/TweenTypes.h"

namespace engine {

class Easing {
public:
    // `Ease::Unset` is evaluated as the default ease, out-quadratic.
    static float evaluate(Ease ease, float t);
    static constexpr Ease defaultEase = Ease::OutQuad;
};

}  // namespace engine
