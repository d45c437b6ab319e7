// Suspension figures: one fully sprung bicycle riding over kickers, a whole frame (one fixed step)
// built rigid (0), with its suspension links locked (1) and sprung (2), whose differences are what
// the suspension costs per bicycle per step; and the suspension's own per-frame visual step alone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/SuspensionManager.h"
#include "game/content/BicycleCatalog.h"

using namespace engine;

namespace {

// Key looked up in the catalogue; the result of Find is dereferenced directly, so the content
// folder must hold a bicycle under this number.
constexpr int kFullySprung = 11;

// The catalogue is read from disk on the first call and kept for the process, so later benchmark
// runs don't load it again.
const game::BicycleCatalog& SprungCatalog() {
    static const game::BicycleCatalog catalog = [] {
        game::BicycleCatalog c;
        c.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles");
        return c;
    }();
    return catalog;
}

void KickerGround() {
    auto box = [](const Vec3& centre, const Vec3& size, const Quat& rotation) {
        GameObject& g = GameObject::create("Ground");
        g.transform().setPositionAndRotation(centre, rotation);
        g.addComponent<BoxCollider>().setSize(size);
    };
    // The slab is 1 m thick and centred at -0.5, which puts its top at y = 0, where the bicycle is
    // placed; it covers z from -100 to 1100.
    box(Vec3(0, -0.5f, 500), Vec3(60, 1, 1200), Quat(1, 0, 0, 0));
    // 25 kickers, at z = 30, 70 and so on to 990, each sunk halfway into the ground and pitched by
    // 12 degrees.
    for (float z = 30; z < 1000; z += 40) box(Vec3(0, 0, z), Vec3(2.5f, 1.2f, 4), rotation::euler(-12, 0, 0));
}

enum class Springs { Rigid, Locked, Sprung };

game::BicycleController& RidingSprungBicycle(Engine& engine, Springs springs) {
    KickerGround();
    game::BicycleFactory::Options options;
    // Locked and Sprung build the same parts and differ just in the manager's enable flag below,
    // so their difference is the cost of the springs moving.
    options.withSuspension = options.withSwingArm = springs != Springs::Rigid;
    auto& bike = game::BicycleFactory::Build(*SprungCatalog().Find(kFullySprung), Vec3(0), Quat(1, 0, 0, 0), options);
    if (auto* suspension = bike.getComponent<game::SuspensionManager>())
        suspension->enable = springs == Springs::Sprung;
    engine.service<Input>().simulateKeyDown(Key::UpArrow);
    // Two simulated seconds of riding, so that timing starts with the bicycle under way.
    engine.runFrames(100, 0.02);
    return bike;
}

void BM_SprungBicycleFrame(benchmark::State& state) {
    // The store is opened before the engine exists and closed after the inner scope has destroyed
    // it.
    PreferencesStore::openInMemory();
    {
        Engine engine;
        // The benchmark argument is cast straight to Springs, so the enum's order must match the 0
        // to 2 range registered below.
        RidingSprungBicycle(engine, Springs(state.range(0)));
        for (auto _ : state) engine.runFrame(0.02);
    }
    PreferencesStore::close();
}
BENCHMARK(BM_SprungBicycleFrame)
    ->ArgName("springs")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SuspensionVisualStep(benchmark::State& state) {
    PreferencesStore::openInMemory();
    {
        Engine engine;
        auto& suspension = *RidingSprungBicycle(engine, Springs::Sprung).getComponent<game::SuspensionManager>();
        // No frame runs between these calls, so physics does not advance and the figure holds the
        // manager's update alone.
        for (auto _ : state) suspension.update();
    }
    PreferencesStore::close();
}
BENCHMARK(BM_SuspensionVisualStep)->Unit(benchmark::kNanosecond);

}  // namespace
