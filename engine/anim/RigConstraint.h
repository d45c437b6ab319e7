#pragma once
// A constraint of a rig: it moves bones toward what it asks for by its weight (clamped to 0..1
// when written) times the rig's weight. Constraints sit on objects below their rig's object and
// are solved in hierarchy order, after the animators.
#include "engine/core/Component.h"

namespace engine {

class RigConstraint : public Component {
public:
    float weight() const { return weight_; }
    void setWeight(float w);

    // `rigWeight` is the rig's own weight, already clamped.
    virtual void solve(float rigWeight) = 0;

private:
    float weight_ = 1;
};

}  // namespace engine
