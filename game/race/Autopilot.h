#pragma once
// Rides the player's bicycle without hands: a path of its own, planned from the player's start
// mark along the first computer rider's lane, and the computer riders' guidance driving the
// bicycle along it through the bicycle's ride input, as the keyboard would. A whole race can then
// run unattended: in tests, benchmarks and CI.
namespace engine {
class GameObject;
}

namespace game {

class BicycleController;
struct LevelData;

namespace Autopilot {

inline constexpr const char* kPathName = "AutopilotPath";

// Lays the path under `levelRoot` (so it ends with the level) and hands it to `bike`. Returns
// false, changing nothing, when the plan comes out empty.
bool Engage(BicycleController& bike, const LevelData& level, engine::GameObject& levelRoot);

}  // namespace Autopilot

}  // namespace game
