// Rider figures: building the ten riders' models; a bicycle with its ten riders seated; the per-frame work of one seated rider (its
// animation component, body motion, animator, rig and skins); and what three riders add to a 1280×720 frame of three bicycles.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Renderer.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/CyclistAnimController.h"
#include "game/rider/ProceduralIKHandler.h"
#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModelBuilder.h"

using namespace engine;

namespace {

// Loaded on the first call and kept for the life of the process, so later benchmarks share one
// catalogue and pointers from Find stay usable between them.
const game::BicycleCatalog& Bicycles() {
    static const game::BicycleCatalog c = [] {
        game::BicycleCatalog r;
        r.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles");
        return r;
    }();
    return c;
}

const game::RiderCatalog& Riders() {
    static const game::RiderCatalog c = [] {
        game::RiderCatalog r;
        r.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "riders");
        return r;
    }();
    return c;
}

// The result of Find is dereferenced unchecked, so index must be one the catalogue holds. The
// callers here construct an Engine first.
game::BicycleController& Bike(int index, const Vec3& at) {
    game::BicycleFactory::Options options;
    options.withStatus = false;
    return game::BicycleFactory::Build(*Bicycles().Find(index), at, Quat(1, 0, 0, 0), options);
}

void BM_BuildTenRiderModels(benchmark::State& state) {
    // One iteration goes through the whole rider list; divide by its length for the cost of one
    // model.
    for (auto _ : state)
        for (const auto& rider : Riders().riders()) benchmark::DoNotOptimize(game::RiderModelBuilder::Make(rider));
    state.SetLabel("ten riders, ms per iteration");
}
BENCHMARK(BM_BuildTenRiderModels)->Unit(benchmark::kMillisecond);

// What a race pays per bicycle at set-up: the ten riders built and seated (meshes already made).
void BM_AddRidersToABicycle(benchmark::State& state) {
    Engine engine;
    PreferencesStore::openInMemory();
    auto& bike = Bike(0, Vec3(0));
    // Seats the same riders once off the clock, so first-use work for them falls here and not in
    // the loop.
    game::BicycleCharacters::AddTo(bike, *Bicycles().Find(0), &Riders());
    for (auto _ : state) {
        auto& other = Bike(6, Vec3(5, 0, 0));
        benchmark::DoNotOptimize(&game::BicycleCharacters::AddTo(other, *Bicycles().Find(6), &Riders()));
        state.PauseTiming();
        // Without this, each iteration would leave another bicycle with its riders on the same
        // spot and the scene would keep growing. Both the removal and the frame after it are off
        // the clock.
        GameObject::destroy(&other.gameObject());
        engine.runFrame(0.02);
        state.ResumeTiming();
    }
    state.SetLabel("bicycle built and its ten riders seated");
    PreferencesStore::close();
}
BENCHMARK(BM_AddRidersToABicycle)->Unit(benchmark::kMillisecond);

void BM_AnimatorAndRigOfOneRider(benchmark::State& state) {
    Engine engine;
    PreferencesStore::openInMemory();
    auto& bike = Bike(0, Vec3(0));
    auto& riders = game::BicycleCharacters::AddTo(bike, *Bicycles().Find(0), &Riders());
    engine.runFrame(0.02);
    // This model and the two components below are looked up once and used throughout the loop, so
    // nothing in the loop may destroy the shown rider.
    const game::RiderModel& shown = *riders.shownModel();
    auto& animation = *shown.root->getComponent<game::CyclistAnimController>();
    auto& motion = *shown.root->getComponent<game::ProceduralIKHandler>();
    auto& system = engine.service<AnimationSystem>();
    float crank = 0;
    for (auto _ : state) {
        // Seven radians is one full turn plus about 0.72, so the pedal lands some 41 degrees
        // further round its 0.17 circle each time. The first pass puts it at y 0.128, z 0.112. A
        // pedal that stood still would give the rig the same target in each iteration.
        crank += 7;
        bike.cycleGeometry.rPedal->setLocalPosition(Vec3(0.1f, 0.17f * std::cos(crank), 0.17f * std::sin(crank)));
        // Calls the rider's steps directly instead of running a frame, which keeps physics and the
        // rest of the engine out of the figure. The order matters: the components update first,
        // the animation system then advances, and the skins come last because they follow the
        // bones' final pose.
        animation.update();
        motion.update();
        system.animate(0.016f);
        system.updateSkins();
    }
    state.SetLabel("rider animation, body motion, animator, rig and skins of one rider");
    PreferencesStore::close();
}
BENCHMARK(BM_AnimatorAndRigOfOneRider)->Unit(benchmark::kMicrosecond);

// Three bicycles in view at the follow camera's distance, with or without their riders.
void BM_ThreeBicyclesFrame(benchmark::State& state) {
    Engine engine;
    PreferencesStore::openInMemory();
    auto& renderer = engine.service<Renderer>();
    if (!renderer.openHeadless(1280, 720).empty()) {
        state.SkipWithError("no headless context");
        return;
    }
    GameObject::create("Sun").addComponent<DirectionalLight>().transform().setEulerAngles(Vec3(45, 30, 0));
    auto& camera = GameObject::create("Camera").addComponent<Camera>();
    camera.transform().setPosition(Vec3(0, 2.2f, -5));
    camera.transform().lookAt(Vec3(0, 1, 2));
    std::vector<game::BicycleCharacters*> riders;
    for (int i = 0; i < 3; ++i) {
        // Gives catalogue entries 0, 6 and 12 at x -1.5, 0 and 1.5 and z 0, 1.5 and 3, a slanted
        // row in front of the camera.
        auto& bike = Bike(i * 6, Vec3(float(i - 1) * 1.5f, 0, float(i) * 1.5f));
        riders.push_back(&game::BicycleCharacters::AddTo(bike, *Bicycles().Find(i * 6), &Riders()));
    }
    engine.runFrame(0.02);
    // Argument 0 builds the riders as well and then switches them off, so both runs share the same
    // set-up and differ in the riders being active. The whole of mCharacters is switched off, not
    // just the rider on show.
    if (state.range(0) == 0)
        for (auto* r : riders)
            for (auto* g : r->mCharacters) g->setActive(false);
    // Ten untimed rounds of the same two calls as the measured loop, so first-use costs of
    // updating and drawing are paid beforehand.
    for (int warm = 0; warm < 10; ++warm) {
        engine.runFrame(0.016);
        renderer.renderToImage();
    }
    for (auto _ : state) {
        engine.runFrame(0.016);
        benchmark::DoNotOptimize(renderer.renderToImage());
    }
    state.SetLabel(state.range(0) ? "with three riders" : "bicycles alone");
    // Closed while the engine still exists; the engine itself is destroyed when the function
    // returns.
    renderer.closeSurface();
    PreferencesStore::close();
}
// The fixed count gives both arguments the same 60 frames, so their difference can be read as the
// riders' cost.
BENCHMARK(BM_ThreeBicyclesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

// Supplies main for this program, so a source that defines its own main cannot be linked in beside
// it.
BENCHMARK_MAIN();
