#pragma once
// Multi-parent: the constrained object follows its sources as if it were their child, keeping the
// offset it had from them when first solved; several sources are mixed by their weights. The
// result is blended with the object's own pose by the weight.
#include <vector>

#include "engine/anim/RigConstraint.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class MultiParentConstraint : public RigConstraint {
public:
    struct Source {
        Ref<Transform> transform;
        float weight = 1;
        // The constrained object's pose in the source's axes, taken when first solved.
        Vec3 offsetPosition{0};
        Quat offsetRotation{1, 0, 0, 0};
        bool offsetTaken = false;
    };

    Transform* constrained = nullptr;
    std::vector<Source> sources;
    bool maintainOffset = true;

    void addSource(Transform& source, float weight = 1) { sources.push_back({&source, weight}); }
    void solve(float rigWeight) override;
};

}  // namespace engine
