// The coin magnet's physics step with 300 coins on a 600 m track: the range query around the
// bicycle and the pull of the coins it finds, the bicycle standing among the first ones.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/race/Magnet.h"

namespace {

constexpr int kCoins = 300;
constexpr float kTrack = 600;

void MagnetStepWith300Coins(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < kCoins; ++i) {
        engine::GameObject& coin = engine::GameObject::create("Coin");
        coin.setTag("Coins");
        coin.transform().setPosition({float(i % 3) - 1, 1, kTrack * float(i) / kCoins});
        auto& box = coin.addComponent<engine::BoxCollider>();
        box.setSize(engine::Vec3(1.3f));
        box.setTrigger(true);
    }
    engine::GameObject& bicycle = engine::GameObject::create("Player");
    bicycle.transform().setPosition({0, 0, 20});
    auto& magnet = bicycle.addComponent<game::Magnet>();
    e.runFrame(0.02);
    for (auto _ : state) magnet.fixedUpdate();
}
BENCHMARK(MagnetStepWith300Coins)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
