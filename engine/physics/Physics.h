#pragma once
// Static access to the current engine's physics world: queries, gravity and the layer matrix.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static PhysicsWorld& world();

    // Trigger volumes are skipped, and so are the colliders of the bodies in `ignore`. A miss resets
    // `hit` (no collider, distance 0).
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kAllLayers, const std::vector<const Rigidbody*>& ignore = {});
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers);
    // A swept sphere; trigger volumes and the bodies in `ignore` are skipped, as by `raycast`.
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask = kAllLayers, const std::vector<const Rigidbody*>& ignore = {});
    // Trigger volumes included.
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
