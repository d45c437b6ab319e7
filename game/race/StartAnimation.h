#pragma once
// The start countdown: a camera fly-over in two shots with four numbers shown one after another
// (8 s of game time), after which `isAnimOver` sets the computer riders going, lets the keyboard
// drive the player's bicycle and switches the bicycles' riding sound on.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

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

    engine::Routine PlayStartAnimation();
};

}  // namespace game
