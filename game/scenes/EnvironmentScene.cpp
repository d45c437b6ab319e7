/*
 * Builds the levels of one environment scene, taking the map from the scene's build index: 3 gives
 * map 0, 5 gives map 2. Missing content or a refused level ends the build with a notice on screen.
 */
#include "game/scenes/EnvironmentScene.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelScene.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/SceneNotice.h"

namespace game::EnvironmentScene {

namespace {

// Behind and above the player's start mark, looking down the track.
void AddLookingCamera(const StartPose& start, int map) {
    // All offsets are turned by the start rotation: the camera stands 6 behind and 2.6 above the
    // mark and aims at a point 14 ahead.
    engine::GameObject& object = engine::GameObject::create("Main Camera");
    object.setTag("MainCamera");
    object.transform().setPosition(start.position + start.rotation * engine::Vec3(0, 2.6f, -6));
    object.transform().lookAt(start.position + start.rotation * engine::Vec3(0, 0.8f, 14));
    auto& camera = object.addComponent<engine::Camera>();
    camera.setFieldOfView(60);
    camera.setClipPlanes(0.2f, LevelGenerator::ViewDistance(map));
}

}  // namespace

void Build(engine::Scene& scene, const SceneContext& context) {
    const std::string title = "Environment " + scene.name();
    if (!context.hasContent()) {
        SceneNotice::Show(title, context.contentProblem(), true);
        return;
    }
    const int map = MapOf(scene.buildIndex());
    const auto built = LevelScene::BuildEnvironment(map, std::nullopt, context.content());
    if (!built.error.empty()) {
        SceneNotice::Show(title, built.error, true);
        return;
    }
    // Being the active scene is the sign of having been opened alone; when a race adds this scene,
    // the race's own camera serves and none is made here.
    const bool openedAlone = engine::Engine::current().scenes().activeScene() == &scene;
    if (!openedAlone) return;
    AddLookingCamera(built.marks.player, map);
    engine::Debug::log(title + " opened on its own: seen from the player's start mark");
}

}  // namespace game::EnvironmentScene
