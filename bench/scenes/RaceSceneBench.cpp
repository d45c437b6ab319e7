// Opening a race: from the request to load scene 2 to the end of the first frame of play (the
// race's environment added, its bicycles spawned, the start released), headless and not drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/race/GameManager.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

constexpr double kFrame = 0.02;

void RaceSceneToFirstFrameOfPlay(benchmark::State& state) {
    const int map = int(state.range(0));
    for (auto _ : state) {
        engine::PreferencesStore::openInMemory();
        {
            engine::Engine e;
            // A player who has won a star: no tutorial holds the start.
            game::GameData::SetCurrentMissionStars(0, 0, 1);
            game::GameData::SetCurrentMapIndex(map);
            game::GameData::SetCurrentMissionIndex(4);
            const game::SceneList list(
                game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
            list.Register(e.scenes());
            const auto requested = std::chrono::steady_clock::now();
            e.scenes().loadScene(int(game::SceneId::Race));
            int frames = 0;
            do {
                e.runFrame(kFrame);
                ++frames;
            } while (frames < 100 && (e.time().timeScale() == 0 || !game::GameManager::Agent ||
                                      !game::GameManager::Agent->StartPresentationOver()));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - requested;
            state.SetIterationTime(took.count());
            state.counters["frames"] = frames;
        }
        engine::PreferencesStore::close();
    }
}
BENCHMARK(RaceSceneToFirstFrameOfPlay)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
