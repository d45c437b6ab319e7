// The cost of mixing playing sources.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Sixteen sources playing looped clips, mixed by OpenAL Soft's loopback renderer. One iteration
// renders one second of sound, so the time per iteration over one second is the share of a core.
void MixSixteenSources(benchmark::State& state) {
    engine::Engine engine;
    auto& device = engine::AudioDevice::current();
    if (!device.openLoopback(44100)) {
        state.SkipWithError("no OpenAL loopback renderer");
        return;
    }
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 16; ++i) {
        std::vector<float> s(44100 * 2);
        for (size_t k = 0; k < s.size(); ++k) s[k] = 0.05f * std::sin(float(k) * 0.01f * float(i + 1));
        auto& src = engine::GameObject::create("Source").addComponent<engine::AudioSource>();
        src.setClip(engine::AudioClip::create("loop", 1, 44100, std::move(s)));
        src.setLoop(true);
        src.setPitch(0.8f + 0.03f * float(i));  // resampling, as the bicycle's pitch does
        src.play();
        sources.push_back(&src);
    }
    std::vector<float> out(44100 * 2);
    for (auto _ : state) {
        device.openAl()->render(out.data(), 44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share_percent"] =
        benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixSixteenSources)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
