#pragma once
// A height field: a grid of `countX` × `countZ` heights starting at the object's origin and
// spreading along +X and +Z with the given cell spacing; heights[z * countX + x] is the local y.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class HeightFieldCollider : public Collider {
public:
    HeightFieldCollider();
    ~HeightFieldCollider() override;

    // Needs at least 2 × 2 samples and countX × countZ heights; anything else empties the field.
    void setHeights(int countX, int countZ, std::vector<float> heights, float cellSizeX, float cellSizeZ);
    int countX() const { return countX_; }
    int countZ() const { return countZ_; }
    // Local height at a local (x, z), interpolated over the two triangles of each cell as the
    // collision shape splits them.
    float heightAt(float x, float z) const;

private:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    float volume(const Vec3& scale) const override;
    Vec3 shapeOffset() const override;
    bool concave() const override { return true; }

    int countX_ = 0, countZ_ = 0;
    float cellX_ = 1, cellZ_ = 1;
    float minHeight_ = 0, maxHeight_ = 0;
    std::vector<float> heights_;
};

}  // namespace engine
