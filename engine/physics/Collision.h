#pragma once
// What a component is told when one of its object's colliders touches another.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};        // points from the other collider towards this one
    float separation = 0;  // negative while the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other collider's object
    // Velocity of the other body relative to this one, measured before the step that made the contact.
    Vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
