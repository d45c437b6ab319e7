// The cost of mixing playing sources.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kRate = 44100;

// Sixteen sources on OpenAL Soft's loopback renderer, each looping its own clip at its own pitch
// (resampling, as the bicycles' riding sounds do), two of them also playing one-shots.
bool playSixteen(benchmark::State& state, std::vector<engine::AudioSource*>& sources) {
    auto& device = engine::AudioDevice::current();
    if (!device.openLoopback(kRate)) {
        state.SkipWithError("no OpenAL loopback renderer");
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        std::vector<float> s(kRate * 2);
        for (size_t k = 0; k < s.size(); ++k) s[k] = 0.05f * std::sin(float(k) * 0.01f * float(i + 1));
        auto& src = engine::GameObject::create("Source").addComponent<engine::AudioSource>();
        src.setClip(engine::AudioClip::create("loop", 1, kRate, std::move(s)));
        src.setLoop(true);
        src.setPitch(0.8f + 0.03f * float(i));
        src.play();
        sources.push_back(&src);
    }
    return true;
}

// Reports the measured seconds of work per second of sound as a share of one core.
void reportShare(benchmark::State& state, double workSeconds, double soundSeconds) {
    state.counters["core_share_percent"] = 100.0 * workSeconds / soundSeconds;
}

// The mixer alone: one iteration renders one second of sound.
void MixSixteenSources(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::AudioSource*> sources;
    if (!playSixteen(state, sources)) return;
    auto* al = engine::AudioDevice::current().openAl();
    std::vector<float> out(kRate * 2);
    double work = 0, sound = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        al->render(out.data(), kRate);
        work += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sound += 1;
        benchmark::DoNotOptimize(out.data());
    }
    // A mixer that produced silence measured nothing.
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak < 0.01f) state.SkipWithError("the sixteen sources mixed to silence");
    reportShare(state, work, sound);
}
BENCHMARK(MixSixteenSources)->Unit(benchmark::kMillisecond);

// The whole path in the game's frame loop: 60 frames of 1/60 s, each advancing the device (which
// renders that frame's sound and tends the sources' one-shots) with two one-shots a second.
void SixteenSourcesInTheFrameLoop(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::AudioSource*> sources;
    if (!playSixteen(state, sources)) return;
    auto shot = engine::AudioClip::create("shot", 1, kRate, std::vector<float>(kRate / 5, 0.1f));
    double work = 0, sound = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 60; ++f) {
            if (f % 30 == 0) sources[size_t(f / 30)]->playOneShot(shot);
            engine::AudioDevice::current().advance(1.0 / 60);
        }
        work += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sound += 1;
    }
    reportShare(state, work, sound);
}
BENCHMARK(SixteenSourcesInTheFrameLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
