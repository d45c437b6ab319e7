#include "game/scenes/EnvironmentScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "game/level/LevelScene.h"

namespace game {

void EnvironmentScene::Build(engine::Scene& scene) {
    const auto built = LevelScene::BuildEnvironment(MapOf(scene.buildIndex()), std::nullopt);
    if (!built.error.empty()) engine::Debug::logError("Environment " + scene.name() + ": " + built.error);
}

}  // namespace game
