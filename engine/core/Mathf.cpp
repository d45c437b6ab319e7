/*
 * Scalar helpers for clamping, blending, wrapping, rounding and smoothing, plus gradient noise.
 * The angle versions first reduce the difference to the shorter way round, then use the plain ones
 * or the same blend. The smoothing functions keep their state in the caller's velocity, which must
 * be passed back unchanged on the next call. Without an explicit time step they read the engine's
 * clock.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// A negative value asks for the engine's frame time, or 0 when no engine exists.
float frameDelta(float given) {
    if (given >= 0) return given;
    return Engine::exists() ? Engine::current().time().deltaTime() : 0.0f;
}
}  // namespace

float Mathf::Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Mathf::Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Mathf::Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a falling range: from 10 to 0, the value 7.5 gives 0.25. Equal ends give 0 rather
// than a division by zero.
float Mathf::InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float Mathf::LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // From 350 to 10 the difference is 20, so halfway is 360: the result isn't wrapped.
    return a + d * Clamp01(t);
}

// Flooring keeps negative input in range: -1 with length 3 gives 2, where fmod would give -1. The
// clamp catches rounding just outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // A triangle wave: with length 3, t = 4 has passed the peak and comes back as 2.
    return length - std::abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Brings the difference to above -180 and up to 180: from 10 to 350 it is -20, not 340.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    // A negative maxDelta moves away from the target.
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    // Returns the target as given. Otherwise the step runs towards current + d, so from 350 to 10
    // by 5 gives 355.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic is flat at both ends: t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

bool Mathf::Approximately(float a, float b) {
    // The allowance grows with the values: near 1000 it is about 0.001. The Epsilon term takes
    // over close to zero, where the relative part vanishes.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}

// The rounded value must fit an int, as in the two conversions below.
int Mathf::RoundToInt(float v) { return int(Round(v)); }

float Mathf::Round(float v) {
    const float r = std::round(v);  // halves away from zero
    // Exact halves go to the even neighbour: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::abs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v / 2.0f);
    return r;
}

int Mathf::FloorToInt(float v) { return int(std::floor(v)); }
int Mathf::CeilToInt(float v) { return int(std::ceil(v)); }

// Follows a critically damped spring. From 0 to 10 with no velocity, smoothTime 1 and a step of
// 0.5: omega is 2, x is 1 and exp about 0.368, so the output is about 2.63 and the velocity about
// 7.37.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    deltaTime = frameDelta(deltaTime);
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of e to the power -x, which stays between 0 and 1 for any step of
    // 0 or more.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to maxSpeed * smoothTime bounds the speed; the spring then aims at a
    // nearer, temporary target.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // The output was just set to the target, so the velocity becomes zero and the motion stops
        // there.
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves the target to within half a turn of current, so the result may lie outside 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec3 Mathf::SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    deltaTime = frameDelta(deltaTime);
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - targetIn;
    const Vec3 originalTo = targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Shortens the whole vector rather than each component, so the direction of travel is kept.
    if (len > maxChange && len > 0) change = change / len * maxChange;
    const Vec3 target = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target along the line of approach.
    if (glm::dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3(0);
    }
    return output;
}

namespace {

// The reference permutation of improved gradient noise.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps any index, negative ones included, into the table, so the noise repeats every 256
// units on each axis.
int perm(int i) { return kPerm[i & 255]; }
// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float grad(int hash, float x, float y) {
    // The low three bits pick one of eight gradients, four diagonal and four along the axes; the
    // result is its dot product with the offset.
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float xf = x - std::floor(x), yf = y - std::floor(y);
    const float u = fade(xf), v = fade(yf);
    // Hashes the four cell corners. Neighbouring cells get the same values for shared corners,
    // which keeps the noise continuous.
    const int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    const int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    const float x1 = LerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    const float x2 = LerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    const float n = LerpUnclamped(x1, x2, v);  // about -1..1
    // At whole-number coordinates the offset to the chosen corner is zero, so the result there is
    // 0.5.
    return Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
