// The training ground's figures beside a race's, drawn headless at 1280x720: from the request to
// load scene 6 to the end of its first drawn frame, and the frame time while the player rides,
// against the frame time of a race under way (three bicycles) on the same renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

struct Game {
    engine::Engine engine;
    std::unique_ptr<game::SceneList> list;
    std::string error;

    Game() {
        auto& renderer = engine.service<engine::Renderer>();
        error = renderer.openHeadless(1280, 720);
        renderer.setRenderEveryFrame(true);
        // A player who has won a star: no tutorial holds the race.
        game::GameData::SetCurrentMissionStars(0, 0, 1);
        game::GameData::SetCurrentMissionIndex(4);
        list = std::make_unique<game::SceneList>(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &engine.scenes()));
        list->Register(engine.scenes());
    }
};

void TrainingSceneToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::PreferencesStore::openInMemory();
        {
            Game g;
            if (!g.error.empty()) {
                state.SkipWithError(g.error.c_str());
                return;
            }
            const auto requested = Clock::now();
            g.engine.scenes().loadScene(int(game::SceneId::Training));
            g.engine.runFrame(kFrame);
            state.SetIterationTime(Ms(requested) / 1000);
        }
        engine::PreferencesStore::close();
    }
}
BENCHMARK(TrainingSceneToFirstDrawnFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// `settle` frames with the pedal held (past a race's countdown), then `frames` measured ones.
void RideFrames(benchmark::State& state, game::SceneId scene, int settle) {
    engine::PreferencesStore::openInMemory();
    std::vector<double> frameMs;
    {
        Game g;
        if (!g.error.empty()) {
            state.SkipWithError(g.error.c_str());
            return;
        }
        g.engine.scenes().loadScene(int(scene));
        g.engine.service<engine::Input>().simulateKeyDown(engine::Key::UpArrow);
        for (int i = 0; i < settle; ++i) g.engine.runFrame(kFrame);
        for (auto _ : state) {
            const auto begun = Clock::now();
            g.engine.runFrame(kFrame);
            frameMs.push_back(Ms(begun));
            state.SetIterationTime(frameMs.back() / 1000);
        }
    }
    engine::PreferencesStore::close();
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p95_ms"] = Percentile(frameMs, 0.95);
}

void TrainingRideFrame(benchmark::State& state) { RideFrames(state, game::SceneId::Training, 60); }
BENCHMARK(TrainingRideFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

void RaceRideFrame(benchmark::State& state) { RideFrames(state, game::SceneId::Race, 9 * 60); }
BENCHMARK(RaceRideFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
