// A race of three bicycles with nothing drawn, as `bikestunt --headless --race 0 2 --autopilot`
// runs it: the level's build (from the request to load the race to its first frame of play) is
// timed apart from the race that follows. The race is a fixed step of 0.02 s a frame, seeded, the
// player's bicycle on the autopilot; its figures are the milliseconds of processor time each
// simulated second costs (the race's thread alone, so that other work on a busy machine disturbs it
// less than wall-clock time), how many times faster than real time that is, and the heap
// allocations a frame makes. Each figure is the best of the runs.
//
// With BIKESTUNT_ALLOC_TRACE=<n> the first n allocations of the race print their call stacks. Run
// under `valgrind --tool=callgrind --instr-atstart=no`, the single run of HeadlessRaceOnce counts
// the race's instructions alone: a figure a busy machine does not disturb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/GameManager.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

constexpr double kFrame = 0.02;
constexpr int kMap = 0;
constexpr int kMission = 2;
constexpr int kMaxBuildFrames = 200;

using Clock = std::chrono::steady_clock;

// Processor time of the calling thread, in seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The game's scenes in `e`, the race opened as the command line opens it, with the autopilot.
std::unique_ptr<game::SceneList> AutopilotRace(engine::Engine& e) {
    game::GameData::EnsureFirstUse();
    game::GameData::SetCurrentMapIndex(kMap);
    game::GameData::SetCurrentMissionIndex(kMission);
    game::SceneContext::Options options;
    options.race = game::SceneContext::Options::Race{std::nullopt, true, "", false};
    auto list = std::make_unique<game::SceneList>(game::SceneContext::Open(
        std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", std::move(options), &e.scenes()));
    list->Register(e.scenes());
    return list;
}

bool Playing(engine::Engine& e) {
    return e.time().timeScale() != 0 && game::GameManager::Agent && game::GameManager::Agent->playerBicycle;
}

// Frames run to get from the load request to play; the race is then `seconds` long.
void HeadlessRace(benchmark::State& state) {
    const int seconds = int(state.range(0));
    const int frames = int(seconds / kFrame + 0.5);
    // The fastest run of each part: other work on the machine only ever slows a run down.
    double buildSeconds = 1e9, raceSeconds = 1e9, raceProcessor = 1e9;
    uint64_t allocations = 0;
    int runs = 0;
    for (auto _ : state) {
        engine::PreferencesStore::openInMemory();
        {
            engine::Engine e;
            engine::Random::InitState(1);
            const auto list = AutopilotRace(e);
            const auto requested = Clock::now();
            e.scenes().loadScene(int(game::SceneId::Race));
            int built = 0;
            do {
                e.runFrame(kFrame);
            } while (++built < kMaxBuildFrames && !Playing(e));
            CALLGRIND_START_INSTRUMENTATION;
            const auto begun = Clock::now();
            const double processorBegun = ThreadSeconds();
            // The first frames of play still fill buffers that later frames reuse.
            for (int i = 0; i < 50; ++i) e.runFrame(kFrame);
            bench::AllocationCounter::beginTrace();
            const bench::AllocationWindow window;
            for (int i = 50; i < frames; ++i) e.runFrame(kFrame);
            const auto ended = Clock::now();
            CALLGRIND_STOP_INSTRUMENTATION;
            raceProcessor = std::min(raceProcessor, ThreadSeconds() - processorBegun);
            allocations += window.allocations();
            bench::AllocationCounter::endTrace();
            buildSeconds = std::min(buildSeconds, std::chrono::duration<double>(begun - requested).count());
            raceSeconds = std::min(raceSeconds, std::chrono::duration<double>(ended - begun).count());
            state.SetIterationTime(std::chrono::duration<double>(ended - begun).count());
        }
        engine::PreferencesStore::close();
        ++runs;
    }
    state.counters["build_ms"] = 1000 * buildSeconds;
    state.counters["wall_ms_per_sim_s"] = 1000 * raceSeconds / seconds;
    state.counters["ms_per_sim_s"] = 1000 * raceProcessor / seconds;
    state.counters["x_real_time"] = seconds / raceProcessor;
    state.counters["allocs_per_frame"] = double(allocations) / double(runs) / double(frames - 50);
}
BENCHMARK(HeadlessRace)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HeadlessRace)
    ->Name("HeadlessRaceOnce")
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
