/*
 * Turns linear progress into eased progress through one switch over the ease. Most families define
 * only their "in" curve, and out() and inOut() derive the others by mirroring it. Bounce and
 * elastic go the other way, with the "out" curve written first and "in" mirrored from it. Back and
 * elastic curves leave 0..1 along the way, so callers must accept values outside it.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // about 10 % overshoot
// About 2.595. Each half of the in-out curve has half the height, so it needs a larger constant to
// overshoot by about 10 % of the full range.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature, each shifted to its own low point. They meet at 1 where t is
// 1/2.75, 2/2.75 and 2.5/2.75; between the first two the curve dips to 0.75 at t = 1.5/2.75.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float outElastic(float t) {
    // The ends are pinned because the formula gives about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// Runs the curve at half size, then mirrored: with inQuad, 0.25 gives 0.125 and 0.75 gives 0.875.
float inOut(float t, float (*in)(float)) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
float inQuint(float t) { return t * t * t * t * t; }
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
// The bare power would give about 0.001 at 0, so the start is pinned.
float inExpo(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10); }
float inCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
// Negative until t reaches about 0.63, which is the pull back before the move.
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float inBounce(float t) { return 1 - outBounce(1 - t); }
float inElastic(float t) { return 1 - outElastic(1 - t); }

// Turns an "in" curve by half a turn: with inQuad, 0.25 gives 1 - 0.5625 = 0.4375.
float out(float t, float (*in)(float)) { return 1 - in(1 - t); }

}  // namespace

float Easing::evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Unset: return evaluate(defaultEase, t);
        case Ease::Linear: return t;
        case Ease::InSine: return inSine(t);
        case Ease::OutSine: return out(t, inSine);
        case Ease::InOutSine: return inOut(t, inSine);
        case Ease::InQuad: return inQuad(t);
        case Ease::OutQuad: return out(t, inQuad);
        case Ease::InOutQuad: return inOut(t, inQuad);
        case Ease::InCubic: return inCubic(t);
        case Ease::OutCubic: return out(t, inCubic);
        case Ease::InOutCubic: return inOut(t, inCubic);
        case Ease::InQuart: return inQuart(t);
        case Ease::OutQuart: return out(t, inQuart);
        case Ease::InOutQuart: return inOut(t, inQuart);
        case Ease::InQuint: return inQuint(t);
        case Ease::OutQuint: return out(t, inQuint);
        case Ease::InOutQuint: return inOut(t, inQuint);
        case Ease::InExpo: return t >= 1 ? 1.0f : inExpo(t);
        case Ease::OutExpo: return t >= 1 ? 1.0f : out(t, inExpo);
        case Ease::InOutExpo: return t <= 0 || t >= 1 ? t : inOut(t, inExpo);
        case Ease::InCirc: return inCirc(t);
        case Ease::OutCirc: return out(t, inCirc);
        case Ease::InOutCirc: return inOut(t, inCirc);
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return outElastic(t);
        case Ease::InOutElastic: return inOut(t, inElastic);
        case Ease::InBack: return inBack(t);
        case Ease::OutBack: return out(t, inBack);
        case Ease::InOutBack:
            // Written out because inBack() is tied to the smaller constant. At t = 0.25 this gives
            // about -0.10, and the second half mirrors it to about 1.10 at 0.75.
            if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
            return ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return inOut(t, inBounce);
    }
    // A value without a case above falls back to linear.
    return t;
}

}  // namespace engine
