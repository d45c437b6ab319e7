#pragma once
// A sphere, centred at `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    float volume(const Vec3& scale) const override;
    Vec3 shapeOffset() const override { return center_; }

    Vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
