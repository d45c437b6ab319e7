/*
 * Builds, converts and compares rotations, and adds vector helpers for angles, projection and
 * limited steps. Angles cross the interface in degrees and are turned into radians inside. Inputs
 * without a usable direction get a fallback, such as the identity or the unchanged vector, instead
 * of a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kDeg = 3.14159265358979323846 / 180.0;
}

namespace rotation {

Quat identity() { return Quat(1, 0, 0, 0); }

Quat euler(float x, float y, float z) {
    const Quat qx = glm::angleAxis(float(x * kDeg), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(float(y * kDeg), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(float(z * kDeg), Vec3(0, 0, 1));
    // A quaternion product acts from its right end, so z turns first. toEuler assumes this same
    // order.
    return qy * qx * qz;
}

Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

float wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -30 stays -30 and becomes 330 here. A tiny negative angle can round
    // up to exactly 360, which the next line folds to 0.
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 toEuler(const Quat& qIn) {
    // Rotation matrix R = Ry * Rx * Rz; the angles come from its entries (row, column).
    const glm::dquat q = glm::normalize(glm::dquat(qIn.w, qIn.x, qIn.y, qIn.z));
    const glm::dmat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // This entry is -sin(x). asin limits x to -90..90, so euler(120, 0, 0) reads back as about
    // (60, 180, 180), the same rotation. The clamp keeps rounding errors inside asin's domain.
    const double sx = std::clamp(-at(1, 2), -1.0, 1.0);
    double x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999995) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
        // At x = 90, for example, angles y = 30 and z = 10 read back as y = 20 and z = 0.
        z = 0.0;
    }
    return Vec3(wrap360(float(x / kDeg)), wrap360(float(y / kDeg)), wrap360(float(z / kDeg)));
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return identity();
    return glm::angleAxis(float(degrees * kDeg), axis / len);
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-9f) return identity();
    const Vec3 f = glm::normalize(forwardIn);
    // Up cross forward gives right in these axes: Y cross Z is X.
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Recomputed from the other two, so up is perpendicular even when the given one was tilted.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return identity();
    const Vec3 a = from / lf, b = to / lt;
    const float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return identity();
    // Opposite directions have no unique axis and their cross product vanishes, so take a half
    // turn about any perpendicular. X serves unless the vector lies along it, then Y.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(float(3.14159265358979323846), glm::normalize(axis));
    }
    return glm::normalize(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b))));
}

float angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, hence the doubling below.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 0.9999999f ? 0.0f : float(2.0 * std::acos(d) / kDeg);
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    // Flipping the sign keeps the rotation but blends along the shorter arc.
    const Quat to = glm::dot(a, b) < 0 ? -b : b;
    t = glm::clamp(t, 0.0f, 1.0f);
    return glm::normalize(
        Quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total <= 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

Quat inverse(const Quat& q) { return glm::inverse(q); }

}  // namespace rotation

namespace vec {

float magnitude(const Vec3& v) { return glm::length(v); }

Vec3 normalized(const Vec3& v) {
    const float l = glm::length(v);
    // Vectors of length 1e-5 or less also become zero.
    return l > 1e-5f ? v / l : Vec3(0);
}

float angle(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return float(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) / kDeg);
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float a = angle(from, to);
    // Positive follows the right-hand rule: from Z to X about Y is +90. The size is the full angle
    // between the vectors, not one projected along the axis.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
    const float nn = glm::dot(n, n);
    if (nn < 1e-15f) return v;
    // Dividing by the squared length lets the normal have any length.
    return v - n * (glm::dot(v, n) / nn);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // Returns the target itself, so repeated steps end exactly on it.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    const float l = glm::length(v);
    return l > maxLength && l > 0 ? v / l * maxLength : v;
}

}  // namespace vec

}  // namespace engine
