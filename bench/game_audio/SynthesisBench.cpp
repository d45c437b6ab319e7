// Start-up synthesis of every clip and music loop.
#include <benchmark/benchmark.h>

#include <string>

#include "game/audio/GameSounds.h"

namespace {

void SynthesizeEverything(benchmark::State& state) {
    const unsigned threads = unsigned(state.range(0));
    for (auto _ : state) {
        // A count of 0 asks for all cores, as the label below reports.
        auto all = game::GameSounds::makeAll(threads);
        benchmark::DoNotOptimize(all.data());
    }
    state.SetLabel(threads == 0 ? "all cores (up to 8)" : std::to_string(threads) + " thread(s)");
}
// Wall-clock time is used because the work is spread over threads, and processor time of the
// calling thread would leave out what the workers do.
BENCHMARK(SynthesizeEverything)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void SynthesizeOne(benchmark::State& state) {
    const auto sound = game::SFX(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(game::GameSounds::make(sound));
    state.SetLabel(game::SFXName(sound));
}
// DenseRange includes its upper end, hence SFXCount - 1.
BENCHMARK(SynthesizeOne)->DenseRange(0, game::SFXCount - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
