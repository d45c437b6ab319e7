// Opening a race: from the request to load scene 2 to the end of the first frame of play (the
// race's environment added, its bicycles spawned, the start released and its countdown begun),
// headless and not drawn. And the race's frames once the riders are off: each a fixed step of the
// three bicycles with their guidance, progress and ranking, and the frame's updates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/GameManager.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

constexpr double kFrame = 0.02;

// The game's scenes registered in `e`, with mission 4 of `map` saved as the current one, for a
// player who has won a star (so no tutorial holds the start).
std::unique_ptr<game::SceneList> RaceScenes(engine::Engine& e, int map) {
    game::GameData::SetCurrentMissionStars(0, 0, 1);
    game::GameData::SetCurrentMapIndex(map);
    game::GameData::SetCurrentMissionIndex(4);
    auto list = std::make_unique<game::SceneList>(
        game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
    list->Register(e.scenes());
    return list;
}

void RaceSceneToFirstFrameOfPlay(benchmark::State& state) {
    const int map = int(state.range(0));
    for (auto _ : state) {
        engine::PreferencesStore::openInMemory();
        {
            engine::Engine e;
            const auto list = RaceScenes(e, map);
            const auto requested = std::chrono::steady_clock::now();
            e.scenes().loadScene(int(game::SceneId::Race));
            int frames = 0;
            do {
                e.runFrame(kFrame);
                ++frames;
            } while (frames < 100 && (e.time().timeScale() == 0 || !game::GameManager::Agent ||
                                      !game::GameManager::Agent->playerBicycle));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - requested;
            state.SetIterationTime(took.count());
            state.counters["frames"] = frames;
        }
        engine::PreferencesStore::close();
    }
}
BENCHMARK(RaceSceneToFirstFrameOfPlay)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// 20 s of a race on mission 4 of the map, from 2 s after the countdown, a fixed step of 0.02 s a
// frame; the time of each frame, of which the median and the 95th percentile are reported.
void RaceFrameWithThreeBicycles(benchmark::State& state) {
    const int map = int(state.range(0));
    std::vector<double> frameMs;
    for (auto _ : state) {
        state.PauseTiming();
        engine::PreferencesStore::openInMemory();
        {
            engine::Engine e;
            const auto list = RaceScenes(e, map);
            e.scenes().loadScene(int(game::SceneId::Race));
            for (int frame = 0; frame < 10 * 50; ++frame) e.runFrame(kFrame);
            state.ResumeTiming();
            for (int frame = 0; frame < 20 * 50; ++frame) {
                const auto begun = std::chrono::steady_clock::now();
                e.runFrame(kFrame);
                frameMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
            }
            state.PauseTiming();
        }
        engine::PreferencesStore::close();
        state.ResumeTiming();
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
}
BENCHMARK(RaceFrameWithThreeBicycles)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
