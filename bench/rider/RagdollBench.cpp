// A thrown rider's ragdoll: the frame's work of one ragdoll (its joints' drives aimed at the
// reference bones, the physics step of its eleven parts on their joints against the ground), over
// the first two seconds after the throw, while it tumbles; next to the same frame without it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModel.h"
#include "game/rider/RiderRagdoll.h"

namespace {

const game::BicycleCatalog& RagdollBicycles() {
    static const game::BicycleCatalog c = [] {
        game::BicycleCatalog r;
        r.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles");
        return r;
    }();
    return c;
}

// Ground, a bicycle at 8 m/s with its rider, and the rider thrown off it; the bicycle then leaves.
struct ThrownRider {
    explicit ThrownRider(bool withRagdoll) {
        engine::GameObject& ground = engine::GameObject::create("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().setSize({200, 1, 400});
        game::BicycleFactory::Options options;
        options.withModel = false;
        options.withStatus = false;
        auto& bike = game::BicycleFactory::Build(*RagdollBicycles().Find(0), {0, 0, 0}, engine::Quat(1, 0, 0, 0),
                                                 options);
        bike.rb->setVelocity({0, 0, 8});
        game::RiderModel rider = game::RiderModel::Build(*game::RiderCatalog::Shared().Find(0), bike.transform());
        rider.root->transform().setLocalPosition({0, 0.25f, -0.3f});
        if (withRagdoll) game::RiderRagdoll::Make(0, &bike, rider.root);
        engine.runFrame(0.02);
        bike.gameObject().setActive(false);
    }
    engine::Engine engine;
};

void BM_OneRagdollFrame(benchmark::State& state) {
    engine::PreferencesStore::openInMemory();
    std::unique_ptr<ThrownRider> world;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 100 == 0) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<ThrownRider>(state.range(0) == 1);
            state.ResumeTiming();
        }
        world->engine.runFrame(0.02);
        ++frame;
    }
    world.reset();
    engine::PreferencesStore::close();
}
// Arg 0: the same scene without the ragdoll, the frame's own cost.
BENCHMARK(BM_OneRagdollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
