#pragma once
// Scenes 3, 4 and 5: the forest, snowy-mountain and desert environments that the race scene adds
// to itself. Each holds its eight mission levels under `MapLevels`, which shows the saved mission.
namespace engine {
class Scene;
}

namespace game {

class EnvironmentScene {
  public:
    static constexpr int kFirstScene = 3;

    // The builder of scene `scene.buildIndex()`; the map is the scene number less 3. A level file
    // that is refused leaves the environment without levels and says why in the log.
    static void Build(engine::Scene& scene);
    static int MapOf(int buildIndex) { return buildIndex - kFirstScene; }
};

}  // namespace game
