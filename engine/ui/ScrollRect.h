#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, gliding on after release
// when inertia is on, kept within its range. The normalised position is 1 at the top, 0 at the
// bottom. Content is expected anchored to the viewport's top (its pivot at the top). Lists scroll
// up and down only; switching `vertical` off freezes the list and lets drags pass to its parents.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's rectangle
    bool vertical = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    UiEvent<float> onValueChanged;

    bool inertia() const { return inertia_; }
    // Switching inertia off also stops any glide in progress.
    void setInertia(bool on);
    float velocity() const { return velocity_; }

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    // How far the content can move (canvas units); 0 when it fits in the viewport.
    float scrollRange() const;

    bool takesDrag() const override { return vertical; }
    void onBeginDrag(const PointerEvent&) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent&) override { dragging_ = false; }
    void update() override;

private:
    RectTransform& view() const;
    void moveTo(float y);

    bool inertia_ = true;
    bool dragging_ = false;
    float velocity_ = 0;  // canvas units a second, content moving up is positive
};

}  // namespace engine::ui
