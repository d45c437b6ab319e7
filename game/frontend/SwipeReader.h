#pragma once
// The environment panels' swipes and arrow keys, read once a frame: a touch that ends within
// `MAX_SWIPE_TIME` of its start is a swipe along its larger movement (positions divided by the
// screen's width, no least distance); the arrow keys pressed this frame count as swipes too.
#include "engine/core/Math.h"

namespace game {

struct SwipeFlags {
    bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;
};

class SwipeReader {
public:
    static constexpr float MAX_SWIPE_TIME = 0.7f;

    engine::Vec2 startPos{0};
    float startTime = 0;
    bool debugWithArrowKeys = true;

    // This frame's swipes.
    SwipeFlags Read();
};

}  // namespace game
