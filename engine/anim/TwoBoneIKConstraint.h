#pragma once
// Two-bone IK: turns the root and middle bones of a limb (hip and knee, shoulder and elbow) so
// that its tip reaches the target, bending toward the hint. A target out of reach gets the limb
// stretched straight toward it. The tip also takes the target's rotation by
// `targetRotationWeight`. The result is blended with the pose it started from by the weight.
#include "engine/anim/RigConstraint.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class TwoBoneIKConstraint : public RigConstraint {
public:
    // The three bones, from the root down; descendants of the rig's body.
    Transform* root = nullptr;
    Transform* mid = nullptr;
    Transform* tip = nullptr;
    Ref<Transform> target;
    Ref<Transform> hint;  // optional: the side the middle joint bends toward
    float targetPositionWeight = 1;
    float targetRotationWeight = 1;
    float hintWeight = 1;

    void solve(float rigWeight) override;
};

}  // namespace engine
