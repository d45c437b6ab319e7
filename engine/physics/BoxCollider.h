#pragma once
// A box, centred at `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    Vec3 size() const { return size_; }
    void setSize(const Vec3& size);

private:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    float volume(const Vec3& scale) const override;
    Vec3 shapeOffset() const override { return center_; }

    Vec3 center_{0};
    Vec3 size_{1};
};

}  // namespace engine
