#pragma once
// The scene data of the start countdown: a fly-over camera with its two shots of the start (a wide
// shot of the riders from ahead and to the side, then a shot from behind them down the track),
// the tween animations "One" and "Two" that move it during each shot, and the four numbers
// "3", "2", "1", "GO!" big in the middle of the screen, outlined so that they read on any picture.
//
//   GameManager.SA = &StartCountdownStage::Build(built.marks);
//   SA->startRoutine(SA->PlayStartAnimation());
//
// Build it after the environment, so that the shots keep clear of the ground around the start.
#include <array>

#include "engine/core/Math.h"
#include "game/level/LevelGenerator.h"

namespace game {

class StartAnimation;

namespace StartCountdownStage {

inline constexpr float kShotSeconds = 4;

struct Shot {
    engine::Vec3 from{0}, to{0};            // camera positions at the start and end of the shot
    engine::Vec3 fromEuler{0}, toEuler{0};  // camera orientations there, degrees
    engine::Vec3 lookAt{0};
};

// The two shots for riders on these marks.
std::array<Shot, 2> Shots(const StartMarks& marks);

// Makes the camera (inactive), its tweens, the numbers' canvas (numbers hidden) and the countdown
// component, on an object of its own, in the scene being built.
StartAnimation& Build(const StartMarks& marks);

}  // namespace StartCountdownStage

}  // namespace game
