/*
 * Registers with the animation system for its whole lifetime and passes its weight to the
 * constraints below it. The constraint list is gathered on first use and cached until refresh(),
 * while enabled state and weight are tested on each solve.
 */
#include "engine/anim/Rig.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Rig::Rig() : system_(Engine::current().service<AnimationSystem>()) { system_.add(*this); }

Rig::~Rig() { system_.remove(*this); }

void Rig::setWeight(float w) { weight_ = std::clamp(w, 0.0f, 1.0f); }

const std::vector<RigConstraint*>& Rig::constraints() {
    if (!gathered_) {
        constraints_ = gameObject().getComponentsInChildren<RigConstraint>(true);
        gathered_ = true;
    }
    return constraints_;
}

void Rig::solve() {
    if (weight_ <= 0) return;
    for (RigConstraint* c : constraints())
        if (c->isActiveAndEnabled() && c->weight() > 0) c->solve(weight_);
}

}  // namespace engine
