#pragma once
// A set of constraints with an overall weight (clamped to 0..1) that scales all of them: the
// constraint components on this object's descendants, solved in hierarchy order every frame after
// the animators (the animation system calls `solve`).
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class RigConstraint;
class AnimationSystem;

class Rig : public Component {
public:
    Rig();
    ~Rig() override;

    float weight() const { return weight_; }
    void setWeight(float w);

    // Looks for the constraints again (after adding or removing some).
    void refresh() { gathered_ = false; }
    const std::vector<RigConstraint*>& constraints();

    void solve();

private:
    AnimationSystem& system_;
    float weight_ = 1;
    bool gathered_ = false;
    std::vector<RigConstraint*> constraints_;
};

}  // namespace engine
