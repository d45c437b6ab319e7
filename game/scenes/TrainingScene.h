#pragma once
// Scene 6, "Training": the training ground. It holds the sound player, the stunt park read from
// content/levels/park.json, the follow and first-person cameras, the training controller with its
// scene values, and the training HUD with its countdown, pause panel, time-up pop-up and loader.
namespace engine {
class Scene;
}

namespace game {

class SceneContext;

namespace TrainingScene {

// A content folder, bicycle catalogue or park file that cannot be read leaves the training ground
// unbuilt and says why in the log and on screen.
void Build(engine::Scene& scene, const SceneContext& context);

}  // namespace TrainingScene

}  // namespace game
