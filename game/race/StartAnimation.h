#pragma once
// The start countdown: a camera fly-over in two shots with four numbers shown one after another
// (8 s of game time), after which `isAnimOver` sets the computer riders going, lets the keyboard
// drive the player's bicycle and switches the bicycles' riding sound on.
//
// The race scene starts it, e.g. `sa.startRoutine(sa.PlayStartAnimation())`, when the start
// presentation begins; its waits are in game time, so a race held at time scale 0 holds it too.
// It should not sit on the fly-over camera's object, which it deactivates before it ends.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace engine {
class Camera;
class TweenAnimation;
}  // namespace engine

namespace game {

class StartAnimation : public engine::Component {
public:
    engine::Ref<engine::Camera> animCamera;
    std::array<engine::Vec3, 2> InitialPos{};
    std::array<engine::Vec3, 2> InitialRot{};  // Euler angles, degrees
    std::array<engine::Ref<engine::GameObject>, 4> numbers;
    engine::Ref<engine::TweenAnimation> DA;
    bool isAnimOver = false;

    // Each number as it is shown (0 for the first), and the end of the countdown.
    engine::Signal<int> numberShown;
    engine::Signal<> animOver;

    engine::Routine PlayStartAnimation();

private:
    void Place(int shot);
    void Show(int number, bool shown);
    void SetDepthFromMain(float offset);
};

}  // namespace game
