#pragma once
// One finger on the screen (the mouse's left button counts as finger 0). Positions are in pixels of
// the drawing surface, from the bottom left corner, y up.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
