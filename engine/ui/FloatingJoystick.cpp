/*
 * Turns one finger's position into a stick value. A press records the finger and the centre, drags
 * from that finger recompute the value from that centre, and release or disabling goes through
 * reset, which frees the stick, zeroes the value and hides the ring.
 */
#include "engine/ui/FloatingJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// With radius 100, offset (30, 40) gives (0.3, 0.4), while (300, 400) gives (3, 4), of length 5,
// and is cut to (0.6, 0.8).
Vec2 FloatingJoystick::valueFor(Vec2 offset, float radius, float deadZone) {
    if (radius <= 0) return Vec2(0);
    Vec2 v = offset / radius;
    const float length = glm::length(v);
    if (length < deadZone || length == 0) return Vec2(0);
    if (length > 1) v /= length;
    return v;
}

void FloatingJoystick::awake() {
    if (background) background->gameObject().setActive(false);
}

float FloatingJoystick::radiusPx() const {
    auto* zone = getComponent<RectTransform>();
    if (!background || !zone) return 0;
    // Half the ring's width in canvas units, scaled because pointer positions are in pixels: width
    // 200 at scale 1.5 gives 150.
    return background->sizeDelta.x * 0.5f * zone->pixelScale();
}

void FloatingJoystick::onPointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return;
    pointer_ = e.pointerId;
    centre_ = e.position;
    if (auto* zone = getComponent<RectTransform>(); zone && background) {
        // Anchor the ring at the zone's bottom left and put its centre under the finger.
        const Vec2 local = zone->toLocalPoint(e.position) - zone->rect().min;
        background->anchorMin = background->anchorMax = {0, 0};
        background->pivot = {0.5f, 0.5f};
        background->anchoredPosition = local;
        background->gameObject().setActive(true);
    }
    onDrag(e);
}

void FloatingJoystick::onDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    const float radius = radiusPx();
    input_ = valueFor(e.position - centre_, radius, deadZone);
    if (handle && background) handle->anchoredPosition = input_ * background->sizeDelta.x * 0.5f * handleRange;
}

void FloatingJoystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) reset();
}

void FloatingJoystick::reset() {
    pointer_ = -1;
    input_ = Vec2(0);
    if (handle) handle->anchoredPosition = Vec2(0);
    if (background) background->gameObject().setActive(false);
}

}  // namespace engine::ui
