/*
 * Averages the source positions by clamped weight and slerps the constrained object's rotation
 * toward that point. Position is never written, and with no usable source the pose stays as it
 * was.
 */
#include "engine/anim/MultiAimConstraint.h"

#include <algorithm>

namespace engine {

void MultiAimConstraint::solve(float rigWeight) {
    if (!constrained) return;
    const float w = std::clamp(weight() * rigWeight, 0.0f, 1.0f);
    Vec3 point(0);
    float total = 0;
    for (const Source& s : sources) {
        Transform* t = s.transform.get();
        const float sw = std::clamp(s.weight, 0.0f, 1.0f);
        if (!t || sw <= 0) continue;
        point += t->position() * sw;
        total += sw;
    }
    if (total <= 0) return;
    // Dividing by the sum means weights need not add up to 1: x=0 at weight 1 and x=3 at 0.5 give
    // 1.5 / 1.5 = 1.
    const Vec3 toward = point / total - constrained->position();
    if (glm::dot(toward, toward) < 1e-12f) return;
    // The rotation that takes (aim, up) of the object's own axes onto (toward, world up).
    const Transform* upObject = worldUpObject.get();
    const Quat goalFrame = rotation::lookRotation(toward, upObject ? upObject->up() : worldUp);
    const Quat axisFrame = rotation::lookRotation(aimAxis, upAxis);
    const Quat goal = goalFrame * rotation::inverse(axisFrame);
    constrained->setRotation(rotation::slerp(constrained->rotation(), goal, w));
}

}  // namespace engine
