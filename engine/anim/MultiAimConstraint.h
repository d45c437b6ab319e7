#pragma once
// Multi-aim: turns the constrained object so that its aim axis (its own +Z unless told otherwise)
// points at the weighted mean of its sources, keeping its up axis toward the world's up (or the
// up of `worldUpObject`, so that a head stays upright on a body that rolls) as far as it can. The result is blended with the object's own rotation by the weight.
#include <vector>

#include "engine/anim/RigConstraint.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class MultiAimConstraint : public RigConstraint {
public:
    struct Source {
        Ref<Transform> transform;
        float weight = 1;
    };

    Transform* constrained = nullptr;
    std::vector<Source> sources;
    Vec3 aimAxis{0, 0, 1};
    Vec3 upAxis{0, 1, 0};
    Vec3 worldUp{0, 1, 0};
    Ref<Transform> worldUpObject;

    void addSource(Transform& source, float weight = 1) { sources.push_back({&source, weight}); }
    void solve(float rigWeight) override;
};

}  // namespace engine
