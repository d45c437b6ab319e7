/*
 * Turns a sphere in local space into a Bullet shape and a volume, both worked out from the same
 * scaled radius so that they agree.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A sphere cannot stretch along one axis, so the largest scale wins: radius 0.5 at scale (1, 2, 3)
// gives 1.5. The floor keeps a zero radius from making an empty shape.
float scaledRadius(float r, const Vec3& scale) { return std::max(r * std::max({scale.x, scale.y, scale.z}), 1e-4f); }
}  // namespace

void SphereCollider::setCenter(const Vec3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius = std::abs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(scaledRadius(radius_, scale));
}

float SphereCollider::volume(const Vec3& scale) const {
    const float r = scaledRadius(radius_, scale);
    return 4.0f / 3.0f * float(M_PI) * r * r * r;
}

}  // namespace engine
