#include "game/frontend/LoadScene.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/state/GameData.h"

namespace game {

void LoadScene::start() {
    Agent = this;
    if (!GameData::IsGameStarted()) {
        GameData::IsGameStarted(true);
        engine::Debug::log("IsGameStarted " + std::string(GameData::IsGameStarted() ? "True" : "False"));
    }
    if (AutoLoad) StartLoad1();
}

void LoadScene::StartLoad(int index) {
    if (loadingScreen) loadingScreen->setActive(true);
    LS = engine::GameObject::findObjectOfType<LoadingPanel>();
    if (!LS)
        engine::Debug::logWarning("LoadScene: no loading panel is showing; scene " + std::to_string(index) +
                                  " opens without the count");
    startRoutine(Loading(index));
}

void LoadScene::retry() {
    engine::Engine& engine = engine::Engine::current();
    engine.time().setTimeScale(1);
    engine.scenes().loadScene(0);
}

engine::Routine LoadScene::Loading(int index) {
    co_await engine::WaitForSeconds{kFirstWait};
    bool prepared = !prepare;
    while (LS && !LS->Done()) {
        co_await engine::WaitForEndOfFrame{};
        if (LS && LS->Done()) break;
        // Only while the count moves: a paused game holds the loading too.
        if (!prepared && engine::Engine::current().time().deltaTime() > 0) prepared = prepare(index, kSliceSeconds);
    }
    engine::Engine& engine = engine::Engine::current();
    engine::Debug::log("Loading done: opening scene " + std::to_string(index));
    engine.scenes().loadScene(index);
    engine.time().setTimeScale(1);
}

}  // namespace game
