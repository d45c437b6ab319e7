/*
 * `StartLoad` shows the loading screen, finds its panel and starts the `Loading` routine, which
 * gives the registered preparation a slice at the end of each frame and opens the scene once the
 * panel is done. The count alone decides when that is: preparation still unfinished by then is not
 * waited for.
 */
#include "game/frontend/LoadScene.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/TextFormat.h"
#include "game/frontend/SceneOpenTimer.h"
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
    // Without a panel the loop in `Loading` is skipped, and the scene opens after the first wait
    // alone.
    startRoutine(Loading(index));
}

void LoadScene::retry() {
    engine::Engine& engine = engine::Engine::current();
    engine.time().setTimeScale(1);
    engine.scenes().loadScene(0);
}

engine::Routine LoadScene::Loading(int index) {
    using Clock = std::chrono::steady_clock;
    co_await engine::WaitForSeconds{kFirstWait};
    // With no work registered this starts out true, so the empty function is not called.
    bool prepared = !prepare;
    int frames = 0;
    double longestMs = 0;
    Clock::time_point frameEnd = Clock::now();
    while (LS && !LS->Done()) {
        co_await engine::WaitForEndOfFrame{};
        const Clock::time_point now = Clock::now();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - frameEnd).count());
        frameEnd = now;
        ++frames;
        // The count can end during the wait; leaving here keeps one more slice from delaying the
        // opening.
        if (LS && LS->Done()) break;
        // Only while the count moves: a paused game holds the loading too.
        if (!prepared && engine::Engine::current().time().deltaTime() > 0) prepared = prepare(index, kSliceSeconds);
    }
    engine::Engine& engine = engine::Engine::current();
    // A frame counts from the end of one to the end of the next, so it holds the slice done at the
    // end of the one before.
    engine::Debug::log("Loading panel: " + std::to_string(frames) + " frames, the longest " +
                       engine::TextFormat::fixed(float(longestMs), 1) + " ms");
    engine::Debug::log("Loading done: opening scene " + std::to_string(index));
    engine.scenes().loadScene(index);
    SceneOpenTimer::Start(index);
    // The time scale belongs to the engine, not to a scene, so a slowed game would carry over.
    engine.time().setTimeScale(1);
}

}  // namespace game
