#pragma once
// Vector and rotation types of the engine, with the rotation helpers in the engine's convention:
// +X right, +Y up, +Z forward; Euler(x, y, z) turns about z first, then x, then y (yaw outermost).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace rotation {

Quat identity();
// Degrees, applied z, then x, then y.
Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
// Read back each angle in [0, 360).
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
Quat slerp(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation along the shorter way; `t` is clamped to 0..1.
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat inverse(const Quat& q);
// Wraps an angle into [0, 360).
float wrap360(float degrees);

}  // namespace rotation

namespace vec {

float angle(const Vec3& a, const Vec3& b);  // degrees, 0..180
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 clampMagnitude(const Vec3& v, float maxLength);
float magnitude(const Vec3& v);
Vec3 normalized(const Vec3& v);  // zero stays zero

}  // namespace vec

}  // namespace engine
