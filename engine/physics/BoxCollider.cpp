/*
 * Keeps a box's centre and size and builds the matching Bullet shape; a setter calls
 * shapeChanged() only when the stored value really changes.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletConversions.h"

namespace engine {

void BoxCollider::setCenter(const Vec3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    const Vec3 s = glm::abs(size);
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    // Bullet takes half extents. The floor gives a flat box, such as size (1, 0, 1), some
    // thickness.
    const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-4f));
    // Half extents of 0.5 get margin 0.04, of 0.05 only 0.01.
    auto box = std::make_unique<btBoxShape>(bt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::volume(const Vec3& scale) const {
    const Vec3 s = size_ * scale;
    return s.x * s.y * s.z;
}

}  // namespace engine
