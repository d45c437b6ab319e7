#pragma once
// The riding ground, where a bicycle is tried out and tuned: flat ground with a slope, kickers and
// ramps of several heights, a gap between two platforms, a wooden section, obstacles and respawn
// volumes, lit and fogged, with the chosen bicycle at the start and the follow camera behind it.
// Ride with the keyboard: arrows or WASD, Shift to sprint, Space to bunny hop, J to jump,
// R to go back to the last respawn point; or with a game controller; or with the mouse (or a
// finger) on the on-screen buttons, or the floating joystick of the second layout.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

class BicycleCatalog;

namespace RideTestScene {

struct Options {
    int bicycle = 0;     // 0..17; out of range falls back to 0 with a message
    bool ground = true;  // build the riding ground (else only a flat floor)
    bool floor = true;   // off when the bicycle starts on a mission's own track and light
    engine::Vec3 start{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    bool sound = true;                        // a sound player for the pedalling and riding loops
    bool onScreenControls = true;             // buttons and a joystick for a mouse or a finger
    std::string contentFolder;                // empty: found next to the program
    const BicycleCatalog* catalog = nullptr;  // the bicycles already read; null: read them from the content folder
};

// Builds into the active scene and returns the follow camera.
engine::Camera& build(const Options& options);

// Where the respawn volumes, ramps and the rest lie along the ground (+Z is forward).
inline constexpr float kWoodStart = 235;
inline constexpr float kWoodLength = 25;

}  // namespace RideTestScene

}  // namespace game
