#pragma once
// The standard easing functions: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace Easing {

// `Ease::Unset` is evaluated as the default ease, out-quadratic.
float evaluate(Ease ease, float t);
inline constexpr Ease defaultEase = Ease::OutQuad;

}  // namespace Easing

}  // namespace engine
