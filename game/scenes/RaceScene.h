#pragma once
// Scene 2, "Game": a race. It holds the sound player, the follow camera (tagged "MainCamera", with
// the grey-scale effect the wrong-way warning turns on), the first-person camera, the race
// controller with its scene values, the start presentation and the race HUD; the controller adds
// the map's environment scene and spawns the bicycles when the race first runs.
namespace engine {
class Scene;
}

namespace game {

class SceneContext;

namespace RaceScene {

// A content folder or bicycle catalogue that cannot be read leaves the race unbuilt and says why
// in the log and on screen.
void Build(engine::Scene& scene, const SceneContext& context);

}  // namespace RaceScene

}  // namespace game
