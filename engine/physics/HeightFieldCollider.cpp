/*
 * Turns a grid of height samples into a static terrain shape for Bullet and answers height queries
 * on the same grid. setHeights() checks and stores the samples with their lowest and highest
 * value, then reports the change through shapeChanged(). makeShape(), shapeOffset() and volume()
 * all work from that stored state, and heightAt() reads the samples directly, without Bullet. A
 * rejected grid is stored as empty, which each of them handles.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

HeightFieldCollider::HeightFieldCollider() = default;
HeightFieldCollider::~HeightFieldCollider() = default;

void HeightFieldCollider::setHeights(int countX, int countZ, std::vector<float> heights, float cellSizeX,
                                     float cellSizeZ) {
    // The counts are tested first, so a negative one never reaches the size_t product, which is
    // widened to avoid int overflow.
    const bool valid = countX >= 2 && countZ >= 2 && heights.size() == size_t(countX) * size_t(countZ) &&
                       cellSizeX > 0 && cellSizeZ > 0 &&
                       std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
    if (!valid) {
        Debug::logWarning("physics: height field of \"" + gameObject().name() +
                          "\" needs at least 2 x 2 finite heights, " +
                          "countX x countZ of them and positive cell sizes; it is left empty");
        countX = countZ = 0;
        heights.clear();
    }
    countX_ = countX;
    countZ_ = countZ;
    cellX_ = valid ? cellSizeX : 1;
    cellZ_ = valid ? cellSizeZ : 1;
    heights_ = std::move(heights);
    minHeight_ = heights_.empty() ? 0 : *std::min_element(heights_.begin(), heights_.end());
    maxHeight_ = heights_.empty() ? 0 : *std::max_element(heights_.begin(), heights_.end());
    shapeChanged();
}

float HeightFieldCollider::heightAt(float x, float z) const {
    if (heights_.empty()) return 0;
    const float fx = std::clamp(x / cellX_, 0.0f, float(countX_ - 1));
    const float fz = std::clamp(z / cellZ_, 0.0f, float(countZ_ - 1));
    // Capping at the second-last sample keeps ix + 1 inside the grid: with 3 samples, fx = 2 gives
    // ix = 1 and u = 1.
    const int ix = std::min(int(fx), countX_ - 2), iz = std::min(int(fz), countZ_ - 2);
    const float u = fx - float(ix), v = fz - float(iz);
    auto h = [&](int dx, int dz) { return heights_[size_t(iz + dz) * size_t(countX_) + size_t(ix + dx)]; };
    // Each cell is split along the diagonal from (x, z + 1) to (x + 1, z).
    if (u + v <= 1) return h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(0, 1) - h(0, 0));
    // Measured back from the far corner: with h(0,0) = 0, h(1,0) = 2, h(0,1) = 4, h(1,1) = 10 and
    // u = v = 0.75, this gives 10 - 1.5 - 2 = 6.5.
    return h(1, 1) + (1 - u) * (h(0, 1) - h(1, 1)) + (1 - v) * (h(1, 0) - h(1, 1));
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::makeShape(const Vec3& scale) const {
    if (heights_.empty()) return std::make_unique<btCompoundShape>(false);
    // Bullet keeps the pointer to the samples instead of copying them, so heights_ must outlive
    // the shape.
    auto field = std::make_unique<btHeightfieldTerrainShape>(countX_, countZ_, heights_.data(), minHeight_, maxHeight_,
                                                             1, false);
    field->setLocalScaling(btVector3(cellX_ * scale.x, scale.y, cellZ_ * scale.z));
    return field;
}

Vec3 HeightFieldCollider::shapeOffset() const {
    // Bullet centres the field on the middle of its bounds.
    return {float(std::max(countX_ - 1, 0)) * cellX_ * 0.5f, (minHeight_ + maxHeight_) * 0.5f,
            float(std::max(countZ_ - 1, 0)) * cellZ_ * 0.5f};
}

float HeightFieldCollider::volume(const Vec3& scale) const {
    // This is the bounding box, not the space under the surface; the 0.01 floor keeps a flat field
    // from having zero volume.
    return float(std::max(countX_ - 1, 0)) * cellX_ * scale.x * float(std::max(countZ_ - 1, 0)) * cellZ_ * scale.z *
           std::max(maxHeight_ - minHeight_, 0.01f) * scale.y;
}

}  // namespace engine
