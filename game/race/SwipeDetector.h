#pragma once
// Tells a swipe from the first finger on the screen (the mouse's drag is finger 0): positions are
// measured in screen widths on both axes, a swipe lasts at most `kMaxSwipeTime` and has no
// minimum length; its direction is the larger of the two components of its travel.
#include "engine/core/Math.h"

namespace engine {
struct Touch;
}

namespace game {

enum class SwipeDirection { None, Right, Left, Up, Down };

class SwipeDetector {
public:
    static constexpr float MAX_SWIPE_TIME = 0.5f;

    // The first touch of this frame, the screen's width in pixels and the game clock.
    SwipeDirection Feed(const engine::Touch& touch, int screenWidth, double now);

    engine::Vec2 startPos{0};
    double startTime = 0;
};

}  // namespace game
