/*
 * Turns anchors, pivot, scale and rotation into a local rectangle, a matrix to the screen and its
 * inverse, which the point conversions and bounds then use. A parent has to be resolved before its
 * children, since resolve takes the parent's rectangle, matrix and pixel scale.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine::ui {

namespace {

glm::mat3 translation(Vec2 t) {
    glm::mat3 m(1);
    m[2] = glm::vec3(t, 1);
    return m;
}

glm::mat3 rotationScale(float degrees, Vec2 s) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), si = std::sin(r);
    glm::mat3 m(1);
    // The columns are the turned axes, each times its own scale, so scaling happens before
    // rotation.
    m[0] = glm::vec3(c * s.x, si * s.x, 0);
    m[1] = glm::vec3(-si * s.y, c * s.y, 0);
    return m;
}

}  // namespace

// For a parent spanning 0 to 200, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is 180,
// the pivot lies at 100 and the local rectangle runs from -90 to 90.
void RectTransform::resolve(const Rect& parentRect, const glm::mat3& parentToScreen, float parentPixelScale) {
    const Vec2 ps = parentRect.size();
    parentSize_ = ps;
    const Vec2 aMin = parentRect.min + anchorMin * ps;
    const Vec2 aMax = parentRect.min + anchorMax * ps;
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    rect_.min = -pivot * size;
    rect_.max = rect_.min + size;
    toScreen_ = parentToScreen * translation(pivotPos) * rotationScale(rotation, scale);
    toLocal_ = glm::inverse(toScreen_);
    pixelScale_ = parentPixelScale * std::abs(scale.x);
}

// Solves the size formula of resolve for sizeDelta; rect() keeps the old size until the next
// resolve.
void RectTransform::setSizeWithCurrentAnchors(Vec2 size) { sizeDelta = size - parentSize_ * (anchorMax - anchorMin); }

Vec2 RectTransform::toScreenPoint(Vec2 local) const { return Vec2(toScreen_ * glm::vec3(local, 1)); }
Vec2 RectTransform::toLocalPoint(Vec2 screen) const { return Vec2(toLocal_ * glm::vec3(screen, 1)); }

void RectTransform::screenCorners(Vec2 out[4]) const {
    out[0] = toScreenPoint(rect_.min);
    out[1] = toScreenPoint({rect_.max.x, rect_.min.y});
    out[2] = toScreenPoint(rect_.max);
    out[3] = toScreenPoint({rect_.min.x, rect_.max.y});
}

Rect RectTransform::screenBounds() const {
    Vec2 c[4];
    screenCorners(c);
    Rect r{c[0], c[0]};
    for (const Vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

}  // namespace engine::ui
