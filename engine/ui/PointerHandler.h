#pragma once
// What a widget does with pointers (fingers, or the mouse as finger 0). The event system gives
// presses to the nearest handler up the hierarchy from the top-most graphic under the pointer that
// takes presses, and drags to the nearest that takes drags.
#include "engine/core/Math.h"

namespace engine::ui {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0};  // screen pixels, y up
    Vec2 pressPosition{0};
    Vec2 delta{0};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool takesPress() const { return false; }
    virtual bool takesDrag() const { return false; }
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace engine::ui
