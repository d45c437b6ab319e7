/*
 * Computes where each weighted source would carry the constrained object, mixes those poses and
 * blends the object toward the mix. Each source's offset is captured inside solve, so a source
 * that gains weight later takes its offset from the pose at that moment.
 */
#include "engine/anim/MultiParentConstraint.h"

#include <algorithm>

namespace engine {

void MultiParentConstraint::solve(float rigWeight) {
    if (!constrained) return;
    const float w = std::clamp(weight() * rigWeight, 0.0f, 1.0f);
    Vec3 position(0);
    Quat turn(0, 0, 0, 0);
    float total = 0;
    for (Source& s : sources) {
        Transform* t = s.transform.get();
        const float sw = std::clamp(s.weight, 0.0f, 1.0f);
        if (!t || sw <= 0) continue;
        if (!s.offsetTaken) {
            // Set even when maintainOffset is off, so switching it on later captures nothing for
            // this source.
            s.offsetTaken = true;
            if (maintainOffset) {
                s.offsetPosition = t->inverseTransformPoint(constrained->position());
                s.offsetRotation = rotation::inverse(t->rotation()) * constrained->rotation();
            }
        }
        // Without a captured offset the default identity makes this the source's own rotation.
        const Quat q = t->rotation() * s.offsetRotation;
        position += t->transformPoint(s.offsetPosition) * sw;
        // Rotations are summed in one hemisphere, then normalised: a weighted mean for close ones.
        turn += (total > 0 && glm::dot(turn, q) < 0 ? -q : q) * sw;
        total += sw;
    }
    if (total <= 0) return;
    position /= total;
    const Quat rotationGoal = glm::normalize(turn);
    constrained->setPositionAndRotation(constrained->position() + (position - constrained->position()) * w,
                                        rotation::slerp(constrained->rotation(), rotationGoal, w));
}

}  // namespace engine
