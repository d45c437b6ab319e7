#pragma once
// The six planes of a view-projection, for culling boxes.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Bounds& box) const;

private:
    Vec4 planes_[6];
};

}  // namespace engine
