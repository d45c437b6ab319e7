// Frame-loop dispatch, routine start-up and signal emission costs.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

using namespace engine;

namespace {

struct Busy : Component {
    float value = 0;
    void fixedUpdate() override { value += 1; }
    void update() override { value *= 0.5f; }
    void lateUpdate() override { value -= 0.25f; }
};

// 1,000 objects with 3 components each; one frame of one fixed step.
void BM_FrameDispatch(benchmark::State& state) {
    Engine e;
    e.time().setFixedDeltaTime(0.02f);
    for (int i = 0; i < 1000; ++i) {
        GameObject& g = GameObject::create("object");
        for (int c = 0; c < 3; ++c) g.addComponent<Busy>();
    }
    e.runFrame(0.02);
    const bench::AllocationWindow window;
    for (auto _ : state) e.runFrame(0.02);
    state.counters["components"] = double(e.components().size());
    state.counters["allocs_per_frame"] = double(window.allocations()) / double(state.iterations());
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

struct Starter : Component {
    Routine waitAFrame() { co_await NextFrame{}; }
};

// Starts 10,000 routines that each wait one frame and end, and runs the frame that ends them.
void BM_TenThousandRoutines(benchmark::State& state) {
    Engine e;
    auto& starter = GameObject::create("starter").addComponent<Starter>();
    e.runFrame(0.02);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) starter.startRoutine(starter.waitAFrame());
        e.runFrame(0.02);
    }
    if (e.scheduler().runningRoutines() != 0) state.SkipWithError("routines did not end");
}
BENCHMARK(BM_TenThousandRoutines)->Unit(benchmark::kMillisecond);

// One emission to eight listeners, as a balance change reaches the displays, garage and missions.
void BM_SignalEmit(benchmark::State& state) {
    Engine e;
    Signal<int> changed;
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        auto& owner = GameObject::create("listener").addComponent<Busy>();
        changed.connect(owner, [&total](int v) { total += v; });
    }
    changed.emit(0);
    const bench::AllocationWindow window;
    for (auto _ : state) changed.emit(1);
    benchmark::DoNotOptimize(total);
    state.counters["allocs_per_emit"] = double(window.allocations()) / double(state.iterations());
}
BENCHMARK(BM_SignalEmit)->Unit(benchmark::kNanosecond);

}  // namespace

// Building a scene's worth of objects and replacing the scene before their first frame, as a
// quick scene change does: the cost must grow with the count, not its square.
void BM_SceneReplacedBeforeItsFirstFrame(benchmark::State& state) {
    Engine e;
    const int count = int(state.range(0));
    e.scenes().registerScene(0, "Empty", [](Scene&) {});
    e.scenes().loadScene(0);
    e.runFrame(0.02);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) GameObject::create("object").addComponent<Busy>();
        e.scenes().loadScene(0);
        e.runFrame(0.02);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_SceneReplacedBeforeItsFirstFrame)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
