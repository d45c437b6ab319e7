#pragma once
// Scene 0, the first scene: a splash picture, the advertising object that lives on through
// every scene, the app-open advert step and, when it ends, the loader that opens the menu.
namespace engine {
class Scene;
}

namespace game {

class SceneContext;

namespace SplashScene {

void Build(engine::Scene& scene, const SceneContext& context);

}  // namespace SplashScene

}  // namespace game
