/*
 * Turns a touch's start and end into one swipe direction, reported when the finger lifts in time.
 */
#include "game/race/SwipeDetector.h"

#include <cmath>

#include "engine/input/Touch.h"

namespace game {

SwipeDirection SwipeDetector::Feed(const engine::Touch& touch, int screenWidth, double now) {
    // Both axes are divided by the width, so they stay comparable: at width 1000, a move of (150,
    // -40) becomes (0.15, -0.04), a Right.
    const engine::Vec2 at = touch.position / float(screenWidth > 0 ? screenWidth : 1);
    if (touch.phase == engine::TouchPhase::Began) {
        startPos = at;
        startTime = now;
        return SwipeDirection::None;
    }
    if (touch.phase != engine::TouchPhase::Ended || now - startTime > MAX_SWIPE_TIME) return SwipeDirection::None;
    const engine::Vec2 d = at - startPos;
    if (std::fabs(d.x) > std::fabs(d.y)) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

}  // namespace game
