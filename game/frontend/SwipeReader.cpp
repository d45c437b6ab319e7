/*
 * Turns the first touch and the arrow keys into swipe flags for one frame. The start position, the
 * start time and whether the touch began on a button are kept between calls, so `Read` has to run
 * each frame to catch both the beginning and the end of a touch.
 */
#include "game/frontend/SwipeReader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

bool OnButton(engine::Vec2 screen) {
    const auto* ui = engine::Engine::current().findService<engine::ui::UiSystem>();
    const engine::ui::Graphic* hit = ui ? ui->raycast(screen) : nullptr;
    // The graphic hit may be a label or icon inside a button, so the parents are searched too.
    return hit && hit->gameObject().getComponentInParent<engine::ui::Button>();
}

}  // namespace

SwipeFlags SwipeReader::Read() {
    SwipeFlags flags;
    engine::Engine& engine = engine::Engine::current();
    const engine::Input& input = engine.service<engine::Input>();
    const float width = float(engine::Screen::width());
    if (input.touchCount() > 0) {
        const engine::Touch& touch = input.getTouch(0);
        // Both axes are divided by the width, so a distance counts the same in either direction:
        // 128 pixels on a 1280-wide screen is 0.1.
        const engine::Vec2 at = touch.position / width;
        if (touch.phase == engine::TouchPhase::Began) {
            startPos = at;
            startTime = engine.time().time();
            // Decided where the touch begins, since the finger may have left the button by the
            // time it lifts.
            startedOnButton = buttonsAreNoSwipes && OnButton(touch.position);
        } else if (touch.phase == engine::TouchPhase::Ended && startedOnButton) {
            // The touch is used up without a swipe, but the arrow keys below are still read.
            startedOnButton = false;
        } else if (touch.phase == engine::TouchPhase::Ended) {
            // A touch held too long is no swipe, and this frame reads no keys either.
            if (engine.time().time() - startTime > maxSwipeTime) return flags;
            const engine::Vec2 d = at - startPos;
            // A tap is no swipe, but the keys still count this frame.
            const bool tap = std::max(std::abs(d.x), std::abs(d.y)) < minSwipeDistance;
            // The longer axis wins: (0.2, -0.1) is a swipe right. Equal lengths count as vertical,
            // and positive y is up.
            if (!tap && std::abs(d.x) > std::abs(d.y)) (d.x > 0 ? flags.swipedRight : flags.swipedLeft) = true;
            else if (!tap) (d.y > 0 ? flags.swipedUp : flags.swipedDown) = true;
        }
    }
    // Keys add to the flags a touch has set, so more than one direction can be reported in a
    // frame.
    if (debugWithArrowKeys) {
        if (input.getKeyDown(engine::Key::DownArrow)) flags.swipedDown = true;
        if (input.getKeyDown(engine::Key::UpArrow)) flags.swipedUp = true;
        if (input.getKeyDown(engine::Key::RightArrow)) flags.swipedRight = true;
        if (input.getKeyDown(engine::Key::LeftArrow)) flags.swipedLeft = true;
    }
    return flags;
}

}  // namespace game
