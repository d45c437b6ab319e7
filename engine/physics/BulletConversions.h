#pragma once
// Conversions between the engine's vectors, quaternions and poses and Bullet's. Private to the
// physics sources: nothing outside engine/physics includes Bullet.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The pose at position `p` turned by `q`.
inline btTransform frameOf(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

}  // namespace engine
