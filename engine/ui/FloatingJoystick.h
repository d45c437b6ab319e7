#pragma once
// An on-screen stick that appears where the finger lands inside its area and reports how far the
// finger has moved from there, as horizontal and vertical values in -1..1 (the length of the
// pair never exceeds 1). Its area needs a graphic that catches pointers (it may be invisible).
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class RectTransform;

class FloatingJoystick : public Component, public PointerHandler {
public:
    RectTransform* background = nullptr;  // the ring; its half width is the stick's reach
    RectTransform* handle = nullptr;      // the knob, a child of the ring
    float handleRange = 1;
    float deadZone = 0;

    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    Vec2 direction() const { return input_; }
    bool held() const { return pointer_ >= 0; }

    // The stick value for a finger `offsetPx` away from the press point with a reach of `radiusPx`.
    static Vec2 valueFor(Vec2 offsetPx, float radiusPx, float deadZone);

    void awake() override;
    void onDisable() override { reset(); }
    bool takesPress() const override { return true; }
    bool takesDrag() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    void reset();
    float radiusPx() const;

    Vec2 input_{0};
    Vec2 centre_{0};
    int pointer_ = -1;
};

}  // namespace engine::ui
