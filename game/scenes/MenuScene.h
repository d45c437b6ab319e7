#pragma once
// Scene 1, the main menu: the tab bar over the 3D stage, the home panel with its environment
// summary, the environment and mission panels, the garage and rider tabs (still to come), the
// training pop-up, the quit question and the loader that leaves for a race.
namespace engine {
class Scene;
}

namespace game {

class SceneContext;

namespace MenuScene {

void Build(engine::Scene& scene, const SceneContext& context);

}  // namespace MenuScene

}  // namespace game
