#pragma once
// A value between a minimum and a maximum shown as a fill (and a handle); the player sets it by
// pressing or dragging along it when it is interactable. The value always stays within the range.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class Slider : public Component, public PointerHandler {
public:
    UiEvent<float> onValueChanged;
    RectTransform* fillRect = nullptr;    // stretched from the left to the value
    RectTransform* handleRect = nullptr;  // placed at the value
    bool interactable = true;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    float value() const { return value_; }
    void setValue(float v);
    // Sets the value without calling the listeners.
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override { updateVisuals(); }
    bool takesPress() const override { return interactable; }
    bool takesDrag() const override { return interactable; }
    void onPointerDown(const PointerEvent& e) override { setFromPointer(e.position); }
    void onDrag(const PointerEvent& e) override { setFromPointer(e.position); }

private:
    float clampToRange(float v) const;
    void setFromPointer(Vec2 screen);
    void updateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine::ui
