/*
 * Scrolls by changing the content's anchored y between 0 at the top and scrollRange at the bottom.
 * Drags, glides and the normalised setter all go through moveTo, which clamps and notifies only
 * when y changes. onDrag builds up a velocity that update spends once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr float kStopSpeed = 1.0f;

}  // namespace

RectTransform& ScrollRect::view() const { return viewport ? *viewport : *getComponent<RectTransform>(); }

void ScrollRect::setInertia(bool on) {
    inertia_ = on;
    if (!on) velocity_ = 0;
}

float ScrollRect::scrollRange() const {
    if (!content) return 0;
    return std::max(0.0f, content->rect().height() - view().rect().height());
}

float ScrollRect::verticalNormalizedPosition() const {
    const float range = scrollRange();
    if (!content || range <= 0) return 1;
    return std::clamp(1 - content->anchoredPosition.y / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    if (!content || std::isnan(t)) return;
    moveTo((1 - std::clamp(t, 0.0f, 1.0f)) * scrollRange());
}

void ScrollRect::moveTo(float y) {
    if (!content) return;
    const float clamped = std::clamp(y, 0.0f, scrollRange());
    // Reaching either end stops the glide.
    if (clamped != y) velocity_ = 0;
    if (clamped == content->anchoredPosition.y) return;
    content->anchoredPosition.y = clamped;
    onValueChanged.invoke(verticalNormalizedPosition());
}

void ScrollRect::onBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollRect::onDrag(const PointerEvent& e) {
    if (!content || !vertical) return;
    const float scale = content->pixelScale() > 0 ? content->pixelScale() : 1;
    const float dy = e.delta.y / scale;
    moveTo(content->anchoredPosition.y + dy);
    const float dt = Engine::current().time().unscaledDeltaTime();
    // Smooths the speed: a 0.02 s frame moves it 20% towards the latest drag speed. The cap at 1
    // keeps frames over 0.1 s from overshooting.
    if (dt > 0) velocity_ += (dy / dt - velocity_) * std::min(1.0f, dt * 10);
}

void ScrollRect::update() {
    if (dragging_ || !inertia_ || velocity_ == 0) return;
    const float dt = Engine::current().time().unscaledDeltaTime();
    moveTo(content ? content->anchoredPosition.y + velocity_ * dt : 0);
    // The power ties slowing to elapsed time, not frame count: two half-second steps slow as much
    // as one full second.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::abs(velocity_) < kStopSpeed) velocity_ = 0;
}

}  // namespace engine::ui
