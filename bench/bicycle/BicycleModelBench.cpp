// Building a bicycle's visual model from its template: the first copy of a bicycle (its meshes
// made) and every later copy (the hierarchy alone, meshes shared), over all eighteen bicycles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/content/BicycleCatalog.h"

namespace {

const game::BicycleCatalog& Catalog() {
    static const game::BicycleCatalog catalog = [] {
        game::BicycleCatalog c;
        if (!c.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles")) std::abort();
        return c;
    }();
    return catalog;
}

void BuildAll(benchmark::State& state, bool fresh) {
    engine::Engine engine;
    game::BicycleModelBuilder builder;
    if (!fresh)
        for (const auto& t : Catalog().bicycles()) builder.MeshesFor(t);
    size_t triangles = 0;
    int index = 0;
    for (auto _ : state) {
        const game::BicycleTemplate& t = *Catalog().Find(index);
        index = (index + 1) % game::BicycleTemplate::kBicycleCount;
        if (fresh) builder.ClearCache();
        engine::GameObject& root = engine::GameObject::create("Bicycle");
        benchmark::DoNotOptimize(builder.Build(t, root.transform()));
        state.PauseTiming();
        triangles = builder.MeshesFor(t)->triangleCount();
        engine::GameObject::destroy(&root);
        engine.runFrame(1.0 / 60.0);  // ends the frame: the bicycle is gone before the next build
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(triangles);
}

// The first bicycle of its kind in a scene: meshes and hierarchy.
void BM_BuildBicycleFromTemplate(benchmark::State& state) { BuildAll(state, true); }
// A further copy (the computer riders' bicycles): hierarchy on shared meshes.
void BM_BuildBicycleCopy(benchmark::State& state) { BuildAll(state, false); }

BENCHMARK(BM_BuildBicycleFromTemplate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildBicycleCopy)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
