/*
 * Times a scene opening from an object of its own: `Start` stamps the request, and the routine
 * checks once a frame until the active scene has the requested build index, then logs the time and
 * destroys the object.
 */
#include "game/frontend/SceneOpenTimer.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFormat.h"

namespace game {

void SceneOpenTimer::Start(int index) {
    engine::GameObject& object = engine::GameObject::create("SceneOpenTimer");
    // Without this the object, and the routine on it, would go with the old scene before the new
    // one opened.
    engine::GameObject::dontDestroyOnLoad(object);
    auto& timer = object.addComponent<SceneOpenTimer>();
    timer.scene = index;
    // Stamped here rather than in the routine, so the wait until `start` runs is counted too.
    timer.requestedAt = std::chrono::steady_clock::now();
}

void SceneOpenTimer::start() { startRoutine(Watch()); }

engine::Routine SceneOpenTimer::Watch() {
    const auto opened = [this] {
        const engine::Scene* active = engine::Engine::current().scenes().activeScene();
        return active && active->buildIndex() == scene;
    };
    while (!opened()) co_await engine::NextFrame{};
    // Lets the new scene's frame finish, so its cost is part of the figure.
    co_await engine::WaitForEndOfFrame{};
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - requestedAt;
    engine::Debug::log("Scene " + std::to_string(scene) + " opened in " +
                       engine::TextFormat::fixed(float(took.count()), 1) + " ms");
    engine::GameObject::destroy(&gameObject());
}

}  // namespace game
