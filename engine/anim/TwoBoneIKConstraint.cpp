#include "engine/anim/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A unit vector square to `dir` (unit), as near `toward` as there is.
Vec3 squareTo(const Vec3& dir, const Vec3& toward) {
    const Vec3 v = toward - dir * glm::dot(toward, dir);
    if (glm::dot(v, v) > 1e-10f) return glm::normalize(v);
    const Vec3 any = std::abs(dir.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return glm::normalize(any - dir * glm::dot(any, dir));
}

}  // namespace

void TwoBoneIKConstraint::solve(float rigWeight) {
    Transform* t = target.get();
    if (!root || !mid || !tip || !t) return;
    const float w = std::clamp(weight() * rigWeight, 0.0f, 1.0f);
    const Quat rootStart = root->localRotation(), midStart = mid->localRotation();

    const Vec3 a = root->position(), b = mid->position(), c = tip->position();
    const float upper = glm::length(b - a), lower = glm::length(c - b);
    if (upper <= 1e-6f || lower <= 1e-6f) return;
    const Vec3 goal = c + (t->position() - c) * std::clamp(targetPositionWeight, 0.0f, 1.0f);
    const Vec3 toGoal = goal - a;
    const float goalDistance = glm::length(toGoal);
    const Vec3 dir = goalDistance > 1e-6f ? toGoal / goalDistance : glm::normalize(c - a);
    // Just short of straight, so the bend keeps its side.
    const float reach = std::clamp(goalDistance, std::abs(upper - lower) + 1e-4f, (upper + lower) * 0.9999f);

    // Where the middle joint goes: on the circle the two lengths allow, on the hint's side (or
    // the side it bends to now).
    Vec3 bendToward = b - a;
    if (Transform* h = hint.get()) {
        const float hw = std::clamp(hintWeight, 0.0f, 1.0f);
        bendToward = glm::normalize(bendToward) * (1 - hw) + glm::normalize(h->position() - a) * hw;
    }
    const Vec3 side = squareTo(dir, bendToward);
    const float along = (upper * upper - lower * lower + reach * reach) / (2 * reach);
    const float out = std::sqrt(std::max(upper * upper - along * along, 0.0f));
    const Vec3 midGoal = a + dir * along + side * out;

    root->setRotation(rotation::fromToRotation(b - a, midGoal - a) * root->rotation());
    const Vec3 midNow = mid->position();
    const Vec3 tipNow = tip->position();
    const Vec3 tipGoal = a + dir * reach;
    mid->setRotation(rotation::fromToRotation(tipNow - midNow, tipGoal - midNow) * mid->rotation());

    if (w < 1) {
        root->setLocalRotation(rotation::slerp(rootStart, root->localRotation(), w));
        mid->setLocalRotation(rotation::slerp(midStart, mid->localRotation(), w));
    }
    const float rw = std::clamp(targetRotationWeight, 0.0f, 1.0f) * w;
    if (rw > 0) tip->setRotation(rotation::slerp(tip->rotation(), t->rotation(), rw));
}

}  // namespace engine
