/*
 * Forwards static calls to the physics world of the current engine. It holds no state of its own:
 * each call fetches the world through world() again, so queries and settings go to whichever
 * engine is current at that moment, and one must exist before the first call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld& Physics::world() { return Engine::current().service<PhysicsWorld>(); }

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                      const std::vector<const Rigidbody*>& ignore) {
    return world().raycast(origin, direction, maxDistance, hit, layerMask, ignore);
}

// Takes the hit before the distance so that the distance can be left out; it passes no ignore
// list, so use the other overload to skip bodies.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return world().raycast(origin, direction, maxDistance, hit, layerMask);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                         uint32_t layerMask, const std::vector<const Rigidbody*>& ignore) {
    return world().sphereCast(origin, radius, direction, maxDistance, hit, layerMask, ignore);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t layerMask) {
    return world().overlapSphere(center, radius, layerMask);
}

Vec3 Physics::gravity() { return world().gravity(); }
void Physics::setGravity(const Vec3& g) { world().setGravity(g); }
void Physics::ignoreLayerCollision(int a, int b, bool ignore) { world().ignoreLayerCollision(a, b, ignore); }
bool Physics::getIgnoreLayerCollision(int a, int b) { return world().layerCollisionIgnored(a, b); }

}  // namespace engine
