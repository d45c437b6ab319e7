#pragma once
// The environment panels' swipes and arrow keys, read once a frame: a touch that ends within
// `MAX_SWIPE_TIME` of its start is a swipe along its larger movement (positions divided by the
// screen's width, no least distance); the arrow keys pressed this frame count as swipes too.
#include "engine/core/Debug.h"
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
    bool startedOnButton = false;
    bool debugWithArrowKeys = true;
    // A panel may hold swipes to a shorter time, and take a touch that moves less than
    // `minSwipeDistance` (of the screen's width) along its larger movement for a tap.
    float maxSwipeTime = MAX_SWIPE_TIME;
    float minSwipeDistance = 0;
    // A touch that went down on a button is that button's press, not a swipe as well (a click on
    // an environment arrow with a little drift would turn the panel twice).
    bool buttonsAreNoSwipes = false;

    // This frame's swipes.
    SwipeFlags Read();

    // Reads this frame's swipes into an environment panel's flags and turns the panel with them:
    // left to the previous environment, right to the next.
    template <class Panel>
    void Browse(Panel& panel) {
        const SwipeFlags flags = Read();
        panel.swipedRight = flags.swipedRight;
        panel.swipedLeft = flags.swipedLeft;
        panel.swipedUp = flags.swipedUp;
        panel.swipedDown = flags.swipedDown;
        if (flags.swipedLeft) {
            engine::Debug::log("SwipeLeft");
            panel.PreviousMap();
        }
        if (flags.swipedRight) {
            engine::Debug::log("Swiped RIGHT");
            panel.NextMap();
        }
    }
};

}  // namespace game
