#pragma once
// Scenes 3, 4 and 5: the forest, snowy-mountain and desert environments that the race scene adds
// to itself. Each holds its eight mission levels under `MapLevels`, which shows the saved mission.
namespace engine {
class Scene;
}

namespace game {

class SceneContext;

namespace EnvironmentScene {

inline constexpr int kFirstScene = 3;

// The builder of scene `scene.buildIndex()`; the map is the scene number less 3. A content folder
// that is missing or a level file that is refused leaves the environment without levels and says
// why in the log and on screen. Opened on its own (not added to a race), the environment gets a
// camera at the player's start mark, looking down the track, so it can be looked at.
void Build(engine::Scene& scene, const SceneContext& context);
inline int MapOf(int buildIndex) { return buildIndex - kFirstScene; }

}  // namespace EnvironmentScene

}  // namespace game
