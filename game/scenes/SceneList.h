#pragma once
// The game's scene list: every numbered scene with its builder, handed the scene context. Scenes
// that are not built yet say so in the log and on screen instead of drawing nothing, and a test
// scene asked for on the command line takes the number after the game's own.
#include <utility>

#include "game/scenes/SceneContext.h"
#include "game/scenes/SceneId.h"

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace game {

class SceneList {
public:
    explicit SceneList(SceneContext context) : context_(std::move(context)) {}
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    // Registers every scene with `scenes`; the list must outlive the loads it makes.
    void Register(engine::SceneManager& scenes) const;
    // The number to open first: the test scene when one was asked for, else `scene`.
    int FirstScene(int scene) const;

    const SceneContext& context() const { return context_; }

private:
    void BuildTestScene(engine::Scene& scene) const;

    SceneContext context_;
};

}  // namespace game
