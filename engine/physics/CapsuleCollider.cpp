/*
 * Keeps a capsule's dimensions and turns them into a Bullet shape and a volume. Both go through
 * scaled(), so mass and collision geometry use the same radius and straight length.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setCenter(const Vec3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius = std::abs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height = std::abs(height);
    if (height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // The clamp keeps direction_ a valid index into the scale vector in scaled().
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::scaled(const Vec3& scale, float& radius, float& cylinder) const {
    const float along = scale[direction_];
    // The larger of the two cross scales wins, since a capsule's section stays round.
    const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    radius = std::max(radius_ * across, 1e-4f);
    // Bullet wants the length without caps: height 2 and radius 0.5 give 1. A height below twice
    // the radius gives 0, a sphere.
    cylinder = std::max(height_ * along - 2 * radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    float r, h;
    scaled(scale, r, h);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
}

float CapsuleCollider::volume(const Vec3& scale) const {
    float r, h;
    scaled(scale, r, h);
    return float(M_PI) * r * r * (h + 4.0f / 3.0f * r);
}

}  // namespace engine
