/*
 * Keeps a value within a range and shows it through the anchors of the fill and handle. Pointer
 * positions and normalised values end up in setValue, which clamps, updates the visuals and then
 * notifies if the stored value changed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::setRange(float min, float max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    setValue(value_);
}

float Slider::clampToRange(float v) const {
    // std::clamp would let NaN through, as its comparisons are false, so NaN becomes the minimum.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampToRange(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setFromPointer(Vec2 screen) {
    if (!interactable) return;
    auto* rt = getComponent<RectTransform>();
    if (!rt || rt->rect().width() <= 0) return;
    const Vec2 local = rt->toLocalPoint(screen);
    // With a rectangle starting at x = -50 and 200 wide, local x 50 gives 0.5.
    setNormalizedValue((local.x - rt->rect().min.x) / rt->rect().width());
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, 0};
        handleRect->anchorMax = {t, 1};
    }
}

}  // namespace engine::ui
