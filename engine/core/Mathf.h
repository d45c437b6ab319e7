#pragma once
// Scalar helpers in the conventions the game's formulas were written for.
#include "engine/core/Math.h"

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = __builtin_huge_valf();

    static float Clamp(float v, float lo, float hi);
    static int Clamp(int v, int lo, int hi);
    static float Clamp01(float v);
    static float Lerp(float a, float b, float t);  // t clamped to 0..1
    static float LerpUnclamped(float a, float b, float t);
    static float InverseLerp(float a, float b, float v);
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Shortest difference from `current` to `target` in degrees, in -180..180.
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    static float Sign(float v);  // 1 for zero and positive
    static bool Approximately(float a, float b);
    // Halves round to the even neighbour.
    static int RoundToInt(float v);
    static float Round(float v);
    static int FloorToInt(float v);
    static int CeilToInt(float v);

    // Critically damped smoothing toward a target (the usual spring-damper approximation):
    // no overshoot, `velocity` carries between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed = Infinity,
                            float deltaTime = -1);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed = Infinity, float deltaTime = -1);
    static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                           float maxSpeed = Infinity, float deltaTime = -1);

    // Two-dimensional gradient noise in 0..1, smooth and repeatable.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
